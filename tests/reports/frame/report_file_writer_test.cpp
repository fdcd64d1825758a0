/*
 * Tests the report writer by producing real PDF, XLSX and CSV bytes from one shared sample report
 * and reading them back with outside tools or small parsers defined here. Most tests give the
 * writer a fixed clock and call render, layoutPdf or a static helper directly. The later ones go
 * through write and runExport, where the save dialog and print handler are replaced by lambdas
 * that record their calls. Those hooks and the UI host are global state, so they have to be
 * cleared before the locals they refer to are used by another test.
 */
#include "frame_fixture.h"

#include "repositories/company_repository.h"
#include "repositories/state_repository.h"
#include "repositories/user_repository.h"
#include "platform/ui_host.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/generic_report_file_writer.h"
#include "services/reports/report_export.h"
#include "utils/utills.h"
#include "support/fixture_toast_recorder.h"
#include "support/staff_seed.h"
#include "support/report_tool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <map>
#include <stdexcept>

using reports::ColumnKind;
using reports::GenericReportFileWriter;
using reports::ReportDocument;
using reports::ReportFileFormat;
using reports::ReportFileOutcome;

namespace {

// A constant time lets the tests compare whole file names. It has 13 digits, the same width the
// common export test matches by pattern.
const qint64 kMs = 1767225600123; // the time that names the files

using report_tool::PdfLayout;
using report_tool::pdfInfo;
using report_tool::pdfText;
using report_tool::runTool;

// A short write counts as a failure just like a failed open, so a test never goes on to read a
// truncated file. The QFile closes when the function returns, which flushes the bytes before any
// tool opens the path. The exception makes the calling test fail.
QString writeTemp(const QString& folder, const QString& name, const QByteArray& bytes)
{
    QFile f(QDir(folder).filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the test file");
    return f.fileName();
}

// The cells of the workbook's only sheet: reference ("B12") to the stored value, numbers as
// numbers and text through the shared strings.
struct SheetCell {
    // True only for cells typed t="s", whose stored value is an index into the shared strings.
    bool text = false;
    QString value;
    // The cell's s attribute; a cell without one gives 0, the default style.
    int style = 0;
};

// Unpacks three parts of the workbook with unzip and parses each in turn. The shared strings have
// to be read before the sheet, because a text cell stores just an index into them. Sheet names are
// collected only when the caller passes a list.
std::map<QString, SheetCell> readSheet(const QString& xlsx, QStringList* sheets = nullptr)
{
    const QString workbook = QString::fromUtf8(runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/workbook.xml")}));
    if (sheets) {
        QXmlStreamReader r(workbook);
        while (!r.atEnd()) {
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("sheet"))
                *sheets << r.attributes().value(QStringLiteral("name")).toString();
        }
    }
    QStringList shared;
    {
        QXmlStreamReader r(runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/sharedStrings.xml")}));
        QString current;
        bool inItem = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("si")) {
                inItem = true;
                current.clear();
            } else if (r.isStartElement() && r.name() == QLatin1String("t") && inItem) {
                // One item may be split into several t runs, so they are joined. For example, runs
                // "Basmati " and "Rice" become a single entry.
                current += r.readElementText();
            } else if (r.isEndElement() && r.name() == QLatin1String("si")) {
                // An entry is added even when the item had no text. Skipping it would shift every
                // later index and give cells the wrong strings.
                shared << current;
                inItem = false;
            }
        }
    }
    std::map<QString, SheetCell> cells;
    QXmlStreamReader r(runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")}));
    QString ref;
    SheetCell cell;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("c")) {
            ref = r.attributes().value(QStringLiteral("r")).toString();
            // Starting from a fresh cell keeps the type and style of the previous one from leaking
            // into this one.
            cell = SheetCell{};
            cell.text = r.attributes().value(QStringLiteral("t")) == QLatin1String("s");
            cell.style = r.attributes().value(QStringLiteral("s")).toInt();
        } else if (r.isStartElement() && r.name() == QLatin1String("v")) {
            const QString v = r.readElementText();
            cell.value = cell.text ? shared.value(v.toInt()) : v;
            // A cell is recorded only when it has a v element. One that carries just a style is
            // therefore absent from the map, which is how the tests recognise an empty cell.
            cells[ref] = cell;
        }
    }
    return cells;
}

