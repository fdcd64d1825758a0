#include "phone_items_fixture.h"

#include "composition/holders_from_registry.h"
#include "widgets/common/modal_overlay.h"
#include "cubit/printer_settings/barcode_generator_cubit.h"
#include "cubit/stock_transaction/stock_transaction_cubit.h"
#include "repositories/stock_internal_transfer_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "screens/dashboard/mobile/mobile_dashboard.h"
#include "screens/dashboard/mobile/mobile_dashboard_blocks.h"
#include "screens/inventory/adjustment/adjust_stock_desktop.h"
#include "screens/items/item_detail_screen_desktop.h"
#include "screens/items/item_screen_desktop.h"
#include "screens/items/item_table_rows.h"
#include "screens/items/mobile/barcode_list_screen_mobile.h"
#include "screens/items/mobile/item_detail_screen_mobile.h"
#include "screens/items/mobile/new_item_opener.h"
#include "screens/printer_settings/barcode_generator_screen.h"
#include "session/session_manager.h"
#include "generated/app_localizations.h"
#include "widgets/common/plain_pick_lists.h"
#include "support/font_warnings.h"
#include "support/wait_and_shots.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace {

class PhoneItemPagesTest : public PhoneItemsTest {
protected:
    ItemWithRelational item(const QString& id, const QString& name, double price = 25)
    {
        ItemWithRelational r;
        r.item.id = id;
        r.item.name = name;
        r.item.sellingPrice = price;
        return r;
    }
    BarcodeListScreenMobile* openList()
    {
        nav()->pushNamed(QStringLiteral("/barcode_list"));
        BarcodeListScreenMobile* list = nullptr;
        EXPECT_TRUE(waitFor([&] {
            QWidget* top = nav()->currentPage();
            list = top ? top->findChild<BarcodeListScreenMobile*>() : nullptr;
            return list && list->isVisible();
        }));
        return list;
    }
    std::shared_ptr<BarcodeGeneratorCubit> labels() { return getIt().get<BarcodeGeneratorCubit>(); }

    // A stored product with `opening` in the default warehouse and `extra` further movements.
    QString storedItem(const QString& name, double opening, int extra, std::optional<double> minStock = std::nullopt)
    {
        auto cubit = std::make_shared<ItemCubit>(itemStoresOf(getIt()));
        ItemForm f{.name = name, .purchasePrice = 45, .sellingPrice = 60, .minStock = minStock, .warehouseId = QStringLiteral("wh-main"),
                   .openingQuantity = opening, .pricePerUnit = 45};
        waitForTask(cubit->saveItem(f));
        cubit->close();
        const QString id = getIt().get<AppDatabase>()->customSelect(QStringLiteral("SELECT id FROM items WHERE name = ?"), {db::toSql(name)})
                               .front()
                               .readText(QStringLiteral("id"));
        std::vector<StockTransactionModel> moves;
        for (int i = 0; i < extra; ++i) {
            StockTransactionModel m;
            m.id = QStringLiteral("%1-move-%2").arg(id).arg(i);
            m.warehouseId = QStringLiteral("wh-main");
            m.itemId = id;
            m.quantity = 1;
            m.type = i % 2 ? QStringLiteral("in") : QStringLiteral("out");
            m.pricePerUnit = 45;
            m.stockValue = 45;
            m.transactionType = QStringLiteral("stock_adjustment");
            m.transactionDate = QDateTime(QDate(2026, 1, 1), QTime(9, 0)).addSecs(60 * i);
            m.createdAt = m.updatedAt = *m.transactionDate;
            moves.push_back(m);
        }
        if (!moves.empty())
            getIt().get<AppDatabase>()->transaction([&] { getIt().get<StockTransactionRepository>()->insertTransactionsBulk(moves); });
        return id;
    }
};

