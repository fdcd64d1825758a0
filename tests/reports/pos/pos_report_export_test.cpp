// The exports of the four point-of-sale report holders: the report as loaded goes to the writer
// with its day and every row; saved, cancelled and failed files and printing are told apart.
#include "pos_report_driven.h"

#include <QFile>

#include <stdexcept>

using namespace pos_report_test;

namespace {

// A file writer that keeps each document it was given and answers as the test says.
class PosRecordingWriter : public reports::ReportFileWriter {
public:
    // One recorded write. The document is held by value, so a later load or export by the same
    // holder cannot change what an earlier call captured.
    struct Call {
        reports::ReportDocument document;
        reports::ReportFileFormat format;
        bool temporary;
    };
    // Records first, then picks the answer in a fixed order: a set failure throws, a temporary
    // file goes to the print path, and anything else gets the outcome the test chose. The throw
    // happens inside the coroutine, so it reaches the holder when it awaits the task.
    QCoro::Task<reports::ReportFileOutcome> write(CompanyModel company, reports::ReportDocument document,
                                                 reports::ReportFileFormat format, bool temporary) override
    {
        // A company without an id is recorded as an empty string rather than skipped, so the list
        // keeps one entry per call.
        companies.push_back(company.id.value_or(QString()));
        calls.push_back({document, format, temporary});
        // Checked after the call is recorded, so a failed write still counts as one call.
        if (!failure.isEmpty())
            throw std::runtime_error(failure.toStdString());
        // A temporary write ignores the set outcome, so the status given in a printing case has no
        // effect.
        if (temporary) {
            // The file leaves scope at the co_return, which flushes and closes it before the
            // waiting caller goes on to print.
            QFile file(printPath);
            file.open(QIODevice::WriteOnly);
            file.write("%PDF-1.4\n");
            co_return reports::ReportFileOutcome{reports::ReportFileOutcome::Status::temporary, printPath};
        }
        co_return outcome;
    }
    QByteArray render(const CompanyModel&, const reports::ReportDocument&, reports::ReportFileFormat) override { return {}; }

    std::vector<Call> calls;
    QStringList companies;
    reports::ReportFileOutcome outcome{reports::ReportFileOutcome::Status::saved, QStringLiteral("/home/shop/report.pdf")};
    // Empty means that the write succeeds; any other text becomes the message of the exception
    // thrown.
    QString failure;
    QString printPath;
};

} // namespace

// Puts the recording writer behind the interface the holders use, and a print handler that does
// nothing in place of the print dialog, so a test can read back every document handed over.
class PosReportExportTest : public PosReportTest {
protected:
    void SetUp() override
    {
        PosReportTest::SetUp();
        writer = std::make_shared<PosRecordingWriter>();
        writer->printPath = folders.root() + QStringLiteral("/report-to-print.pdf");
        // The factory returns the same shared object each time, so the holders write into the very
        // recorder the test inspects.
        getIt().replaceLazySingletonForTests<reports::ReportFileWriter>([w = writer] { return w; });
        PdfRepository::setPrintHandler([](QString) -> QCoro::Task<void> { co_return; });
    }
    std::shared_ptr<PosRecordingWriter> writer;
};