// RFC 4180 fields of each record (quotes, doubled quotes, line breaks inside quotes).
std::vector<QStringList> parseCsv(const QString& text)
{
    // A record is stored only when its CRLF is reached, so text after the last CRLF is not
    // returned and an unterminated final record shows up as a wrong record count. A blank line
    // yields one record with one empty field, not an empty record.
    std::vector<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // The doubled quote has to be tested before the closing quote. In "a ""b""" the pair
            // adds one quote and skips a character; otherwise the first of the pair would end the
            // quoted part.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            record << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            // The last field of a record has no comma after it, so it is added here.
            record << field;
            records.push_back(record);
            record.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return records;
}

// Gives each test a company and the state it belongs to, plus a sample report whose values are
// picked to reach the formatting rules of all three formats.
class ReportFileWriterTest : public frame_test::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        StateModel gujarat;
        gujarat.id = QStringLiteral("state-24");
        gujarat.name = QStringLiteral("Gujarat");
        gujarat.createdAt = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
        // The company holds only a state id. The "State: Gujarat" line expected in the output
        // needs this stored record to supply the name.
        getIt().get<StateRepository>()->insert(gujarat);
        company.id = QStringLiteral("c1");
        company.businessName = QStringLiteral("Shree Ganesh Traders");
        company.location = QStringLiteral("12 Station Road, Surat");
        company.gstin = QStringLiteral("24ABCDE1234F1Z5");
        company.stateId = QStringLiteral("state-24");
        company.updatedAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    }
    void TearDown() override
    {
        // The dialog and print handler are static, and the tests install lambdas that capture
        // their own locals by reference. Clearing them here stops a later test from calling into a
        // finished one.
        PdfRepository::setSaveDialog({});
        PdfRepository::setPrintHandler({});
        FrameTest::TearDown();
    }

    // A sales-like report: every kind of cell, a second table, totals and summary figures.
    static ReportDocument sample()
    {
        ReportDocument d{.type = ReportType::salesReport, .title = QStringLiteral("Item Wise Sales Report"),
                         .stem = QStringLiteral("sale_report_"), .landscape = true, .from = frame_test::at(2026, 4, 1),
                         .to = frame_test::at(2026, 4, 30, 23, 59, 59), .subtitleLines = {QStringLiteral("Payment mode: Cash")}};
        reports::ReportTable lines;
        // The kind decides how a value is written: 18 in the percent column becomes "18%" in the
        // PDF and "18" in the CSV, while an amount gets two decimals in both.
        lines.columns = {{QStringLiteral("Date"), ColumnKind::date},
                         {QStringLiteral("Item"), ColumnKind::text},
                         {QStringLiteral("Qty"), ColumnKind::quantity},
                         {QStringLiteral("GST %"), ColumnKind::percent},
                         {QStringLiteral("Amount"), ColumnKind::amount},
                         {QStringLiteral("Bills"), ColumnKind::number}};
        // Each row brings edge cases: a comma inside text, a date with a time, text that looks
        // like a formula, quotes with a line break, a missing date, and text starting with a
        // minus. The amount 0.1 + 0.2 is not exactly 0.3 in binary and must still be written as
        // 0.30.
        lines.rows = {
            {QDate(2026, 4, 2), QStringLiteral("Basmati Rice, 5 kg"), 2.5, 5.0, 123456.5, 3},
            {frame_test::at(2026, 4, 3, 14, 5), QStringLiteral("=SUM(A1:A9)"), 1.0, 18.0, -250.0, 1},
            {QDate(2026, 4, 4), QStringLiteral("Saree \"Kanjivaram\"\nsilk"), 0.3333333, 12.0, 0.1 + 0.2, 2},
            {QVariant(), QStringLiteral("-5 units"), 4.0, 0.0, 10000000.0, 1},
        };
        // Typed in by hand, so it must be changed together with the rows: 2.5 + 1 + 0.3333333 + 4
        // = 7.8333333, 123456.5 - 250 + 0.3 + 10000000 = 10123206.8, and 3 + 1 + 2 + 1 = 7.
        lines.totals = {QVariant(), QStringLiteral("Total"), 7.8333333, QVariant(), 10123206.8, 7};
        reports::ReportTable returns;
        // This table has columns but no rows, which is what brings out the "No records" text in
        // the PDF.
        returns.caption = QStringLiteral("Returns");
        returns.columns = {{QStringLiteral("Item"), ColumnKind::text}, {QStringLiteral("Amount"), ColumnKind::amount}};
        d.tables = {lines, returns};
        // Summary values have no column kind, so the expected output follows the type of the
        // value: the double is written with two decimals, the integer with none, and the string as
        // text.
        d.summary = {{QStringLiteral("Total Sales"), 10123206.8}, {QStringLiteral("Bills"), 7}, {QStringLiteral("Contact"), QStringLiteral("@shop")}};
        return d;
    }

    // Passed straight to the writer by most tests; it is not in the company repository unless a
    // test inserts it.
    CompanyModel company;
};