// The list shows the shared holder's lines as cards; "Print" hands on only the lines with a copy
// and says so when none has one; the paper width is locked while lines exist.
TEST_F(PhoneItemPagesTest, TheLabelListPrintsOnlyLinesWithCopiesAndLocksThePaperWidth)
{
    startItems();
    BarcodeListScreenMobile* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->findChild<QWidget*>(QStringLiteral("barcodeListEmpty"))->isVisibleTo(list));
    EXPECT_TRUE(list->paperSizeDropdown()->comboBox()->isEnabled());
    EXPECT_EQ(list->paperSizeDropdown()->comboBox()->currentText(), QStringLiteral("2 Inch (58mm)"));

    labels()->addItemToBarcode(QStringLiteral("Shree Traders"), item(QStringLiteral("i-tea"), QStringLiteral("Tea 250g")), {}, {}, 0);
    labels()->addItemToBarcode(QStringLiteral("Shree Traders"), item(QStringLiteral("i-salt"), QStringLiteral("Salt 1kg")), {}, {}, 0);
    ASSERT_TRUE(waitFor([&] { return list->countField(QStringLiteral("i-salt")) != nullptr; }));
    QTest::qWait(10);
    EXPECT_EQ(list->findChildren<QFrame*>(QStringLiteral("barcodeLineCard")).size(), 2);
    EXPECT_FALSE(list->paperSizeDropdown()->comboBox()->isEnabled());

    CommonSnackbar::closeAll();
    waitForTask(list->print());
    EXPECT_TRUE(toasts().contains(QStringLiteral("Please select items to print")));

    // Typing 0 or clearing leaves the count; a whole number above 0 takes.
    QLineEdit* tea = list->countField(QStringLiteral("i-tea"));
    struct Case {
        const char* typed;
        int stored;
    };
    for (const Case& c : {Case{"2", 2}, Case{"0", 2}, Case{"", 2}, Case{"3", 3}}) {
        tea->setFocus();
        tea->clear();
        QTest::keyClicks(tea, QString::fromLatin1(c.typed));
        if (!*c.typed)
            emit tea->textEdited(QString());
        EXPECT_EQ(labels()->currentConfig().items.front().numberOfLabels, c.stored) << c.typed;
    }
    const auto printed = BarcodeListScreenMobile::linesToPrint(labels()->currentConfig());
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed.front().itemId, QStringLiteral("i-tea"));

    QTest::mouseClick(list->findChildren<QToolButton*>(QStringLiteral("barcodeLineRemove")).back(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return labels()->currentConfig().items.size() == 1; }));
    labels()->resetConfiguration();
}

TEST_F(PhoneItemPagesTest, TheStoredPaperWidthIsShown)
{
    startItems();
    SessionManager::setLablePaperSize(QStringLiteral("3inch"));
    BarcodeListScreenMobile* list = openList();
    EXPECT_EQ(list->paperSize(), QStringLiteral("3inch"));
    EXPECT_EQ(list->paperSizeDropdown()->comboBox()->currentText(), QStringLiteral("3 Inch (80mm)"));
    // A choice is stored for the generator and the label pages.
    list->paperSizeDropdown()->comboBox()->setCurrentIndex(0);
    emit list->paperSizeDropdown()->comboBox()->activated(0);
    QTest::qWait(10);
    EXPECT_EQ(SessionManager::getLablePaperSize(), QStringLiteral("2inch"));
}

// Lines added in the generator opened from the list are still listed when the user comes back.
TEST_F(PhoneItemPagesTest, LinesAddedInTheGeneratorStayListedOnReturn)
{
    startItems();
    BarcodeListScreenMobile* list = openList();
    const int depth = nav()->depth();
    QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("barcodeListGenerate")), Qt::LeftButton);
    BarcodeGeneratorScreen* generator = nullptr;
    ASSERT_TRUE(waitFor([&] {
        QWidget* top = nav()->currentPage();
        generator = top ? top->findChild<BarcodeGeneratorScreen*>() : nullptr;
        return nav()->depth() == depth + 1 && generator;
    }));
    generator->cubit()->addItemToBarcode(QStringLiteral("Shree Traders"), item(QStringLiteral("i-dal"), QStringLiteral("Toor Dal 1kg")), {}, {}, 4);
    nav()->pop();
    ASSERT_TRUE(waitFor([&] { return nav()->depth() == depth && list->isVisible(); }));
    QTest::qWait(30);
    ASSERT_EQ(labels()->currentConfig().items.size(), 1u);
    ASSERT_NE(list->countField(QStringLiteral("i-dal")), nullptr);
    EXPECT_EQ(list->countField(QStringLiteral("i-dal"))->text(), QStringLiteral("4"));
    labels()->resetConfiguration();
}

