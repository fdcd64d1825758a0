#include "widgets/document_editor/line_state_grid.h"

namespace line_rows {

QVariantMap toMap(const LineRecord& record)
{
    QVariantMap map;
    for (const auto& [key, value] : record.entries())
        map[key] = value ? QVariant(*value) : QVariant();
    return map;
}

LineRecord toRecord(const QVariantMap& map)
{
    LineRecord record;
    for (auto it = map.begin(); it != map.end(); ++it)
        record.set(it.key(), it.value().isNull() || !it.value().isValid() ? std::nullopt : std::optional<QString>(it.value().toString()));
    return record;
}

QList<QVariantMap> toMaps(const std::vector<LineRecord>& records)
{
    QList<QVariantMap> rows;
    for (const auto& r : records)
        rows << toMap(r);
    return rows;
}

std::vector<LineRecord> toRecords(const QList<QVariantMap>& rows)
{
    std::vector<LineRecord> records;
    for (const auto& r : rows)
        records.push_back(toRecord(r));
    return records;
}

QList<QVariantMap> newItemsToCreate(const OrderItemTableState& state)
{
    QList<QVariantMap> out;
    for (const auto& n : state.getNewItemsToCreate())
        out << QVariantMap{{QStringLiteral("rowIndex"), n.rowIndex},
                           {QStringLiteral("itemName"), n.itemName},
                           {QStringLiteral("purchasePrice"), n.purchasePrice},
                           {QStringLiteral("taxGroupId"), n.taxGroupId ? QVariant(*n.taxGroupId) : QVariant()}};
    return out;
}

} // namespace line_rows