using FrameRecordingHost = test_support::ToastRecorder;

} // namespace

TEST_F(ReportFileWriterTest, ThePdfCarriesEveryBlockOnLandscapeA4)
{
    GenericReportFileWriter writer([] { return kMs; });
    const QByteArray pdf = writer.render(company, sample(), ReportFileFormat::pdf);
    const QString file = writeTemp(folders.temp(), QStringLiteral("sample.pdf"), pdf);
    const QString text = pdfText(file);
    // The amounts show Indian digit grouping, so 10000000 reads 1,00,00,000.00. Quantities are
    // rounded to at most three decimals: 0.3333333 gives 0.333 and 2.5 stays 2.5. A date shows its
    // time only when the value has one.
    for (const char* expected : {"Shree Ganesh Traders", "12 Station Road, Surat", "GSTIN: 24ABCDE1234F1Z5", "State: Gujarat",
                                 "Item Wise Sales Report", "Period: 01/04/2026 to 30/04/2026", "Payment mode: Cash", "Returns",
                                 "Basmati Rice, 5 kg", "1,23,456.50", "-250.00", "1,00,00,000.00", "1,01,23,206.80", "03/04/2026 14:05",
                                 "02/04/2026", "2.5", "0.333", "18%", "7.833", "No records", "Total Sales", "@shop"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    const QString info = pdfInfo(file);
    // A4 is 595 x 842 points, so the landscape page has the larger number first.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595 pts")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Item Wise Sales Report"))) << "the document title";

    // The writer's own texts follow the language in effect, in the script's own font.
    struct LanguageCase {
        const char* language;
        // A word that has to appear in the output for that language.
        const char* noRows;
    };
    for (const LanguageCase& c : {LanguageCase{"hi", "कोई"}, LanguageCase{"gu", "નથી"}, LanguageCase{"mr", "नाही"}}) {
        // The locale is shared by the whole process. English is put back straight after the
        // render, so the later checks and the portrait render are not affected.
        LocalizationX::instance().setLocale(QString::fromLatin1(c.language));
        const QByteArray localised = writer.render(company, sample(), ReportFileFormat::pdf);
        LocalizationX::instance().setLocale(QStringLiteral("en"));
        const QString path = writeTemp(folders.temp(), QStringLiteral("sample_%1.pdf").arg(QString::fromLatin1(c.language)), localised);
        const QString words = pdfText(path, 0, 0, PdfLayout::reading);
        EXPECT_TRUE(words.contains(QString::fromUtf8(c.noRows))) << c.language << "\n" << words.toStdString();
        // Company data is not translated, so the number has to come through unchanged in every
        // language.
        EXPECT_TRUE(words.contains(QStringLiteral("24ABCDE1234F1Z5")));
    }

    // Only the flag differs from the first render, so the swapped page size can come from nothing
    // else.
    ReportDocument portrait = sample();
    portrait.landscape = false;
    const QString portraitFile = writeTemp(folders.temp(), QStringLiteral("portrait.pdf"), writer.render(company, portrait, ReportFileFormat::pdf));
    EXPECT_TRUE(pdfInfo(portraitFile).contains(QRegularExpression(QStringLiteral("Page size:\\s+595 x 842 pts"))));
}

// Checks the layout and the finished file separately: the paged layout shows which texts fall on
// which page, while the rendered PDF shows that the first and last rows both survive.
TEST_F(ReportFileWriterTest, ALongTableRunsOverPagesWithItsHeaderOnEach)
{
    ReportDocument d = sample();
    // Drops the empty second table, whose own "Amount" heading could otherwise satisfy the header
    // check on a page.
    d.tables.resize(1);
    d.tables[0].rows.clear();
    // The day runs from 1 to 28, so the date is valid for any i: 27 gives the 28th and 28 gives
    // the 1st again.
    for (int i = 1; i <= 120; ++i)
        d.tables[0].rows.push_back({QDate(2026, 4, 1 + i % 28), QStringLiteral("Item %1").arg(i), double(i), 5.0, i * 10.0, 1});
    GenericReportFileWriter writer([] { return kMs; });
    const pdfkit::PagedDocument paged = writer.layoutPdf(company, d);
    // With a single page the loop below would say nothing about repeated headers, so the test
    // stops here.
    ASSERT_GE(paged.pageCount, 2);
    for (int page = 0; page < paged.pageCount; ++page)
        EXPECT_TRUE(paged.textsOnPage(page).contains(QStringLiteral("Amount"))) << "header on page " << page + 1;
    const QString file = writeTemp(folders.temp(), QStringLiteral("long.pdf"), writer.render(company, d, ReportFileFormat::pdf));
    const QString text = pdfText(file);
    // The trailing space matters, since "Item 1" alone would also be found in "Item 10" or "Item
    // 120".
    EXPECT_TRUE(text.contains(QStringLiteral("Item 1 ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Item 120")));
}

// Reads the raw stored values instead of displayed text, so a number or date written as a string
// fails even if it would look right on screen.
TEST_F(ReportFileWriterTest, TheWorkbookHoldsNumbersAndDatesAsValues)
{
    GenericReportFileWriter writer([] { return kMs; });
    const QString file = writeTemp(folders.temp(), QStringLiteral("sample.xlsx"), writer.render(company, sample(), ReportFileFormat::xlsx));
    QStringList sheets;
    const std::map<QString, SheetCell> cells = readSheet(file, &sheets);
    EXPECT_EQ(sheets, QStringList{QStringLiteral("Item Wise Sales Report")}) << "one worksheet";

    // Find the row of the table header, then read the rows below it.
    int header = -1;
    // The row is searched for because the blocks above the table decide where it lands. Only
    // column B is accepted: the second table also has an "Item" heading, but in column A. Cutting
    // one character off the reference works because all columns here have one letter.
    for (const auto& [ref, cell] : cells)
        if (cell.text && cell.value == QLatin1String("Item") && ref.startsWith(QLatin1Char('B')))
            header = ref.mid(1).toInt();
    // Without a header row, the lookups below would all miss and bury the real cause under many
    // failures.
    ASSERT_GT(header, 0);
    const auto at = [&](const char* column, int row) {
        const auto it = cells.find(QString::fromLatin1(column) + QString::number(row));
        return it == cells.end() ? SheetCell{true, QStringLiteral("<none>"), 0} : it->second;
    };
    // Worksheet dates are day counts, and for modern dates day zero is 30 December 1899. 2 April
    // 2026 is therefore 46114.
    const int excelDay = int(QDate(1899, 12, 30).daysTo(QDate(2026, 4, 2)));
    struct Expect {
        const char* column;
        int row;
        bool text;
        QString value;
    };
    // Rows header + 1 to header + 4 are the sample's rows in order, and header + 5 is the totals.
    // Text that looks like a formula is stored as a plain string here, without the leading
    // apostrophe the CSV adds.
    const Expect expected[] = {
        {"A", header + 1, false, QString::number(excelDay)},
        {"B", header + 1, true, QStringLiteral("Basmati Rice, 5 kg")},
        {"C", header + 1, false, QStringLiteral("2.5")},
        {"D", header + 1, false, QStringLiteral("5")},
        {"E", header + 1, false, QStringLiteral("123456.5")},
        {"F", header + 1, false, QStringLiteral("3")},
        {"B", header + 2, true, QStringLiteral("=SUM(A1:A9)")},
        {"E", header + 2, false, QStringLiteral("-250")},
        {"B", header + 4, true, QStringLiteral("-5 units")},
        {"E", header + 5, false, QStringLiteral("10123206.8")},
        {"F", header + 5, false, QStringLiteral("7")},
    };
    for (const Expect& e : expected) {
        const SheetCell cell = at(e.column, e.row);
        EXPECT_EQ(cell.text, e.text) << e.column << e.row;
        EXPECT_EQ(cell.value, e.value) << e.column << e.row;
    }
    const SheetCell dated = at("A", header + 2);
    EXPECT_FALSE(dated.text);
    // The time is the fraction of the day: 14:05 is 845 of 1440 minutes, so 3 April is about
    // 46115.5868. The tolerance is under a tenth of a second.
    EXPECT_NEAR(dated.value.toDouble(), excelDay + 1 + (14 * 60 + 5) / 1440.0, 1e-6) << "a date-time keeps its time";
    EXPECT_EQ(at("A", header + 4).value, QStringLiteral("<none>")) << "an empty cell stays empty";

    // The company block, title and period above the table; the period ends as real dates.
    EXPECT_EQ(at("A", 1).value, QStringLiteral("Shree Ganesh Traders"));
    // Records that the row was found; otherwise a workbook without a period would pass the loop
    // unchecked.
    bool period = false;
    for (const auto& [ref, cell] : cells) {
        if (cell.text && cell.value == QLatin1String("Period")) {
            const int row = ref.mid(1).toInt();
            EXPECT_EQ(at("B", row).value, QString::number(QDate(1899, 12, 30).daysTo(QDate(2026, 4, 1))));
            // The period ends at 23:59:59, yet the cell must hold the whole day 46142 with no
            // fraction.
            EXPECT_EQ(at("C", row).value, QString::number(QDate(1899, 12, 30).daysTo(QDate(2026, 4, 30))));
            period = true;
        }
    }
    EXPECT_TRUE(period);
    const QString styles = QString::fromUtf8(runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/styles.xml")}));
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"dd/mm/yyyy\""))) << styles.toStdString();
    EXPECT_NE(at("A", header + 1).style, 0) << "the date cell carries a date format";
}

