// The seven state holders of the sales, purchase and expense reports: the right of their
// section, the session's company, refused input, the latest load winning, failures shown, and
// the export of the report as loaded.

#include "sales_report_fixture.h"

#include "cubit/reports/expanse_category_report_cubit.h"
#include "cubit/reports/expanse_transaction_report_cubit.h"
#include "cubit/reports/invoice_report_cubit.h"
#include "cubit/reports/purchase_bill_report_cubit.h"
#include "cubit/reports/purchase_report_cubit.h"
#include "cubit/reports/sale_report_cubit.h"
#include "cubit/reports/sale_return_report_cubit.h"
#include "generated/app_localizations.h"
#include "services/money/holder_permissions.h"

#include <functional>

namespace {

// One holder behind a common face: load a period, read what it published, export.
struct Probe {
    std::shared_ptr<CubitBase> object;
    std::function<QCoro::Task<void>(reports::ReportPeriod)> load;
    std::function<std::optional<QString>()> error;       // the error state's message
    std::function<std::optional<reports::ReportPeriod>()> loaded; // the loaded state's period
    std::function<QCoro::Task<void>(reports::ExportFlags)> exportFile;
};

template <typename Holder, typename Loaded, typename Failure>
Probe probe(std::unique_ptr<Holder> made, std::function<QCoro::Task<void>(Holder&, reports::ReportPeriod)> load,
            std::function<QCoro::Task<void>(Holder&, reports::ExportFlags)> exportFile)
{
    std::shared_ptr<Holder> h(made.release());
    Probe p;
    p.object = h;
    p.load = [h, load](reports::ReportPeriod period) { return load(*h, period); };
    p.error = [h]() -> std::optional<QString> {
        if (const auto* f = std::get_if<Failure>(&h->state()))
            return f->message;
        return std::nullopt;
    };
    p.loaded = [h]() -> std::optional<reports::ReportPeriod> {
        if (const auto* l = std::get_if<Loaded>(&h->state()))
            return l->period;
        return std::nullopt;
    };
    p.exportFile = [h, exportFile](reports::ExportFlags flags) { return exportFile(*h, flags); };
    return p;
}

struct HolderCase {
    const char* name;
    const char* section;      // the right of its section
    const char* table;        // a table its report reads
    const char* noCompany;    // the load's text without a company
    const char* notLoaded;    // the export's text before a load
    bool quietWithoutCompany; // the export ends without a message when the session has no company
};

const HolderCase kHolders[] = {
    {"sales", "sales_report", "sales", "Company ID not found", "No data available to generate PDF", false},
    {"invoices", "sales_report", "sales", "Company ID not found", "No data available to generate PDF", false},
    {"returns", "sales_report", "sale_items", "Company information not found", "No data available to generate PDF", false},
    {"purchases", "purchase_report", "purchases", "Company ID not found", "No data available to export", true},
    {"purchase bills", "purchase_report", "purchases", "Company ID not found", "No data available to generate PDF", false},
    {"expense categories", "expenses_reports", "expenses", "Company not found", "No data available to generate report", false},
    {"expense transactions", "expenses_reports", "expenses", "Company information not found", "No data available to generate PDF", false},
};

class SalesReportHolders : public SalesReportTest {
protected:
    Probe make(const HolderCase& c)
    {
        const std::string name = c.name;
        if (name == "sales")
            return probe<SaleReportCubit, SaleReportLoaded, SaleReportError>(
                holder<SaleReportCubit>(), [](SaleReportCubit& h, reports::ReportPeriod p) { return h.fetchSaleReports(p.from, std::nullopt, p.to); },
                [](SaleReportCubit& h, reports::ExportFlags f) { return h.generatePdf(f); });
        if (name == "invoices")
            return probe<InvoiceReportCubit, InvoiceReportLoaded, InvoiceReportError>(
                holder<InvoiceReportCubit>(), [](InvoiceReportCubit& h, reports::ReportPeriod p) { return h.fetchInvoiceReports(p.from, p.to); },
                [](InvoiceReportCubit& h, reports::ExportFlags f) { return h.generatePdf(f); });
        if (name == "returns")
            return probe<SaleReturnReportCubit, SaleReturnReportLoaded, SaleReturnReportFailure>(
                holder<SaleReturnReportCubit>(),
                [](SaleReturnReportCubit& h, reports::ReportPeriod p) { return h.fetchSaleReturnReports(p.from, p.to); },
                [](SaleReturnReportCubit& h, reports::ExportFlags f) { return h.generatePdf(f); });
        if (name == "purchases")
            return probe<PurchaseReportCubit, PurchaseReportLoaded, PurchaseReportFailure>(
                holder<PurchaseReportCubit>(), [](PurchaseReportCubit& h, reports::ReportPeriod p) { return h.fetchReport(p.from, std::nullopt, p.to); },
                [](PurchaseReportCubit& h, reports::ExportFlags f) { return h.generateExport(f); });
        if (name == "purchase bills")
            return probe<PurchaseBillReportCubit, PurchaseBillReportLoaded, PurchaseBillReportError>(
                holder<PurchaseBillReportCubit>(),
                [](PurchaseBillReportCubit& h, reports::ReportPeriod p) { return h.fetchPurchaseBillReports(p.from, p.to); },
                [](PurchaseBillReportCubit& h, reports::ExportFlags f) { return h.generatePdf(f); });
        if (name == "expense categories")
            return probe<ExpanseCategoryReportCubit, ExpanseCategoryReportLoaded, ExpanseCategoryReportFailure>(
                holder<ExpanseCategoryReportCubit>(),
                [](ExpanseCategoryReportCubit& h, reports::ReportPeriod p) { return h.fetchExpanseCategoryReports(QStringLiteral("All"), p.from, p.to); },
                [](ExpanseCategoryReportCubit& h, reports::ExportFlags f) { return h.generatePdf(f); });
        return probe<ExpanseTransactionReportCubit, ExpanseTransactionReportLoaded, ExpanseTransactionReportFailure>(
            holder<ExpanseTransactionReportCubit>(),
            [](ExpanseTransactionReportCubit& h, reports::ReportPeriod p) { return h.fetchExpanseTransactionReports(p.from, p.to); },
            [](ExpanseTransactionReportCubit& h, reports::ExportFlags f) { return h.generatePdf(f); });
    }