// The detail pages the movements 20 at a time as the list is scrolled to its end, and asks for
// no further page once one came back short. Its lines print no font warning (a font sized in
// pixels read as points).
TEST_F(PhoneItemPagesTest, TheItemDetailLoadsMovementsAsTheListScrolls)
{
    startItems();
    const QString id = storedItem(QStringLiteral("Mustard Oil 1L"), 12, 44);
    ItemHolders h = itemHoldersFromRegistry();
    FontWarnings warnings;
    ItemDetailScreenMobile::open(nav()->currentPage(), ItemWithRelational{*getIt().get<ItemRepository>()->getSingleItem(id), {}, {}}, h);
    ItemDetailScreenMobile* detail = nullptr;
    ASSERT_TRUE(waitFor([&] { return (detail = qobject_cast<ItemDetailScreenMobile*>(nav()->currentPage())) && detail->shownRows() == 20; }));
    int shownEnd = 0;
    for (int expected : {40, 45}) {
        // Scrolled to the end once the lines just shown are laid out (the layout comes after the
        // queued warehouse names, at times later than a fixed wait).
        QScrollBar* bar = detail->list()->verticalScrollBar();
        ASSERT_TRUE(waitFor([&] {
            const int end = bar->maximum();
            QTest::qWait(20);
            return end > shownEnd && bar->maximum() == end;
        })) << bar->maximum();
        shownEnd = bar->maximum();
        bar->setValue(bar->maximum());
        ASSERT_TRUE(waitFor([&] { return detail->shownRows() == expected; })) << detail->shownRows();
    }
    EXPECT_TRUE(warnings.seen().isEmpty()) << warnings.shown();
    QScrollBar* bar = detail->list()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QTest::qWait(50);
    EXPECT_EQ(detail->shownRows(), 45);
    const auto* loaded = std::get_if<StockTransactionLoaded>(&h.movements->state());
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->hasMore);
    EXPECT_EQ(detail->availableQuantity(), 12.0);
}

TEST_F(PhoneItemPagesTest, InStockIsGreenUnlessBelowTheMinimum)
{
    startItems();
    struct Case {
        const char* name;
        double opening;
        std::optional<double> minimum;
        const char* shown;
        const char* colour;
    };
    const Case cases[] = {{"Ghee 500g", 12, std::nullopt, "12.0", "#43a047"}, {"Honey 250g", 3, 5.0, "3.0", "#d32f2f"}};
    for (const Case& c : cases) {
        const QString id = storedItem(QString::fromLatin1(c.name), c.opening, 0, c.minimum);
        ItemDetailScreenMobile::open(nav()->currentPage(), ItemWithRelational{*getIt().get<ItemRepository>()->getSingleItem(id), {}, {}},
                                     itemHoldersFromRegistry());
        ItemDetailScreenMobile* detail = nullptr;
        ASSERT_TRUE(waitFor([&] { return (detail = qobject_cast<ItemDetailScreenMobile*>(nav()->currentPage())) != nullptr; }));
        QLabel* value = detail->inStockCard()->valueLabel();
        EXPECT_EQ(value->text(), QString::fromLatin1(c.shown));
        EXPECT_TRUE(value->styleSheet().contains(QString::fromLatin1(c.colour))) << value->styleSheet().toStdString();
        nav()->pop();
        QTest::qWait(20);
    }
}

namespace {

// The two movements of a stored transfer `id` from the main godown to the shop, and one whose
// transfer is missing.
struct TransferMovements {
    StockTransactionModel out, in, lost;
};
TransferMovements storeTransfer(const QString& id)
{
    StockInternalTransferModel t;
    t.id = id;
    t.fromWarehouseId = QStringLiteral("wh-main");
    t.toWarehouseId = QStringLiteral("wh-shop");
    t.createdBy = QStringLiteral("owner");
    t.transferDate = t.createdAt = t.updatedAt = QDateTime::currentDateTime();
    getIt().get<StockInternalTransferRepository>()->insertTransfer(t);
    TransferMovements m;
    m.out.warehouseId = QStringLiteral("wh-main");
    m.out.stockInternalTransferId = id;
    m.in = m.out;
    m.in.warehouseId = QStringLiteral("wh-shop");
    m.lost = m.out;
    m.lost.stockInternalTransferId = QStringLiteral("tr-none");
    return m;
}

} // namespace

