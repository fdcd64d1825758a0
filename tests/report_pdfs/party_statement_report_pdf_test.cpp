#include "cubit/reports/party_statement_report_cubit.h"
#include "generated/app_localizations.h"
#include "pdf_designs/report/party_statement_report_pdf_design.h"
#include "services/reports/report_pdf_frame.h"
#include "report_pdf_reading.h"

#include <gtest/gtest.h>

namespace {

using namespace report_pdf_reading;

PartyStatementReportRow row(int day, const QString& type, double debit, double credit, double balance, std::optional<QString> gst = std::nullopt,
                            std::optional<QString> mode = std::nullopt)
{
    PartyStatementReportRow r{.date = QDateTime(QDate(2026, 4, day), QTime(10, 0)), .particulars = type + QStringLiteral(" entry"),
                              .voucherType = type, .voucherNo = QStringLiteral("V%1").arg(day), .gstNo = std::move(gst), .debit = debit,
                              .credit = credit, .balance = balance, .paymentMode = std::move(mode)};
    return r;
}

PartyStatementReportLoaded loaded(std::vector<PartyStatementReportRow> rows)
{
    PartyStatementReportLoaded l{.rows = std::move(rows), .partyId = QStringLiteral("p1"), .from = QDateTime(QDate(2026, 4, 1), QTime(0, 0)),
                                 .to = QDateTime(QDate(2026, 4, 30), QTime(23, 59))};
    return l;
}

pdfkit::PagedDocument laid(const ReportDocument& d)
{
    CompanyModel c;
    c.businessName = QStringLiteral("Shree Traders");
    auto paged = ReportPdfWriter::layout(c, d, QString(), kTheme);
    if (!paged)
        throw std::runtime_error("no party statement design");
    return *paged;
}

} // namespace

class PartyStatementReportPdf : public report_pdf_reading::ReportPagesTest {};

// The holder's document goes through the design: the party and period box, "-" for what a row
// lacks, positive debits and credits only, the running balance always, and the sums box.
TEST_F(PartyStatementReportPdf, TheLedgerRowsAndTheSums)
{
    struct Case {
        const char* what;
        std::vector<PartyStatementReportRow> rows;
        std::vector<QStringList> body;
        QStringList sums;
    };
    const std::vector<Case> cases = {
        {"no rows", {}, {}, {"Total: ", "Debit: ₹0.00", "Credit: ₹0.00", "Balance: ₹0.00"}},
        {"a sale, a receipt beyond it, a blank GST number",
         {row(3, QStringLiteral("Sale"), 1180, 0, 1180, QStringLiteral("24AAACS1234F1Z5"), QStringLiteral("Cash")),
          row(9, QStringLiteral("Receipt"), 0, 1500, -320, QString())},
         {{"1", "03/04/2026", "Sale entry", "Sale", "V3", "24AAACS1234F1Z5", "₹1,180.00", "-", "₹1,180.00", "Cash", "-"},
          {"2", "09/04/2026", "Receipt entry", "Receipt", "V9", "", "-", "₹1,500.00", "-₹320.00", "-", "-"}},
         {"Total: ", "Debit: ₹1,180.00", "Credit: ₹1,500.00", "Balance: -₹320.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReportDocument d = PartyStatementReportCubit::document(loaded(c.rows), QStringLiteral("Mehta & Sons"));
        const pdfkit::PagedDocument doc = laid(d);
        EXPECT_DOUBLE_EQ(doc.setup.size.width(), 595.28);
        const QStringList texts = allTextsOf(doc);
        EXPECT_TRUE(texts.contains(QStringLiteral("Party Statement Report")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Party Name: Mehta & Sons")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Period: 01/04/2026 to 30/04/2026")));
        EXPECT_EQ(texts.contains(QStringLiteral("No transactions found for this period.")), c.rows.empty());
        EXPECT_EQ(pdfkit::allTexts(named(doc, QStringLiteral("summary"))), c.sums);
        auto table = std::dynamic_pointer_cast<pdfkit::TableBlock>(named(doc, QStringLiteral("reportTable")));
        ASSERT_EQ(table != nullptr, !c.rows.empty());
        if (!table)
            continue;
        EXPECT_TRUE(table->repeatsHeader());
        ASSERT_EQ(table->rows().size(), c.body.size() + 1);
        for (size_t i = 0; i < c.body.size(); ++i) {
            QStringList cells;
            for (const auto& cell : table->rows()[i + 1].cells)
                cells << pdfkit::allTexts(cell.block).join(QString());
            EXPECT_EQ(cells, c.body[i]) << "row " << i + 1;
        }
    }
}

// The summary's colours: debit red, credit green, the balance in the theme's primary colour.
TEST_F(PartyStatementReportPdf, TheSumsCarryTheirColours)
{
    const pdfkit::PagedDocument doc = laid(PartyStatementReportCubit::document(loaded({row(2, QStringLiteral("Sale"), 10, 0, 10)}), QStringLiteral("A")));
    std::vector<QColor> colours;
    for (const auto& t : pdfkit::findKind(named(doc, QStringLiteral("summary")), QStringLiteral("text")))
        colours.push_back(static_cast<const pdfkit::TextBlock*>(t.get())->style().color);
    EXPECT_EQ(colours, (std::vector<QColor>{Qt::black, report_pdf::red(), report_pdf::green(), kTheme.primary}));
    auto party = std::dynamic_pointer_cast<pdfkit::BoxBlock>(named(doc, QStringLiteral("partyDetails")));
    EXPECT_EQ(party->fillColor(), kTheme.light);
    EXPECT_FALSE(party->borders().any());
}

// A party name never leaves the temporary folder: separators, control characters and a leading
// dot become "_", blanks too.
TEST_F(PartyStatementReportPdf, TheFileNameKeepsThePartyNameInItsFolder)
{
    struct Case {
        const char* name;
        const char* file;
    };
    for (const Case& c : {Case{"Mehta & Sons", "party_statement_Mehta_&_Sons_1767225600123.pdf"},
                          Case{"../A/B: C", "party_statement__._A_B__C_1767225600123.pdf"},
                          Case{"Tab\tName", "party_statement_Tab_Name_1767225600123.pdf"}}) {
        SCOPED_TRACE(c.name);
        const ReportDocument d = PartyStatementReportCubit::document(loaded({}), QString::fromUtf8(c.name));
        const QString file = ReportPdfWriter::fileName(*reports::reportPdfEntry(ReportType::partyStatementReport), d, 1767225600123);
        EXPECT_EQ(file, QString::fromUtf8(c.file));
        EXPECT_FALSE(file.contains(QLatin1Char('/')));
    }
}
