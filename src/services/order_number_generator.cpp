/*
 * Works out the next number of a series by taking the highest or latest stored number, adding one
 * and padding the result as text. Both public entry points first bring the prefix to one form,
 * then hand over to a private series method that reads the repositories. Sale and purchase
 * candidates go on through the shared pending map, which skips held numbers and holds the chosen
 * one until releaseReservation names the same series. Payment numbers come from the stored
 * receipts alone. A series method that meets an exception logs it and returns clock digits, so the
 * form still gets a number.
 */
#include "services/order_number_generator.h"

#include "repositories/financial_year_repository.h"
#include "repositories/firm_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/transaction_repository.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

#include <QDateTime>

#include <stdexcept>

namespace {

// Lives as long as the process: a form closed while the program exits (a holder kept by an
// object destroyed with the statics) still gives its number back to a table that exists.
std::map<QString, std::set<qint64>>& pending()
{
    static auto* const reservations = new std::map<QString, std::set<qint64>>();
    return *reservations;
}

} // namespace

OrderNumberGenerator::OrderNumberGenerator(std::shared_ptr<PurchaseRepository> purchases, std::shared_ptr<FinancialYearRepository> years,
                                           std::shared_ptr<SaleRepository> sales, std::shared_ptr<TransactionRepository> transactions,
                                           std::shared_ptr<FirmRepository> firms)
    : m_purchases(std::move(purchases))
    , m_years(std::move(years))
    , m_sales(std::move(sales))
    , m_transactions(std::move(transactions))
    , m_firms(std::move(firms))
{
}

// Joins the ASCII digits wherever they stand, so "INV-12/3" reads as 123; digits of other scripts
// are passed over.
qint64 OrderNumberGenerator::extractNumericPart(const QString& orderNo)
{
    QString digits;
    for (const QChar c : orderNo)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    if (digits.isEmpty())
        return 0;
    // More digits than 64 bits can hold make the conversion fail, and the 0 given then cannot
    // raise a maximum taken over the series.
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    return ok ? n : 0;
}

