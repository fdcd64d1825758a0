#include "money_screens/money_screen_fixture.h"

#include "generated/app_localizations.h"
#include "screens/parties/mobile/party_details_mobile.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QLabel>
#include <QScrollArea>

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
