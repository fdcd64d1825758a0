// The point-of-sale reports as files (the program's report writer, read back) and through the
// device driver's report command on the stored file.
#include "pos_report_driven.h"

#include "services/reports/generic_report_file_writer.h"
#include "services/reports/report_pdf_frame.h"
#include "services/reports/report_sheet_frame.h"
#include "utils/utills.h"
#include "support/driver_run.h"
#include "support/report_tool.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <nlohmann/json.hpp>

using namespace pos_report_test;

namespace {

using report_tool::runTool;

// The CSV's records, fields unquoted (the reports' texts hold no line breaks).
std::vector<QStringList> csvRecords(QByteArray bytes)
{
    // Some spreadsheet-friendly files open with these three UTF-8 marker bytes. Left in, they
    // would become part of the first field of the first record, and a lookup of that field by its
    // text would miss.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    std::vector<QStringList> records;
    // Lines end with a line feed alone.
    for (const QString& line : QString::fromUtf8(bytes).remove(QLatin1Char('\r')).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList fields;
        QString field;
        // The quote state starts afresh with each line, so an unclosed quote can spoil one record
        // but not the ones after it.
        bool quoted = false;
        for (int i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (quoted) {
                // Inside quotes, a doubled quote stands for one quote character. The extra step of
                // the index skips its second half, which would otherwise be taken as the closing
                // quote. A single quote ends the quoted part, so "₹1,800.00" in quotes stays one
                // field although it holds a comma.
                if (c == QLatin1Char('"') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"'))
                    field += c, ++i;
                else if (c == QLatin1Char('"'))
                    quoted = false;
                else
                    field += c;
            } else if (c == QLatin1Char('"')) {
                quoted = true;
            } else if (c == QLatin1Char(',')) {
                fields << field;
                field.clear();
            } else {
                field += c;
            }
        }
        // No comma follows the last field, so it is added here. A line that ends in a comma
        // therefore yields an empty last field, and every record has at least one field.
        fields << field;
        records.push_back(fields);
    }
    return records;
}

// Finds the first record whose first field equals the text exactly; a longer label that merely
// begins with it does not match. The result points into the caller's vector, so that vector must
// outlive it unchanged. Null means no such record, and callers check for it before reading.
const QStringList* recordStartingWith(const std::vector<QStringList>& records, const QString& first)
{
    for (const auto& r : records)
        if (!r.isEmpty() && r.front() == first)
            return &r;
    return nullptr;
}

} // namespace

class PosReportFilesTest : public PosReportTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first: it registers the report services and seeds the shop, and
        // the writer and dialog below are then put in place for the test body.
        PosReportTest::SetUp();
        // The program's writer chain (the reports' own PDF and spreadsheet designs before the plain
        // layout), on a clock that names the files.
        getIt().replaceLazySingletonForTests<reports::ReportFileWriter>([] {
            // A constant instead of the real time makes the file names predictable: the same
            // digits stand in the names the cases expect, so the two must change together.
            const auto clock = [] { return qint64(1776240000000); };
            return std::make_shared<reports::ReportPdfWriter>(
                std::make_shared<reports::ReportSheetWriter>(std::make_shared<reports::GenericReportFileWriter>(clock), clock), clock);
        });
        // Takes the place of the save dialog: it notes the suggested name and answers at once with
        // a path in the test's downloads folder, so nothing waits for a user.
        PdfRepository::setSaveDialog([this](QString suggested) -> QCoro::Task<std::optional<QString>> {
            suggestions << suggested;
            co_return std::optional<QString>(QDir(folders.downloads()).filePath(suggested));
        });
    }
    void TearDown() override
    {
        // The dialog handler holds a pointer to this fixture, so it is taken away before the
        // fixture goes; a later test would otherwise call into a destroyed object.
        PdfRepository::setSaveDialog({});
        PosReportTest::TearDown();
    }
    QString saved(const QString& name) const { return QDir(folders.downloads()).filePath(name); }

    // Every name the save dialog was asked about, in order. It explains a missing file in failure
    // messages, and an empty list shows that no save was requested.
    QStringList suggestions;
};

