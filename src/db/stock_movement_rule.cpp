#include "db/stock_movement_rule.h"

namespace stock_rule {

QString movesStockSql(const QString& m)
{
    // Spelt out rather than as a NOT IN list, which a trigger would build as a table each time.
    return QStringLiteral("%1.transaction_type <> 'purchase_order' AND %1.transaction_type <> 'sale_order' "
                          "AND %1.transaction_type <> 'purchase_type' AND %1.transaction_type <> 'sale_type'")
        .arg(m);
}

QString conversionRateSql(const QString& m, const QString& i)
{
    return QStringLiteral(
               "CASE WHEN %1.unit_id IS %2.unit_id THEN 1.0 ELSE COALESCE(("
               "SELECT uc.conversation_rate FROM unit_conversations uc "
               "INNER JOIN units u ON u.id = uc.secondary_unit_id AND u.deleted_at IS NULL "
               "WHERE uc.id = COALESCE(NULLIF(%1.unit_conversation_id, ''), NULLIF(%2.unit_conversation_id, '')) "
               "AND uc.deleted_at IS NULL AND uc.secondary_unit_id = %1.unit_id AND uc.conversation_rate > 0), 1.0) END")
        .arg(m, i);
}

QString baseQuantitySql(const QString& m, const QString& i)
{
    return QStringLiteral("(CASE %1.type WHEN 'in' THEN %1.quantity WHEN 'out' THEN -%1.quantity ELSE 0 END) / (%2)")
        .arg(m, conversionRateSql(m, i));
}

QString liveBaseQuantitySumSql()
{
    return QStringLiteral("TOTAL(CASE WHEN st.deleted_at IS NULL THEN %1 END)").arg(baseQuantitySql(QStringLiteral("st"), QStringLiteral("i")));
}

QString lineConversionRateSql(const QString& l, const QString& i)
{
    return QStringLiteral(
               "CASE WHEN %1.unit_id IS %2.unit_id THEN 1.0 ELSE COALESCE(("
               "SELECT uc.conversation_rate FROM unit_conversations uc "
               "INNER JOIN units u ON u.id = uc.secondary_unit_id AND u.deleted_at IS NULL "
               "WHERE uc.id = NULLIF(%2.unit_conversation_id, '') "
               "AND uc.deleted_at IS NULL AND uc.secondary_unit_id = %1.unit_id AND uc.conversation_rate > 0), 1.0) END")
        .arg(l, i);
}

QString orderKeySql(const QString& m)
{
    return QStringLiteral("((%1.transaction_date - %2) * %3 + %1.rowid)").arg(m).arg(kOrderKeyEpoch).arg(kOrderKeyRowids);
}

QString undatedOrderKeySql(const QString& rowid, const QString& now)
{
    return QStringLiteral("((%1 - %3) * %4 + %2)").arg(now, rowid).arg(kOrderKeyEpoch).arg(kOrderKeyRowids);
}

} // namespace stock_rule
