/*
 * Exports one invoice report as a PDF by saving, cancelling, failing and printing, and checks both
 * the messages shown and the files left on disk. The tests start from two April bills, which
 * loaded() fetches into a state holder before generatePdf is called. The answer to the save dialog
 * is set with answerSave before the export starts, and waitForTask then runs the export to its
 * end, so toasts, offered names and files can be read right after it. The last test catches the
 * document on its way to the writer and calls the writer directly under different staff rights.
 */
#include "report_pdfs/sales_pdf_fixture.h"

#include "cubit/reports/invoice_report_cubit.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/generic_report_file_writer.h"
#include "services/reports/report_pdf_frame.h"
#include "utils/utills.h"
#include "support/report_tool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <stdexcept>

namespace {

using report_tool::pdfText;

// The invoice register of April from the real encrypted database, exported through its state
// holder and the registry's writer.
class ReportPdfFrame : public SalesPdfTest {
protected:
    void SetUp() override
    {
        SalesPdfTest::SetUp();
        // The bills come to 100 + 18 = 118 and 200 + 36 = 236, which gives the total of ₹354.00
        // looked for in the PDF text.
        saveSale(2, QStringLiteral("1"), april(10), QStringLiteral("cust-1"), 118, {taxed(saleLine(QStringLiteral("item-a"), 1, 100), 100, 18, 18, false)});
        saveSale(2, QStringLiteral("2"), april(12), QStringLiteral("cust-2"), 236, {taxed(saleLine(QStringLiteral("item-a"), 2, 100), 200, 36, 18, true)});
    }
    std::unique_ptr<InvoiceReportCubit> loaded()
    {
        auto h = holder<InvoiceReportCubit>();
        waitForTask(h->fetchInvoiceReports(aprilPeriod().from, aprilPeriod().to));
        return h;
    }
};

} // namespace

// Saved, cancelled and failed stay apart: a save shows its toast and leaves a designed PDF, a
// cancel writes nothing and says nothing, a failed write names the report and leaves no file.
TEST_F(ReportPdfFrame, SavedCancelledAndFailedStayApart)
{
    auto h = loaded();
    const QString target = QDir(folders.downloads()).filePath(QStringLiteral("april.pdf"));
    answerSave(target);
    waitForTask(h->generatePdf({}));
    EXPECT_EQ(toasts.errors, QStringList());
    EXPECT_EQ(toasts.successes, QStringList{QStringLiteral("PDF generated successfully")});
    EXPECT_EQ(offered, QStringList{QStringLiteral("invoice_report_1767225600123.pdf")});
    const QString text = pdfText(target);
    for (const char* t : {"Shree Traders", "Invoice Report", "Report Information", "Duration: 01/04/2026 to 30/04/2026", "SB/1", "SB/2",
                          "Total Invoices", "Total Invoice Value", "₹354.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();

    // The toast and the file of the first save have to go, or the checks for a silent cancel and
    // an empty folder would fail on leftovers.
    toasts.successes.clear();
    QFile::remove(target);
    answerSave(std::nullopt);
    waitForTask(h->generatePdf({}));
    EXPECT_TRUE(toasts.successes.isEmpty());
    EXPECT_TRUE(toasts.errors.isEmpty());
    EXPECT_TRUE(QDir(folders.downloads()).entryList(QDir::Files).isEmpty());

    // A plain file stands where the target's folder should be, so creating that folder fails
    // whatever rights the test runs with.
    QFile plain(QDir(folders.root()).filePath(QStringLiteral("plain-file")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    answerSave(plain.fileName() + QStringLiteral("/april.pdf"));
    waitForTask(h->generatePdf({}));
    ASSERT_EQ(toasts.errors.size(), 1);
    EXPECT_EQ(toasts.errors.front(), QStringLiteral("Failed to generate PDF: Failed to generate Invoice Report PDF: cannot create the folder ")
                                         + plain.fileName() + QStringLiteral(": Not a directory"))
        << "the holder's prefix, the report and the cause";
    EXPECT_TRUE(toasts.successes.isEmpty()) << "a failure never looks like a save";
}

// Two prints in the same millisecond give two files; the print handler gets each.
TEST_F(ReportPdfFrame, PrintsInTheSameMillisecondKeepTheirOwnFiles)
{
    QStringList printed;
    PdfRepository::setPrintHandler([&printed](QString path) -> QCoro::Task<void> {
        printed << path;
        co_return;
    });
    auto h = loaded();
    waitForTask(h->generatePdf({.isPrint = true}));
    waitForTask(h->generatePdf({.isPrint = true}));
    ASSERT_EQ(printed.size(), 2);
    EXPECT_NE(printed[0], printed[1]);
    for (const QString& p : printed) {
        // Both sides are made absolute, so a relative temp path still compares as a prefix.
        EXPECT_TRUE(QFileInfo(p).absoluteFilePath().startsWith(QFileInfo(Utils::fileTempPath()).absoluteFilePath())) << p.toStdString();
        // Only the start of the name is fixed, because both prints share the stamp and need
        // something more to differ.
        EXPECT_TRUE(QFileInfo(p).fileName().startsWith(QStringLiteral("invoice_report_1767225600123")));
        EXPECT_TRUE(pdfText(p).contains(QStringLiteral("SB/2")));
    }
    EXPECT_TRUE(toasts.errors.isEmpty()) << toasts.errors.join(QLatin1Char('|')).toStdString();
}

// The frame checks the report's right itself: a staff role without it is refused and nothing is
// written, whoever calls the writer.
TEST_F(ReportPdfFrame, AStaffRoleWithoutTheModuleIsRefused)
{
    auto h = loaded();
    // The holder's document as it hands it to the writer.
    const auto handed = documentsHandedOver([&] { waitForTask(h->generatePdf({})); });
    ASSERT_EQ(handed.size(), 1u);
    const std::optional<reports::ReportDocument> document = handed.front();
    reports::ReportPdfWriter writer(std::make_shared<reports::GenericReportFileWriter>(), [] { return kReportPdfMs; });
    answerSave(QDir(folders.downloads()).filePath(QStringLiteral("x.pdf")));
    CompanyModel company = *repo<CompanyRepository>()->getCompanyById(kCompany);
    for (const ReportGrant& g : invoiceRegisterGrants()) {
        SCOPED_TRACE(g.keys.join(QLatin1Char(',')).toStdString());
        becomeStaff(g.keys);
        // The list still holds names offered in an earlier round, which would hide that a refused
        // role gets no dialog.
        offered.clear();
        // Only ExportRefused counts as a refusal; another exception leaves the loop and fails the
        // test.
        bool refused = false;
        try {
            waitForTask(writer.write(company, *document, reports::ReportFileFormat::pdf, false));
        } catch (const reports::ExportRefused& e) {
            refused = true;
            EXPECT_EQ(QString::fromUtf8(e.what()), reports::refusedText());
        }
        EXPECT_EQ(refused, !g.allowed);
        EXPECT_EQ(offered.isEmpty(), !g.allowed) << "no dialog and no file when refused";
        EXPECT_EQ(QFileInfo::exists(QDir(folders.downloads()).filePath(QStringLiteral("x.pdf"))), g.allowed);
        // A file written for an allowed role must not be there when the next role is checked for
        // having written none.
        QFile::remove(QDir(folders.downloads()).filePath(QStringLiteral("x.pdf")));
    }
}