QString OrderNumberGenerator::numberText(qint64 n)
{
    // Three is the least width, not a limit: 7 becomes "007" and 1234 stays "1234".
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// Reserving and releasing must build the same key. An absent and an empty prefix give the same
// one. The sale series is keyed "sale" whatever other module name generateOrderNumber was given,
// so a release has to say "sale" too.
QString OrderNumberGenerator::pendingKey(const QString& module, qint64 documentType, const QString& financialYearId,
                                         const std::optional<QString>& prefixId)
{
    return module + QLatin1Char('|') + QString::number(documentType) + QLatin1Char('|') + financialYearId + QLatin1Char('|')
         + prefixId.value_or(QString());
}

void OrderNumberGenerator::clearReservationsForTests()
{
    pending().clear();
}

QString OrderNumberGenerator::reserveFrom(const QString& key, qint64 candidate)
{
    // The first use of a series creates its set. With 8 and 9 held, candidate 8 moves on to 10;
    // once 8 is released, the next candidate 8 gets it again.
    auto& set = pending()[key];
    while (set.count(candidate))
        ++candidate;
    set.insert(candidate);
    return numberText(candidate);
}

QString OrderNumberGenerator::timeFallback()
{
    // Drops the first 7 of the 13 millisecond digits: 1700000123456 gives "123456". The result is
    // not put in the pending map, and the six digits come round again after about 17 minutes.
    return QString::number(QDateTime::currentMSecsSinceEpoch()).mid(7);
}

void OrderNumberGenerator::releaseReservation(const QString& module, qint64 documentType, const QString& financialYearId,
                                              const std::optional<QString>& prefixId, const QString& orderNo)
{
    QString digits;
    for (const QChar c : orderNo)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    // Text without digits or with too many of them is ignored here, where extractNumericPart would
    // turn it into 0.
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    if (digits.isEmpty() || !ok)
        return;
    // Looks the series up with find, because operator[] would add an empty set for a series that
    // was never reserved. Erasing a number that is not held changes nothing, so a second release
    // does no harm.
    const auto it = pending().find(pendingKey(module, documentType, financialYearId, prefixId));
    if (it != pending().end())
        it->second.erase(n);
}

std::vector<QString> OrderNumberGenerator::companyIds()
{
    // Without a company in the session this throws; the sale and purchase series catch it and fall
    // back to the clock digits.
    const auto companyId = SessionManager::getCompanyId();
    if (!companyId)
        throw std::runtime_error("No company ID in session");
    if (!m_firms)
        return {*companyId};
    const QStringList ids = m_firms->getCompanyAndChildIds(*companyId);
    std::vector<QString> out(ids.begin(), ids.end());
    // The list must hold at least the session's company, or the series queries would have no
    // company to look in.
    if (out.empty())
        out.push_back(*companyId);
    return out;
}

qint64 OrderNumberGenerator::getMaximumSaleOrderNumber(const std::vector<QString>& ids, const QString& financialYearId,
                                                      const std::optional<QString>& prefixId, qint64 documentType)
{
    try {
        qint64 max = 0;
        // The numbers alone, from the series index: the series, not every bill of the company.
        for (const QString& number : m_sales->getSeriesOrderNumbers(ids, financialYearId, prefixId, codeOf<DocumentType>(documentType)))
            max = std::max(max, extractNumericPart(number));
        return max;
    } catch (const std::exception& e) {
        // A failed read looks like an empty series to the caller, which makes saleSeries try the
        // last record next.
        loggerDavuveZaz().error(QStringLiteral("[OrderNumber] maximum sale number: ") + QString::fromUtf8(e.what()));
        return 0;
    }
}

QString OrderNumberGenerator::saleSeries(const QString& financialYearId, const std::optional<QString>& prefixId, qint64 type)
{
    try {
        const auto ids = companyIds();
        qint64 candidate = getMaximumSaleOrderNumber(ids, financialYearId, prefixId, type);
        // 0 means no stored number with usable digits, or a failed read. The latest record is then
        // asked instead; if that has no number either, the candidate stays 0 and the series starts
        // at "001".
        if (candidate == 0)
            if (const auto last = m_sales->getLastRecord(financialYearId, ids, prefixId, codeOf<DocumentType>(type)); last && last->orderNo)
                candidate = extractNumericPart(*last->orderNo);
        // Reserved even when the series has stored numbers, so two open forms never share one.
        return reserveFrom(pendingKey(QStringLiteral("sale"), type, financialYearId, prefixId), candidate + 1);
    } catch (const std::exception& e) {
        loggerDavuveZaz().warning(QStringLiteral("[OrderNumber] sale series: ") + QString::fromUtf8(e.what()));
        return timeFallback();
    }
}

QString OrderNumberGenerator::purchaseSeries(const QString& financialYearId, const std::optional<QString>& prefixId, qint64 type)
{
    try {
        const auto ids = companyIds();
        // Continues from the latest purchase record, not from the largest number. The document
        // type separates the reservations but takes no part in this query.
        qint64 candidate = 0;
        if (const auto last = m_purchases->getLastRecord(financialYearId, ids, prefixId); last && last->orderNo)
            candidate = std::max<qint64>(0, extractNumericPart(*last->orderNo));
        return reserveFrom(pendingKey(QStringLiteral("purchase"), type, financialYearId, prefixId), candidate + 1);
    } catch (const std::exception& e) {
        loggerDavuveZaz().warning(QStringLiteral("[OrderNumber] purchase series: ") + QString::fromUtf8(e.what()));
        return timeFallback();
    }
}

QString OrderNumberGenerator::paymentSeries(const std::optional<QString>& prefixId, qint64 moduleType)
{
    try {
        const auto companyId = SessionManager::getCompanyId();
        if (!companyId)
            throw std::runtime_error("No company ID in session");
        // After the largest stored receipt number of the series: the newest ledger row may be a
        // bill's (a supplier's bill number is no receipt of ours), or an older number typed late.
        qint64 n = 0;
        // Reads the session's company alone, without child firms. With stored receipts "004" and
        // "011" the result is "012"; with none it is "001".
        for (const QString& number : m_transactions->getSeriesReceiptNumbers(*companyId, prefixId, moduleType))
            n = std::max(n, extractNumericPart(number));
        return numberText(n + 1);
    } catch (const std::exception& e) {
        loggerDavuveZaz().warning(QStringLiteral("[OrderNumber] payment series: ") + QString::fromUtf8(e.what()));
        return timeFallback();
    }
}

QString OrderNumberGenerator::nextSaleNumber(const QString& financialYearId, std::optional<QString> prefixId, qint64 documentType)
{
    // "NONE", empty and absent must become one value before the key is built, or one series would
    // have several reservation sets.
    if (prefixId && (*prefixId == QLatin1String("NONE") || prefixId->isEmpty()))
        prefixId.reset();
    return saleSeries(financialYearId, prefixId, documentType);
}

QCoro::Task<std::map<QString, std::optional<QString>>> OrderNumberGenerator::generateOrderNumber(std::optional<QString> prefixId,
                                                                                                 qint64 documentType, QString module)
{
    // This check stands outside the series methods' own handling, so a missing year reaches the
    // awaiting caller as an exception.
    const auto year = m_years->getCurrentFinancialYear();
    if (!year || !year->id)
        throw std::runtime_error("No active financial year found");
    if (prefixId && (*prefixId == QLatin1String("NONE") || prefixId->isEmpty()))
        prefixId.reset();
    QString number;
    if (module == QLatin1String("purchase"))
        number = purchaseSeries(*year->id, prefixId, documentType);
    else if (module == QLatin1String("payment"))
        number = paymentSeries(prefixId, documentType);
    else
        number = saleSeries(*year->id, prefixId, documentType);
    // The prefix goes back in its cleaned form, together with the year id, so the caller has the
    // values that releaseReservation needs to find the series.
    co_return std::map<QString, std::optional<QString>>{
        {QStringLiteral("orderNo"), number}, {QStringLiteral("prefixId"), prefixId}, {QStringLiteral("financialYearId"), *year->id}};
}
