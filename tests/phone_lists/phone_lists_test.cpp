#include "phone_lists_fixture.h"

#include "generated/app_localizations.h"
#include "screens/document_lists/combine_sale_orders_dialog.h"
#include "utils/shown_dates.h"
#include "support/phone_layout_for_test.h"
#include "support/touch_targets.h"
#include "widgets/common/modal_overlay.h"
#include "support/open_menus.h"
#include "widgets/common/search_field.h"
#include "widgets/layouts/mobile/internal_page_appbar.h"
#include "widgets/layouts/mobile/mobile_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>

namespace {

QStringList cardIds(PhoneDocumentList* list)
{
    QStringList out;
    for (int i = 0; i < list->cardCount(); ++i)
        out << list->card(i)->property("documentId").toString();
    return out;
}

} // namespace

// Pages of 20 are appended as the list is scrolled to its end, and the summary speaks of the
// rows loaded so far, as plain SQL over the same first rows gives them.
TEST_F(PhoneListTest, QuotationPagesAppendAndTheSummaryIsThatOfTheLoadedRows)
{
    const auto docs = seed(false, 4, 57);
    QuotationScreenMobile screen(granting(std::make_shared<QSet<QString>>()));
    showPhone(screen);
    PhoneDocumentList* list = screen.list();
    for (int loaded : {20, 40, 57}) {
        SCOPED_TRACE(loaded);
        ASSERT_TRUE(waitFor([&] { return list->cardCount() == loaded; }, 3000))
            << list->cardCount() << " rows " << screen.controller()->view().rows.size() << " page " << screen.controller()->view().page
            << " total " << screen.controller()->view().totalCount << " more " << screen.controller()->hasMorePages() << " part "
            << list->shownPart().toStdString();
        const auto [count, total] = firstRows(4, loaded, QStringLiteral("total_amount_with_tax"));
        EXPECT_EQ(count, loaded);
        EXPECT_EQ(screen.summaryBar()->leftValue(), QString::number(count));
        EXPECT_EQ(screen.summaryBar()->rightValue(), Utils::formatAmount(total));
        EXPECT_EQ(screen.controller()->loadedSummary().count, loaded);
        list->scrollToEnd();
    }
    // The last page was the last one: scrolling again asks for nothing.
    EXPECT_FALSE(screen.controller()->hasMorePages());
    EXPECT_FALSE(screen.controller()->loadMore());
    EXPECT_EQ(list->cardCount(), 57);
    const QStringList shown = cardIds(list);
    EXPECT_EQ(shown.size(), QSet<QString>(shown.begin(), shown.end()).size());

    // A search after three pages starts again at the first page of the matching quotations.
    screen.searchField()->lineEdit()->setText(QStringLiteral("Chetan"));
    ASSERT_TRUE(waitFor([&] { return list->shownPart() == QStringLiteral("rows"); }));
    const auto want = expected(docs, screen.controller()->filters());
    EXPECT_EQ(screen.controller()->filters().page, 0);
    EXPECT_EQ(list->cardCount(), int(std::min<size_t>(20, want.size())));
    EXPECT_EQ(screen.controller()->view().totalCount, qint64(want.size()));
}

TEST_F(PhoneListTest, AListOfExactlyOnePageAsksForNoSecondOne)
{
    seed(false, 1, 20);
    SaleScreenMobile screen(1, granting(std::make_shared<QSet<QString>>()));
    showPhone(screen);
    ASSERT_EQ(screen.list()->cardCount(), 20);
    EXPECT_FALSE(screen.controller()->hasMorePages());
    screen.list()->scrollToEnd();
    EXPECT_EQ(screen.list()->cardCount(), 20);
    // The sale summary: the sum of the documents' totals and of their balances, by plain SQL.
    const auto [count, total] = firstRows(1, 20, QStringLiteral("total_amount"));
    const auto [count2, balance] = firstRows(1, 20, QStringLiteral("balance_amount"));
    EXPECT_EQ(count, 20);
    EXPECT_EQ(screen.summaryBar()->leftValue(), Utils::formatAmount(total));
    EXPECT_EQ(screen.summaryBar()->rightValue(), Utils::formatAmount(balance));
}