// What each holder hands to the writer: its title and file stem, the loaded day as the period,
// every loaded row and the totals worked by hand.
TEST_F(PosReportExportTest, TheReportGoesOutAsLoaded)
{
    // Noon is chosen on purpose: the documents must carry the whole day from 00:00:00 to 23:59:59,
    // not the moment picked.
    const QDateTime day = at(QTime(12, 0));
    const QDateTime from(kDay, QTime(0, 0));
    const QDateTime to(kDay, QTime(23, 59, 59));

    // The order of the exports matters: calls 0 and 1 are counter-wise, 2 to 4 the daily summary,
    // 5 the tax summary and 6 the payment modes. The table of expectations and the indexes further
    // down rely on it.
    auto counter = getIt().create<CounterWiseSalesReportCubit>();
    waitForTask(counter->updateDate(day));
    waitForTask(counter->generateExport({}));
    // The holder moves on to another day; the export made before keeps the loaded one.
    waitForTask(counter->updateTerminal(QStringLiteral("T1")));
    // The day is unchanged here; only the counter is now T1. This document has one row, while call
    // 0 must still have its three.
    waitForTask(counter->generateExport({.isPrint = true}));

    auto daily = getIt().create<DailySalesReportCubit>();
    waitForTask(daily->updateDate(day));
    waitForTask(daily->generateExport({}));
    waitForTask(daily->generateExport({.isCsv = true}));
    // With both flags set, one xlsx file is expected, not a csv and not two files.
    waitForTask(daily->generateExport({.isCsv = true, .isXlsx = true}));

    auto tax = getIt().create<TaxSummaryReportCubit>();
    waitForTask(tax->updateDate(day));
    waitForTask(tax->generateExport({.isXlsx = true}));

    auto payments = getIt().create<PaymentModeReportCubit>();
    waitForTask(payments->updateDate(day));
    waitForTask(payments->generateExport({.isCsv = true}));

    // Stops the test on a wrong count, 2 + 3 + 1 + 1 being expected, because the checks below
    // index the calls directly.
    ASSERT_EQ(writer->calls.size(), 7u);
    for (const QString& company : writer->companies)
        EXPECT_EQ(company, kCompany);
    for (const auto& call : writer->calls) {
        EXPECT_EQ(call.document.from, from);
        EXPECT_EQ(call.document.to, to);
    }

    using F = reports::ReportFileFormat;
    struct Expected {
        const char* title;
        const char* stem;
        F format;
        bool temporary;
        bool landscape;
        std::size_t rows;
    } expected[] = {
        {"Counter Wise Sales Report", "counter_wise_sales_report_", F::pdf, false, true, 3},
        {"Counter Wise Sales Report", "counter_wise_sales_report_", F::pdf, true, true, 1},
        {"Daily Sales Report", "daily_sales_report_", F::pdf, false, false, 1},
        {"Daily Sales Report", "daily_sales_pos_report_", F::csv, false, false, 1},
        {"Daily Sales Report", "daily_sales_pos_report_", F::xlsx, false, false, 1},
        {"Tax Summary Report", "tax_summary_report_", F::xlsx, false, false, 4},
        {"Payment Mode Report", "payment_mode_report_", F::csv, false, false, 7},
    };
    for (std::size_t i = 0; i < writer->calls.size(); ++i) {
        const auto& call = writer->calls[i];
        SCOPED_TRACE(expected[i].stem);
        EXPECT_EQ(call.document.title, QString::fromLatin1(expected[i].title));
        EXPECT_EQ(call.document.stem, QString::fromLatin1(expected[i].stem));
        EXPECT_EQ(call.format, expected[i].format);
        EXPECT_EQ(call.temporary, expected[i].temporary);
        EXPECT_EQ(call.document.landscape, expected[i].landscape);
        // A document without tables counts as zero rows, so the comparison fails plainly instead
        // of calling front() on an empty vector.
        const std::size_t rows = call.document.tables.empty() ? 0 : call.document.tables.front().rows.size();
        EXPECT_EQ(rows, expected[i].rows);
    }

    // Counter-wise: every counter, then only counter 1, each with its totals row.
    const auto& all = writer->calls[0].document;
    EXPECT_EQ(all.subtitleLines, QStringList{QStringLiteral("All terminals")});
    ASSERT_EQ(all.tables.size(), 1u);
    EXPECT_EQ(all.tables[0].rows[0][0].toString(), QStringLiteral("Counter 1"));
    // The sale made without a counter has an empty counter id and appears under this general name.
    EXPECT_EQ(all.tables[0].rows[2][0].toString(), QStringLiteral("Terminal"));
    // The totals add the three counters by column: bills 2 + 1 + 1 = 4, sales 1014 + 336 + 150 =
    // 1500, discounts 50, tax 64 + 36 = 100 and refunds 118.
    const std::vector<QVariant> totals = all.tables[0].totals;
    ASSERT_EQ(totals.size(), 8u);
    EXPECT_EQ(totals[0].toString(), QStringLiteral("Total"));
    EXPECT_EQ(totals[3].toLongLong(), 4);
    EXPECT_DOUBLE_EQ(totals[4].toDouble(), 1500.00);
    EXPECT_DOUBLE_EQ(totals[5].toDouble(), 50.00);
    EXPECT_DOUBLE_EQ(totals[6].toDouble(), 100.00);
    EXPECT_DOUBLE_EQ(totals[7].toDouble(), 118.00);
    // The subtitle shows the counter's name, though the holder was given the id T1.
    EXPECT_EQ(writer->calls[1].document.subtitleLines, QStringList{QStringLiteral("Terminal: Counter 1")});

    // The daily summary: four figures over the day's one row of eleven.
    const auto& summary = writer->calls[2].document.summary;
    QStringList labels;
    for (const auto& [label, value] : summary)
        labels << label;
    EXPECT_EQ(labels, (QStringList{"Total Bills", "Items Sold", "Gross Sales", "Final Total"}));
    ASSERT_EQ(summary.size(), 4u);
    // Five bills against the four of the counter-wise report, because the summary also takes in
    // the firm's bill of 250. That also explains the final total: 1500 + 250 = 1750, or gross 1800
    // less the discount of 50.
    EXPECT_EQ(summary[0].second.toLongLong(), 5);
    EXPECT_DOUBLE_EQ(summary[1].second.toDouble(), 10.5);
    EXPECT_DOUBLE_EQ(summary[2].second.toDouble(), 1800.00);
    EXPECT_DOUBLE_EQ(summary[3].second.toDouble(), 1750.00);
    const auto& dayRow = writer->calls[2].document.tables.at(0);
    ASSERT_EQ(dayRow.columns.size(), 11u);
    EXPECT_DOUBLE_EQ(dayRow.rows.at(0).at(7).toDouble(), 118.00);
    EXPECT_DOUBLE_EQ(dayRow.rows.at(0).at(10).toDouble(), 1750.00);

    // Tax summary totals; payment mode totals and the figures under the table.
    const auto& taxTotals = writer->calls[5].document.tables[0].totals;
    // Billed amounts 564 + 450 + 336 + 150 = 1500. Of these, the two bills without tax, 450 + 150,
    // make the exempt 600 checked below.
    EXPECT_DOUBLE_EQ(taxTotals[2].toDouble(), 1500.00);
    EXPECT_DOUBLE_EQ(taxTotals[5].toDouble(), 100.00);
    EXPECT_DOUBLE_EQ(taxTotals[6].toDouble(), 600.00);
    EXPECT_DOUBLE_EQ(taxTotals[7].toDouble(), 1500.00);
    const auto& paid = writer->calls[6].document;
    // Money in is 150 + 300 + 136 + 200 + 450 + 564 = 1800; less the cash refund of 118 this
    // leaves 1682.
    EXPECT_DOUBLE_EQ(paid.tables[0].totals[3].toDouble(), 1800.00);
    EXPECT_DOUBLE_EQ(paid.tables[0].totals[4].toDouble(), 118.00);
    EXPECT_DOUBLE_EQ(paid.tables[0].totals[5].toDouble(), 1682.00);
    ASSERT_EQ(paid.summary.size(), 4u);
    EXPECT_EQ(paid.summary[0].second.toLongLong(), 7);
    EXPECT_DOUBLE_EQ(paid.summary[3].second.toDouble(), 1682.00);
    // Rows run newest first, so row 1 is the 16:00 refund, after the bill of 23:59:59. It
    // collected nothing, hence its net of -118.
    EXPECT_EQ(paid.tables[0].rows[1][1].toString(), QStringLiteral("Cash"));
    EXPECT_DOUBLE_EQ(paid.tables[0].rows[1][4].toDouble(), 118.00);
    EXPECT_DOUBLE_EQ(paid.tables[0].rows[1][5].toDouble(), -118.00);
}

