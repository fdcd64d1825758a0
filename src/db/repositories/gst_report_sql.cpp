/*
 * Builds the SQL fragments and strings from which the GST reports assemble queries and show
 * numbers; nothing here runs a query.
 */
#include "db/repositories/gst_report_sql.h"

namespace gst_report_sql {

QString billingStates()
{
    return QStringLiteral(
        "(SELECT party_id, state_id FROM (SELECT a.party_id, a.state_id, ROW_NUMBER() OVER (PARTITION BY a.party_id "
        "ORDER BY CASE WHEN TRIM(COALESCE(a.state_id, '')) <> '' THEN 0 ELSE 1 END, a.rowid) AS n "
        "FROM party_addresses a WHERE a.address_type = 1 AND a.deleted_at IS NULL) WHERE n = 1)");
}

// Prefix "INV-" with number "12" gives "INV-12"; a prefix of spaces gives "12".
QString documentNumber(const QString& prefix, const QString& orderNo)
{
    return prefix.trimmed().isEmpty() ? orderNo : prefix + orderNo;
}

// Keys 3 and 17 give "[3,17]"; no keys give "[]", which json_each expands to no rows.
QString keyList(const std::vector<qint64>& keys)
{
    QString out;
    out.reserve(int(keys.size()) * 8 + 2);
    out += QLatin1Char('[');
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i)
            out += QLatin1Char(',');
        out += QString::number(keys[i]);
    }
    out += QLatin1Char(']');
    return out;
}

} // namespace gst_report_sql
