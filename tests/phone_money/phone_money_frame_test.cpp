#include "phone_frame/phone_frame_fixture.h"

#include "cubit/account/account_cubit.h"
#include "repositories/account_repository.h"
#include "repositories/party_repository.h"
#include "repositories/transaction_repository.h"
#include "db/app_database.h"
#include "generated/app_localizations.h"
#include "app/app_routes.h"
#include "screens/auth/mobile/otp_login_screen.h"
#include "screens/bank/mobile/bank_screen_mobile.h"
#include "screens/parties/mobile/party_details_mobile.h"
#include "screens/parties/mobile/party_screen_mobile.h"
#include "screens/payments/mobile/create_payment_screen_mobile.h"
#include "utils/utills.h"
#include "widgets/common/common_text_field.h"
#include "widgets/layouts/mobile/internal_page_appbar.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

class PhoneMoneyFrameTest : public PhoneFrameTest {
protected:
    void seedMoney()
    {
        PartyModel p{.id = QStringLiteral("party-walk"), .companyId = kCompanyId, .name = QStringLiteral("Sunita Patil"),
                     .businessName = QStringLiteral("Patil Kirana"), .type = 1, .mobileNo = QStringLiteral("9822012345"),
                     .creditLimit = 10000, .totalBalance = 2450, .typeOfBalance = 1, .createdAt = kT0};
        getIt().get<PartyRepository>()->insert(p);
        for (auto [id, type, name] : {std::tuple{QStringLiteral("cash-walk"), qint64(2), QStringLiteral("Cash")},
                                      std::tuple{QStringLiteral("bank-walk"), qint64(1), QStringLiteral("HDFC Current")}}) {
            AccountModel a;
            a.id = id;
            a.companyId = kCompanyId;
            a.type = type;
            a.name = name;
            a.currentBalance = type == 2 ? 1500 : 25000;
            a.isDefault = type == 1;
            a.initialBalanceDate = kT0;
            a.createdAt = kT0;
            getIt().get<AccountRepository>()->insert(a);
        }
    }
    template <typename T>
    T* shown(const char* route)
    {
        nav()->pushNamed(QString::fromLatin1(route));
        T* screen = nullptr;
        EXPECT_TRUE(waitFor([&] { return page() && (screen = page()->findChild<T*>()) != nullptr; })) << route;
        QTest::qWait(150);
        return screen;
    }
    // Shows the party tabs and opens the one customer's page from its card; `listShot` names a
    // picture of the list taken before the tap.
    void openTheCustomer(PartyDetailsMobile*& details, const QString& listShot = QString())
    {
        auto* tabs = shown<PartyTabScreenMobile>("/parties");
        ASSERT_TRUE(tabs);
        PartyScreenMobile* customers = tabs->screen(0);
        ASSERT_TRUE(waitFor([&] { return customers->cards().size() == 1; }));
        if (!listShot.isEmpty())
            shot(listShot);
        const int depth = nav()->depth();
        customers->cards().front()->tapped(customers->cards().front()->party());
        ASSERT_TRUE(waitFor([&] { return nav()->depth() == depth + 1 && page() && page()->findChild<PartyDetailsMobile*>(); }));
        details = page()->findChild<PartyDetailsMobile*>();
    }
};

} // namespace

// The phone routes give the phone screens: the party tabs, the bank list with its bar, the cash
// account's details with their own account holder, and the party's pages pushed over the list;
// pictures in English and Marathi.
TEST_F(PhoneMoneyFrameTest, PartyBankAndCashPagesInBothLanguages)
{
    startPhone();
    seedMoney();
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("mr")}) {
        SCOPED_TRACE(language.toStdString());
        LocalizationX::instance().setLocale(language);
        PartyDetailsMobile* details = nullptr;
        ASSERT_NO_FATAL_FAILURE(openTheCustomer(details, QStringLiteral("phone_money_parties_") + language));
        EXPECT_EQ(page()->innerBar()->titleLabel()->text(), loc("pmnPartyDetails"));
        EXPECT_TRUE(waitFor([&] { return details->balanceText().contains(Utils::formatAmount(2450)); }));
        QTest::qWait(150);
        shot(QStringLiteral("phone_money_party_details_") + language);
        details->findChild<QPushButton*>(QStringLiteral("partyPaymentIn"))->click();
        ASSERT_TRUE(waitFor([&] { return page() && page()->findChild<CreatePaymentScreenMobile*>(); }));
        QTest::qWait(150);
        EXPECT_EQ(page()->innerBar()->titleLabel()->text(), loc("pmnNewPaymentIn"));
        shot(QStringLiteral("phone_money_payment_in_") + language);
        nav()->pop();
        ASSERT_TRUE(waitFor([&] { return page() && page()->findChild<PartyDetailsMobile*>(); }));
        nav()->pop();

        auto* bank = shown<BankScreenMobile>("/bank");
        ASSERT_TRUE(bank);
        EXPECT_TRUE(waitFor([&] { return page()->innerBar()->titleLabel()->text() == loc("pmnBankAccounts"); }));
        EXPECT_TRUE(waitFor([&] { return bank->findChild<WidgetRowBankCard*>() != nullptr; }));
        shot(QStringLiteral("phone_money_bank_") + language);

        auto* cash = shown<BankScreenDetailsMobile>("/cash_mobile_acc");
        ASSERT_TRUE(cash);
        ASSERT_TRUE(cash->cubit());
        EXPECT_TRUE(waitFor([&] { return cash->account() && cash->account()->id == QStringLiteral("cash-walk"); }));
        EXPECT_TRUE(waitFor([&] { return std::holds_alternative<AccountTransactionsPaginatedLoaded>(cash->cubit()->state()); }));
        shot(QStringLiteral("phone_money_cash_") + language);
    }
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