TEST_F(ReportFileWriterTest, TheCsvIsUtf8WithQuotingAndNoFormulas)
{
    GenericReportFileWriter writer([] { return kMs; });
    const QByteArray bytes = writer.render(company, sample(), ReportFileFormat::csv);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "byte order mark";
    // The three bytes of the mark are cut off so that they cannot end up in the first field.
    const QString text = QString::fromUtf8(bytes.mid(3));
    EXPECT_EQ(text.count(QStringLiteral("\n")) - text.count(QStringLiteral("\r\n")), 1) << "CRLF ends every record; the one bare line break is inside a field";
    const std::vector<QStringList> records = parseCsv(text);
    // Empty records separate the blocks. Text starting with =, - or @ gets an apostrophe so that a
    // spreadsheet does not evaluate it, while the real number -250.00 is left alone. Amounts have
    // no digit grouping, and the empty table gives its headings and nothing else.
    const std::vector<QStringList> expected{
        {QStringLiteral("Shree Ganesh Traders")},
        {QStringLiteral("12 Station Road, Surat")},
        {QStringLiteral("GSTIN: 24ABCDE1234F1Z5")},
        {QStringLiteral("State: Gujarat")},
        {QString()},
        {QStringLiteral("Item Wise Sales Report")},
        {QStringLiteral("Period: 01/04/2026 to 30/04/2026")},
        {QStringLiteral("Payment mode: Cash")},
        {QString()},
        {QStringLiteral("Date"), QStringLiteral("Item"), QStringLiteral("Qty"), QStringLiteral("GST %"), QStringLiteral("Amount"), QStringLiteral("Bills")},
        {QStringLiteral("02/04/2026"), QStringLiteral("Basmati Rice, 5 kg"), QStringLiteral("2.5"), QStringLiteral("5"), QStringLiteral("123456.50"), QStringLiteral("3")},
        {QStringLiteral("03/04/2026 14:05"), QStringLiteral("'=SUM(A1:A9)"), QStringLiteral("1"), QStringLiteral("18"), QStringLiteral("-250.00"), QStringLiteral("1")},
        {QStringLiteral("04/04/2026"), QStringLiteral("Saree \"Kanjivaram\"\nsilk"), QStringLiteral("0.333"), QStringLiteral("12"), QStringLiteral("0.30"), QStringLiteral("2")},
        {QString(), QStringLiteral("'-5 units"), QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("10000000.00"), QStringLiteral("1")},
        {QString(), QStringLiteral("Total"), QStringLiteral("7.833"), QString(), QStringLiteral("10123206.80"), QStringLiteral("7")},
        {QString()},
        {QStringLiteral("Returns")},
        {QStringLiteral("Item"), QStringLiteral("Amount")},
        {QString()},
        {QStringLiteral("Total Sales"), QStringLiteral("10123206.80")},
        {QStringLiteral("Bills"), QStringLiteral("7")},
        {QStringLiteral("Contact"), QStringLiteral("'@shop")},
    };
    // Has to stop the test on a mismatch, because the loop indexes the parsed records by the
    // expected count.
    ASSERT_EQ(records.size(), expected.size()) << text.toStdString();
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(records[i], expected[i]) << "record " << i << ": " << records[i].join(QLatin1Char('|')).toStdString();
    // Looks at the raw text, since parseCsv has already undone the quoting in the records.
    EXPECT_TRUE(text.contains(QStringLiteral("\"Saree \"\"Kanjivaram\"\"\nsilk\""))) << "quotes doubled inside a quoted field";

    struct FieldCase {
        const char* text;
        // Tells whether the apostrophe rule applies: "-12.50" passed as a number stays as it is,
        // while text starting the same way would be prefixed.
        bool isText;
        const char* written;
    };
    // The apostrophe goes on before the quoting, so =1,2 first becomes '=1,2 and is then wrapped
    // because of its comma. An empty text stays empty, with no quotes.
    const FieldCase fields[] = {
        {"+91 98765 43210", true, "'+91 98765 43210"}, {"@SUM(1)", true, "'@SUM(1)"}, {"\tcmd", true, "'\tcmd"},
        {"-12.50", false, "-12.50"},                    {"a,b", true, "\"a,b\""},     {"=1,2", true, "\"'=1,2\""},
        {"plain", true, "plain"},                       {"", true, ""},
    };
    for (const FieldCase& f : fields)
        EXPECT_EQ(GenericReportFileWriter::csvField(QString::fromUtf8(f.text), f.isText), QString::fromUtf8(f.written)) << f.text;
}