// A saved file shows its toast, a cancelled save shows nothing, a failed one the failure; a
// printed report goes to the print dialog, whose failure is shown too.
TEST_F(PosReportExportTest, SavedCancelledFailedAndPrintedApart)
{
    struct Case {
        const char* name;
        reports::ExportFlags flags;
        reports::ReportFileOutcome::Status status;
        QString writerFailure;
        QString printFailure;
        QStringList successes;
        QStringList errors;
        int prints;
    } cases[] = {
        {"saved", {}, reports::ReportFileOutcome::Status::saved, {}, {}, {"File successfully downloaded"}, {}, 0},
        {"cancelled", {.isXlsx = true}, reports::ReportFileOutcome::Status::cancelled, {}, {}, {}, {}, 0},
        {"failed", {.isCsv = true}, reports::ReportFileOutcome::Status::saved, "Failed to generate Tax Summary Report CSV: disk full", {}, {},
         {"Failed to generate report: Failed to generate Tax Summary Report CSV: disk full"}, 0},
        {"printed", {.isPrint = true}, reports::ReportFileOutcome::Status::saved, {}, {}, {}, {}, 1},
        {"printing failed", {.isPrint = true}, reports::ReportFileOutcome::Status::saved, {}, "no printer", {}, {"Failed to generate report: "}, 1},
    };
    for (const Case& c : cases) {
        // The holders are created anew for each case, so no state carries over from one outcome to
        // the next.
        for (DrivenReport& r : allPosReports()) {
            SCOPED_TRACE(std::string(c.name) + ", " + r.name);
            r.updateDate(at(QTime(12, 0)));
            // Cleared after the load, so that only messages shown by the export are compared.
            ui.clear();
            writer->calls.clear();
            writer->outcome = {c.status, c.status == reports::ReportFileOutcome::Status::cancelled ? QString() : QStringLiteral("/home/shop/r")};
            // The same text is used for all four holders: each must pass it on unchanged behind
            // its own prefix, whichever report it names.
            writer->failure = c.writerFailure;
            QStringList printed;
            // Set again on every pass because it refers to that pass's own list of printed paths.
            PdfRepository::setPrintHandler([&printed, failure = c.printFailure](QString path) -> QCoro::Task<void> {
                // Noted before the throw, so a print that fails still counts as one attempt.
                printed << path;
                if (!failure.isEmpty())
                    throw std::runtime_error(failure.toStdString());
                co_return;
            });
            // Waits for the export to finish, so the results can be checked straight away.
            r.exportReport(c.flags);
            EXPECT_EQ(writer->calls.size(), 1u);
            EXPECT_EQ(ui.successes, c.successes);
            EXPECT_EQ(int(printed.size()), c.prints);
            if (c.prints)
                EXPECT_EQ(printed.value(0), writer->printPath);
            // The sizes must match before the loop below uses one index for both lists.
            ASSERT_EQ(ui.errors.size(), c.errors.size()) << ui.errors.join(QLatin1Char('|')).toStdString();
            for (int i = 0; i < ui.errors.size(); ++i) {
                // Only the start is compared, since a print failure's expected text is just the
                // prefix; the handler's own message is then looked for separately.
                EXPECT_TRUE(ui.errors[i].startsWith(c.errors[i])) << ui.errors[i].toStdString();
                if (!c.printFailure.isEmpty())
                    EXPECT_TRUE(ui.errors[i].contains(c.printFailure)) << ui.errors[i].toStdString();
            }
        }
    }
}

