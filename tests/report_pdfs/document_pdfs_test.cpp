/*
 * Checks who may export the party list, statements and stock transfers, and what the user gets in
 * each outcome. Small builder functions fill a source structure and wrap it in a report document.
 * The first test hands these to a writer directly under changing staff rights; the second goes
 * through writeDocumentPdf, which reports by toasts and a returned path. Both steer the save
 * dialog with answerSave and read the proposed file names from offered, and since these and the
 * toasts are shared state, the steps clear what they check again later.
 */
#include "report_pdfs/sales_pdf_fixture.h"

#include "pdf_designs/report/account_statement_pdf_design.h"
#include "pdf_designs/report/party_pdf_designs.h"
#include "pdf_designs/report/stock_transfer_pdf_design.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/generic_report_file_writer.h"
#include "services/reports/report_pdf_frame.h"
#include "services/reports/stock_party_pdf_entries.h"
#include "utils/utills.h"
#include "report_pdfs/report_pdf_reading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <stdexcept>

namespace {

using namespace report_pdf_reading;


// Just the source is set and the type keeps its default, so for these documents the kind is
// carried by the type of the source held inside.
template <typename Source>
reports::ReportDocument document(Source source)
{
    reports::ReportDocument d;
    d.source = std::move(source);
    return d;
}

// The ampersand in the name is deliberate test data: it has to come through unchanged in the PDF
// text.
reports::ReportDocument partyList()
{
    report_pdf::PartyListPdfInput input;
    PartyModel p;
    p.id = QStringLiteral("p1");
    p.name = QStringLiteral("Mehta & Sons");
    input.parties = {p};
    return document(input);
}

reports::ReportDocument statement()
{
    AccountStatementExport s;
    s.account.name = QStringLiteral("SBI Current");
    return document(s);
}

reports::ReportDocument transfer()
{
    StockTransferPreviewData t;
    t.fromWarehouseName = QStringLiteral("Main Godown");
    t.toWarehouseName = QStringLiteral("Shop");
    return document(t);
}

// The balance of 1180 is what the print step later looks for as "₹1,180.00".
reports::ReportDocument partyStatement()
{
    report_pdf::PartyDetailsPdfInput input;
    input.party.name = QStringLiteral("Mehta & Sons");
    input.receivableBalance = 1180;
    return document(input);
}

// The lists, statements and transfers written through the registry's writer with the real
// encrypted database behind the session and the rights.
class DocumentPdfs : public SalesPdfTest {};

} // namespace

// Each document is allowed by its own modules only: the party list and statement by the customer
// or supplier list, the account statement by the bank or cash account, the transfer by the
// transfer history. A refused staff member gets no dialog and no file.
TEST_F(DocumentPdfs, EachDocumentNeedsItsOwnModule)
{
    struct Case {
        const char* what;
        reports::ReportDocument doc;
        QStringList keys;
        bool allowed;
    };
    // Refused cases use real keys of other modules, not just an empty list, so a check that
    // accepted any key at all would fail. The reports keys, for example, do not open the party
    // list.
    const std::vector<Case> cases = {
        {"party list, customers", partyList(), {QStringLiteral("view_customer")}, true},
        {"party list, suppliers", partyList(), {QStringLiteral("view_supplier")}, true},
        {"party list, the reports key", partyList(), {QStringLiteral("reports"), QStringLiteral("party_reports")}, false},
        {"party list, nothing", partyList(), {}, false},
        {"party statement, customers", partyStatement(), {QStringLiteral("view_customer")}, true},
        {"party statement, bank", partyStatement(), {QStringLiteral("add_edit_bank")}, false},
        {"account statement, bank", statement(), {QStringLiteral("add_edit_bank")}, true},
        {"account statement, cash", statement(), {QStringLiteral("cash_account")}, true},
        {"account statement, customers", statement(), {QStringLiteral("view_customer")}, false},
        {"transfer, its history", transfer(), {QStringLiteral("view_stock_transfer")}, true},
        {"transfer, the stock reports", transfer(), {QStringLiteral("inventory_valuation")}, false},
    };
    // The clock is passed in as a function returning a constant, so names that contain the time do
    // not change from run to run.
    reports::ReportPdfWriter writer(std::make_shared<reports::GenericReportFileWriter>(), [] { return kReportPdfMs; });
    const CompanyModel company = *repo<CompanyRepository>()->getCompanyById(kCompany);
    const QString target = QDir(folders.downloads()).filePath(QStringLiteral("x.pdf"));
    // One answer serves the whole loop; each case would save to the same path, which is why the
    // file is removed at the end of each round.
    answerSave(target);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        becomeStaff(c.keys);
        // Cleared for each case, otherwise a dialog shown for an allowed case would count against
        // the refused one after it.
        offered.clear();
        bool refused = false;
        try {
            waitForTask(writer.write(company, c.doc, reports::ReportFileFormat::pdf, false));
        } catch (const reports::ExportRefused& e) {
            // Other exceptions are not caught and fail the test, so a refusal can't be confused
            // with a broken export.
            refused = true;
            EXPECT_EQ(QString::fromUtf8(e.what()), reports::refusedText());
        }
        EXPECT_EQ(refused, !c.allowed);
        EXPECT_EQ(offered.isEmpty(), !c.allowed);
        EXPECT_EQ(QFileInfo::exists(target), c.allowed);
        // Without this the file of an allowed case would still exist when the next case expects
        // none.
        QFile::remove(target);
    }
}

