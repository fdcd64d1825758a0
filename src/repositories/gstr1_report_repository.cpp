/*
 * Builds the GSTR-1 report of one company from two sources: the headline totals from the GST sums,
 * and the rows from the documents' lines and charges. The totals step comes first on each path,
 * since it checks the company and the period and hands back the company's state, which the row
 * readers need to tell IGST from CGST and SGST. From there a caller can stop at the totals, have
 * both sections read whole, or keep a page object that reads sales and returns through two
 * separate readers. Amounts are added up as whole paise and turned into rupees when they enter the
 * report.
 */
#include "repositories/gstr1_report_repository.h"

#include "db/gst_report_sums.h"
#include "repositories/gst_report_sql.h"
#include "repositories/gstr1_section_pages.h"
#include "db/tax_split_sql.h"
#include "generated/app_localizations.h"
#include "models/reports_model/party_shown_name.h"
#include "models/stored_codes.h"
#include "platform/logger/logger.h"

#include <QDate>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <unordered_map>

namespace {

using db::toSql;
using gstr1_section_pages::kSaleBill;
using gstr1_section_pages::kSaleReturn;

// Running totals of one section. The document value is kept apart from the inherited taxable and
// tax sums because add() does not touch it, and empty() looks at neither of the two fields added
// here.
struct Sums : gst_report_sql::TaxSum {
    qint64 valueP = 0;
    qint64 unreadableLines = 0;
    // The initialiser is positional, so the order IGST, CGST, SGST, cess must match the fields of
    // Gstr1TaxTotals.
    Gstr1TaxTotals tax() const { return {gstr1_section_pages::rupees(igstP), gstr1_section_pages::rupees(cgstP), gstr1_section_pages::rupees(sgstP), gstr1_section_pages::rupees(cessP)}; }
};

// The documents a whole read takes at a time: a few statements for a year, each sort small.
constexpr std::size_t kWholeReadDocuments = 4096;

// Reads all rows of one section, bills or returns as the filter's type says; Row must be the row
// type that belongs to it.
template <typename Row>
std::vector<Row> readSection(AppDatabase& db, const gst_report_sql::DocumentFilter& filter, const QString& companyState,
                             const QDateTime& from, const QDateTime& to, QStringList& unreadable)
{
    gstr1_section_pages::Gstr1SectionPages<Row> pages(db, filter, companyState, from, to);
    std::vector<Row> rows;
    rows.reserve(std::size_t(pages.rows()));
    // The body is empty because next() itself appends to rows and its result ends the loop. With
    // 10,000 documents the passes take 4096, 4096 and 1808.
    while (pages.next(kWholeReadDocuments, rows)) {
    }
    // Appends rather than assigns, so one list passed to both sections ends up with the bills'
    // numbers before the returns'.
    unreadable << pages.unreadable();
    return rows;
}

// The totals of one section from the GST sums: each document's value once, the taxable value and
// tax parts of every line and charge, by the supply of each receiver.
Sums sectionTotals(AppDatabase& db, const QString& companyId, const std::optional<QString>& customerId, const QString& companyState,
                   qint64 kind, const QDateTime& from, const QDateTime& to)
{
    const std::vector<gst_report_sums::Group> groups = gst_report_sums::read(db, gst_report_sums::Side::sale, companyId, kind,
                                                                            gst_report_sums::storedSeconds(from),
                                                                            gst_report_sums::storedSeconds(to), customerId);
    // One entry per group, in group order and with repeats kept: inter[i] below is matched to
    // groups[i] by position alone, so skipping or sorting here would tax groups by another
    // receiver's state.
    std::vector<QString> parties;
    parties.reserve(groups.size());
    for (const gst_report_sums::Group& g : groups)
        parties.push_back(g.partyId);
    const std::vector<bool> inter = gst_report_sums::interStates(db, parties, companyState);
    Sums sums;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const gst_report_sums::Figures& f = groups[i].figures;
        sums.valueP += f.valueP;
        sums.unreadableLines += f.unreadableLines;
        // Tax that follows the receiver's state, such as a charge's, is settled here: 1,800 paise
        // become IGST 1,800 for another state, else CGST 900 and SGST 900.
        const gst_report_sums::Tax t = gst_report_sums::taxOf(f, inter[i]);
        sums.add(f.taxableP, t.igstP, t.cgstP, t.sgstP, t.cessP);
    }
    return sums;
}

} // namespace

