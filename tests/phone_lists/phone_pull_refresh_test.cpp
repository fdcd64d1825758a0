#include "phone_lists_fixture.h"

#include "widgets/common/pull_to_refresh.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// A finger (here the mouse) put on `w` at `from` and moved down by `dy` in steps, then lifted.
void drag(QWidget* w, QPoint from, int dy)
{
    auto send = [w](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        send(QEvent::MouseMove, from + QPoint(0, dy * step / 4), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + QPoint(0, dy), Qt::LeftButton, Qt::NoButton);
}

} // namespace

// Pulling the cards down from the top of the list reloads its first page with the same filters:
// three pages shown become the first page again, a quotation added meanwhile shows, and the card
// the finger was on does not open. A short drag, or a drag that starts down the list, is no pull;
// nor is there one while the empty message shows.
TEST_F(PhoneListTest, PullingTheListDownReloadsItsFirstPage)
{
    seed(false, 4, 45);
    QuotationScreenMobile screen(granting(std::make_shared<QSet<QString>>()));
    showPhone(screen);
    PhoneDocumentList* list = screen.list();
    ASSERT_TRUE(waitFor([&] { return list->cardCount() == 20; }));
    list->scrollToEnd();
    ASSERT_TRUE(waitFor([&] { return list->cardCount() == 40; }));
    QScrollBar* bar = list->scrollArea()->verticalScrollBar();

    struct Case {
        const char* name;
        int startAt; // the scroll position the drag starts from; -1: the end
        int dy;
        bool refreshes;
    };
    const Case cases[] = {
        {"a short drag is a drag", 0, PullToRefresh::kThreshold / 2, false},
        {"a pull down the list scrolls", -1, PullToRefresh::kThreshold * 2, false},
        {"a pull from the top refreshes", 0, PullToRefresh::kThreshold * 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(waitFor([&] { return list->shownPart() == QStringLiteral("rows") && list->cardCount() >= 20; }));
        bar->setValue(c.startAt < 0 ? bar->maximum() : c.startAt);
        const int before = list->cardCount();
        const int refreshes = list->pullToRefresh()->refreshCount();
        // The card under the finger: the last visible one at the end, the first at the top.
        QWidget* card = list->card(c.startAt < 0 ? before - 1 : 0);
        int taps = 0;
        QObject::connect(static_cast<PhoneCard*>(card), &PhoneCard::tapped, card, [&] { ++taps; });
        drag(card, QPoint(card->width() / 2, 10), c.dy);
        EXPECT_EQ(list->pullToRefresh()->refreshCount(), refreshes + (c.refreshes ? 1 : 0));
        if (c.refreshes) {
            EXPECT_EQ(taps, 0) << "the pulled card opened";
            EXPECT_EQ(screen.controller()->filters().page, 0);
            ASSERT_TRUE(waitFor([&] { return list->shownPart() == QStringLiteral("rows") && list->cardCount() == 20; }));
        } else {
            EXPECT_EQ(list->cardCount(), before);
        }
        EXPECT_FALSE(list->pullToRefresh()->isPulling());
    }

    // A quotation saved elsewhere shows after the next pull, at the top.
    seed(false, 4, 1, 45);
    bar->setValue(0);
    drag(list->card(0), QPoint(20, 10), PullToRefresh::kThreshold * 2);
    ASSERT_TRUE(waitFor([&] { return list->shownPart() == QStringLiteral("rows") && list->cardCount() == 20; }));
    EXPECT_EQ(screen.controller()->view().totalCount, 46);
}

// The empty message does not pull: there is nothing to reload into.
TEST_F(PhoneListTest, TheEmptyListDoesNotPull)
{
    QuotationScreenMobile screen(granting(std::make_shared<QSet<QString>>()));
    showPhone(screen);
    ASSERT_TRUE(waitFor([&] { return screen.list()->shownPart() == QStringLiteral("empty"); }));
    EXPECT_FALSE(screen.list()->pullToRefresh()->isEnabled());
}