// Each report saved as PDF and CSV and read back: the figures worked by hand are in the files.
TEST_F(PosReportFilesTest, TheSavedFilesHoldTheReport)
{
    // Noon only picks the day. POS-1 at 09:30 and POS-4 at 23:59:59 are both expected in the
    // reports, so the time passed in must not cut the period short.
    const QDateTime day = at(QTime(12, 0));
    struct Case {
        const char* name;
        std::function<void(reports::ExportFlags)> exportAfterLoad;
        const char* pdfName;
        const char* csvName;
        QStringList pdfTexts;
        // The CSV record starting with the first text, and a field of it that must hold the second.
        std::vector<std::tuple<QString, int, QString>> csvFields;
    };
    // The four holders are loaded before the loop, and the export functions below refer to them by
    // reference. Both formats of a report thus come from the same loaded day, and the holders must
    // outlive the cases.
    auto counter = getIt().create<CounterWiseSalesReportCubit>();
    auto daily = getIt().create<DailySalesReportCubit>();
    auto tax = getIt().create<TaxSummaryReportCubit>();
    auto payments = getIt().create<PaymentModeReportCubit>();
    waitForTask(counter->updateDate(day));
    waitForTask(daily->updateDate(day));
    waitForTask(tax->updateDate(day));
    waitForTask(payments->updateDate(day));
    // Counter sales are 564 + 450 + 336 + 150 = 1,500, and T1 alone has 564 + 450 = 1,014.
    // Returning half a unit of item-b gives 0.5 x 200 = 100 plus 18 % tax, or 118. Payments add
    // the 300 received without a document: 1,800 collected, less 118 refunded, leaves 1,682.
    const std::vector<Case> cases = {
        {"counter-wise", [&](reports::ExportFlags f) { waitForTask(counter->generateExport(f)); }, "counter_wise_sales_report_1776240000000.pdf",
         "counter_wise_sales_report_1776240000000.csv",
         // The report's own design: the date line, no terminal line and no location column.
         {"Shree Traders", "Counter Wise Sales Report", "Date: 15/04/2026", "Total Counters", "Counter 1", "Meena", "₹1,014.00",
          "₹1,500.00", "₹118.00", "₹910.00"},
         // The report's own file: its summary lines (the table has no Total row).
         {{"Total Bills", 1, "4"}, {"Total Sales", 1, "₹1,500.00"}}},
        {"daily summary", [&](reports::ExportFlags f) { waitForTask(daily->generateExport(f)); }, "daily_sales_report_1776240000000.pdf",
         "daily_sales_pos_report_1776240000000.csv",
         {"POS Daily Sales Report", "Date: 15/04/2026", "Gross Sales", "₹1,800.00", "Final Total", "₹1,750.00", "Returns", "₹118.00"},
         {{"Total Bills", 1, "5"}, {"Gross Sales", 1, "₹1,800.00"}, {"Final Total", 1, "₹1,750.00"}}},
        {"tax summary", [&](reports::ExportFlags f) { waitForTask(tax->generateExport(f)); }, "tax_summary_report_1776240000000.pdf",
         "tax_summary_report_1776240000000.csv",
         {"Tax Summary Report", "POS-1", "GST@18%", "POS-4", "564.00", "1,500.00", "600.00"},
         {{"Total Tax Collected", 1, "₹100.00"}, {"Total Exempt Sales", 1, "₹600.00"}}},
        {"payment mode", [&](reports::ExportFlags f) { waitForTask(payments->generateExport(f)); }, "payment_mode_report_1776240000000.pdf",
         "payment_mode_report_1776240000000.csv",
         {"Payment Mode Report", "UPI-77", "RCPT-9", "POS-R1", "-₹118.00", "Total Collected", "₹1,800.00", "Net Amount", "₹1,682.00"},
         {{"Total Collected", 1, "₹1,800.00"}, {"Total Refunds", 1, "₹118.00"}, {"Net Amount", 1, "₹1,682.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each report, so the two successes expected below are exactly this report's
        // PDF and CSV.
        ui.clear();
        c.exportAfterLoad({});
        c.exportAfterLoad({.isCsv = true});
        EXPECT_EQ(ui.errors, QStringList());
        EXPECT_EQ(ui.successes.size(), 2);
        ASSERT_TRUE(QFileInfo::exists(saved(QString::fromLatin1(c.pdfName)))) << suggestions.join(QLatin1Char(' ')).toStdString();
        const QString text = report_tool::pdfText(saved(QString::fromLatin1(c.pdfName)));
        for (const QString& t : c.pdfTexts)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << " not in\n" << text.toStdString();
        QFile csv(saved(QString::fromLatin1(c.csvName)));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << suggestions.join(QLatin1Char(' ')).toStdString();
        const auto records = csvRecords(csv.readAll());
        // Field 0 is the label used for the lookup, so the figure sits in field 1. Reading it with
        // value() gives an empty text when the record is too short, which fails the comparison
        // instead of reading past the end.
        for (const auto& [first, field, value] : c.csvFields) {
            const QStringList* r = recordStartingWith(records, first);
            ASSERT_TRUE(r) << first.toStdString();
            EXPECT_EQ(r->value(field), value) << first.toStdString() << ": " << r->join(QLatin1Char(',')).toStdString();
        }
    }
}

// Printing writes the PDF under the program's temporary folder and waits for the print dialog;
// nothing is saved and no success toast follows.
TEST_F(PosReportFilesTest, PrintingGoesThroughTheTemporaryFolder)
{
    QStringList printed;
    // Stands in for the print dialog by noting the path and finishing at once. The base tear-down
    // removes it.
    PdfRepository::setPrintHandler([&printed](QString path) -> QCoro::Task<void> {
        printed << path;
        co_return;
    });
    for (DrivenReport& r : allPosReports()) {
        SCOPED_TRACE(r.name);
        printed.clear();
        ui.clear();
        r.updateDate(at(QTime(12, 0)));
        r.exportReport({.isPrint = true});
        // This must stop the test on a mismatch, since the next lines read the first path.
        ASSERT_EQ(printed.size(), 1);
        EXPECT_TRUE(printed.front().startsWith(Utils::fileTempPath())) << printed.front().toStdString();
        // A missing file also has size 0 here, so this checks both that the PDF still exists after
        // printing and that it has content.
        EXPECT_TRUE(QFileInfo(printed.front()).size() > 0);
        EXPECT_EQ(ui.successes, QStringList());
        EXPECT_EQ(ui.errors, QStringList());
    }
    EXPECT_TRUE(suggestions.isEmpty());
}

using test_support::DriverRun;

class PosReportDriverTest : public PosReportTest {
protected:
    // The built driver on this test's folder (the same encrypted file), signed in as user-1.
    DriverRun driver(const QStringList& command)
    {
        // The session arguments come first and the report command follows them, so each case lists
        // only its own part.
        return test_support::runDriver(test_support::offlineSession(folders.root(), QStringLiteral("tok"), kCompany, kUser) + command);
    }
};

// The report command answers from the stored file through the same holders: the period, every
// row and the totals; a refused counter, a period of several days and a missing right end with
// exit 1 and the message.
TEST_F(PosReportDriverTest, TheReportCommandAnswersFromTheStoredFile)
{
    using Json = nlohmann::ordered_json;
    struct Case {
        const char* name;
        QStringList command;
        // An ASSERT inside a check leaves only that check; the loop goes on to the next case. The
        // row count is asserted before rows are indexed, because a const JSON value cannot create
        // a missing element.
        std::function<void(const Json&)> check;
    };
    const std::vector<Case> cases = {
        {"counters of the day",
         {"report", "counterWiseSales", "--day", "2026-04-15"},
         [](const Json& j) {
             EXPECT_EQ(j["period"]["from"], "2026-04-15T00:00:00");
             EXPECT_EQ(j["period"]["to"], "2026-04-15T23:59:59");
             // T1, T2 and one row for POS-4, which has no counter. T1 stays one row although both
             // Ravi and Meena billed there.
             ASSERT_EQ(j["rows"].size(), 3u);
             EXPECT_EQ(j["rows"][0]["counterId"], "T1");
             EXPECT_EQ(j["rows"][0]["cashierName"], "Ravi");
             EXPECT_EQ(j["rows"][1]["cashierName"], "Meena");
             EXPECT_EQ(j["totals"]["totalBills"], 4);
             EXPECT_DOUBLE_EQ(j["totals"]["totalSalesAmount"].get<double>(), 1500.0);
             EXPECT_DOUBLE_EQ(j["totals"]["refunds"].get<double>(), 118.0);
         }},
        {"one counter",
         {"report", "counterWiseSales", "--day", "2026-04-15", "--terminal", "T2"},
         [](const Json& j) {
             EXPECT_EQ(j["terminal"], "T2");
             ASSERT_EQ(j["rows"].size(), 1u);
             // 3 x 100 plus 12 % tax is 336. The line removed from POS-3 by the edit and the
             // deleted POS-5 must add nothing.
             EXPECT_DOUBLE_EQ(j["rows"][0]["totalSalesAmount"].get<double>(), 336.0);
         }},
        {"the summary, the period given as one day",
         {"report", "dailySalesSummary", "--from", "2026-04-15", "--to", "2026-04-15"},
         [](const Json& j) {
             // Unlike the counter report, the summary counts the firm's bill F-1: four counter
             // bills plus one. Final sales are 1,500 + 250 = 1,750, and gross adds back the 50
             // discount of POS-2 to reach 1,800. Items are 3.5 + 1 + 3 + 2 + 1 = 10.5.
             EXPECT_EQ(j["summary"]["totalBills"], 5);
             EXPECT_DOUBLE_EQ(j["summary"]["totalItemsSold"].get<double>(), 10.5);
             EXPECT_DOUBLE_EQ(j["summary"]["grossSales"].get<double>(), 1800.0);
             EXPECT_DOUBLE_EQ(j["summary"]["finalSalesTotal"].get<double>(), 1750.0);
         }},
        {"the bills' tax",
         {"report", "taxSummaryReport", "--day", "2026-04-15"},
         [](const Json& j) {
             ASSERT_EQ(j["rows"].size(), 4u);
             EXPECT_EQ(j["rows"][0]["billNumber"], "POS-1");
             EXPECT_EQ(j["rows"][0]["date"], "2026-04-15T09:30:00");
             // Tax of 10 + 54 on POS-1 and 36 on POS-3; POS-2 and POS-4 carry none but still have
             // rows.
             EXPECT_DOUBLE_EQ(j["totals"]["taxAmountCollected"].get<double>(), 100.0);
         }},
        {"the payments by mode",
         {"report", "paymentModeReport", "--day", "2026-04-15"},
         [](const Json& j) {
             // Seven rows, not eight: the two cash payments of POS-1, 500 and 64, count as one row
             // of 564.
             ASSERT_EQ(j["rows"].size(), 7u);
             EXPECT_DOUBLE_EQ(j["totals"]["totalCollected"].get<double>(), 1800.0);
             EXPECT_DOUBLE_EQ(j["totals"]["refundAmount"].get<double>(), 118.0);
             EXPECT_DOUBLE_EQ(j["totals"]["net"].get<double>(), 1682.0);
             // Cash: 564 + 200 + 300 + 150 - 118; UPI: 450 + 136.
             EXPECT_DOUBLE_EQ(j["totals"]["byMode"]["Cash"].get<double>(), 1096.0);
             EXPECT_DOUBLE_EQ(j["totals"]["byMode"]["UPI"].get<double>(), 586.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DriverRun r = driver(c.command);
        ASSERT_EQ(r.exitCode, 0) << r.output.toStdString() << "\n" << r.errors.right(3000).toStdString();
        ASSERT_TRUE(r.json.is_object()) << r.output.toStdString();
        // The default is the failing value, so an answer without "ok" does not pass; the refusals
        // below use the opposite default for the same reason.
        EXPECT_EQ(r.json.value("ok", false), true);
        // The answer must repeat the report's name, read from the second word, so every command
        // here keeps the name in that place.
        EXPECT_EQ(r.json["type"], c.command[1].toStdString());
        c.check(r.json);
    }

    const DriverRun csv = driver({"report", "paymentModeReport", "--day", "2026-04-15", "--format", "csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.errors.right(3000).toStdString();
    const auto records = csvRecords(csv.output);
    // The report's own layout: its summary lines above the table.
    const QStringList* totals = recordStartingWith(records, QStringLiteral("Total Collected"));
    ASSERT_TRUE(totals) << csv.output.toStdString();
    EXPECT_EQ(totals->value(1), QStringLiteral("₹1,800.00"));

    struct Refused {
        const char* name;
        QStringList command;
        QString error;
    } refused[] = {
        {"another company's counter", {"report", "counterWiseSales", "--day", "2026-04-15", "--terminal", "T9"}, reports::notOfCompanyText()},
        {"a period of two days", {"report", "taxSummaryReport", "--from", "2026-04-14", "--to", "2026-04-15"},
         QStringLiteral("The point-of-sale reports cover one day")},
        {"a day that is no date", {"report", "paymentModeReport", "--day", "15/04/2026"}, QStringLiteral("")},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.name);
        const DriverRun r = driver(c.command);
        EXPECT_NE(r.exitCode, 0);
        ASSERT_TRUE(r.json.is_object()) << r.output.toStdString();
        EXPECT_EQ(r.json.value("ok", true), false);
        EXPECT_TRUE(QString::fromStdString(r.json.value("error", std::string())).startsWith(c.error)) << r.json.dump();
    }

    // Rewrites user-1 in the stored file as a staff member holding only this right, which does not
    // open the summary. It comes last because the runs above need the owner's sign-in.
    signInAs(false, {QStringLiteral("sales_report")});
    const DriverRun noRight = driver({"report", "dailySalesSummary", "--day", "2026-04-15"});
    EXPECT_EQ(noRight.exitCode, 1);
    EXPECT_EQ(QString::fromStdString(noRight.json.value("error", std::string())), reports::refusedText()) << noRight.json.dump();
}