// In the phone layout the sign-in route shows the phone card; its Send OTP does nothing for a
// malformed number.
TEST_F(PhoneMoneyFrameTest, SignInRouteShowsThePhoneCard)
{
    qputenv("ORVANE_LAYOUT", "phone");
    LayoutMode::instance().reload();
    std::unique_ptr<QWidget> login(AppRoutes::getPageForRoute(QStringLiteral("/login")));
    auto* card = login->findChild<OTPLoginCard*>();
    ASSERT_TRUE(card);
    login->resize(390, 844);
    login->show();
    QTest::qWait(50);
    if (const QString dir = qEnvironmentVariable("ORVANE_FRAME_SHOTS"); !dir.isEmpty()) {
        for (const QString& language : {QStringLiteral("mr"), QStringLiteral("en")}) {
            LocalizationX::instance().setLocale(language);
            QTest::qWait(30);
            login->grab().save(QDir(dir).filePath(QStringLiteral("phone_money_sign_in_") + language + QStringLiteral(".png")));
        }
    }
    card->phoneField()->setText(QStringLiteral("98765.4321"));
    card->sendOtp();
    EXPECT_FALSE(card->phoneField()->errorText().isEmpty());
    EXPECT_TRUE(std::holds_alternative<AuthInitial>(card->cubit()->state()));
}

// On a 360 x 640 phone, in English and Hindi, the party page leaves its Payment In and Payment
// Out buttons whole at the bottom of the window: the transactions give way, not the buttons,
// with no transaction and with a list of them longer than the window.
TEST_F(PhoneMoneyFrameTest, PartyPaymentButtonsAreWholeOnA360x640Phone)
{
    startPhone(QStringLiteral("phone"), QSize(360, 640));
    seedMoney();
    struct Case {
        const char* language;
        int transactions;
    };
    int stored = 0;
    for (const Case& c : {Case{"en", 0}, Case{"hi", 0}, Case{"en", 8}}) {
        const QString language = QString::fromLatin1(c.language);
        SCOPED_TRACE(language.toStdString() + " " + std::to_string(c.transactions));
        if (c.transactions > 0 && stored == 0)
            test_support::seedDocumentTypes(*getIt().get<AppDatabase>());
        for (; stored < c.transactions; ++stored) {
            TransactionModel t;
            t.id = QStringLiteral("pin-walk-%1").arg(stored);
            t.companyId = kCompanyId;
            t.transactionTypeId = QStringLiteral("tt-pin");
            t.receiptNo = QStringLiteral("%1").arg(stored + 1, 3, 10, QLatin1Char('0'));
            t.partyId = QStringLiteral("party-walk");
            t.transactionType = 1;
            t.amount = 100 + stored;
            t.balanceAmount = 0;
            t.paymentStatus = 3;
            t.transactionDate = kT0.addSecs(3600 * stored);
            t.createdAt = *t.transactionDate;
            getIt().get<TransactionRepository>()->insert(t);
        }
        LocalizationX::instance().setLocale(language);
        PartyDetailsMobile* details = nullptr;
        ASSERT_NO_FATAL_FAILURE(openTheCustomer(details));
        ASSERT_TRUE(waitFor([&] { return details->balanceText().contains(Utils::formatAmount(2450)); }));
        QWidget* window = details->window();
        ASSERT_TRUE(waitFor([&] {
            auto* b = details->findChild<QPushButton*>(QStringLiteral("partyPaymentOut"));
            return b && b->isVisible() && b->height() > 0;
        }));
        if (c.transactions > 0)
            ASSERT_TRUE(waitFor([&] { return details->findChildren<QWidget*>(QStringLiteral("partyTransactionTile")).size() >= c.transactions; }))
                << "the transactions are not listed";
        shot(QStringLiteral("phone_money_party_buttons_360_") + language + QString::number(c.transactions));
        for (const char* name : {"partyPaymentIn", "partyPaymentOut"}) {
            auto* b = details->findChild<QPushButton*>(QString::fromLatin1(name));
            ASSERT_TRUE(b) << name;
            EXPECT_GE(b->height(), 46) << name;
            const QRect shown = QRect(b->mapTo(window, QPoint(0, 0)), b->size());
            EXPECT_TRUE(window->rect().contains(shown)) << name << " at " << shown.y() << "+" << shown.height() << " in " << window->height();
            // What a parent clips away is not there for a finger either.
            EXPECT_EQ(b->visibleRegion().boundingRect().height(), b->height()) << name;
        }
        nav()->pop();
    }
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}
