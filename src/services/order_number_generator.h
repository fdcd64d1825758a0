#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class FinancialYearRepository;
class FirmRepository;
class PurchaseRepository;
class SaleRepository;
class TransactionRepository;

// Proposes the next number of a document series: sale documents per type, purchase orders and
// payments, in the current financial year and number prefix. Numbers handed to open forms are
// held in a process-wide reservation set per series until released, so two forms open at once
// never propose the same number. The number is the digits part, at least three digits ("007").
class OrderNumberGenerator {
public:
    // `firms` (none in a program without firms) gives the company's child firms, whose numbers
    // share the series; without it the series is the company's own.
    OrderNumberGenerator(std::shared_ptr<PurchaseRepository> purchases, std::shared_ptr<FinancialYearRepository> years,
                         std::shared_ptr<SaleRepository> sales, std::shared_ptr<TransactionRepository> transactions,
                         std::shared_ptr<FirmRepository> firms = nullptr);

    // {"orderNo", "prefixId" (absent without prefix), "financialYearId"}. A prefix id "NONE" means
    // no prefix. Module "purchase" (orders), "payment" (the receipts of the transaction type whose
    // module code is `documentType`: 9 payments in), anything else the sale series. Throws
    // "No active financial year found" without a current year; a failing series read gives the
    // time-based fallback number instead.
    QCoro::Task<std::map<QString, std::optional<QString>>> generateOrderNumber(std::optional<QString> prefixId, qint64 documentType,
                                                                               QString module = QStringLiteral("purchase"));
    // The next number of the sale series of `financialYearId`, a year the caller has just read as
    // the current one (the bill is stored in it), held as generateOrderNumber holds it.
    QString nextSaleNumber(const QString& financialYearId, std::optional<QString> prefixId, qint64 documentType);
    // Gives a held number back to its series. Never fails.
    static void releaseReservation(const QString& module, qint64 documentType, const QString& financialYearId,
                                   const std::optional<QString>& prefixId, const QString& orderNo);
    // The largest numeric part among the live sales of the series; 0 when none or on failure.
    qint64 getMaximumSaleOrderNumber(const std::vector<QString>& companyIds, const QString& financialYearId,
                                     const std::optional<QString>& prefixId, qint64 documentType);

    // Digits of the number as an integer; 0 without digits or when they overflow.
    static qint64 extractNumericPart(const QString& orderNo);
    // The integer as text padded to three digits.
    static QString numberText(qint64 n);
    static QString pendingKey(const QString& module, qint64 documentType, const QString& financialYearId,
                              const std::optional<QString>& prefixId);
    // Tests: forget every reservation.
    static void clearReservationsForTests();

private:
    QString saleSeries(const QString& financialYearId, const std::optional<QString>& prefixId, qint64 type);
    QString purchaseSeries(const QString& financialYearId, const std::optional<QString>& prefixId, qint64 type);
    // `moduleType`: the module code of the transaction type whose receipts make the series.
    QString paymentSeries(const std::optional<QString>& prefixId, qint64 moduleType);
    static QString reserveFrom(const QString& key, qint64 candidate);
    static QString timeFallback();
    std::vector<QString> companyIds();

    std::shared_ptr<PurchaseRepository> m_purchases;
    std::shared_ptr<FinancialYearRepository> m_years;
    std::shared_ptr<SaleRepository> m_sales;
    std::shared_ptr<TransactionRepository> m_transactions;
    std::shared_ptr<FirmRepository> m_firms;
};
