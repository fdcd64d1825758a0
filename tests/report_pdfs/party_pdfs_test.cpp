#include "generated/app_localizations.h"
#include "pdf_designs/report/party_pdf_designs.h"
#include "services/reports/report_pdf_frame.h"
#include "support/temp_app_folders.h"
#include "report_pdf_reading.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace report_pdf_reading;

CompanyModel company()
{
    return shreeGanesh({.phoneNo = QStringLiteral("9876543210"), .email = QStringLiteral("shree@example.in")});
}

template <typename Source>
ReportDocument document(Source source, ReportType type = ReportType::allPartyReport)
{
    ReportDocument d;
    d.type = type;
    d.source = std::move(source);
    return d;
}

pdfkit::PagedDocument laid(const ReportDocument& d, const report_pdf::ReportTheme& theme = kTheme)
{
    return laidFor(company(), d, theme);
}

PartyModel party(int n)
{
    PartyModel p;
    p.id = QStringLiteral("p%1").arg(n);
    p.name = QStringLiteral("Party %1").arg(n);
    return p;
}

report_pdf::PartyListPdfInput partyList(int n, std::optional<QString> filter = std::nullopt)
{
    report_pdf::PartyListPdfInput input;
    input.filterLabel = std::move(filter);
    for (int i = 1; i <= n; ++i)
        input.parties.push_back(party(i));
    return input;
}

PartyReport reportRow(int n, qint64 typeOfBalance = 1, double balance = 0, std::optional<QString> business = std::nullopt)
{
    PartyReport r{.id = QStringLiteral("p%1").arg(n), .name = QStringLiteral("Party %1").arg(n), .businessName = std::move(business),
                  .type = n % 2 ? 1 : 2, .totalBalance = balance, .typeOfBalance = typeOfBalance, .totalSales = 100, .totalPurchases = 50};
    return r;
}

report_pdf::PartyReportPdfInput partyReport(std::vector<PartyReport> rows, std::optional<QString> filter = std::nullopt)
{
    return {std::move(filter), std::move(rows), QDateTime(QDate(2026, 12, 16), QTime(17, 5))};
}

TransactionModel transaction(qint64 type, double amount, double open, std::optional<QString> receipt = std::nullopt)
{
    TransactionModel t{.receiptNo = std::move(receipt), .transactionType = type, .amount = amount, .balanceAmount = open,
                       .transactionDate = QDateTime(QDate(2026, 4, 5), QTime(11, 0))};
    return t;
}

class PartyPdfs : public ReportPagesTest {};

} // namespace

// The party list: 30 rows a piece, a page break and the column headers again before each further
// piece; an empty list has the column headers alone.
TEST_F(PartyPdfs, ThePartyListBreaksEveryThirtyRowsUnderItsColumnHeaders)
{
    struct Case {
        int parties;
        QStringList sequence;
    };
    const QString H = QStringLiteral("columnHeaders"), P = QStringLiteral("piece"), B = QStringLiteral("break");
    for (const Case& c : {Case{0, {H}}, Case{1, {H, P}}, Case{30, {H, P}}, Case{31, {H, P, B, H, P}}, Case{61, {H, P, B, H, P, B, H, P}}}) {
        SCOPED_TRACE(c.parties);
        const pdfkit::PagedDocument doc = laid(document(partyList(c.parties)));
        EXPECT_EQ(tableSequence(doc), c.sequence);
        EXPECT_DOUBLE_EQ(doc.setup.size.width(), 595.28);
        if (c.parties == 31) {
            const auto pieces = [&] {
                std::vector<std::shared_ptr<pdfkit::TableBlock>> out;
                for (const auto& b : doc.blocks)
                    if (b->name == P)
                        out.push_back(std::static_pointer_cast<pdfkit::TableBlock>(b));
                return out;
            }();
            ASSERT_EQ(pieces.size(), 2u);
            EXPECT_EQ(bodyTexts(*pieces[1]), (std::vector<QStringList>{{"31", "Party 31", "-", "-", "-", "-", "-"}}));
            // Every page that holds rows starts with the column headers; the company only on page 1.
            const int last = doc.pageCount - 1;
            const QStringList page = doc.textsOnPage(last);
            EXPECT_TRUE(page.contains(QStringLiteral("Business Name")));
            EXPECT_TRUE(page.contains(QStringLiteral("31")));
            EXPECT_FALSE(page.contains(QStringLiteral("Shree Ganesh Traders")));
            EXPECT_FALSE(page.contains(QStringLiteral("Party 30")));
        }
    }
}