TEST_F(ReportFileWriterTest, FileNamesAreTheStemTheTimeAndTheExtension)
{
    struct NameCase {
        const char* stem;
        ReportFileFormat format;
        const char* name;
    };
    // Slashes, colons and asterisks each turn into an underscore while spaces stay, so "A/B: C*D_"
    // becomes "A_B_ C_D_". A leading dot is replaced too, which turns "../../etc_" into
    // "_._.._etc_". An empty stem falls back to "report_".
    const NameCase cases[] = {
        {"sale_report_", ReportFileFormat::pdf, "sale_report_1767225600123.pdf"},
        {"gstr1_report_", ReportFileFormat::xlsx, "gstr1_report_1767225600123.xlsx"},
        {"party_statement_A/B: C*D_", ReportFileFormat::csv, "party_statement_A_B_ C_D_1767225600123.csv"},
        {"../../etc_", ReportFileFormat::pdf, "_._.._etc_1767225600123.pdf"},
        {"", ReportFileFormat::csv, "report_1767225600123.csv"},
    };
    for (const NameCase& c : cases) {
        ReportDocument d;
        d.stem = QString::fromUtf8(c.stem);
        EXPECT_EQ(GenericReportFileWriter::fileName(d, c.format, kMs), QString::fromUtf8(c.name)) << c.stem;
    }
}