// Built by aggregate initialisation in openRowPages, so the order of these members is also the
// order of the values there.
struct Gstr1RowPages::Impl {
    Gstr1Report report;
    gstr1_section_pages::Gstr1SectionPages<Gstr1SaleItem> sales;
    gstr1_section_pages::Gstr1SectionPages<Gstr1SaleReturnItem> returns;
};

Gstr1RowPages::Gstr1RowPages(std::unique_ptr<Impl> impl)
    : m(std::move(impl))
{
}

// Defaulted here and not in the header because unique_ptr can delete Impl only where its
// definition is known.
Gstr1RowPages::~Gstr1RowPages() = default;

const Gstr1Report& Gstr1RowPages::report() const
{
    return m->report;
}

bool Gstr1RowPages::nextSales(std::size_t documents, std::vector<Gstr1SaleItem>& rows)
{
    return m->sales.next(documents, rows);
}

bool Gstr1RowPages::nextReturns(std::size_t documents, std::vector<Gstr1SaleReturnItem>& rows)
{
    return m->returns.next(documents, rows);
}

qint64 Gstr1RowPages::saleRows()
{
    return m->sales.rows();
}

qint64 Gstr1RowPages::returnRows()
{
    return m->returns.rows();
}

std::vector<Gstr1SaleItem> Gstr1RowPages::saleRowsAt(qint64 first, qint64 count)
{
    return m->sales.rowsAt(first, count);
}

std::vector<Gstr1SaleReturnItem> Gstr1RowPages::returnRowsAt(qint64 first, qint64 count)
{
    return m->returns.rowsAt(first, count);
}

// Asks the sums rather than the pages, so the answer does not depend on how far the pages have
// been read.
QStringList Gstr1RowPages::unreadableDocuments()
{
    return m->sales.unreadableFromSums() + m->returns.unreadableFromSums();
}

qint64 Gstr1RowPages::documents() const
{
    return m->sales.documents() + m->returns.documents();
}

qint64 Gstr1RowPages::documentsRead() const
{
    return m->sales.documentsRead() + m->returns.documentsRead();
}

Gstr1ReportRepository::Gstr1ReportRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

std::optional<QString> Gstr1ReportRepository::partyDisplayName(const QString& companyId, const QString& partyId)
{
    // Matching the company along with the id keeps another company's party from being named.
    const auto rows = m_db->customSelect(QStringLiteral("SELECT name, business_name FROM parties WHERE id = ? AND company_id = ?"),
                                         {toSql(partyId), toSql(companyId)});
    if (rows.empty())
        return std::nullopt;
    const QString business = rows.front().readText(QStringLiteral("business_name"));
    return partyShownName(business, rows.front().readText(QStringLiteral("name")));
}

Gstr1Report Gstr1ReportRepository::fetchGstr1Report(const QString& companyId, const std::optional<QString>& customerId, int fromMonth,
                                                    int fromYear, int toMonth, int toYear)
{
    // The bare throw passes on the same exception object, so a caller can still tell a missing
    // company (runtime_error) from a bad period (invalid_argument).
    try {
        return fetch(companyId, customerId, fromMonth, fromYear, toMonth, toYear);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[GSTR1] Error fetching report: ") + QString::fromUtf8(e.what()));
        throw;
    }
}

Gstr1Report Gstr1ReportRepository::fetchGstr1Totals(const QString& companyId, const std::optional<QString>& customerId, int fromMonth,
                                                    int fromYear, int toMonth, int toYear)
{
    try {
        // Filled by totals() but not used here, as no rows are read afterwards.
        SumsRead read;
        return totals(companyId, customerId, fromMonth, fromYear, toMonth, toYear, read);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[GSTR1] Error fetching report: ") + QString::fromUtf8(e.what()));
        throw;
    }
}