// The party list's header lines and cells: the filter line when a label is given (even empty),
// "-" for what a party lacks, its address from the map, alternate row fills.
TEST_F(PartyPdfs, ThePartyListPrintsWhatEachPartyHas)
{
    struct Case {
        const char* what;
        std::optional<QString> filter;
        std::optional<QString> filterLine;
    };
    for (const Case& c : {Case{"no label", std::nullopt, std::nullopt}, Case{"an empty label", QString(), QStringLiteral("Filter: ")},
                          Case{"a group", QStringLiteral("Group: Wholesale"), QStringLiteral("Filter: Group: Wholesale")}}) {
        SCOPED_TRACE(c.what);
        report_pdf::PartyListPdfInput input = partyList(0, c.filter);
        PartyModel a = party(1);
        a.name = QStringLiteral("રમેશભાઈ પટેલ");
        a.businessName = QStringLiteral("Patel Stores");
        a.gstin = QStringLiteral("24ABCDE1234F1Z5");
        a.mobileNo = QStringLiteral("9898989898");
        a.email = QStringLiteral("patel@example.in");
        PartyModel b = party(2);
        b.businessName = QString();
        b.gstin = QString();
        input.parties = {a, b, party(3)};
        input.addresses.insert(QStringLiteral("p1"), QStringLiteral("Main Road, Surat, 395003"));
        const pdfkit::PagedDocument doc = laid(document(input));
        const QStringList texts = allTextsOf(doc);
        EXPECT_TRUE(texts.contains(QStringLiteral("Party List")));
        EXPECT_EQ(named(doc, QStringLiteral("filter")) != nullptr, c.filterLine.has_value());
        if (c.filterLine)
            EXPECT_EQ(pdfkit::allTexts(named(doc, QStringLiteral("filter"))), QStringList{*c.filterLine});
        EXPECT_FALSE(texts.contains(QStringLiteral("Report Information")));
        auto piece = std::dynamic_pointer_cast<pdfkit::TableBlock>(named(doc, QStringLiteral("piece")));
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->headerRowCount(), 0) << "the column headers are a table of their own";
        EXPECT_EQ(bodyTexts(*piece),
                  (std::vector<QStringList>{{"1", "રમેશભાઈ પટેલ", "Patel Stores", "24ABCDE1234F1Z5", "9898989898", "patel@example.in",
                                             "Main Road, Surat, 395003"},
                                            {"2", "Party 2", "", "-", "-", "-", "-"},
                                            {"3", "Party 3", "-", "-", "-", "-", "-"}}));
        EXPECT_EQ(piece->rows()[0].fill, QColor(Qt::white));
        EXPECT_EQ(piece->rows()[1].fill, QColor(0xF6, 0xF8, 0xFA));
        EXPECT_EQ(piece->rows()[2].fill, QColor(Qt::white));
        EXPECT_DOUBLE_EQ(piece->columnWidths(doc.setup.contentWidth()).front(), 30);
        auto headers = std::dynamic_pointer_cast<pdfkit::TableBlock>(named(doc, QStringLiteral("columnHeaders")));
        EXPECT_EQ(headers->rows().front().fill, kTheme.light);
        EXPECT_EQ(pdfkit::allTexts(headers).front(), QStringLiteral("Sr\nNo"));
    }
}

// The party report: 25 rows a piece with a page break between pieces and the column headers only
// once; row 26 starts a new page under no header.
TEST_F(PartyPdfs, ThePartyReportPutsRowTwentySixOnANewPageWithoutHeaders)
{
    std::vector<PartyReport> rows;
    for (int i = 1; i <= 26; ++i)
        rows.push_back(reportRow(i));
    const pdfkit::PagedDocument doc = laid(document(partyReport(rows)));
    const QString H = QStringLiteral("columnHeaders"), P = QStringLiteral("piece"), B = QStringLiteral("break");
    EXPECT_EQ(tableSequence(doc), (QStringList{H, P, B, P}));
    int page26 = -1;
    for (const auto& placement : doc.placements)
        if (placement.block->name == P && pdfkit::allTexts(placement.block).contains(QStringLiteral("Party 26")))
            page26 = placement.page;
    ASSERT_GT(page26, 0) << "row 26 is on a later page";
    const QStringList page = doc.textsOnPage(page26);
    EXPECT_TRUE(page.contains(QStringLiteral("26")));
    EXPECT_FALSE(page.contains(QStringLiteral("Party 25")));
    EXPECT_FALSE(page.contains(QStringLiteral("Outstanding\nReceivable (₹)"))) << "no column headers on later pages";
}

