#include "money_screens/money_screen_fixture.h"

#include "cubit/account/account_cubit.h"
#include "db/repositories/account_transaction_repository.h"
#include "generated/app_localizations.h"
#include "screens/bank/mobile/bank_screen_mobile.h"
#include "screens/parties/mobile/party_details_mobile.h"
#include "utils/shown_dates.h"
#include "utils/utills.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QLabel>
#include <QScrollArea>

#include <algorithm>
#include <map>

namespace {

// What of `window` a shopkeeper could not read on the phone: a shown widget that sticks out past
// the window's right edge, or a label (or button) narrower than its one-line text. The contents
// of a scroll area count against the area's viewport.
QStringList unreadable(QWidget* window)
{
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->width() <= 0)
            continue;
        const QPoint right = w->mapTo(window, QPoint(w->width(), 0));
        const QString name = QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
        if (right.x() > window->width() + 1)
            out << name + QStringLiteral(" ends at ") + QString::number(right.x());
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && !l->text().isEmpty() && l->pixmap().isNull()
                                                  && l->sizePolicy().horizontalPolicy() != QSizePolicy::Ignored
                                                  && l->width() + 1 < l->fontMetrics().horizontalAdvance(l->text()))
            out << name + QStringLiteral(" cuts \"") + l->text() + QStringLiteral("\"");
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()
                                                         && b->width() + 1 < b->fontMetrics().horizontalAdvance(b->text()))
            out << name + QStringLiteral(" cuts \"") + b->text() + QStringLiteral("\"");
    }
    return out;
}

class PhoneWalkFitTest : public OwnerMoneyTest {
protected:
    void TearDown() override
    {
        LocalizationX::instance().setLocale(QStringLiteral("en"));
        OwnerMoneyTest::TearDown();
    }
};

} // namespace

// The phone party details fit a 360 px phone in every language: long names, a group, a credit
// limit, a large balance and long receipt numbers wrap or end in "…" instead of pushing the page
// (and its edit, payment and reminder buttons) out of the window.
TEST_F(PhoneWalkFitTest, PartyDetailsFitA360PxPhone)
{
    database->customStatement(QStringLiteral("UPDATE parties SET business_name = 'Shree Mahalaxmi Kirana and General Stores Private Limited', "
                                             "mobile_no = '+91 98765 43210', credit_limit = 2500000, total_balance = 12345678.5 WHERE id = 'p-1'"),
                               {}, {QStringLiteral("parties")});
    addBill(QStringLiteral("SB/2025-26/000012345-RAMESH-TRADERS"), 12345678.5, 12345678.5);
    addBill(QStringLiteral("SB-2"), 990, 990);
    PartyModel party = *repo<PartyRepository>()->getById(QStringLiteral("p-1"));
    party.groupName = QStringLiteral("Wholesale customers of the old market");
    for (const char* language : {"en", "gu", "hi", "mr"}) {
        SCOPED_TRACE(language);
        LocalizationX::instance().setLocale(QString::fromLatin1(language));
        for (const int width : {360, 390}) {
            SCOPED_TRACE(width);
            auto page = std::make_unique<PartyDetailsMobile>(party, nullptr, nullptr);
            show(page.get(), QStringLiteral("phone_party_details_%1_%2").arg(QString::fromLatin1(language)).arg(width), QSize(width, 640));
            QTRY_VERIFY(page->findChild<QWidget*>(QStringLiteral("partyTransactionTile")));
            QTest::qWait(30);
            EXPECT_LE(page->minimumSizeHint().width(), width);
            const QStringList bad = unreadable(page.get());
            EXPECT_TRUE(bad.isEmpty()) << bad.join(QStringLiteral("\n")).toStdString();
            // The payment buttons are whole and inside the window.
            for (const char* name : {"partyPaymentIn", "partyPaymentOut", "partySendReminder", "partySendStatement"}) {
                auto* b = page->findChild<QPushButton*>(QString::fromLatin1(name));
                ASSERT_TRUE(b) << name;
                EXPECT_LE(b->mapTo(page.get(), QPoint(b->width(), 0)).x(), width) << name;
                EXPECT_FALSE(b->text().isEmpty()) << name;
            }
        }
    }
}