// Sale bills: a further page keeps the firm, the days and the search text of the first.
TEST_F(PhoneListTest, EveryFurtherPageCarriesTheFiltersOfTheFirst)
{
    const auto docs = seed(false, 2, 130);
    SaleScreenMobile screen(2, granting(std::make_shared<QSet<QString>>()));
    showPhone(screen);
    SaleFilterResult r{.timeFilter = SaleTimeFilter::custom, .fromDay = day(0).date(), .toDay = day(45).date(),
                       .firmId = QString(kCompanyId)};
    screen.applyFilter(r);
    screen.searchField()->lineEdit()->setText(QStringLiteral("r"));
    const auto want = expected(docs, screen.controller()->filters());
    ASSERT_GT(want.size(), 20u);
    QSet<QString> wantIds;
    for (const auto& d : want)
        wantIds.insert(d.id);
    while (screen.controller()->hasMorePages()) {
        const int before = screen.list()->cardCount();
        screen.list()->scrollToEnd();
        ASSERT_TRUE(waitFor([&] { return screen.list()->cardCount() > before; }, 3000));
    }
    const QStringList shown = cardIds(screen.list());
    EXPECT_EQ(shown.size(), int(want.size()));
    for (const QString& id : shown)
        EXPECT_TRUE(wantIds.contains(id)) << id.toStdString();
    EXPECT_TRUE(screen.filterButton()->isActive());
}

// A "To" day in either sheet keeps that whole day: a quotation at 15:00 and one a few seconds
// before midnight are listed, one at the next day's start is not.
TEST_F(PhoneListTest, TheToDayOfEitherSheetKeepsTheWholeDay)
{
    seed(false, 4, 0);
    for (auto [id, when] : {std::pair{"afternoon", day(5, 15, 0)}, std::pair{"late", day(5, 23, 59).addSecs(30)},
                            std::pair{"next-day", day(6, 0, 0)}, std::pair{"day-before", day(4, 23, 59)}}) {
        const QString name = QString::fromLatin1(id);
        store(false, 4,
              {.id = name, .companyId = kCompanyId, .warehouseId = QStringLiteral("wh-1"), .partyName = kNames[0], .orderNo = name,
               .orderDate = when, .status = 3, .total = 10},
              0);
    }
    QuotationScreenMobile quotations(granting(std::make_shared<QSet<QString>>()));
    showPhone(quotations);
    QuotationFilterSheet* qs = quotations.openFilter();
    qs->setFromDay(day(5).date());
    qs->setToDay(day(5).date()); // the picker gives the day's start
    qs->apply();
    EXPECT_EQ(ids(quotations.controller()->view()), (QSet<QString>{QStringLiteral("afternoon"), QStringLiteral("late")}));
    EXPECT_TRUE(quotations.filterButton()->isActive());
    // Dismissing a sheet after "Clear All" changes nothing; applying it clears every filter.
    QuotationFilterSheet* again = quotations.openFilter();
    EXPECT_EQ(again->values().toDay, day(5).date());
    again->clearAll();
    ModalOverlay::of(again)->closeWith();
    QTest::qWait(5);
    EXPECT_EQ(quotations.controller()->filters().toDay, day(5).date());
    QuotationFilterSheet* third = quotations.openFilter();
    third->clearAll();
    third->apply();
    EXPECT_EQ(quotations.controller()->view().totalCount, 4);
    EXPECT_FALSE(quotations.filterButton()->isActive());
}