// Saved, cancelled and failed are three outcomes; printing writes under the temporary folder.
TEST_F(ReportFileWriterTest, WritingSavesCancelsFailsOrWritesForPrinting)
{
    GenericReportFileWriter writer([] { return kMs; });
    std::optional<QString> answer;
    QStringList asked;
    // The lambda reads answer at the time of each call, so every step below sets it first. The
    // asked list collects the suggested names and later shows how often the dialog ran.
    PdfRepository::setSaveDialog([&](QString suggested) -> QCoro::Task<std::optional<QString>> {
        asked << suggested;
        co_return answer;
    });

    answer = QDir(folders.downloads()).filePath(QStringLiteral("april"));
    const ReportFileOutcome saved = wait(writer.write(company, sample(), ReportFileFormat::xlsx, false));
    EXPECT_EQ(saved.status, ReportFileOutcome::Status::saved);
    EXPECT_EQ(saved.path, QDir(folders.downloads()).filePath(QStringLiteral("april.xlsx"))) << "the extension is added";
    EXPECT_EQ(asked, QStringList{QStringLiteral("sale_report_1767225600123.xlsx")});
    EXPECT_TRUE(readSheet(saved.path).size() > 10) << "a readable workbook";

    // An empty answer stands for a cancelled dialog. The folder listing below then proves that no
    // CSV was left behind.
    answer.reset();
    const ReportFileOutcome cancelled = wait(writer.write(company, sample(), ReportFileFormat::csv, false));
    EXPECT_EQ(cancelled.status, ReportFileOutcome::Status::cancelled);
    EXPECT_TRUE(cancelled.path.isEmpty());
    EXPECT_EQ(QDir(folders.downloads()).entryList(QDir::Files), QStringList{QStringLiteral("april.xlsx")});

    // A path below a plain file cannot be opened whatever rights the user has, so the write fails
    // reliably on any machine.
    const QString notAFolder = writeTemp(folders.root(), QStringLiteral("plain-file"), "x");
    answer = notAFolder + QStringLiteral("/april.pdf");
    // A failed write arrives as an exception and not as an outcome status, so the caller has to
    // catch it apart from saved and cancelled.
    try {
        wait(writer.write(company, sample(), ReportFileFormat::pdf, false));
        FAIL() << "a file that cannot be written was reported as saved";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Failed to generate Item Wise Sales Report PDF: "))) << e.what();
    }

    // The answer still holds the path that cannot be written, so success here also shows that
    // printing did not use it.
    const ReportFileOutcome printing = wait(writer.write(company, sample(), ReportFileFormat::pdf, true));
    EXPECT_EQ(printing.status, ReportFileOutcome::Status::temporary);
    EXPECT_EQ(QFileInfo(printing.path).absoluteFilePath(),
              QFileInfo(QDir(Utils::fileTempPath()).filePath(QStringLiteral("sale_report_1767225600123.pdf"))).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(printing.path).absoluteFilePath().startsWith(QFileInfo(folders.temp()).absoluteFilePath()));
    EXPECT_TRUE(QFile(printing.path).open(QIODevice::ReadOnly));
    // The three calls are the saved workbook, the cancelled CSV and the failed PDF.
    EXPECT_EQ(asked.size(), 3) << "printing asks no save dialog";
}

