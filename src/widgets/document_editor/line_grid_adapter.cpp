#include "widgets/document_editor/line_grid_adapter.h"

#include "cubit/order_item_table/grid_columns.h"
#include "widgets/line_items/order_item_table.h"

#include <QVBoxLayout>

LineGridAdapter::LineGridAdapter(OrderItemTableParams params, std::vector<QString> columnKeys, QVBoxLayout* host, RowsChanged onRows)
    : m_params(std::move(params))
    , m_columnKeys(std::move(columnKeys))
    , m_host(host)
    , m_onRows(std::move(onRows))
{
    makeTable();
}

LineGridAdapter::~LineGridAdapter()
{
    if (m_table)
        m_table->setOnChanged({});
}

void LineGridAdapter::makeTable()
{
    if (m_table) {
        // The old grid keeps its own settings; the new one takes those of the moment.
        m_params = m_table->state()->params();
        m_table->setOnChanged({});
        m_table->hide();
        m_table->deleteLater();
    }
    m_table = new OrderItemTable(m_params, m_columnKeys, m_host ? m_host->parentWidget() : nullptr);
    m_table->setObjectName(QStringLiteral("orderItemTable"));
    if (m_host)
        m_host->addWidget(m_table);
    m_table->setOnChanged([this](const std::vector<LineRecord>& records) {
        QList<QVariantMap> rows;
        for (const auto& r : records)
            rows << toMap(r);
        if (m_onRows)
            m_onRows(std::move(rows));
    });
}

void LineGridAdapter::setColumnKeys(std::vector<QString> keys)
{
    if (keys == m_columnKeys)
        return;
    m_columnKeys = std::move(keys);
    if (m_table)
        m_table->setColumnKeys(m_columnKeys.empty() ? grid_columns::defaultEnabledKeys() : m_columnKeys);
}

OrderItemTableState* LineGridAdapter::state() const
{
    return m_table ? m_table->state() : nullptr;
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
    if (!m_table)
        return;
    std::vector<LineRecord> records;
    for (const auto& r : rows)
        records.push_back(toRecord(r));
    m_table->state()->setInitialItems(records, itemIds);
    // The grid loads quietly: the editor is told what it now shows, so that a report the grid
    // made before the hand-over does not stand for the loaded rows.
    if (!records.empty() && m_onRows) {
        QList<QVariantMap> shown;
        for (const auto& r : m_table->state()->buildRowData())
            shown << toMap(r);
        m_onRows(std::move(shown));
    }
}

QList<QVariantMap> LineGridAdapter::getNewItemsToCreate() const
{
    QList<QVariantMap> out;
    if (!m_table)
        return out;
    for (const auto& n : m_table->state()->getNewItemsToCreate())
        out << QVariantMap{{QStringLiteral("rowIndex"), n.rowIndex},
                           {QStringLiteral("itemName"), n.itemName},
                           {QStringLiteral("purchasePrice"), n.purchasePrice},
                           {QStringLiteral("taxGroupId"), n.taxGroupId ? QVariant(*n.taxGroupId) : QVariant()}};
    return out;
}

std::vector<std::vector<BatchModel>> LineGridAdapter::getSelectedBatches() const
{
    return m_table ? m_table->state()->getSelectedBatches() : std::vector<std::vector<BatchModel>>{};
}

QCoro::Task<QStringList> LineGridAdapter::validateBatchQuantities()
{
    if (!m_table)
        co_return QStringList{};
    QPointer<OrderItemTable> table(m_table);
    QCoro::Task<QStringList> checking = table->state()->validateBatchQuantities();
    QStringList problems = co_await std::move(checking);
    co_return problems;
}

void LineGridAdapter::setPersistedBatchesForRow(int row, const std::vector<BatchModel>& batches)
{
    if (m_table)
        m_table->state()->setPersistedBatchesForRow(row, batches);
}

void LineGridAdapter::updateItemSelection(int row, const ItemWithAvailableQuantity& candidate)
{
    if (m_table)
        m_table->state()->updateItemSelection(row, candidate);
}

void LineGridAdapter::updateItemQuantity(int row, const QString& quantity)
{
    if (m_table)
        m_table->state()->updateItemQuantity(row, quantity);
}

void LineGridAdapter::addNewRow()
{
    if (m_table)
        m_table->state()->addNewRow();
}

void LineGridAdapter::clearRows()
{
    makeTable();
}

void LineGridAdapter::setInterState(bool interState, bool reevaluateLoaded)
{
    m_params.interState = interState;
    if (m_table)
        m_table->state()->setInterState(interState, reevaluateLoaded);
}
