#include "widgets/document_editor/line_grid_adapter.h"

LineGridAdapter::LineGridAdapter(OrderItemTableParams params, RowsChanged onRows)
    : m_params(std::move(params))
    , m_onRows(std::move(onRows))
{
    makeState();
}

void LineGridAdapter::makeState()
{
    m_state = std::make_unique<OrderItemTableState>(m_params);
    m_state->setOnChanged([this](const std::vector<LineRecord>& records) {
        QList<QVariantMap> rows;
        for (const auto& r : records)
            rows << toMap(r);
        if (m_onRows)
            m_onRows(std::move(rows));
    });
    m_state->start();
}

QVariantMap LineGridAdapter::toMap(const LineRecord& record)
{
    QVariantMap map;
    for (const auto& [key, value] : record.entries())
        map[key] = value ? QVariant(*value) : QVariant();
    return map;
}

LineRecord LineGridAdapter::toRecord(const QVariantMap& map)
{
    LineRecord record;
    for (auto it = map.begin(); it != map.end(); ++it)
        record.set(it.key(), it.value().isNull() || !it.value().isValid() ? std::nullopt : std::optional<QString>(it.value().toString()));
    return record;
}

void LineGridAdapter::setInitialRows(const QList<QVariantMap>& rows, const std::vector<QString>& itemIds)
{
    std::vector<LineRecord> records;
    for (const auto& r : rows)
        records.push_back(toRecord(r));
    m_state->setInitialItems(records, itemIds);
}

QList<QVariantMap> LineGridAdapter::getNewItemsToCreate() const
{
    QList<QVariantMap> out;
    for (const auto& n : m_state->getNewItemsToCreate())
        out << QVariantMap{{QStringLiteral("rowIndex"), n.rowIndex},
                           {QStringLiteral("itemName"), n.itemName},
                           {QStringLiteral("purchasePrice"), n.purchasePrice},
                           {QStringLiteral("taxGroupId"), n.taxGroupId ? QVariant(*n.taxGroupId) : QVariant()}};
    return out;
}

QCoro::Task<QStringList> LineGridAdapter::validateBatchQuantities()
{
    QCoro::Task<QStringList> checking = m_state->validateBatchQuantities();
    QStringList problems = co_await std::move(checking);
    co_return problems;
}

void LineGridAdapter::clearRows()
{
    makeState();
    m_state->addNewRow();
}
