/*
 * Runs the dashboard's row actions through the started, signed-in app, from the opener functions
 * down to a real PDF, dialog or item form. A test seeds its rows, calls dashboard() to sign in and
 * wait for the page, then calls either an opener directly or the dashboard method that wraps it
 * and adds toasts, navigation and refreshes. The actions are tasks that wait for the user, so a
 * test answers them with a timer, a scripted file dialog or by closing the panel. Openers, print
 * handler and file dialogs are process-wide, so the fixture clears them around each test.
 */
#include "document_lists/document_list_fixture.h"

#include "repositories/item_repository.h"
#include "repositories/warehouses_items_repository.h"
#include "platform/file_dialogs.h"
#include "routes/navigator.h"
#include "screens/dashboard/dashboard_row_action_hooks.h"
#include "screens/dashboard/dashboard_row_action_openers.h"
#include "screens/dashboard/desktop_dashboard.h"
#include "screens/document_lists/document_list_pdf_service.h"
#include "screens/inventory/adjustment/adjust_stock_desktop.h"
#include "support/shop_toasts.h"
#include "screens/items/item_detail_screen_desktop.h"
#include "screens/items/item_form_desktop.h"
#include "services/pdf/pdf_repository.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/right_side_modal.h"

#include <QApplication>
#include <QPdfDocument>
#include <QPushButton>
#include <QTimer>

using test_support::toastMessages;

namespace {

// Returns a visible widget of type T, optionally only one with the given object name, or null. It
// searches the whole application, since panels and dialogs need not be children of the dashboard.
// Null while nothing is shown lets callers use it as a polling condition.
template <typename T>
T* shown(const char* name = nullptr)
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible() && (!name || t->objectName() == QLatin1String(name)))
            return t;
    return nullptr;
}

// Looks only at the first bytes of the file. A missing, unreadable or empty file gives false, so
// the check also proves that something was written.
bool isPdf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(5).startsWith("%PDF");
}

} // namespace

class DashboardRowActionOpenersTest : public DocumentListTest {
protected:
    void SetUp() override
    {
        DocumentListTest::SetUp();
        // Cleared after the base set-up, so openers found later in a test were installed while
        // that test ran and are not left over from an earlier one.
        DashboardRowActionHooks::openers() = {};
    }
    void TearDown() override
    {
        PdfRepository::setPrintHandler({});
        // FileDialogs is given the address of a ScriptedFileDialogs that is local to a test body,
        // so the pointer must not stay installed for the next test.
        FileDialogs::install(nullptr);
        DashboardRowActionHooks::openers() = {};
        DocumentListTest::TearDown();
    }
    DesktopDashboard* dashboard()
    {
        startSignedIn();
        DesktopDashboard* d = nullptr;
        // The predicate also fills `d`. There may be no current page yet, hence the null check.
        // After a timeout the result is null, which callers must test before use.
        EXPECT_TRUE(waitFor([&] {
            QWidget* page = app->navigator()->currentPage();
            return page && (d = page->findChild<DesktopDashboard*>()) != nullptr;
        }));
        return d;
    }
};