TEST_F(PhoneListTest, TheSaleSheetsCustomRangeKeepsTheWholeToDay)
{
    seed(false, 1, 0);
    for (auto [id, when] : {std::pair{"afternoon", day(5, 15, 0)}, std::pair{"next-day", day(6, 0, 0)}}) {
        const QString name = QString::fromLatin1(id);
        store(false, 1,
              {.id = name, .companyId = kCompanyId, .warehouseId = QStringLiteral("wh-1"), .partyName = kNames[0], .orderNo = name,
               .orderDate = when, .total = 10},
              0);
    }
    SaleScreenMobile screen(1, granting(std::make_shared<QSet<QString>>()));
    showPhone(screen);
    SaleFilterSheet* sheet = screen.openFilter();
    sheet->choosePeriod(SaleTimeFilter::custom);
    sheet->setFromDay(day(5).date());
    EXPECT_FALSE(sheet->apply()); // one day only
    EXPECT_EQ(sheet->problemText(), QStringLiteral("Please select both from and to dates"));
    sheet->setToDay(day(5).date());
    ASSERT_TRUE(sheet->apply());
    EXPECT_EQ(ids(screen.controller()->view()), (QSet<QString>{QStringLiteral("afternoon")}));
    EXPECT_EQ(screen.period(), SaleTimeFilter::custom);
}

// The list opens unbounded; applying the sheet as it opened ("This Month") bounds the list by
// this month's days, so what the sheet shows is what the list lists.
TEST_F(PhoneListTest, AnAppliedPeriodAppliesItsDays)
{
    const auto docs = seed(false, 1, 90); // 60 days from 1 March 2026
    SaleScreenMobile screen(1, granting(std::make_shared<QSet<QString>>()));
    showPhone(screen);
    EXPECT_EQ(screen.controller()->view().totalCount, 90);
    EXPECT_FALSE(screen.filterButton()->isActive());
    SaleFilterSheet* sheet = screen.openFilter();
    EXPECT_EQ(sheet->period(), SaleTimeFilter::thisMonth);
    sheet->setTodayForTesting(QDate(2026, 3, 20));
    ASSERT_TRUE(sheet->apply());
    EXPECT_EQ(screen.controller()->filters().fromDay, QDate(2026, 3, 1));
    EXPECT_EQ(screen.controller()->filters().toDay, QDate(2026, 3, 31));
    const auto want = expected(docs, screen.controller()->filters());
    EXPECT_EQ(screen.controller()->view().totalCount, qint64(want.size()));
    EXPECT_LT(want.size(), docs.size());
    EXPECT_TRUE(screen.filterButton()->isActive());

    // "This Week" chosen in the sheet on a Sunday: Monday to that Sunday.
    SaleFilterSheet* week = screen.openFilter();
    week->setTodayForTesting(QDate(2026, 3, 15));
    week->choosePeriod(SaleTimeFilter::thisWeek);
    ASSERT_TRUE(week->apply());
    EXPECT_EQ(screen.controller()->filters().fromDay, QDate(2026, 3, 9));
    EXPECT_EQ(screen.controller()->filters().toDay, QDate(2026, 3, 15));
}

// The rights are asked again as an action runs: a right taken away after the menu was drawn
// stops the action.
TEST_F(PhoneListTest, ARightTakenAwayAfterTheStartStopsTheAction)
{
    seed(false, 4, 6); // statuses 3 to 8
    auto keys = std::make_shared<QSet<QString>>(QSet<QString>{QStringLiteral("edit_quotations"), QStringLiteral("create_quotations")});
    QuotationScreenMobile screen(granting(keys));
    showPhone(screen);
    ASSERT_NE(screen.searchField()->addButton(), nullptr);
    DocumentListRow draft;
    bool found = false;
    for (const auto& r : screen.controller()->view().rows)
        if (r.status() == DocumentStatus::draft) {
            draft = r;
            found = true;
        }
    ASSERT_TRUE(found);
    keys->remove(QStringLiteral("edit_quotations"));
    waitForTask(screen.runAction(QStringLiteral("mark_sent"), draft));
    EXPECT_EQ(getIt().get<SaleRepository>()->getById(draft.documentId())->status, DocumentStatus::draft);
    keys->insert(QStringLiteral("edit_quotations"));
    waitForTask(screen.runAction(QStringLiteral("mark_sent"), draft));
    EXPECT_EQ(getIt().get<SaleRepository>()->getById(draft.documentId())->status, DocumentStatus::sent);
    EXPECT_TRUE(shownToasts().first.contains(QStringLiteral("Quotation status updated to Sent")));
    // Back at the first page after the change.
    EXPECT_EQ(screen.controller()->filters().page, 0);

    // Without the create right there is no add button.
    QuotationScreenMobile plain(granting(std::make_shared<QSet<QString>>()));
    EXPECT_EQ(plain.searchField()->addButton(), nullptr);
}

