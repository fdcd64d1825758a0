#include "money_screen_fixture.h"
#include "support/report_tool.h"

#include "cubit/reports/report_support.h"
#include "platform/ui_host.h"
#include "screens/payments/payment_listing_screen_desktop.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/report_export.h"
#include "services/reports/report_pdf_frame.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using report_tool::pdfText;

// The messages the writer hands the window.
class RecordedMessages : public UiHost {
public:
    bool hasCurrentScreen() const override { return true; }
    void showSuccess(const QString& m) override { successes << m; }
    void showError(const QString& m, bool) override { errors << m; }
    void showInfo(const QString& m) override { infos << m; }
    QStringList successes, errors, infos;
};

// The payment lists write their receipts through the report PDF frame.
class PaymentReceiptScreenTest : public SignedInMoneyTest {
protected:
    void SetUp() override
    {
        SignedInMoneyTest::SetUp();
        UiHost::install(&messages);
        if (!getIt().isRegistered<reports::ReportFileWriter>())
            getIt().registerLazySingleton<reports::ReportFileWriter>([] { return std::make_shared<reports::ReportPdfWriter>(nullptr); });
    }
    void TearDown() override
    {
        PdfRepository::setSaveDialog({});
        PdfRepository::setPrintHandler({});
        UiHost::install(nullptr);
        SignedInMoneyTest::TearDown();
    }
    TransactionModel paymentOut()
    {
        TransactionModel t = addBill(QStringLiteral("PO-3"), 1250.5, 0, QStringLiteral("t-out"));
        t.partyName.reset(); // as a list without the party's columns hands it over
        return t;
    }
    RecordedMessages messages;
    QStringList offered;
    QString target;
    void offerTarget(const QString& name)
    {
        target = QDir(folders.downloads()).filePath(name);
        PdfRepository::setSaveDialog([this](QString suggested) -> QCoro::Task<std::optional<QString>> {
            offered << suggested;
            co_return std::optional<QString>(target);
        });
    }
};

} // namespace

TEST_F(PaymentReceiptScreenTest, TheReceiptIsSavedAndPrintedAsItsDesign)
{
    signInAs(true);
    const TransactionModel payment = paymentOut();
    PaymentListingScreenDesktop screen(2);
    show(&screen, QStringLiteral("payment_receipt_list"));
    offerTarget(QStringLiteral("receipt.pdf"));
    waitForTask(screen.handleMenuAction(QStringLiteral("download_pdf"), payment));
    ASSERT_EQ(offered.size(), 1);
    EXPECT_TRUE(offered.front().startsWith(QStringLiteral("payment_out_Ramesh_Traders_"))) << offered.front().toStdString();
    EXPECT_TRUE(offered.front().endsWith(QStringLiteral(".pdf")));
    const QString text = pdfText(target);
    for (const char* t : {"Payment-Out", "Shree Traders", "Paid To:", "Receipt Details:", "Ramesh Traders", "Contact No:", "Paid",
                          "₹1,250.50", "Amount In Words :", "One Thousand Two Hundred", "For Shree Traders:",
                          "Authorized Signatory"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
    EXPECT_EQ(messages.successes, QStringList{reports::fileDownloadedText()});
    EXPECT_TRUE(messages.errors.isEmpty()) << messages.errors.join(QLatin1Char('|')).toStdString();

    QStringList printed;
    PdfRepository::setPrintHandler([&printed](QString path) -> QCoro::Task<void> {
        printed << path;
        co_return;
    });
    waitForTask(screen.handleMenuAction(QStringLiteral("print"), payment));
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(offered.size(), 1) << "printing never opens the save dialog";
    EXPECT_TRUE(QFileInfo(printed.front()).fileName().startsWith(QStringLiteral("payment_out_Ramesh_Traders_")));
    EXPECT_TRUE(pdfText(printed.front()).contains(QStringLiteral("Payment-Out")));
}

// A member whose role has payments in only is refused the receipt of a payment out: no dialog,
// no file, the refusal in a toast; a cancelled save writes nothing and says nothing.
TEST_F(PaymentReceiptScreenTest, TheReceiptNeedsTheRightOfItsDirectionAndACancelWritesNothing)
{
    signInAs(false, {QStringLiteral("payments_in")});
    const TransactionModel payment = paymentOut();
    PaymentListingScreenDesktop screen(2);
    show(&screen, QStringLiteral("payment_receipt_refused"));
    offerTarget(QStringLiteral("refused.pdf"));
    QStringList printed;
    PdfRepository::setPrintHandler([&printed](QString path) -> QCoro::Task<void> {
        printed << path;
        co_return;
    });
    waitForTask(screen.handleMenuAction(QStringLiteral("download_pdf"), payment));
    waitForTask(screen.handleMenuAction(QStringLiteral("print"), payment));
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(messages.errors, (QStringList{reports::refusedText(), reports::refusedText()}));

    messages.errors.clear();
    PdfRepository::setSaveDialog([this](QString suggested) -> QCoro::Task<std::optional<QString>> {
        offered << suggested;
        co_return std::nullopt;
    });
    TransactionModel in = addBill(QStringLiteral("PI-4"), 500, 0, QStringLiteral("t-in"));
    PaymentListingScreenDesktop ins(1);
    waitForTask(ins.handleMenuAction(QStringLiteral("download_pdf"), in));
    ASSERT_EQ(offered.size(), 1);
    EXPECT_TRUE(offered.front().startsWith(QStringLiteral("payment_in_Ramesh_Traders_")));
    EXPECT_TRUE(messages.errors.isEmpty()) << messages.errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages.successes.isEmpty()) << "a cancelled save says nothing";
    EXPECT_TRUE(QDir(folders.downloads()).entryList(QDir::Files).isEmpty());
}