// A transfer's movement names the other warehouse of the transfer; a missing transfer "-".
TEST_F(PhoneItemPagesTest, ATransferLineNamesTheOtherWarehouse)
{
    startItems();
    const auto [out, in, lost] = storeTransfer(QStringLiteral("tr-1"));
    StockTransactionModel plain;
    plain.warehouseId = QStringLiteral("wh-shop");
    EXPECT_EQ(ItemDetailScreenMobile::warehouseName(out), QStringLiteral("Ring Road Shop"));
    EXPECT_EQ(ItemDetailScreenMobile::warehouseName(in), QStringLiteral("Main Godown Surat"));
    EXPECT_EQ(ItemDetailScreenMobile::warehouseName(lost), QStringLiteral("-"));
    EXPECT_EQ(ItemDetailScreenMobile::warehouseName(plain), QStringLiteral("Ring Road Shop"));
}

// The desktop table names the movement's own end of a transfer, through the same lookup.
TEST_F(PhoneItemPagesTest, ADesktopTransferRowNamesItsOwnWarehouse)
{
    startItems();
    const auto [out, in, lost] = storeTransfer(QStringLiteral("tr-2"));
    const auto reader = getIt().get<ItemStockReader>();
    EXPECT_EQ(reader->movementWarehouseName(out, TransferEnd::own), QStringLiteral("Main Godown Surat"));
    EXPECT_EQ(reader->movementWarehouseName(in, TransferEnd::own), QStringLiteral("Ring Road Shop"));
    EXPECT_EQ(reader->movementWarehouseName(lost, TransferEnd::own), QStringLiteral("-"));
    EXPECT_EQ(reader->movementWarehouseName(out, TransferEnd::other), ItemDetailScreenMobile::warehouseName(out));
}

// A document's line items open the phone item form in a narrow window, the desktop panel in a
// wide one; the new item's id comes back once the form closed after its save.
TEST_F(PhoneItemPagesTest, ANarrowWindowOpensThePhoneItemFormForANewLineItem)
{
    startItems();
    EXPECT_TRUE(newItemFormIsPhone(390));
    EXPECT_TRUE(newItemFormIsPhone(600));
    EXPECT_FALSE(newItemFormIsPhone(601));
    auto task = openNewItemForm(nav()->currentPage());
    ItemFormMobile* page = nullptr;
    ASSERT_TRUE(waitFor([&] { return (page = qobject_cast<ItemFormMobile*>(nav()->currentPage())) != nullptr; }));
    form = page;
    field("itemName")->setText(QStringLiteral("Jaggery 1kg"));
    field("itemSalePrice")->setText(QStringLiteral("70"));
    ASSERT_TRUE(page->save());
    const std::optional<QString> created = waitForTask(std::move(task));
    ASSERT_TRUE(created);
    EXPECT_EQ(getIt().get<ItemRepository>()->getSingleItem(*created)->name, QStringLiteral("Jaggery 1kg"));
    form = nullptr;
}

// In the phone layout the item list's add, edit and detail open the phone pages, not the
// desktop side panels.
TEST_F(PhoneItemPagesTest, TheItemListOpensThePhonePagesInThePhoneLayout)
{
    startItems();
    const QString id = storedItem(QStringLiteral("Poha 500g"), 3, 0);
    nav()->pushNamed(QStringLiteral("/items"));
    ItemScreenDesktop* list = nullptr;
    ASSERT_TRUE(waitFor([&] {
        QWidget* top = nav()->currentPage();
        return top && (list = top->findChild<ItemScreenDesktop*>()) != nullptr;
    }));
    const int depth = nav()->depth();
    auto adding = list->openAddItem();
    ASSERT_TRUE(waitFor([&] { return qobject_cast<ItemFormMobile*>(nav()->currentPage()) != nullptr; }));
    EXPECT_FALSE(qobject_cast<ItemFormMobile*>(nav()->currentPage())->isEdit());
    nav()->pop();
    ASSERT_TRUE(waitFor([&] { return nav()->depth() == depth && adding.isReady(); }));

    const ItemWithRelational record{*getIt().get<ItemRepository>()->getSingleItem(id), {}, {}};
    ItemHolders h = itemHoldersFromRegistry();
    auto editing = ItemTableDataSource::editItem(nav()->currentPage(), h, record, std::nullopt);
    ItemFormMobile* edit = nullptr;
    ASSERT_TRUE(waitFor([&] { return (edit = qobject_cast<ItemFormMobile*>(nav()->currentPage())) != nullptr; }));
    EXPECT_TRUE(edit->isEdit());
    nav()->pop();
    ASSERT_TRUE(waitFor([&] { return nav()->depth() == depth && editing.isReady(); }));

    ItemTableDataSource::showItemDetail(nav()->currentPage(), h, record);
    ASSERT_TRUE(waitFor([&] { return qobject_cast<ItemDetailScreenMobile*>(nav()->currentPage()) != nullptr; }));
    nav()->pop();
    QTest::qWait(20);
}