// The cards: a business name is the title over the customer's name; a missing number and due
// date read "N/A"; a row without a ledger transaction shows the document's own balance.
TEST_F(PhoneListTest, CardsShowTheirRowsAsTheListsDo)
{
    seed(false, 4, 0);
    SeededDoc d{.id = QStringLiteral("q-plain"), .companyId = kCompanyId, .warehouseId = QStringLiteral("wh-1"), .partyName = kNames[1],
                .orderNo = QString(), .orderDate = day(3), .status = 42, .total = 99.5};
    store(false, 4, d, 1);
    QuotationScreenMobile screen(granting(std::make_shared<QSet<QString>>()));
    showPhone(screen);
    ASSERT_EQ(screen.list()->cardCount(), 1);
    QWidget* card = screen.list()->card(0);
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("cardTitle"))->text(), kNames[1]);
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("cardNumber"))->text(), QStringLiteral("# N/A"));
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("cardValidUntil"))->text(), QStringLiteral("N/A"));
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("statusChip"))->text(), QStringLiteral("Unknown"));
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("cardTotal"))->text(), Utils::formatAmount(99.5));
}

// The empty list and the failure with "Retry".
TEST_F(PhoneListTest, AnEmptyListSaysSoAndAFailedLoadOffersRetry)
{
    seed(false, 1, 0);
    SaleScreenMobile screen(1, granting(std::make_shared<QSet<QString>>()));
    showPhone(screen);
    EXPECT_EQ(screen.list()->shownPart(), QStringLiteral("empty"));
    EXPECT_EQ(screen.list()->findChild<QLabel*>(QStringLiteral("listEmptyTitle"))->text(), QStringLiteral("No Sales Found"));
    // No company in the session: the load fails with its message, "Retry" loads again.
    SessionManager::clearSession();
    screen.controller()->loadData();
    EXPECT_EQ(screen.list()->shownPart(), QStringLiteral("failure"));
    EXPECT_EQ(screen.list()->findChild<QLabel*>(QStringLiteral("listFailureText"))->text(), QStringLiteral("No company ID in session"));
    signIn();
    seed(false, 1, 3);
    QTest::mouseClick(screen.list()->findChild<QPushButton*>(QStringLiteral("retryButton")), Qt::LeftButton);
    EXPECT_EQ(screen.list()->shownPart(), QStringLiteral("rows"));
    EXPECT_EQ(screen.list()->cardCount(), 3);
}

// A document changed elsewhere while several pages are shown is redrawn in place: the rows
// stay loaded and its card shows the new state.
TEST_F(PhoneListTest, AChangeMadeElsewhereRedrawsItsCardAndKeepsThePagesShown)
{
    seed(false, 4, 57);
    QuotationScreenMobile screen(granting(std::make_shared<QSet<QString>>()));
    showPhone(screen);
    screen.list()->scrollToEnd();
    ASSERT_TRUE(waitFor([&] { return screen.list()->cardCount() == 40; }, 3000));
    const QString id = screen.list()->card(3)->property("documentId").toString();
    const qint64 before = code(getIt().get<SaleRepository>()->getById(id)->status);
    const qint64 after = before == 5 ? 6 : 5;
    db()->customStatement(QStringLiteral("UPDATE sales SET status = ? WHERE id = ?"), {db::toSql(after), db::toSql(id)},
                          {QStringLiteral("sales")});
    auto chipOf = [&]() -> QString {
        for (int i = 0; i < screen.list()->cardCount(); ++i)
            if (screen.list()->card(i)->property("documentId").toString() == id)
                return screen.list()->card(i)->findChild<QLabel*>(QStringLiteral("statusChip"))->text();
        return {};
    };
    ASSERT_TRUE(waitFor([&] { return chipOf() == QuotationScreenMobile::statusLabel(after); }, 5000)) << chipOf().toStdString();
    EXPECT_EQ(screen.list()->cardCount(), 40);
}

