/*
 * Builds day book reports in memory, lays them out as pages and compares the texts, fills, colours
 * and widths of the blocks, without writing a PDF. Each test makes entries, lets day() sum them
 * into a report and passes that to laid(), which returns the paged document. Blocks are then
 * looked up by name, and the table is read back through bodyRows(). The total, money in and money
 * out that the pages must show come from day(), so a change to its sums changes the expected
 * figures as well.
 */
#include "generated/app_localizations.h"
#include "pdf_designs/report/day_book_report_pdf_design.h"
#include "services/reports/report_pdf_frame.h"
#include "report_pdf_reading.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using namespace report_pdf_reading;

// Both amounts go into the total and bill amount as one sum, so in 0 and out 500 give 500. The
// voucher number takes the first three letters of the party: "Star Stores" becomes "V-Sta", the
// value the expected rows rely on.
DayBookTransactionItem entry(const QString& type, const QString& party, std::optional<QString> business, double in, double out,
                             std::optional<QString> mode = QStringLiteral("Bank"))
{
    DayBookTransactionItem e{.partyName = party, .businessName = std::move(business), .voucherType = type,
                             .voucherNo = QStringLiteral("V-") + party.left(3), .totalAmount = in + out, .billAmount = in + out,
                             .moneyIn = in, .moneyOut = out, .date = QDateTime(QDate(2026, 4, 9), QTime(11, 0)),
                             .paymentMode = std::move(mode)};
    return e;
}

// The entries are summed before they are moved into the report; after the move the parameter has
// nothing left to add up.
DayBookReport day(std::vector<DayBookTransactionItem> entries)
{
    DayBookReport r;
    r.date = QDateTime(QDate(2026, 4, 9), QTime(0, 0));
    for (const auto& e : entries) {
        r.totalMoneyIn += e.moneyIn;
        r.totalMoneyOut += e.moneyOut;
    }
    // The net may be negative: in -20 and out 1180 give -1200, which the box prints as
    // "-₹1,200.00".
    r.totalAmount = r.totalMoneyIn - r.totalMoneyOut;
    r.entries = std::move(entries);
    return r;
}

// The default theme serves the tests that don't look at colours. A missing layout becomes an
// exception, so the test fails here and an empty optional is never dereferenced.
pdfkit::PagedDocument laid(const DayBookReport& report, report_pdf::ReportTheme theme = {QColor(0x22, 0x57, 0xBF), QColor(0xF5, 0xF8, 0xFF)})
{
    ReportDocument d;
    d.type = ReportType::dayBook;
    d.source = report;
    CompanyModel c;
    c.businessName = QStringLiteral("Star Traders");
    c.phoneNo = QString();
    auto paged = ReportPdfWriter::layout(c, d, QString(), theme);
    if (!paged)
        throw std::runtime_error("no day book design");
    return *paged;
}

// The texts of each body row of the table, in order (the header row left out).
std::vector<QStringList> bodyRows(const pdfkit::PagedDocument& doc)
{
    // With no table of that name the result is an empty list, which the caller's row count check
    // reports as a failure without a null access.
    auto table = std::dynamic_pointer_cast<pdfkit::TableBlock>(named(doc, QStringLiteral("reportTable")));
    std::vector<QStringList> out;
    if (!table)
        return out;
    // Starting at the table's own header count keeps the body rows aligned with the expected ones,
    // whose index 0 is the first entry.
    for (size_t i = size_t(table->headerRowCount()); i < table->rows().size(); ++i) {
        QStringList cells;
        for (const auto& c : table->rows()[i].cells) {
            // Separate text blocks in one cell are joined with "|", while a line break inside one
            // block stays "\n". "Star Traders\n(Star Stores)" therefore also states that the party
            // cell is a single block.
            const QStringList t = pdfkit::allTexts(c.block);
            cells << (t.isEmpty() ? QString() : t.join(QLatin1Char('|')));
        }
        out.push_back(cells);
    }
    return out;
}

} // namespace

class DayBookReportPdf : public report_pdf_reading::ReportPagesTest {};

