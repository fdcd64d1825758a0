#pragma once

#include "repositories/reports/report_support.h"
#include "db/app_database.h"
#include "db/sql_value.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// Small pieces the report queries share: period conditions with bound values, the names of the
// payment codes and the paisa rounding of read sums.
namespace report_sql {

// Appends " AND <column> >= ?" / " AND <column> <= ?" for the given ends of `period`, binding the
// values into `args`. With `wholeEndDay` the end is that day's last second.
QString periodCondition(const QString& column, const reports::ReportPeriod& period, std::vector<db::SqlValue>& args,
                        bool wholeEndDay = false);

// A company's rows over a period: `select` (its conditions ending in "company_id = ?") with the
// period's ends on `dateColumn` (the end day whole), then `order`; each result row read by `read`.
template <class Row, class Read>
std::vector<Row> companyRowsOfPeriod(AppDatabase& db, QString select, const QString& companyId, const QString& dateColumn,
                                     const reports::ReportPeriod& period, const QString& order, Read read)
{
    std::vector<db::SqlValue> args{db::toSql(companyId)};
    select += periodCondition(dateColumn, period, args, true);
    select += order;
    std::vector<Row> rows;
    for (const auto& r : db.customSelect(select, args))
        rows.push_back(read(r));
    return rows;
}

// The text of a payment line's type: 1 "Cash", 2 "Cheque", 3 "Bank", 4 "Internal", another code
// "Unknown"; no payment line "-".
QString paymentLineTypeText(std::optional<qint64> type);
// The text of an expense's own payment mode: 1 "Cash", 2 "Bank", 3 "Cheque", 4 "UPI", 5 "Card",
// another code "Unknown".
QString expensePaymentModeText(qint64 mode);

// Throws ReportRefusal for a payment-line type other than 1 to 4 (none is fine).
void checkPaymentLineType(std::optional<qint64> type);

// A date-time for the log ("null" for none).
QString logText(const std::optional<QDateTime>& value);

// A read sum rounded to the paisa (halves away from zero).
double paise(double value);

} // namespace report_sql