// A card's menu stays open while a change made elsewhere redraws that card (its ⋮ with it): the
// menu is the window's, and the click that opened it has returned (no loop runs inside the click of
// a button the redraw deletes). Closing it afterwards touches nothing that went.
TEST_F(PhoneListTest, ACardsMenuOutlivesARedrawOfItsCard)
{
    seed(false, 4, 5);
    QuotationScreenMobile screen(granting(std::make_shared<QSet<QString>>()));
    showPhone(screen);
    ASSERT_TRUE(waitFor([&] { return screen.list()->cardCount() == 5; }, 3000));
    QWidget* card = screen.list()->card(2);
    const QString id = card->property("documentId").toString();
    QPointer<QToolButton> more = card->findChild<QToolButton*>(QStringLiteral("menuButton"));
    ASSERT_TRUE(more);
    QPointer<QMenu> menu = test_support::clickToOpenMenu(more);
    ASSERT_TRUE(menu) << "the click returned with its menu open";
    EXPECT_EQ(menu->objectName(), QStringLiteral("cardMenu"));

    const qint64 before = code(getIt().get<SaleRepository>()->getById(id)->status);
    db()->customStatement(QStringLiteral("UPDATE sales SET status = ? WHERE id = ?"), {db::toSql(before == 5 ? 6 : 5), db::toSql(id)},
                          {QStringLiteral("sales")});
    ASSERT_TRUE(waitFor([&] { return !more; }, 5000)) << "the card was redrawn";
    ASSERT_TRUE(menu) << "the menu stays open";
    EXPECT_EQ(QApplication::activePopupWidget(), menu.data());
    menu->close();
    EXPECT_TRUE(waitFor([&] { return !menu; })) << "a closed menu goes";
    EXPECT_EQ(screen.list()->cardCount(), 5);
}

// "Combine Orders" is an action at the end of the page's bar, not a button beside the search box:
// only on the sale orders list, only with a right to make bills, and a tap opens the combine dialog.
TEST_F(PhoneListTest, CombineOrdersIsAnActionOfThePageBar)
{
    seed(false, 1, 3);
    struct Case {
        const char* name;
        qint64 type;
        QSet<QString> rights;
        bool offered;
    };
    const Case cases[] = {
        {"orders, may make bills", 1, {QStringLiteral("create_sale_bill")}, true},
        {"orders, may edit bills", 1, {QStringLiteral("edit_sale_bill")}, true},
        {"orders, no bill right", 1, {QStringLiteral("edit_sale_order"), QStringLiteral("create_sale_order")}, false},
        {"bills", 2, {QStringLiteral("create_sale_bill"), QStringLiteral("edit_sale_bill")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* screen = new SaleScreenMobile(c.type, granting(std::make_shared<QSet<QString>>(c.rights)));
        std::unique_ptr<MobilePage> page(MobilePage::innerPage(SaleScreenMobile::pageTitle(c.type), screen));
        page->resize(360, 740);
        page->show();
        QTest::qWait(20);
        EXPECT_EQ(screen->findChild<QToolButton*>(QStringLiteral("combineOrdersButton")), nullptr) << "nothing beside the search box";
        auto* action = page->innerBar()->findChild<QToolButton*>(QStringLiteral("combineOrdersButton"));
        ASSERT_EQ(action != nullptr, c.offered);
        if (!action)
            continue;
        EXPECT_TRUE(action->isVisible());
        EXPECT_GE(action->width(), 48);
        EXPECT_GE(action->height(), 48);
        EXPECT_EQ(action->toolTip(), QStringLiteral("Combine Orders"));
        const QWidget* title = page->innerBar()->titleLabel();
        EXPECT_GE(action->mapTo(page.get(), QPoint(0, 0)).x(), title->mapTo(page.get(), QPoint(title->width(), 0)).x())
            << "after the title";
        EXPECT_LE(action->mapTo(page.get(), QPoint(action->width(), 0)).x(), page->width());
        QTest::mouseClick(action, Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] {
            for (ModalOverlay* o : ModalOverlay::openOverlays())
                if (o->findChild<CombineSaleOrdersDialog*>())
                    return true;
            return false;
        }, 3000));
        for (ModalOverlay* o : ModalOverlay::openOverlays())
            o->closeWith();
        QTest::qWait(5);
    }
}