// Rows by the day book's rules: debit and credit "0.00" unless above zero, the party's two lines,
// "Cash" for no payment mode; the Total row closes the table, also on an empty day.
TEST_F(DayBookReportPdf, RowsSummaryAndTotalFollowTheDay)
{
    struct Case {
        const char* what;
        std::vector<DayBookTransactionItem> entries;
        std::vector<QStringList> rows;
        QStringList figures; // Total Amount, Money In, Money Out
    };
    const QString total = QStringLiteral("Total");
    // The last row shows each rule at once: money in of -20 is not above zero, so its credit cell
    // reads "0.00", yet the Total row still prints the sum as "-₹20.00". In the Total row money
    // out stands before money in, while the box shows them the other way round.
    const std::vector<Case> cases = {
        {"an empty day", {}, {{"", "", "", "", "", "", total, "₹0.00", "₹0.00", ""}}, {"₹0.00", "₹0.00", "₹0.00"}},
        {"money out only, a two-line party, no payment mode",
         {entry(QStringLiteral("Purchase"), QStringLiteral("Star Stores"), QStringLiteral("Star Traders"), 0, 500, std::nullopt)},
         {{"09/04/2026", "Purchase", "V-Sta", "Star Traders\n(Star Stores)", "Purchase Transaction", "Cash", "₹500.00", "₹500.00", "0.00", "₹500.00"},
          {"", "", "", "", "", "", total, "₹500.00", "₹0.00", ""}},
         {"-₹500.00", "₹0.00", "₹500.00"}},
        {"a business name equal to the party, a negative amount, more out than in",
         {entry(QStringLiteral("Sale Return"), QStringLiteral("Mehta"), QStringLiteral("Mehta"), -20, 0),
          entry(QStringLiteral("Expense"), QStringLiteral("Rent"), std::nullopt, 0, 1180)},
         {{"09/04/2026", "Sale Return", "V-Meh", "Mehta", "Sale Return Transaction", "Bank", "-₹20.00", "0.00", "0.00", "-₹20.00"},
          {"09/04/2026", "Expense", "V-Ren", "Rent", "Expense Transaction", "Bank", "₹1,180.00", "₹1,180.00", "0.00", "₹1,180.00"},
          {"", "", "", "", "", "", total, "₹1,180.00", "-₹20.00", ""}},
         {"-₹1,200.00", "-₹20.00", "₹1,180.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pdfkit::PagedDocument doc = laid(day(c.entries));
        // 595.28 points is the width of an A4 page held upright.
        EXPECT_DOUBLE_EQ(doc.setup.size.width(), 595.28) << "portrait";
        const QStringList head = pdfkit::allTexts(named(doc, QStringLiteral("dayBookHeader")));
        EXPECT_TRUE(head.contains(QStringLiteral("Day Book Report")));
        EXPECT_TRUE(head.contains(QStringLiteral("Date: 09/04/2026")));
        EXPECT_TRUE(head.contains(QStringLiteral("Phone no : "))) << "an empty phone number leaves the label alone";
        // The box is reached by position here, so a block added before it in the design shifts
        // index 2 and breaks this check and the figures below.
        EXPECT_FALSE(pdfkit::allTexts(doc.blocks[2]).contains(QStringLiteral("Total Summary"))) << "no heading in the day's box";
        EXPECT_EQ(named(doc, QStringLiteral("reportInformation")), nullptr);
        const auto rows = bodyRows(doc);
        // A wrong count must end the test here, because the loop below indexes the expected rows
        // with the actual row number.
        ASSERT_EQ(rows.size(), c.rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i], c.rows[i]) << "row " << i;
        // The first child of the summary holds the items side by side. Children with another name
        // are skipped, and the last text of each item is its figure, after the label.
        const auto items = pdfkit::findNamed(doc.blocks[2], QStringLiteral("summary"))->children().front()->children();
        QStringList figures;
        for (const auto& item : items)
            if (item->name == QLatin1String("summaryItem"))
                figures << pdfkit::allTexts(item).last();
        EXPECT_EQ(figures, c.figures);
    }
}

// The day's box: full light fill, figures black, green and red.
TEST_F(DayBookReportPdf, TheDaysBoxTakesTheThemeAndItsColours)
{
    const report_pdf::ReportTheme theme{QColor(0x6A, 0x1B, 0x9A), QColor(0xF3, 0xE5, 0xF5)};
    const pdfkit::PagedDocument doc = laid(day({entry(QStringLiteral("Sale"), QStringLiteral("Asha"), std::nullopt, 100, 0)}), theme);
    auto box = std::dynamic_pointer_cast<pdfkit::BoxBlock>(named(doc, QStringLiteral("summary")));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->fillColor(), theme.light);
    EXPECT_DOUBLE_EQ(box->cornerRadius(), 4);
    std::vector<QColor> colours;
    // The rupee sign separates figures from labels, so the zero money out is collected too. The
    // cast relies on blocks of kind "text" being TextBlock objects.
    for (const auto& t : pdfkit::findKind(box, QStringLiteral("text")))
        if (t->text().contains(QStringLiteral("₹")))
            colours.push_back(static_cast<const pdfkit::TextBlock*>(t.get())->style().color);
    // The order is that of the items: total amount, money in, money out.
    EXPECT_EQ(colours, (std::vector<QColor>{Qt::black, report_pdf::green(), report_pdf::red()}));
    for (const auto& item : box->children().front()->children())
        if (item->name == QLatin1String("summaryItem"))
            EXPECT_GT(item->naturalWidth(), 40) << "each figure takes the width of its texts";
    auto table = std::dynamic_pointer_cast<pdfkit::TableBlock>(named(doc, QStringLiteral("reportTable")));
    EXPECT_EQ(table->rows().front().fill, theme.light);
    const auto widths = table->columnWidths(doc.setup.contentWidth());
    // The start value 0.0 makes the sum run in double; an integer 0 would cut off the fraction at
    // each step.
    EXPECT_NEAR(std::accumulate(widths.begin(), widths.end(), 0.0), doc.setup.contentWidth(), 0.01) << "the columns fill the width";
}

// Two hundred entries run over pages that each start with the header row; the Total row follows
// the last entry.
TEST_F(DayBookReportPdf, ALongDayRepeatsItsHeaderOnEveryPage)
{
    // 200 entries of 10 each give the "₹2,000.00" looked for on the last page, and the numbered
    // party names let the last entry be told from the others.
    std::vector<DayBookTransactionItem> entries;
    for (int i = 0; i < 200; ++i)
        entries.push_back(entry(QStringLiteral("Sale"), QStringLiteral("Party %1").arg(i), std::nullopt, 10, 0));
    const pdfkit::PagedDocument doc = laid(day(entries));
    // Three pages or more mean that at least one page lies between the first and the last, so the
    // repeated header is also checked on a page that neither opens nor closes the table.
    ASSERT_GE(doc.pageCount, 3);
    for (int p = 0; p < doc.pageCount; ++p)
        EXPECT_TRUE(doc.textsOnPage(p).contains(QStringLiteral("Voucher Type"))) << "page " << p + 1;
    const QStringList last = doc.textsOnPage(doc.pageCount - 1);
    EXPECT_TRUE(last.contains(QStringLiteral("Total")));
    EXPECT_TRUE(last.contains(QStringLiteral("₹2,000.00")));
    EXPECT_LT(last.indexOf(QStringLiteral("Party 199")), last.indexOf(QStringLiteral("Total")));
}