// The desktop-only screens the phone layout opens (the item list, the purchase bill list, the
// barcode generator) keep their add button inside a 360 px window: their headers and forms go
// over more rows there. A desktop-wide window keeps the one-row header.
TEST_F(PhoneItemPagesTest, DesktopOnlyScreensKeepTheirAddButtonInsideAPhone)
{
    startItems();
    QWidget* window = app->mainWindow();
    const struct {
        const char* route;
        const char* button;
    } cases[] = {{"/items", "addItemButton"}, {"/purchase-bills", "documentListCreate"}, {"/barcode_generator", "barcodeAdd"}};
    for (const char* language : {"en", "gu"}) {
        SCOPED_TRACE(language);
        LocalizationX::instance().setLocale(QString::fromLatin1(language));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.route);
            window->resize(360, 640);
            QTest::qWait(20);
            const int depth = nav()->depth();
            nav()->pushNamed(QString::fromLatin1(c.route));
            QAbstractButton* add = nullptr;
            ASSERT_TRUE(waitFor([&] {
                QWidget* top = nav()->currentPage();
                add = top ? top->findChild<QAbstractButton*>(QString::fromLatin1(c.button)) : nullptr;
                return nav()->depth() == depth + 1 && add && add->isVisible();
            }));
            QTest::qWait(60);
            // A page taller than the phone scrolls to it.
            for (QWidget* w = add->parentWidget(); w; w = w->parentWidget())
                if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget() && area->widget()->isAncestorOf(add))
                    area->ensureWidgetVisible(add);
            QTest::qWait(20);
            const QRect shown(add->mapTo(window, QPoint(0, 0)), add->size());
            EXPECT_GE(shown.left(), 0);
            EXPECT_LE(shown.right(), window->width()) << "the add button ends at " << shown.right();
            EXPECT_LE(shown.bottom(), window->height());
            EXPECT_GE(add->width(), add->minimumSizeHint().width()) << "the button's text is whole";
            QWidget* page = nav()->currentPage();
            EXPECT_LE(page->width(), window->width());
            nav()->pop();
            ASSERT_TRUE(waitFor([&] { return nav()->depth() == depth; }));
        }
    }
    LocalizationX::instance().setLocale(QStringLiteral("en"));

    // Desktop-wide: the item list's search, warehouse and add button stand in one row again.
    window->resize(1366, 768);
    QTest::qWait(20);
    nav()->pushNamed(QStringLiteral("/items"));
    ItemScreenDesktop* list = nullptr;
    ASSERT_TRUE(waitFor([&] { return nav()->currentPage() && (list = nav()->currentPage()->findChild<ItemScreenDesktop*>()); }));
    QTest::qWait(60);
    auto* add = list->findChild<QPushButton*>(QStringLiteral("addItemButton"));
    auto* search = list->findChild<QWidget*>(QStringLiteral("itemSearch"));
    ASSERT_TRUE(add && search);
    EXPECT_EQ(search->width(), 320);
    EXPECT_LT(std::abs(add->mapTo(window, add->rect().center()).y() - search->mapTo(window, search->rect().center()).y()), 12);
    EXPECT_GT(add->mapTo(window, QPoint(0, 0)).x(), search->mapTo(window, QPoint(search->width(), 0)).x());
    nav()->pop();
    QTest::qWait(20);
}

} // namespace

