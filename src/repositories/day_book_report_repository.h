#pragma once

#include "db/app_database.h"
#include "models/report_models/day_book_report.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The day book of a company: every money movement of one calendar day, read in one statement.
// Money in: payments against sale documents (through a payment entry or on the document), sale
// returns, and payments in that no document took up. Money out: the same on the purchase side,
// and expenses. Throws db::DatabaseException when the read fails.
class DayBookReportRepository {
public:
    explicit DayBookReportRepository(std::shared_ptr<AppDatabase> database);

    // The day of `day`'s local date for `companyId`, narrowed by `searchQuery` (literal, any case,
    // in the party name, the business name or the voucher number).
    DayBookReport fetchDayBookReport(const QString& companyId, const QDateTime& day, const QString& searchQuery);

    // The payment mode of a payment line: 1 "Cash", 2 "Cheque", 3 the account's name or "Bank
    // Transfer", 4 the account's name (trimmed) or "Internal", any other "Credit".
    static QString paymentModeName(qint64 paymentType, const std::optional<QString>& accountName);
    // The payment mode of an expense: 1 "Cash", 2 "Bank", 3 "Cheque", 4 "UPI", 5 "Card", else "Unknown".
    static QString expensePaymentModeName(qint64 paymentMode);

    // Whether the entry holds `search` (already trimmed) in its party name, business name or voucher
    // number, in any case; an empty search holds every entry.
    static bool matches(const DayBookTransactionItem& entry, const QString& search);
    // `report` with only the entries that match `search` and the money-in, money-out and net totals
    // over them; the date and the per-kind totals stay those of the whole day.
    static DayBookReport narrowed(const DayBookReport& report, const QString& search);

private:
    std::shared_ptr<AppDatabase> m_db;
};
