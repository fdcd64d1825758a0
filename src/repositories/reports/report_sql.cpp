/*
 * Holds the shared parts of the report queries. periodCondition extends a statement and its bound
 * values together, the text functions turn stored codes into localized names, and
 * checkPaymentLineType refuses an unknown filter before it is used.
 */
#include "repositories/reports/report_sql.h"

#include "generated/app_localizations.h"
#include "utils/amounts/amount_text.h"
#include "utils/date_range_utils.h"

namespace report_sql {

// The pieces start with " AND", so the statement must already have a condition, and `args` must
// already hold the values of its earlier placeholders. A period without ends adds nothing.
QString periodCondition(const QString& column, const reports::ReportPeriod& period, std::vector<db::SqlValue>& args,
                        bool wholeEndDay)
{
    QString sql;
    if (period.from) {
        sql += QStringLiteral(" AND ") + column + QStringLiteral(" >= ?");
        args.push_back(db::toSql(*period.from));
    }
    if (period.to) {
        sql += QStringLiteral(" AND ") + column + QStringLiteral(" <= ?");
        args.push_back(db::toSql(wholeEndDay ? ReportDateRange::endOfDay(*period.to) : *period.to));
    }
    return sql;
}

QString paymentLineTypeText(std::optional<qint64> type)
{
    if (!type)
        return QStringLiteral("-");
    // These codes are not those of expensePaymentModeText: 2 is a cheque here and a bank payment
    // there.
    switch (*type) {
    case 1:
        return loc("rsPayCash");
    case 2:
        return loc("rsPayCheque");
    case 3:
        return loc("rsPayBank");
    case 4:
        return loc("rsPayInternal");
    default:
        return loc("rsPayUnknown");
    }
}

QString expensePaymentModeText(qint64 mode)
{
    switch (mode) {
    case 1:
        return loc("rsPayCash");
    case 2:
        return loc("rsPayBank");
    case 3:
        return loc("rsPayCheque");
    case 4:
        return loc("rsPayUpi");
    case 5:
        return loc("rsPayCard");
    default:
        return loc("rsPayUnknown");
    }
}

void checkPaymentLineType(std::optional<qint64> type)
{
    if (type && (*type < 1 || *type > 4))
        throw reports::ReportRefusal(loc("rsPaymentModeUnknown"));
}

QString logText(const std::optional<QDateTime>& value)
{
    return value ? value->toString(Qt::ISODate) : QStringLiteral("null");
}

// The result is still in rupees: 10.128 becomes 10.13, not 1013.
double paise(double value)
{
    return amounts::roundTo(value, 2);
}

} // namespace report_sql