// At 360 and 390 px the share, print and menu buttons of the quotation and sale order cards are
// 48 x 48 inside their card, no card is wider than the list, the title keeps room beside the
// buttons, and the search box starts where the cards start.
TEST_F(PhoneListTest, CardButtonsAreTouchSizedAndTheSearchBoxLinesUpWithTheCards)
{
    seed(false, 1, 3);
    seed(false, 4, 3);
    const auto rights =
        std::make_shared<QSet<QString>>(QSet<QString>{QStringLiteral("create_quotations"), QStringLiteral("create_sale_order")});
    for (int width : {360, 390}) {
        for (bool quotations : {true, false}) {
            SCOPED_TRACE(std::to_string(width) + (quotations ? " quotations" : " sale orders"));
            PhoneDocumentList* list = nullptr;
            SearchField* search = nullptr;
            QWidget* screen = nullptr;
            if (quotations) {
                auto* q = new QuotationScreenMobile(granting(rights));
                std::tie(screen, list, search) = std::tuple{q, q->list(), q->searchField()};
            } else {
                auto* s = new SaleScreenMobile(1, granting(rights));
                std::tie(screen, list, search) = std::tuple{s, s->list(), s->searchField()};
            }
            std::unique_ptr<MobilePage> page(MobilePage::innerPage(QStringLiteral("List"), screen));
            page->resize(width, 780);
            page->show();
            ASSERT_TRUE(waitFor([&] { return list->cardCount() == 3; }, 3000));
            QTest::qWait(20);
            EXPECT_LE(screen->width(), width);
            QWidget* viewport = list->scrollArea()->viewport();
            for (int i = 0; i < list->cardCount(); ++i) {
                QWidget* card = list->card(i);
                EXPECT_LE(card->mapTo(viewport, QPoint(card->width(), 0)).x(), viewport->width()) << "card " << i;
                for (const char* name : {"shareButton", "printButton", "menuButton"}) {
                    auto* b = card->findChild<QToolButton*>(QString::fromLatin1(name));
                    ASSERT_NE(b, nullptr) << name;
                    EXPECT_GE(b->width(), 48) << name;
                    EXPECT_GE(b->height(), 48) << name;
                    EXPECT_TRUE(card->rect().contains(QRect(b->mapTo(card, QPoint(0, 0)), b->size()))) << name;
                }
                EXPECT_GE(card->findChild<QLabel*>(QStringLiteral("cardTitle"))->width(), 100);
            }
            const QWidget* box = search->findChild<QLineEdit*>(QStringLiteral("searchEdit"));
            EXPECT_EQ(box->mapTo(page.get(), QPoint(0, 0)).x(), list->card(0)->mapTo(page.get(), QPoint(0, 0)).x());
        }
    }
}

