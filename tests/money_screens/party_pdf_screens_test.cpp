/*
 * These tests export PDFs from the customers screen, a party's details and the cash account, then
 * read the text back and look for the expected headings and amounts. PdfRepository's save dialog
 * and print handler are replaced by small coroutines, so the test picks the target path and sees
 * what the code under test hands over. Those replacements are set on the class itself, so they are
 * cleared after each test.
 */
#include "money_screen_fixture.h"
#include "support/report_tool.h"

#include "repositories/account_repository.h"
#include "repositories/account_transaction_repository.h"
#include "screens/bank/bank_screen_desktop.h"
#include "screens/parties/party_details_desktop.h"
#include "screens/parties/party_screen.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/report_pdf_frame.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableWidget>

namespace {

using report_tool::pdfText;

// The customers screen and a party's details write their PDFs through the report PDF frame.
class PartyPdfScreensTest : public OwnerMoneyTest {
protected:
    void SetUp() override
    {
        OwnerMoneyTest::SetUp();
        if (!getIt().isRegistered<reports::ReportFileWriter>())
            getIt().registerLazySingleton<reports::ReportFileWriter>([] { return std::make_shared<reports::ReportPdfWriter>(nullptr); });
    }
    void TearDown() override
    {
        // The handlers set below capture local variables of a test by reference, so they must not
        // stay in place once that test has ended.
        PdfRepository::setSaveDialog({});
        PdfRepository::setPrintHandler({});
        OwnerMoneyTest::TearDown();
    }
};

} // namespace

TEST_F(PartyPdfScreensTest, TheCustomerListAndAStatementComeOutAsTheirDesigns)
{
    // The statement checked below shows both the 1,000 and the 600 that remains after taking off
    // 400.
    addBill(QStringLiteral("SB-7"), 1000, 400);
    PartyTabScreen tabs(std::nullopt);
    show(&tabs, QStringLiteral("party_pdf_tabs"));
    PartyScreen* customers = tabs.screen(0);
    ASSERT_TRUE(customers);
    QTRY_VERIFY(std::holds_alternative<PartyLoaded>(customers->cubit()->state()));

    const QString target = QDir(folders.downloads()).filePath(QStringLiteral("customers.pdf"));
    QStringList offered;
    // Plays the user's part in the save dialog: it notes the suggested name and answers with a
    // fixed path. The name and the place of the file can thus be checked separately.
    PdfRepository::setSaveDialog([&offered, target](QString suggested) -> QCoro::Task<std::optional<QString>> {
        offered << suggested;
        co_return std::optional<QString>(target);
    });
    waitForTask(customers->exportList(QStringLiteral("pdf")));
    ASSERT_EQ(offered.size(), 1);
    EXPECT_TRUE(offered.front().startsWith(QStringLiteral("party_list_"))) << offered.front().toStdString();
    const QString list = pdfText(target);
    for (const char* t : {"Party List", "Ramesh Traders", "Business Name", "GST Number"})
        EXPECT_TRUE(list.contains(QString::fromUtf8(t))) << t << "\n" << list.toStdString();

    auto* details = customers->details();
    ASSERT_TRUE(details);
    // The statement is printed only after the bill has reached the table.
    QTRY_COMPARE(details->table()->rowCount(), 1);
    QStringList printed;
    PdfRepository::setPrintHandler([&printed](QString path) -> QCoro::Task<void> {
        printed << path;
        co_return;
    });
    const QString path = waitForTask(details->printStatement(true));
    // The handler must have been called exactly once, with the same path that printStatement
    // returned.
    ASSERT_EQ(printed, QStringList{path});
    // The space in the party's name becomes an underscore in the file name.
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("party_statement_Ramesh_Traders_")));
    const QString statement = pdfText(path);
    for (const char* t : {"Party Statement", "Ramesh Traders", "SB-7", "₹1,000.00", "₹600.00", "Total Receivable balance:"})
        EXPECT_TRUE(statement.contains(QString::fromUtf8(t))) << t << "\n" << statement.toStdString();
}

TEST_F(PartyPdfScreensTest, TheCashAccountStatementComesOutAsItsDesign)
{
    AccountTransactionModel entry;
    entry.id = QStringLiteral("at-1");
    entry.accountId = QStringLiteral("cash-1");
    entry.date = QDateTime(QDate(2026, 4, 3), QTime(10, 0));
    entry.type = 1;
    // Large enough to show the Indian digit grouping: 150000 is expected as ₹1,50,000.00, not
    // ₹150,000.00.
    entry.amount = 150000;
    entry.narration = QStringLiteral("Counter cash");
    entry.createdBy = QStringLiteral("u-1");
    entry.createdAt = entry.date;
    repo<AccountTransactionRepository>()->insert(entry);
    const AccountModel cash = *repo<AccountRepository>()->getById(QStringLiteral("cash-1"));
    BankScreenDesktop screen(false);
    show(&screen, QStringLiteral("cash_pdf"));
    const QString target = QDir(folders.downloads()).filePath(QStringLiteral("cash.pdf"));
    PdfRepository::setSaveDialog([target](QString) -> QCoro::Task<std::optional<QString>> { co_return std::optional<QString>(target); });
    // The account is handed over directly, so it need not be picked in the screen first.
    waitForTask(screen.exportStatement(cash, QStringLiteral("pdf")));
    const QString text = pdfText(target);
    for (const char* t : {"Cash Account Statement", "Account: Cash", "Duration: All Transactions", "Counter cash", "₹1,50,000.00", "Total Credit"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
}