// Print and download of both bill kinds go through the invoice PDF module: a real PDF reaches
// the print dialog or the chosen file; a cancelled save is neither; failures come back as failures
// and the dashboard shows them.
TEST_F(DashboardRowActionOpenersTest, PrintAndDownloadMakeRealPdfsAndReportFailures)
{
    const auto sales = seed(false, 2, 2);
    const auto purchases = seed(true, 2, 2, 10);
    DesktopDashboard* d = dashboard();
    ASSERT_NE(d, nullptr);
    const auto& o = DashboardRowActionHooks::openers();
    // An opener that was never installed stops the test here, before anything is called through
    // it.
    ASSERT_TRUE(o.print && o.download && o.preview && o.itemDetail && o.editItem && o.adjustStock);

    QStringList printed;
    PdfRepository::setPrintHandler([&printed](QString path) -> QCoro::Task<void> {
        printed << path;
        co_return;
    });
    ScriptedFileDialogs dialogs;
    FileDialogs::install(&dialogs);
    // A suggested sale file name is checked for its fixed start only, a purchase name also for the
    // order number and the underscore after it.
    struct Case {
        bool sale;
        SeededDoc doc;
        QString namePrefix;
    };
    for (const Case& c : {Case{true, sales[0], QStringLiteral("invoice_")},
                          Case{false, purchases[0], QStringLiteral("purchase_") + purchases[0].orderNo + QLatin1Char('_')}}) {
        SCOPED_TRACE(c.sale ? "sale bill" : "purchase bill");
        // Emptied for each case, so that a size of 1 below means exactly one print for this bill.
        printed.clear();
        const BillOutputResult p = waitForTask(o.print(d, c.sale, c.doc.id));
        EXPECT_EQ(p.kind, BillOutputResult::Kind::done) << p.error.toStdString();
        ASSERT_EQ(printed.size(), 1);
        EXPECT_TRUE(isPdf(printed.front()));

        const QString target = folders.root() + QStringLiteral("/bill-%1.pdf").arg(c.doc.id);
        // The answer has to be queued before the download starts, because the download asks for
        // the path while it runs.
        dialogs.enqueue(target);
        const BillOutputResult saved = waitForTask(o.download(d, c.sale, c.doc.id));
        EXPECT_EQ(saved.kind, BillOutputResult::Kind::done) << saved.error.toStdString();
        EXPECT_EQ(saved.path, target);
        EXPECT_TRUE(isPdf(target));
        ASSERT_FALSE(dialogs.requests().empty());
        EXPECT_TRUE(dialogs.requests().back().suggestedName.startsWith(c.namePrefix)) << dialogs.requests().back().suggestedName.toStdString();

        // An empty answer stands for a dialog the user dismissed. It must come back as cancelled,
        // which is neither done nor failed.
        dialogs.enqueue(std::nullopt);
        EXPECT_EQ(waitForTask(o.download(d, c.sale, c.doc.id)).kind, BillOutputResult::Kind::cancelled);
    }

    // A gone bill and a failing printer are failures with their cause, shown by the dashboard.
    const BillOutputResult gone = waitForTask(o.print(d, true, QStringLiteral("no-such-bill")));
    EXPECT_EQ(gone.kind, BillOutputResult::Kind::failed);
    EXPECT_FALSE(gone.error.isEmpty());
    // The unreachable co_return makes the lambda a coroutine. The exception is therefore kept in
    // the task and rethrown to whoever awaits it, not thrown out of the call itself.
    PdfRepository::setPrintHandler([](QString) -> QCoro::Task<void> {
        throw std::runtime_error("no printer");
        co_return;
    });
    const BillOutputResult refused = waitForTask(o.print(d, false, purchases[1].id));
    EXPECT_EQ(refused.kind, BillOutputResult::Kind::failed);
    EXPECT_TRUE(refused.error.contains(QStringLiteral("no printer"))) << refused.error.toStdString();
    CommonSnackbar::closeAll();
    // Goes through the dashboard method this time, so the cause must travel from the handler
    // through the result into the toast. Older toasts are closed first so that back() belongs to
    // this call.
    waitForTask(d->printBill(true, sales[1].id));
    ASSERT_TRUE(waitFor([] { return !toastMessages().isEmpty(); }));
    EXPECT_TRUE(toastMessages().back().startsWith(QStringLiteral("Error printing invoice: "))) << toastMessages().back().toStdString();
    EXPECT_TRUE(toastMessages().back().contains(QStringLiteral("no printer")));
}

// The preview shows the bill's PDF under its title with "Close" and, with the edit right, "Edit";
// "Edit" closes it and opens the bill in the workspace.
TEST_F(DashboardRowActionOpenersTest, PreviewShowsThePdfAndEditOpensTheBill)
{
    const auto sales = seed(false, 2, 1);
    auto purchases = seed(true, 2, 1, 10);
    // Removing the order number before the app starts gives the preview a bill without one, and
    // its title then ends in "N/A".
    getIt().get<AppDatabase>()->customStatement(QStringLiteral("UPDATE purchases SET order_no = NULL WHERE id = ?"),
                                                {db::toSql(purchases[0].id)}, {QStringLiteral("purchases")});
    DesktopDashboard* d = dashboard();
    ASSERT_NE(d, nullptr);
    struct Seen {
        QString title;
        QStringList buttons;
        int pages = 0;
    };
    // Reads the open preview and presses the button whose action is `press`.
    auto answer = [](Seen* seen, QString press) {
        // The function has to schedule itself again, so it is held by a shared pointer that
        // outlives the call to answer().
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [seen, press, poll] {
            auto* dialog = shown<QDialog>("dashboardBillPreview");
            if (!dialog) {
                QTimer::singleShot(20, *poll);
                return;
            }
            auto* doc = dialog->findChild<QPdfDocument*>();
            // The page count can only be relied on once the document is ready, so an open dialog
            // is polled further until then. With no document in the dialog, pages stays 0 and the
            // tests fail on it.
            if (doc && doc->status() != QPdfDocument::Status::Ready) {
                QTimer::singleShot(20, *poll);
                return;
            }
            seen->title = dialog->windowTitle();
            seen->pages = doc ? doc->pageCount() : 0;
            QPushButton* chosen = nullptr;
            for (auto* b : dialog->findChildren<QPushButton*>()) {
                // Buttons without this property belong to something else in the dialog and are
                // left out of the list.
                if (!b->property("previewAction").isValid())
                    continue;
                seen->buttons << b->text();
                if (b->property("previewAction").toString() == press)
                    chosen = b;
            }
            // Clicked last, after everything has been copied into `seen`, because the click may
            // close the dialog.
            if (chosen)
                chosen->click();
        };
        QTimer::singleShot(20, *poll);
    };

    Seen plain;
    // Scheduled before the preview is opened: waitForTask returns only when the dialog has been
    // answered.
    answer(&plain, QString());
    EXPECT_FALSE(waitForTask(DashboardRowActionHooks::openers().preview(d, false, purchases[0].id, false)));
    EXPECT_EQ(plain.title, QStringLiteral("Purchase Preview - N/A"));
    EXPECT_EQ(plain.buttons, QStringList{QStringLiteral("Close")});
    EXPECT_GE(plain.pages, 1);

    Seen editing;
    answer(&editing, QStringLiteral("edit"));
    waitForTask(d->showPreview(true, sales[0].id));
    EXPECT_EQ(editing.title, QStringLiteral("Invoice Preview - ") + sales[0].orderNo);
    EXPECT_EQ(editing.buttons, (QStringList{QStringLiteral("Close"), QStringLiteral("Edit")}));
    EXPECT_GE(editing.pages, 1);
    EXPECT_TRUE(waitFor([&] { return app->currentRoute() != QStringLiteral("/dashboard"); })) << app->currentRoute().toStdString();
}