// Saved, cancelled, printed and failed stay apart for the documents too: a save says so once, a
// cancel says nothing, a print hands the temporary file (named after the party, in its folder) to
// the print handler, a failed write names the document and leaves no file.
TEST_F(DocumentPdfs, SavedCancelledPrintedAndFailedStayApart)
{
    QObject owner;
    const QString target = QDir(folders.downloads()).filePath(QStringLiteral("parties.pdf"));
    answerSave(target);
    // A finished save returns an empty string, as do the cancel and the failure below; the print
    // is the one step here that returns a path. The outcome of a save must therefore be read from
    // the toasts and the file.
    EXPECT_EQ(waitForTask(reports::writeDocumentPdf(&owner, partyList(), false, false, QStringLiteral("[Test]"))), QString());
    EXPECT_EQ(offered, QStringList{QStringLiteral("party_list_1767225600123.pdf")});
    EXPECT_EQ(toasts.successes, QStringList{QStringLiteral("File successfully downloaded")});
    EXPECT_TRUE(toasts.errors.isEmpty()) << toasts.errors.join(QLatin1Char('|')).toStdString();
    const QString text = pdfText(target);
    for (const char* t : {"Shree Traders", "Party List", "Mehta & Sons"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;

    // The toast and the file of the first save have to go before the cancel step, which expects no
    // toast and an empty downloads folder.
    toasts.successes.clear();
    QFile::remove(target);
    // No value stands for a dialog closed without choosing a file.
    answerSave(std::nullopt);
    EXPECT_EQ(waitForTask(reports::writeDocumentPdf(&owner, statement(), false, false, QStringLiteral("[Test]"))), QString());
    EXPECT_TRUE(toasts.successes.isEmpty());
    EXPECT_TRUE(toasts.errors.isEmpty());
    EXPECT_TRUE(QDir(folders.downloads()).entryList(QDir::Files).isEmpty());

    QStringList printed;
    // The handler keeps a reference to the local list, so it must not run after this test ends.
    // Taking the path by value lets the coroutine own its copy.
    PdfRepository::setPrintHandler([&printed](QString path) -> QCoro::Task<void> {
        printed << path;
        co_return;
    });
    const QString path = waitForTask(reports::writeDocumentPdf(&owner, partyStatement(), true, true, QStringLiteral("[Test]")));
    // Comparing whole lists also proves that the handler ran exactly once.
    EXPECT_EQ(printed, QStringList{path});
    // Spaces in the party name become underscores while the ampersand stays: "Mehta & Sons" gives
    // "Mehta_&_Sons".
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("party_statement_Mehta_&_Sons_1767225600123.pdf"));
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(Utils::fileTempPath()).absoluteFilePath());
    const QString printedText = pdfText(path);
    for (const char* t : {"Party Statement", "Mehta & Sons", "Total Receivable balance:", "₹1,180.00"})
        EXPECT_TRUE(printedText.contains(QString::fromUtf8(t))) << t;

    // An ordinary file used as the parent folder makes creating the folder fail with "Not a
    // directory", without depending on file permissions.
    QFile plain(QDir(folders.root()).filePath(QStringLiteral("plain-file")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    answerSave(plain.fileName() + QStringLiteral("/parties.pdf"));
    EXPECT_EQ(waitForTask(reports::writeDocumentPdf(&owner, partyList(), false, false, QStringLiteral("[Test]"))), QString());
    ASSERT_EQ(toasts.errors.size(), 1);
    EXPECT_EQ(toasts.errors.front(), QStringLiteral("Failed to generate Party List PDF: cannot create the folder ") + plain.fileName()
                                         + QStringLiteral(": Not a directory"));
    // The list was last cleared before the cancel, so this covers the cancelled, printed and
    // failed steps together.
    EXPECT_TRUE(toasts.successes.isEmpty());
}