TEST_F(ReportFileWriterTest, AFailedRenderNamesTheReportAndTheFormat)
{
    GenericReportFileWriter writer([] { return kMs; });
    // A worksheet cell holds at most 32,767 characters.
    ReportDocument d = sample();
    // Replaces the item text of the first row. At 40,000 characters it is over the cell limit, and
    // the render must fail instead of shortening it.
    d.tables[0].rows[0][1] = QString(40000, QLatin1Char('x'));
    try {
        writer.render(company, d, ReportFileFormat::xlsx);
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Failed to generate Item Wise Sales Report XLSX: "))) << e.what();
    }
    // The long cell is still there, so the same failure occurs and only the name changes: with no
    // title the message says "report".
    d.title.clear();
    try {
        writer.render(company, d, ReportFileFormat::xlsx);
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Failed to generate report XLSX: "))) << e.what();
    }
    // More rows than a worksheet holds: refused with the reason, not cut short.
    ReportDocument huge = sample();
    huge.tables.resize(1);
    // The table is cut to one column so that a million rows stay cheap. The six totals are cleared
    // as well, since they would no longer match the columns.
    huge.tables[0].columns.resize(1);
    huge.tables[0].totals.clear();
    // The rows alone equal the sheet's limit, so the table header and the company block above it
    // push the total over.
    huge.tables[0].rows.assign(1048576, std::vector<QVariant>{QVariant(QDate(2026, 4, 1))});
    try {
        writer.render(company, huge, ReportFileFormat::xlsx);
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("a worksheet holds at most 1048576"))) << e.what();
    }
}