// Item detail, item edit and stock adjustment open the item screens for the row's item; a saved
// adjustment changes the stock and refreshes the dashboard, a closed form changes nothing.
TEST_F(DashboardRowActionOpenersTest, ItemActionsOpenTheItemScreensAndASavedAdjustmentRefreshes)
{
    const ItemModel item{.id = QStringLiteral("item-rice"), .companyId = kCompanyId, .itemType = 1, .name = QStringLiteral("Basmati Rice 5 kg"),
                         .serialNo = QStringLiteral("RICE5"), .sellingPrice = 540, .minStock = 10, .createdAt = kT0, .updatedAt = kT0};
    test_support::seedItem(item);
    DesktopDashboard* d = dashboard();
    ASSERT_NE(d, nullptr);

    int before = d->refreshCounter();
    // The task is kept and not awaited at once, since it ends only after the panel is closed
    // below. Awaiting it here would wait for a panel nobody closes.
    auto detail = d->itemAction(DesktopDashboard::ItemAction::detail, item.id);
    ItemDetailScreenDesktop* panel = nullptr;
    ASSERT_TRUE(waitFor([&] { return (panel = shown<ItemDetailScreenDesktop>()) != nullptr; }));
    ASSERT_TRUE(closeRightSideModal(panel));
    waitForTask(std::move(detail));
    // Closing the detail panel refreshes the dashboard even though nothing was saved, while the
    // edit form closed unsaved below leaves the counter as it was.
    EXPECT_GT(d->refreshCounter(), before);

    before = d->refreshCounter();
    auto edit = d->itemAction(DesktopDashboard::ItemAction::edit, item.id);
    ItemFormDesktop* form = nullptr;
    ASSERT_TRUE(waitFor([&] { return (form = shown<ItemFormDesktop>()) != nullptr; }));
    EXPECT_TRUE(form->isEdit());
    EXPECT_EQ(form->buildForm().name, item.name);
    ASSERT_TRUE(closeRightSideModal(form));
    waitForTask(std::move(edit));
    EXPECT_EQ(d->refreshCounter(), before);

    // `before` is still valid here, because the check above showed that the edit left the counter
    // unchanged.
    auto adjusting = d->itemAction(DesktopDashboard::ItemAction::adjustStock, item.id);
    AdjustStockForm* adjust = nullptr;
    ASSERT_TRUE(waitFor([&] { return (adjust = shown<AdjustStockForm>()) != nullptr; }));
    adjust->chooseWarehouse(QStringLiteral("wh-1"));
    adjust->findChild<CommonTextField*>(QStringLiteral("adjustQuantity"))->setText(QStringLiteral("4"));
    adjust->findChild<CommonTextField*>(QStringLiteral("adjustPrice"))->setText(QStringLiteral("500"));
    ASSERT_TRUE(adjust->submit());
    waitForTask(std::move(adjusting));
    EXPECT_GT(d->refreshCounter(), before);
    // The item was seeded without stock in this warehouse, so the total equals the 4 entered in
    // the form.
    EXPECT_DOUBLE_EQ(getIt().get<WarehousesItemsRepository>()->getTotalAvailableStockForItem(item.id, QStringLiteral("wh-1")), 4.0);

    // An item deleted meanwhile cannot be opened.
    CommonSnackbar::closeAll();
    // There is no panel to close in this case: the task ends by itself and leaves only the toast.
    waitForTask(d->itemAction(DesktopDashboard::ItemAction::edit, QStringLiteral("no-such-item")));
    ASSERT_TRUE(waitFor([] { return !toastMessages().isEmpty(); }));
    EXPECT_EQ(toastMessages().back(), QStringLiteral("Error opening item edit"));
}