// The empty label list's message is whole on a 360 px phone in every language: it wraps inside
// the window instead of running past its edges.
TEST_F(PhoneItemPagesTest, TheEmptyLabelListMessageFitsA360PxPhone)
{
    startItems();
    app->mainWindow()->resize(360, 640);
    for (const char* language : {"en", "hi", "gu", "mr"}) {
        SCOPED_TRACE(language);
        LocalizationX::instance().setLocale(QString::fromLatin1(language));
        BarcodeListScreenMobile* list = openList();
        ASSERT_NE(list, nullptr);
        auto* empty = list->findChild<QWidget*>(QStringLiteral("barcodeListEmpty"));
        ASSERT_TRUE(empty && empty->isVisibleTo(list));
        auto* title = empty->findChild<QLabel*>(QStringLiteral("emptyStateTitle"));
        ASSERT_TRUE(title);
        ASSERT_TRUE(waitFor([&] { return title->isVisible() && title->width() > 0; }));
        QWidget* window = list->window();
        const QRect shown(title->mapTo(window, QPoint(0, 0)), title->size());
        EXPECT_GE(shown.left(), 0) << title->text().toStdString();
        EXPECT_LE(shown.right(), window->width()) << title->text().toStdString();
        EXPECT_GE(title->height(), title->heightForWidth(title->width())) << "the wrapped text is cut: " << title->text().toStdString();
        nav()->pop();
    }
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

namespace {

// Taps the ⋮ of the dashboard's low-stock card and then the menu entry `entry`.
void tapCardMenu(QWidget* dashboard, const QString& entry)
{
    QToolButton* dots = nullptr;
    ASSERT_TRUE(test_support::waitFor([&] {
        for (QToolButton* b : dashboard->findChildren<QToolButton*>(QStringLiteral("cardMenuButton")))
            if (b->isVisible())
                dots = b;
        return dots != nullptr;
    }));
    bool tapped = false;
    std::function<void()> tapEntry;
    // A phone window shows the menu as a sheet of rows inside the window.
    tapEntry = [&] {
        const QList<ModalOverlay*> sheets = ModalOverlay::openOverlays(dashboard);
        if (sheets.isEmpty()) {
            QTimer::singleShot(20, dashboard, tapEntry);
            return;
        }
        for (QPushButton* row : sheets.back()->findChildren<QPushButton*>())
            if (row->text() == entry) {
                QTest::mouseClick(row, Qt::LeftButton);
                tapped = true;
                return;
            }
        sheets.back()->closeWith();
    };
    QTimer::singleShot(20, dashboard, tapEntry);
    QTest::mouseClick(dots, Qt::LeftButton);
    ASSERT_TRUE(test_support::waitFor([&] { return tapped; })) << entry.toStdString();
}

} // namespace

// On a 360 x 640 phone the dashboard's item card opens the phone pages: "Detail" pushes the
// phone item detail (no desktop side panel), and "Adjust Stock" opens a dialog that fits the
// window, its Save reachable.
TEST_F(PhoneItemPagesTest, TheDashboardItemCardOpensPhonePagesThatFitA360PxPhone)
{
    startItems();
    app->mainWindow()->resize(360, 640);
    storedItem(QStringLiteral("Poha 500g"), 2, 0, 5);
    QWidget* dashboard = nav()->currentPage();
    MobileTabbedDashboardTables* tables = nullptr;
    ASSERT_TRUE(waitFor([&] { return (tables = dashboard->findChild<MobileTabbedDashboardTables*>()) != nullptr; }));
    QTabBar* tabs = tables->tabs();
    ASSERT_GT(tabs->count(), 1);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_TRUE(waitFor([&] { return tabs->currentIndex() == 1; }));

    const int depth = nav()->depth();
    tapCardMenu(dashboard, loc("dashMenuDetail"));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<ItemDetailScreenMobile*>(nav()->currentPage()) != nullptr; }))
        << "the phone item detail page is pushed";
    EXPECT_EQ(nav()->depth(), depth + 1);
    EXPECT_TRUE(ModalOverlay::openOverlays().empty()) << "no side panel over the dashboard";
    nav()->pop();
    ASSERT_TRUE(waitFor([&] { return nav()->currentPage() == dashboard; }));

    tapCardMenu(dashboard, loc("dashMenuAdjustStock"));
    AdjustStockForm* form = nullptr;
    ASSERT_TRUE(waitFor([&] {
        form = nullptr;
        for (ModalOverlay* o : ModalOverlay::openOverlays())
            if (auto* f = o->findChild<AdjustStockForm*>(); f && f->isVisible())
                form = f;
        return form != nullptr;
    }));
    QTest::qWait(50);
    const QRect window = app->mainWindow()->rect();
    QWidget* box = form->window()->findChild<QWidget*>(QStringLiteral("adjustStockDesktop"));
    ASSERT_NE(box, nullptr);
    const QRect boxRect(box->mapTo(app->mainWindow(), QPoint(0, 0)), box->size());
    EXPECT_TRUE(window.contains(boxRect)) << "dialog at " << boxRect.x() << "," << boxRect.y() << " " << boxRect.width() << "x"
                                          << boxRect.height();
    QPushButton* save = nullptr;
    for (QPushButton* b : form->findChildren<QPushButton*>())
        if (b->isVisible() && b->text() == loc("save"))
            save = b;
    ASSERT_NE(save, nullptr);
    if (auto* scroll = box->findChild<QScrollArea*>())
        scroll->ensureWidgetVisible(save);
    QTest::qWait(20);
    const QRect saveRect(save->mapTo(app->mainWindow(), QPoint(0, 0)), save->size());
    EXPECT_TRUE(window.contains(saveRect)) << "Save at " << saveRect.x() << "," << saveRect.y() << " " << saveRect.width() << "x"
                                           << saveRect.height();
    EXPECT_TRUE(boxRect.contains(saveRect));
    for (ModalOverlay* o : ModalOverlay::openOverlays())
        o->closeWith();
}