// The registry's writer behind the common export: toast after a save, nothing after a cancel,
// printing awaited with its file in the temporary folder, a print failure shown.
TEST_F(ReportFileWriterTest, TheCommonExportUsesTheRegisteredWriter)
{
    // runExport is not handed a company, so the stored record and the session that names c1 have
    // to be in place before the first export.
    getIt().get<CompanyRepository>()->insertCompany(company);
    test_support::storeUser(QStringLiteral("c1"), QStringLiteral("u1"), QStringLiteral("admin"));
    SessionManager::saveSession(QStringLiteral("token"), QStringLiteral("c1"), QStringLiteral("u1"), QStringLiteral("Shree Ganesh Traders"));
    FrameRecordingHost host;
    UiHost::install(&host);
    QObject holder;
    reports::ExportTexts texts;
    texts.logTag = QStringLiteral("[Report] FrameTest export");
    // The export takes a function that supplies the report, so each run gets a fresh sample.
    const auto document = [] { return std::optional<ReportDocument>(sample()); };

    QString savedAt;
    PdfRepository::setSaveDialog([&](QString suggested) -> QCoro::Task<std::optional<QString>> {
        // Accepting the suggested name unchanged lets the test check the name the export itself
        // produced.
        savedAt = QDir(folders.downloads()).filePath(suggested);
        const std::optional<QString> chosen = savedAt; // g++ 12 would move from the captured name
        co_return chosen;
    });
    // The first flag selects CSV, as the saved name shows; the second, set further down, prints a
    // PDF instead of saving.
    wait(reports::runExport(&holder, ModuleKey::salesReport, document, reports::ExportFlags{true, false, false}, texts));
    EXPECT_EQ(host.successes, QStringList{QStringLiteral("File successfully downloaded")});
    // The registered writer does not use the fixed clock of the other tests, so the time is
    // matched as any 13 digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/sale_report_\\d{13}\\.csv$")).match(savedAt).hasMatch()) << savedAt.toStdString();
    QFile csv(savedAt);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readAll().contains("Basmati Rice, 5 kg"));

    PdfRepository::setSaveDialog([](QString) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
    wait(reports::runExport(&holder, ModuleKey::salesReport, document, reports::ExportFlags{false, false, false}, texts));
    // The count is still 1 from the earlier save, so the cancelled run added no message of its
    // own.
    EXPECT_EQ(host.successes.size(), 1) << "a cancelled save shows nothing";
    EXPECT_TRUE(host.errors.isEmpty());

    QStringList printed;
    PdfRepository::setPrintHandler([&](QString path) -> QCoro::Task<void> {
        printed << path;
        co_return;
    });
    wait(reports::runExport(&holder, ModuleKey::salesReport, document, reports::ExportFlags{false, true, false}, texts));
    // Stops here if nothing was printed, because front() on an empty list is not valid.
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(QFileInfo(printed.front()).absoluteFilePath().startsWith(QFileInfo(folders.temp()).absoluteFilePath())) << printed.front().toStdString();
    EXPECT_TRUE(printed.front().endsWith(QStringLiteral(".pdf")));

    // The co_return after the throw is never reached, but it makes the lambda a coroutine. The
    // exception is then kept in the task and appears when the task is awaited, not at the call.
    PdfRepository::setPrintHandler([](QString) -> QCoro::Task<void> {
        throw std::runtime_error("the printer is offline");
        co_return;
    });
    wait(reports::runExport(&holder, ModuleKey::salesReport, document, reports::ExportFlags{false, true, false}, texts));
    ASSERT_EQ(host.errors.size(), 1);
    // Two layers each add their prefix to the reason, and the result reaches the user as one error
    // message instead of an exception from runExport.
    EXPECT_EQ(host.errors.front(), QStringLiteral("Failed to generate report: Failed to print PDF: the printer is offline"));
    // The host is a local that was installed by pointer, so it is removed before it goes out of
    // scope.
    UiHost::install(nullptr);
}