    // Something in every report of April, so that an export has rows.
    void writeApril()
    {
        saveSale(2, QStringLiteral("1"), april(10), QStringLiteral("cust-1"), 118, {taxed(saleLine(QStringLiteral("item-a"), 1, 100), 100, 18, 18, false)},
                 {charge(QStringLiteral("Freight"), 10, 0)});
        saveSale(3, QStringLiteral("1"), april(11), QStringLiteral("cust-1"), 118, {taxed(saleLine(QStringLiteral("item-a"), 1, 100), 100, 18, 18, false)});
        savePurchase(QStringLiteral("11"), april(8), 59, {taxed(purchaseLine(QStringLiteral("item-a"), 1, 50), 50, 9, 18, false)});
        addExpenseCategory(QStringLiteral("direct"), QStringLiteral("Direct Expense"), std::nullopt);
        addExpense(QStringLiteral("e1"), april(3), QStringLiteral("direct"), 100);
    }
};

// Staff without the section's right are refused (nothing is read); the section's key or
// `reports` opens it. The export checks the same right.
TEST_F(SalesReportHolders, EachLoadAndExportNeedsItsSectionOrReports)
{
    writeApril();
    const auto writer = keepWrittenFiles();
    struct Grant {
        const char* what;
        bool section;
        QStringList others;
        bool allowed;
    };
    const Grant grants[] = {
        {"nothing", false, {}, false},
        {"another report", false, {QStringLiteral("gst_reports")}, false},
        {"its section", true, {}, true},
        {"all reports", false, {QStringLiteral("reports")}, true},
    };
    for (const auto& g : grants) {
        for (const auto& c : kHolders) {
            SCOPED_TRACE(std::string(g.what) + " / " + c.name);
            QStringList keys = g.others;
            if (g.section)
                keys << QString::fromLatin1(c.section);
            becomeStaff(keys);
            Probe p = make(c);
            waitForTask(p.load(aprilPeriod()));
            if (g.allowed) {
                EXPECT_EQ(p.loaded(), aprilPeriod());
            } else {
                EXPECT_EQ(p.error(), holder_permissions::refusedText());
            }
            toasts.errors.clear();
            const std::size_t written = writer->documents.size();
            waitForTask(p.exportFile({}));
            EXPECT_EQ(writer->documents.size(), written + (g.allowed ? 1 : 0));
            if (!g.allowed)
                EXPECT_EQ(toasts.errors, QStringList{holder_permissions::refusedText()});
        }
    }
}

// An export before a load shows the member's text and writes nothing; after a load the export
// gets the period loaded and the rows.
TEST_F(SalesReportHolders, TheExportOfTheReportAsLoaded)
{
    writeApril();
    const auto writer = keepWrittenFiles();
    for (const auto& c : kHolders) {
        SCOPED_TRACE(c.name);
        Probe p = make(c);
        toasts.errors.clear();
        waitForTask(p.exportFile({.isXlsx = true}));
        EXPECT_EQ(toasts.errors, QStringList{QString::fromLatin1(c.notLoaded)});

        // A period loaded by hand, not a default: the export states exactly this one.
        const reports::ReportPeriod period{april(2, 0), april(29, 23)};
        waitForTask(p.load(period));
        ASSERT_EQ(p.loaded(), period);
        waitForTask(p.exportFile({.isXlsx = true}));
        ASSERT_FALSE(writer->documents.empty());
        EXPECT_EQ(writer->documents.back().from, period.from);
        EXPECT_EQ(writer->documents.back().to, period.to);
        EXPECT_FALSE(writer->documents.back().tables.at(0).rows.empty());

    }
}

// A headless program (no permission service): without a company in the session each load shows
// its own text and reads nothing; each export shows its text or, for the item-wise purchases,
// ends quietly.
class SalesReportsHeadless : public SalesReportHolders {
protected:
    bool withPermissions() const override { return false; }
};

TEST_F(SalesReportsHeadless, TheCompanyComesFromTheSession)
{
    writeApril();
    const auto writer = keepWrittenFiles();
    for (const auto& c : kHolders) {
        SCOPED_TRACE(c.name);
        Probe p = make(c);
        waitForTask(p.load(aprilPeriod()));
        ASSERT_EQ(p.loaded(), aprilPeriod());
        SessionManager::saveSession(QStringLiteral("tok"), QString(), kUser, QStringLiteral("Test Co"));
        toasts.errors.clear();
        const std::size_t written = writer->documents.size();
        waitForTask(p.exportFile({}));
        EXPECT_EQ(writer->documents.size(), written);
        EXPECT_EQ(toasts.errors.isEmpty(), c.quietWithoutCompany);
        waitForTask(p.load(aprilPeriod()));
        EXPECT_EQ(p.error(), QString::fromLatin1(c.noCompany));
        SessionManager::saveSession(QStringLiteral("tok"), kCompany, kUser, QStringLiteral("Test Co"));
    }
}

// A period that ends before it starts is refused; a failing read is shown, never an empty report.
TEST_F(SalesReportHolders, RefusedInputAndFailuresShown)
{
    for (const auto& c : kHolders) {
        SCOPED_TRACE(c.name);
        Probe p = make(c);
        waitForTask(p.load({april(20, 0), april(10, 0)}));
        EXPECT_EQ(p.error(), reports::periodRefusedText());
    }
    for (qint64 mode : {0, 5}) {
        auto sales = holder<SaleReportCubit>();
        waitForTask(sales->fetchSaleReports(april(1, 0), mode, april(30, 0)));
        ASSERT_TRUE(std::holds_alternative<SaleReportError>(sales->state()));
        EXPECT_EQ(std::get<SaleReportError>(sales->state()).message, loc("rsPaymentModeUnknown"));
        auto purchases = holder<PurchaseReportCubit>();
        waitForTask(purchases->fetchReport(april(1, 0), mode, april(30, 0)));
        ASSERT_TRUE(std::holds_alternative<PurchaseReportFailure>(purchases->state()));
    }
    for (const auto& c : kHolders) {
        SCOPED_TRACE(c.name);
        const QString table = QString::fromLatin1(c.table);
        database->customStatement(QStringLiteral("ALTER TABLE %1 RENAME TO %1_away").arg(table));
        Probe p = make(c);
        waitForTask(p.load(aprilPeriod()));
        const auto error = p.error();
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->contains(table)) << error->toStdString();
        database->customStatement(QStringLiteral("ALTER TABLE %1_away RENAME TO %1").arg(table));
    }
}

// A load overtaken by a later one (started while the first still waits for its right) publishes
// nothing after its loading state: the screen ends with the later period.
TEST_F(SalesReportHolders, TheLatestLoadWins)
{
    writeApril();
    for (const auto& c : kHolders) {
        SCOPED_TRACE(c.name);
        Probe p = make(c);
        const reports::ReportPeriod first{april(1, 0), april(15, 0)};
        const reports::ReportPeriod second{april(1, 0), april(30, 0)};
        std::vector<reports::ReportPeriod> published;
        bool started = false;
        std::optional<QCoro::Task<void>> later;
        QObject::connect(p.object.get(), &CubitBase::changed, p.object.get(), [&] {
            if (const auto loaded = p.loaded())
                published.push_back(*loaded);
            if (!started) {
                started = true;
                later = p.load(second);
            }
        });
        auto earlier = p.load(first);
        waitForTask(std::move(earlier));
        ASSERT_TRUE(later.has_value());
        waitForTask(std::move(*later));
        EXPECT_EQ(published, std::vector<reports::ReportPeriod>{second});
        EXPECT_EQ(p.loaded(), second);
    }
}

} // namespace