// A refresh that replaces the dashboard's cards while a card's menu is open (a row action ended,
// another device's bills arrived) leaves the menu open, and its choice still opens the dialog.
// The click on the card's ⋮ returns before the sheet opens: no loop runs inside the click of a button
// that the refresh deletes (the toolkit still writes into a tool button once its click handler
// returns, which corrupted the heap and later crashed the closing of the dialog's pick lists).
TEST_F(PhoneItemPagesTest, ACardMenuOutlivesARefreshThatReplacesTheCards)
{
    startItems();
    app->mainWindow()->resize(360, 640);
    storedItem(QStringLiteral("Poha 500g"), 2, 0, 5);
    QWidget* dashboard = nav()->currentPage();
    auto* mobile = qobject_cast<MobileDashboard*>(dashboard);
    if (!mobile)
        mobile = dashboard->findChild<MobileDashboard*>();
    ASSERT_NE(mobile, nullptr);
    MobileTabbedDashboardTables* tables = nullptr;
    ASSERT_TRUE(waitFor([&] { return (tables = dashboard->findChild<MobileTabbedDashboardTables*>()) != nullptr; }));
    QTabBar* tabs = tables->tabs();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_TRUE(waitFor([&] { return tabs->currentIndex() == 1; }));
    QPointer<QToolButton> dots;
    ASSERT_TRUE(waitFor([&] {
        for (QToolButton* b : tables->findChildren<QToolButton*>(QStringLiteral("cardMenuButton")))
            if (b->isVisible())
                dots = b;
        return dots != nullptr;
    }));

    // A phone window's menu is a sheet inside the window that waits for its tap in a loop of its
    // own, shown once the click has returned: what happens while it is open is driven from timers.
    bool sheetStayed = false;
    bool tapped = false;
    int loads = -1;
    QPointer<ModalOverlay> sheet;
    QTimer step;
    step.setInterval(20);
    QObject::connect(&step, &QTimer::timeout, dashboard, [&] {
        if (!sheet) {
            const QList<ModalOverlay*> open = ModalOverlay::openOverlays(dashboard);
            if (open.isEmpty())
                return;
            sheet = open.back();
            loads = mobile->contentLoads();
            mobile->refreshDashboard();
            return;
        }
        if (mobile->contentLoads() <= loads || dots)
            return;
        step.stop();
        sheetStayed = ModalOverlay::openOverlays(dashboard).contains(sheet.data());
        for (QPushButton* row : sheet->findChildren<QPushButton*>())
            if (row->text() == loc("dashMenuAdjustStock")) {
                QTest::mouseClick(row, Qt::LeftButton);
                tapped = true;
                return;
            }
        sheet->closeWith();
    });
    step.start();
    QTest::mouseClick(dots, Qt::LeftButton);
    EXPECT_FALSE(sheet) << "the sheet ran its loop inside the click of the button the refresh deletes";
    ASSERT_TRUE(waitFor([&] { return !step.isActive(); })) << "the sheet opened and the refresh replaced the cards";
    EXPECT_TRUE(sheetStayed) << "the sheet stays open";
    ASSERT_TRUE(tapped) << "the sheet holds Adjust Stock";
    ASSERT_TRUE(waitFor([&] {
        for (ModalOverlay* o : ModalOverlay::openOverlays())
            if (auto* f = o->findChild<AdjustStockForm*>(); f && f->isVisible())
                return true;
        return false;
    })) << "the choice opens the dialog";
    for (ModalOverlay* o : ModalOverlay::openOverlays())
        o->closeWith();
}