// Each row of the phone cash statement shows the balance right after it, for the newest-first
// order in which the rows are listed: the top row the balance after the latest entry, every row
// below it the one before. Entries of the same second, later pages and a period that starts in
// the middle of the history (the balance still counts what came before it) read right too.
TEST_F(PhoneWalkFitTest, CashStatementRowsShowTheBalanceAfterEach)
{
    auto entries = repo<AccountTransactionRepository>();
    const QDateTime start(QDate(2025, 4, 1), QTime(10, 0));
    struct Entry {
        QString id;
        QDateTime date;
        qint64 type;
        double amount;
    };
    std::vector<Entry> made;
    for (int i = 0; i < 27; ++i) {
        // Every fifth entry shares the second of the one before it.
        const QDateTime date = i % 5 == 4 ? made.back().date : start.addDays(i).addSecs(i * 60);
        made.push_back({QStringLiteral("e-%1").arg(i, 2, 10, QLatin1Char('0')), date, i % 3 == 0 ? 2 : 1, 100.0 + i * 10.5});
    }
    for (const Entry& m : made) {
        AccountTransactionModel e;
        e.id = m.id;
        e.accountId = QStringLiteral("cash-1");
        e.date = m.date;
        e.type = m.type;
        e.amount = m.amount;
        e.narration = QStringLiteral("Entry ") + m.id;
        e.createdBy = kUser;
        e.createdAt = m.date;
        entries->insert(e);
    }
    // The balance after each entry, worked out oldest first (date, then id) from the rows stored.
    std::map<QString, double> after;
    double running = 0;
    for (const auto& r : database->customSelect(QStringLiteral("SELECT id, type, amount FROM account_transactions WHERE account_id = 'cash-1' "
                                                               "AND deleted_at IS NULL ORDER BY date ASC, id ASC"))) {
        running += r.readInt(QStringLiteral("type")) == 1 ? r.readReal(QStringLiteral("amount")) : -r.readReal(QStringLiteral("amount"));
        after[r.readText(QStringLiteral("id"))] = running;
    }
    const double total = running;

    BankScreenDetailsMobile page(std::nullopt, true, nullptr);
    show(&page, QStringLiteral("phone_cash_balances"), QSize(360, 640));
    QTRY_COMPARE(int(page.entries().size()), 20);
    page.loadMoreTransactions();
    QTRY_COMPARE(int(page.entries().size()), int(made.size()));
    ASSERT_EQ(page.balances().size(), page.entries().size());
    EXPECT_NEAR(page.balances().front(), total, 0.001) << "the top row is the latest entry";
    for (size_t i = 0; i < page.entries().size(); ++i) {
        const auto& e = page.entries()[i];
        SCOPED_TRACE(e.id.value_or(QString()).toStdString());
        if (i > 0) {
            const auto& newer = page.entries()[i - 1];
            EXPECT_TRUE(newer.date > e.date || (newer.date == e.date && *newer.id > *e.id)) << "newest first";
        }
        EXPECT_NEAR(page.balances()[i], after.at(*e.id), 0.001);
    }
    // The rows say it, in the Indian way.
    QStringList shown;
    for (auto* l : page.findChildren<QLabel*>(QStringLiteral("bankEntryBalance")))
        shown << l->text();
    ASSERT_EQ(shown.size(), qsizetype(made.size()));
    EXPECT_TRUE(shown.contains(loc("pmnBalance") + QStringLiteral(": ") + Utils::formatAmount(total)));

    // From the tenth day on: the first shown row still carries everything before it.
    page.setFromDate(start.addDays(9));
    QTRY_VERIFY(!page.entries().empty() && page.entries().back().date >= QDateTime(start.addDays(9).date(), QTime(0, 0)));
    QTRY_COMPARE(page.balances().size(), page.entries().size());
    for (size_t i = 0; i < page.entries().size(); ++i)
        EXPECT_NEAR(page.balances()[i], after.at(*page.entries()[i].id), 0.001);
    const QString oldest = *page.entries().back().id;
    EXPECT_NE(after.at(oldest), page.entries().back().type == 1 ? page.entries().back().amount : -page.entries().back().amount)
        << "the period's first row is not counted from zero";
}

// The phone statement writes its dates with the interface language's month names.
TEST_F(PhoneWalkFitTest, CashStatementDatesFollowTheLanguage)
{
    AccountTransactionModel e;
    e.id = QStringLiteral("e-may");
    e.accountId = QStringLiteral("cash-1");
    e.date = QDateTime(QDate(2025, 5, 7), QTime(11, 0));
    e.type = 1;
    e.amount = 250;
    e.createdBy = kUser;
    e.createdAt = e.date;
    repo<AccountTransactionRepository>()->insert(e);
    const auto dateTexts = [&](BankScreenDetailsMobile& page) {
        QStringList out;
        for (auto* l : page.findChildren<QLabel*>())
            if (l->text().contains(QStringLiteral("2025")))
                out << l->text();
        return out;
    };
    BankScreenDetailsMobile english(std::nullopt, true, nullptr);
    show(&english, QStringLiteral("phone_cash_date_en"), QSize(360, 640));
    QTRY_COMPARE(int(english.entries().size()), 1);
    QTRY_VERIFY(dateTexts(english).contains(QStringLiteral("May 7, 2025")));

    LocalizationX::instance().setLocale(QStringLiteral("gu"));
    BankScreenDetailsMobile gujarati(std::nullopt, true, nullptr);
    show(&gujarati, QStringLiteral("phone_cash_date_gu"), QSize(360, 640));
    QTRY_COMPARE(int(gujarati.entries().size()), 1);
    const QString expected = ShownDates::format(e.date, QStringLiteral("MMM d, yyyy"));
    EXPECT_NE(expected, QStringLiteral("May 7, 2025"));
    QTRY_VERIFY(dateTexts(gujarati).contains(expected));
    EXPECT_FALSE(dateTexts(gujarati).join(QLatin1Char(' ')).contains(QStringLiteral("May")));
}