// Nothing loaded, or a day without rows, is not exported ("No data available to generate
// report"); the daily summary of a quiet day is exported with its zeros.
TEST_F(PosReportExportTest, NothingToExport)
{
    for (DrivenReport& r : allPosReports()) {
        SCOPED_TRACE(r.name);
        ui.clear();
        writer->calls.clear();
        // The holder is fresh and has loaded no day yet.
        r.exportReport({});
        EXPECT_EQ(ui.errors, QStringList{QStringLiteral("No data available to generate report")});
        EXPECT_TRUE(writer->calls.empty());

        ui.clear();
        r.updateDate(at(QTime(12, 0), 30));
        // The quiet day must load without error, so that the refusal below comes from the missing
        // rows and not from a failed read.
        ASSERT_EQ(r.kind(), 2);
        r.exportReport({});
        // Compared as a std::string, because comparing the raw name with a literal would compare
        // pointers.
        const bool summary = std::string(r.name) == "daily summary";
        EXPECT_EQ(writer->calls.size(), summary ? 1u : 0u);
        EXPECT_EQ(ui.errors, summary ? QStringList() : QStringList{QStringLiteral("No data available to generate report")});
        if (summary)
            for (const auto& [label, value] : writer->calls.front().document.summary)
                EXPECT_EQ(value.toDouble(), 0.0) << label.toStdString();
    }
}