// Party report cells and the summary: the outstanding side by balance type and its colour, the
// name cell's lines, "-" for State, City and Email, and the sums.
TEST_F(PartyPdfs, ThePartyReportCellsAndSummary)
{
    struct Case {
        const char* what;
        std::vector<PartyReport> rows;
        std::optional<QString> filter;
        std::vector<QStringList> body;
        QStringList sums;
    };
    const std::vector<Case> cases = {
        {"no rows", {}, std::nullopt, {}, {"Total Parties", "0", "Total Sales", "₹0.00", "Total Purchases", "₹0.00", "Total Receivable", "₹0.00", "Total Payable", "₹0.00"}},
        {"receivable, payable, an unknown and a negative balance",
         {reportRow(1, 1, 1250.5, QStringLiteral("Patel Stores")), reportRow(2, 2, 300, QStringLiteral("Party 2")), reportRow(3, 3, 90),
          reportRow(4, 1, -40, QString())},
         QStringLiteral("Customers"),
         {{"1", "Patel Stores|Party 1", "Customer", "-", "-", "-", "-", "-", "₹100.00", "₹50.00", "₹1,250.50", "₹0.00"},
          {"2", "Party 2", "Supplier", "-", "-", "-", "-", "-", "₹100.00", "₹50.00", "₹0.00", "₹300.00"},
          {"3", "Party 3", "Customer", "-", "-", "-", "-", "-", "₹100.00", "₹50.00", "₹0.00", "₹0.00"},
          {"4", "Party 4", "Supplier", "-", "-", "-", "-", "-", "₹100.00", "₹50.00", "-₹40.00", "₹0.00"}},
         {"Total Parties", "4", "Total Sales", "₹400.00", "Total Purchases", "₹200.00", "Total Receivable", "₹1,210.50", "Total Payable",
          "₹300.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pdfkit::PagedDocument doc = laid(document(partyReport(c.rows, c.filter)));
        const QStringList texts = allTextsOf(doc);
        EXPECT_TRUE(texts.contains(QStringLiteral("Party Report")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Generated on: 16/12/2026 17:05")));
        EXPECT_EQ(texts.contains(QStringLiteral("Filter: Customers")), c.filter.has_value());
        const auto summary = named(doc, QStringLiteral("summary"));
        ASSERT_TRUE(summary);
        EXPECT_EQ(pdfkit::allTexts(named(doc, QStringLiteral("summaryItems"))), c.sums);
        auto frame = std::static_pointer_cast<pdfkit::BoxBlock>(summary);
        EXPECT_EQ(frame->fillColor(), kTheme.light);
        EXPECT_EQ(frame->borders().color, kTheme.primary);
        EXPECT_DOUBLE_EQ(frame->cornerRadius(), 8);
        if (c.rows.empty()) {
            EXPECT_EQ(named(doc, QStringLiteral("piece")), nullptr);
            continue;
        }
        auto piece = std::dynamic_pointer_cast<pdfkit::TableBlock>(named(doc, QStringLiteral("piece")));
        EXPECT_EQ(bodyTexts(*piece), c.body);
        EXPECT_EQ(colourOf(piece->rows()[0].cells[10].block, QStringLiteral("₹1,250.50")), report_pdf::green());
        EXPECT_EQ(colourOf(piece->rows()[1].cells[11].block, QStringLiteral("₹300.00")), report_pdf::red());
        EXPECT_EQ(colourOf(piece->rows()[2].cells[10].block, QStringLiteral("₹0.00")), report_pdf::darkText());
        EXPECT_EQ(colourOf(piece->rows()[3].cells[10].block, QStringLiteral("-₹40.00")), report_pdf::darkText());
        // Amounts never break inside their cells, and the header table lines up with the rows.
        const auto widths = piece->columnWidths(doc.setup.contentWidth());
        auto headers = std::dynamic_pointer_cast<pdfkit::TableBlock>(named(doc, QStringLiteral("columnHeaders")));
        EXPECT_EQ(headers->columnWidths(doc.setup.contentWidth()), widths);
        for (const auto& row : piece->rows())
            for (size_t col = 8; col < 12; ++col)
                EXPECT_DOUBLE_EQ(row.cells[col].block->heightFor(widths[col]), row.cells[col].block->heightFor(1000)) << col;
    }
}

// The party statement of the details screen, with its two mended columns: "Received / Paid"
// is the amount less what is still open, and "Email Id" is the party's e-mail.
TEST_F(PartyPdfs, ThePartyStatementShowsWhatWasPaidAndThePartysEmail)
{
    struct Case {
        const char* what;
        std::optional<QString> email;
        std::vector<TransactionModel> transactions;
        double receivable;
        std::vector<QStringList> body;
        QString emailShown;
    };
    const std::vector<Case> cases = {
        {"no transactions, no e-mail", std::nullopt, {}, 0, {}, QStringLiteral("-")},
        {"part paid, unpaid, fully paid, a payable, a zero amount, a negative amount",
         QStringLiteral("mehta@example.in"),
         {transaction(1, 1000, 400, QStringLiteral("SB/1")), transaction(1, 500, 500, QStringLiteral("SB/2")), transaction(1, 250, 0),
          transaction(2, 1500, 1500, QString()), transaction(1, 0, 0), transaction(2, -100, 0)},
         400 + 500,
         {{"05 Apr, 26", "Credit", "SB/1", "₹1,000.00", "₹600.00", "₹400.00", "₹400.00", "-"},
          {"05 Apr, 26", "Credit", "SB/2", "₹500.00", "-", "₹500.00", "₹500.00", "-"},
          {"05 Apr, 26", "Credit", "-", "₹250.00", "₹250.00", "-", "-", "-"},
          {"05 Apr, 26", "Debit", "-", "₹1,500.00", "-", "₹1,500.00", "-", "₹1,500.00"},
          {"05 Apr, 26", "Credit", "-", "-", "-", "-", "-", "-"},
          {"05 Apr, 26", "Debit", "-", "-₹100.00", "-₹100.00", "-", "-", "-"}},
         QStringLiteral("mehta@example.in")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        report_pdf::PartyDetailsPdfInput input;
        input.party.id = QStringLiteral("p1");
        input.party.name = QStringLiteral("Mehta & Sons");
        input.party.mobileNo = QStringLiteral("9000000001");
        input.party.email = c.email;
        input.transactions = c.transactions;
        input.receivableBalance = c.receivable;
        const pdfkit::PagedDocument doc = laid(document(input));
        const QStringList texts = allTextsOf(doc);
        for (const char* t : {"Shree Ganesh Traders", "Phone: 9876543210", "Party Statement", "Party Details", "Customer name", "Mehta & Sons",
                              "Email Id", "Phone Number", "9000000001", "Transaction Table", "Total Receivable balance: "})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
        EXPECT_FALSE(texts.contains(QStringLiteral("Gujarat"))) << "this header has no state line";
        EXPECT_FALSE(texts.contains(QStringLiteral("Email : shree@example.in")));
        const QStringList details = pdfkit::allTexts(named(doc, QStringLiteral("partyDetails")));
        EXPECT_EQ(details[details.indexOf(QStringLiteral("Email Id")) + 1], c.emailShown);
        EXPECT_EQ(texts.contains(QStringLiteral("No transactions found for this period.")), c.transactions.empty());
        const auto total = named(doc, QStringLiteral("summary"));
        ASSERT_TRUE(total) << "the receivable box is always there";
        EXPECT_EQ(colourOf(total, report_pdf::amountText(c.receivable)), report_pdf::green());
        auto table = std::dynamic_pointer_cast<pdfkit::TableBlock>(named(doc, QStringLiteral("reportTable")));
        ASSERT_EQ(table != nullptr, !c.transactions.empty());
        if (!table)
            continue;
        EXPECT_TRUE(table->repeatsHeader());
        EXPECT_EQ(bodyTexts(*table), c.body);
        EXPECT_EQ(pdfkit::allTexts(table).mid(0, 8)[4], QStringLiteral("Received / Paid\nAmount"));
    }
}

// The kinds of the statement's rows in the page's language, as the statement screen names them:
// the stored kind names are English.
TEST_F(PartyPdfs, TheStatementNamesTheKindsInThePagesLanguage)
{
    struct Case {
        const char* lang;
        std::optional<qint64> module;
        std::optional<QString> stored;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"en", 8, QStringLiteral("Opening Balance"), "Opening Balance"},
        {"gu", 8, QStringLiteral("Opening Balance"), "શરૂઆતની બાકી"},
        {"hi", 5, QStringLiteral("Sale Bill"), "बिक्री बिल"},
        {"gu", std::nullopt, QStringLiteral("Adjustment"), "Adjustment"},
        {"en", std::nullopt, std::nullopt, "Credit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.shown);
        LocalizationX::instance().setLocale(QString::fromLatin1(c.lang));
        report_pdf::PartyDetailsPdfInput input;
        input.party.id = QStringLiteral("p1");
        input.party.name = QStringLiteral("Mahesh Patel");
        TransactionModel t = transaction(1, 1000, 1000);
        if (c.module)
            t.moduleType = codeOf<ModuleType>(*c.module);
        t.typeName = c.stored;
        input.transactions = {t};
        const pdfkit::PagedDocument doc = laid(document(input));
        auto table = std::dynamic_pointer_cast<pdfkit::TableBlock>(named(doc, QStringLiteral("reportTable")));
        ASSERT_TRUE(table);
        EXPECT_EQ(bodyTexts(*table).at(0).value(1), QString::fromUtf8(c.shown));
    }
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

// The statement's file is named after the party and never leaves the temporary folder.
TEST_F(PartyPdfs, TheStatementFileIsNamedAfterTheParty)
{
    report_pdf::PartyDetailsPdfInput input;
    input.party.name = QStringLiteral("../Mehta: Sons\t");
    const QString file = ReportPdfWriter::fileName(*reports::reportPdfEntry(document(input)), document(input), 1767225600123);
    EXPECT_EQ(file, QStringLiteral("party_statement__._Mehta__Sons__1767225600123.pdf"));
}

// The party list of 31 as a real file: two A4 pages, the column headers on both, the company once.
TEST_F(PartyPdfs, ThePartyListReadsBackFromTheFile)
{
    report_pdf::PartyListPdfInput input = partyList(31, QStringLiteral("Receivable"));
    input.parties[0].name = QStringLiteral("રમેશભાઈ પટેલ");
    const QString file = renderedPdf(company(), document(input), folders.temp(), QStringLiteral("parties.pdf"), QStringLiteral("party_list.pdf"));
    const QString info = pdfInfo(file);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595\\.\\d* x 841\\.\\d* pts|Page size:\\s+595 x 842 pts"))))
        << info.toStdString();
    const auto page = [&](int n) { return pdfText(file, n, n, PdfLayout::reading); };
    const QString first = page(1), second = page(2);
    for (const char* t : {"Shree Ganesh Traders", "Party List", "Filter: Receivable", "Business Name", "રમેશભાઈ પટેલ", "Party 30"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(second.contains(QStringLiteral("Business Name")));
    EXPECT_TRUE(second.contains(QStringLiteral("Party 31")));
    EXPECT_FALSE(second.contains(QStringLiteral("Shree Ganesh Traders")));
    EXPECT_TRUE(qpdfCheck(file).contains(QStringLiteral("No syntax or stream encoding errors")));
}

// The party report and the party statement as real files.
TEST_F(PartyPdfs, TheReportAndTheStatementReadBackFromTheirFiles)
{
    report_pdf::PartyDetailsPdfInput statement;
    statement.party.name = QStringLiteral("Mehta & Sons");
    statement.party.email = QStringLiteral("mehta@example.in");
    statement.transactions = {transaction(1, 1000, 400, QStringLiteral("SB/1"))};
    statement.receivableBalance = 400;
    const std::vector<FileReadBack> files = {
        {"party_report.pdf", document(partyReport({reportRow(1, 1, 1250.5, QStringLiteral("Patel Stores")), reportRow(2, 2, 300)}, QStringLiteral("Customers"))),
         {"Party Report", "Filter: Customers", "Generated on: 16/12/2026 17:05", "Patel Stores", "₹1,250.50", "Total Parties"}},
        {"party_statement.pdf", document(statement),
         {"Party Statement", "Mehta & Sons", "mehta@example.in", "₹1,000.00", "₹600.00", "Total Receivable balance:", "₹400.00"}},
    };
    expectFilesReadBack(company(), files, folders.temp());
}