std::unique_ptr<Gstr1RowPages> Gstr1ReportRepository::openRowPages(const QString& companyId, const std::optional<QString>& customerId,
                                                                 int fromMonth, int fromYear, int toMonth, int toYear)
{
    try {
        SumsRead read;
        Gstr1Report report = totals(companyId, customerId, fromMonth, fromYear, toMonth, toYear, read);
        const QDateTime start = report.periodStart();
        // The filter includes both ends and dates are stored in whole seconds, so one second is
        // taken off to leave the end itself out: 1 May 00:00:00 becomes 30 April 23:59:59.
        const QDateTime last = report.periodEnd().addSecs(-1);
        gst_report_sql::DocumentFilter filter{gst_report_sql::kSales, companyId, kSaleBill, customerId};
        // Takes along the count of unreadable lines already found by the totals; the returns
        // reader below must get its own count, not this one.
        gstr1_section_pages::Gstr1SectionPages<Gstr1SaleItem> sales(*m_db, filter, read.companyState, start, last, read.unreadableSaleLines);
        filter.type = kSaleReturn;
        gstr1_section_pages::Gstr1SectionPages<Gstr1SaleReturnItem> returns(*m_db, filter, read.companyState, start, last, read.unreadableReturnLines);
        // Start and last were worked out above, before the report is moved away. Impl is made with
        // new and braces because make_unique initialises with parentheses, which aggregates accept
        // only from C++20.
        return std::make_unique<Gstr1RowPages>(
            std::unique_ptr<Gstr1RowPages::Impl>(new Gstr1RowPages::Impl{std::move(report), std::move(sales), std::move(returns)}));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[GSTR1] Error fetching report: ") + QString::fromUtf8(e.what()));
        throw;
    }
}

Gstr1Report Gstr1ReportRepository::totals(const QString& companyId, const std::optional<QString>& customerId, int fromMonth, int fromYear,
                                          int toMonth, int toYear, SumsRead& read)
{
    // The spelling buisness_name is the column's name as queried, and the readText call below must
    // use the same one.
    const auto company = m_db->customSelect(QStringLiteral("SELECT buisness_name, gstin, state FROM companies WHERE id = ?"), {toSql(companyId)});
    if (company.empty())
        throw std::runtime_error("Company not found");

    Gstr1Report report;
    report.gstin = company.front().readText(QStringLiteral("gstin"));
    report.legalName = company.front().readText(QStringLiteral("buisness_name"));
    report.tradeName = report.legalName;
    report.fromMonth = fromMonth;
    report.fromYear = fromYear;
    report.toMonth = toMonth;
    report.toYear = toYear;
    // The period is derived from the report's own month fields, so those must be set before this.
    const QDateTime start = report.periodStart();
    const QDateTime end = report.periodEnd();
    // Rejects an empty or reversed range before any sums are read.
    if (!start.isValid() || !end.isValid() || start >= end)
        throw std::invalid_argument("GSTR-1: the months do not form a period");
    read.companyState = company.front().readText(QStringLiteral("state"));
    const QDateTime last = end.addSecs(-1);
    const Sums saleSums = sectionTotals(*m_db, companyId, customerId, read.companyState, kSaleBill, start, last);
    const Sums returnSums = sectionTotals(*m_db, companyId, customerId, read.companyState, kSaleReturn, start, last);
    read.unreadableSaleLines = saleSums.unreadableLines;
    read.unreadableReturnLines = returnSums.unreadableLines;
    report.totalInvoiceValue = gstr1_section_pages::rupees(saleSums.valueP);
    report.totalTaxableValue = gstr1_section_pages::rupees(saleSums.taxableP);
    report.saleTax = saleSums.tax();
    report.totalReturnValue = gstr1_section_pages::rupees(returnSums.valueP);
    report.totalReturnTaxableValue = gstr1_section_pages::rupees(returnSums.taxableP);
    report.returnTax = returnSums.tax();
    return report;
}

Gstr1Report Gstr1ReportRepository::fetch(const QString& companyId, const std::optional<QString>& customerId, int fromMonth, int fromYear,
                                         int toMonth, int toYear)
{
    SumsRead read;
    Gstr1Report report = totals(companyId, customerId, fromMonth, fromYear, toMonth, toYear, read);
    const QString& companyState = read.companyState;
    const QDateTime start = report.periodStart();
    const QDateTime last = report.periodEnd().addSecs(-1);
    gst_report_sql::DocumentFilter filter{gst_report_sql::kSales, companyId, kSaleBill, customerId};
    QStringList unreadable;

    // The totals come from the GST sums.
    report.saleLines = readSection<Gstr1SaleItem>(*m_db, filter, companyState, start, last, unreadable);
    // Only the type changes; company, customer and period stay the same for both sections.
    filter.type = kSaleReturn;
    report.saleReturnLines = readSection<Gstr1SaleReturnItem>(*m_db, filter, companyState, start, last, unreadable);
    // An unreadable split does not fail the report: the rows stay, and each document number gives
    // one log line and one warning for the reader of the report.
    for (const QString& number : unreadable) {
        loggerDavuveZaz().warning(QStringLiteral("[GSTR1] Tax split of document %1 could not be read; shown by the receiver's state").arg(number));
        report.warnings << locFormat("gstTaxSplitUnreadable", {number});
    }
    return report;
}