// In every language the cards write their dates in one form, the months the language's own: a
// sale order's date and due date, a quotation's date and its valid-until day ("एप्रि 3, 2026" in
// Marathi, not "Apr 03,2026" beside "Apr 3, 2026" and "03/04/2026").
TEST_F(PhoneListTest, EveryCardWritesItsDatesInOneForm)
{
    seed(false, 1, 0);
    seed(false, 4, 0);
    store(false, 1, {.id = QStringLiteral("so-1"), .companyId = kCompanyId, .warehouseId = QStringLiteral("wh-1"), .partyName = kNames[0],
                     .orderNo = QStringLiteral("7"), .orderDate = day(3), .total = 10}, 0);
    store(false, 4, {.id = QStringLiteral("qt-1"), .companyId = kCompanyId, .warehouseId = QStringLiteral("wh-1"), .partyName = kNames[0],
                     .orderNo = QStringLiteral("8"), .orderDate = day(3), .status = 3, .total = 10}, 0);
    const QDateTime due = day(19);
    db()->customStatement(QStringLiteral("UPDATE sales SET due_date = ?"), {db::toSql(due)}, {QStringLiteral("sales")});
    for (const char* language : {"en", "hi", "gu", "mr"}) {
        SCOPED_TRACE(language);
        LocalizationX::instance().setLocale(QString::fromLatin1(language));
        SaleScreenMobile orders(1, granting(std::make_shared<QSet<QString>>()));
        showPhone(orders);
        ASSERT_EQ(orders.list()->cardCount(), 1);
        QWidget* order = orders.list()->card(0);
        EXPECT_EQ(order->findChild<QLabel*>(QStringLiteral("cardDate"))->text(), ShownDates::onCard(day(3), true));
        EXPECT_EQ(order->findChild<QLabel*>(QStringLiteral("cardDueDate"))->text(), loc("dueDate") + QStringLiteral(": ") + ShownDates::onCard(due, true));
        QuotationScreenMobile quotations(granting(std::make_shared<QSet<QString>>()));
        showPhone(quotations);
        ASSERT_EQ(quotations.list()->cardCount(), 1);
        QWidget* quotation = quotations.list()->card(0);
        EXPECT_EQ(quotation->findChild<QLabel*>(QStringLiteral("cardDate"))->text(), ShownDates::onCard(day(3), true));
        EXPECT_EQ(quotation->findChild<QLabel*>(QStringLiteral("cardValidUntil"))->text(), ShownDates::onCard(due, true));
        if (QLatin1String(language) == QLatin1String("mr"))
            EXPECT_FALSE(ShownDates::onCard(day(3), true).contains(QStringLiteral("Apr"))) << ShownDates::onCard(day(3), true).toStdString();
    }
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

// On a phone a quotation card's three-dot menu, tapped open, stands as a sheet inside the window:
// each entry a row a finger high in the window's accessibility tree (a pop-up menu is a window of
// its own that the tree does not reach), "Preview" among them, the dots named in the tree.
TEST_F(PhoneListTest, TheCardMenuStandsInTheTree)
{
    const test_support::PhoneLayoutForTest phone;
    seed(false, 4, 1);
    auto* screen = new QuotationScreenMobile(granting(std::make_shared<QSet<QString>>(QSet<QString>{QStringLiteral("create_quotations")})));
    std::unique_ptr<MobilePage> page(MobilePage::innerPage(QStringLiteral("List"), screen));
    page->resize(360, 640);
    page->show();
    ASSERT_TRUE(waitFor([&] { return screen->list()->cardCount() == 1; }, 3000));
    auto* dots = screen->list()->card(0)->findChild<QToolButton*>(QStringLiteral("menuButton"));
    ASSERT_NE(dots, nullptr);
    EXPECT_FALSE(dots->accessibleName().isEmpty()) << "the dots have no name in the tree";
    const test_support::SheetSeen sheet = test_support::tapOpenSheet(dots, page->window());
    const QStringList& rows = sheet.rows;
    const QStringList& faults = sheet.faults;
    ASSERT_FALSE(rows.isEmpty()) << "the menu did not open";
    EXPECT_TRUE(rows.contains(QStringLiteral("phoneActionSheet_preview"))) << rows.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
