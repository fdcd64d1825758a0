/*
 * Shows the export panel and the keyboard shortcuts panel as real widgets and checks what a user
 * would see. The export tests share a fixture that adds the export services, scripted file dialogs
 * and a toast host to the sales report setup and saves one sale to export. An export is started
 * from the menu or by a direct call, events are pumped until a toast or a state change shows that
 * it ended, and then the cubit's state, the button and the toasts are compared. The shortcuts test
 * uses no fixture and reads the panel's child widgets by object name.
 */
#include "tally/tally_support.h"
#include "support/shop_toasts.h"

#include "reports/sales/sales_report_fixture.h"

#include "cubit/export/export_cubit.h"
#include "platform/file_dialogs.h"
#include "screens/settings/export_data_panel.h"
#include "screens/settings/keyboard_shortcuts_panel.h"
#include "services/tally/export_repository.h"
#include "composition/tally_registrations.h"
#include "utils/app_shortcuts.h"
#include "widgets/common/common_snackbar.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

using test_support::toastMessages;

namespace {

// The export panel in a window of the desktop's size, over the real database.
class TallyPanels : public SalesReportTest {
protected:
    void SetUp() override
    {
        SalesReportTest::SetUp();
        registerTallyExportServices(getIt());
        // Folder questions are answered from a queue instead of a native window that would wait
        // for a person. The pointer is to a member of this fixture, so TearDown has to put nullptr
        // back before the member is destroyed.
        FileDialogs::install(&dialogs);
        window.resize(1366, 768);
        CommonSnackbar::setHost(&window);
        // 100 taxable plus 18 tax makes the 118 passed as the bill's total.
        saveSale(2, QStringLiteral("1"), april(3), QStringLiteral("cust-1"), 118, {taxed(saleLine(QStringLiteral("item-a"), 1, 100), 100, 18, 18, false)});
    }
    void TearDown() override
    {
        // Toasts are closed while their host is still set, and the host is cleared before the
        // window member goes.
        CommonSnackbar::closeAll();
        CommonSnackbar::setHost(nullptr);
        FileDialogs::install(nullptr);
        SalesReportTest::TearDown();
    }
    ExportDataPanel* openPanel()
    {
        // The window is the parent and deletes the panel with itself, so the returned pointer
        // stays valid through the test.
        auto* panel = new ExportDataPanel(&window);
        // int() drops the fraction: left edge 887 and width 478, so the panel ends at 1365 of the
        // 1366 pixels.
        panel->setGeometry(int(1366 * 0.65), 0, int(1366 * 0.35), 768);
        window.show();
        QApplication::processEvents();
        return panel;
    }
    // Pumps events until done() holds or 2000 rounds have passed. Running out of rounds is not
    // reported here, so the expectation after the call has to catch it.
    template <typename F>
    static void waitUntil(F&& done)
    {
        for (int i = 0; i < 2000 && !done(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    ScriptedFileDialogs dialogs;
    QWidget window;
    QTemporaryDir out;
};

} // namespace

// The menu offers XML and JSON; while an export runs the button shows its ring and cannot be
// used; a success is told once with the folder and the panel is ready again; a cancel is silent.
TEST_F(TallyPanels, ExportPanelRunsAndReportsAnExport)
{
    getIt().get<tally::ExportRepository>()->options().pageSize = 1;
    ExportDataPanel* panel = openPanel();
    QStringList labels;
    for (QAction* a : panel->formatMenu()->actions())
        labels << a->text() + QLatin1Char('=') + a->data().toString();
    EXPECT_EQ(labels, (QStringList{QStringLiteral("XML=xml"), QStringLiteral("JSON=json")}));
    EXPECT_TRUE(panel->exportButton()->isEnabled());
    window.grab().save(QStringLiteral("/tmp/tally-export-panel.png"));

    // The answer is queued before the trigger because the export may ask for the folder while
    // trigger() is still running.
    dialogs.enqueue(out.path());
    panel->formatMenu()->actions()[0]->trigger();
    // No events have been pumped since the trigger, so the running state can still be observed
    // here.
    EXPECT_TRUE(std::holds_alternative<ExportLoading>(panel->cubit()->state()));
    EXPECT_FALSE(panel->exportButton()->isEnabled());
    EXPECT_FALSE(panel->exportButton()->isVisible());
    window.grab().save(QStringLiteral("/tmp/tally-export-panel-running.png"));
    waitUntil([&] { return !toastMessages().isEmpty(); });
    EXPECT_EQ(toastMessages(), QStringList{QStringLiteral("Exported to: ") + QDir(out.path()).absolutePath()});
    EXPECT_TRUE(std::holds_alternative<ExportInitial>(panel->cubit()->state()));
    EXPECT_TRUE(panel->exportButton()->isVisible());
    EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("voucher.xml"))));
    window.grab().save(QStringLiteral("/tmp/tally-export-panel-done.png"));
    // The success toast is removed so that the empty list expected after the cancel is not spoilt
    // by it.
    CommonSnackbar::closeAll();

    // nullopt is the answer of a dialog closed without a choice.
    dialogs.enqueue(std::nullopt);
    panel->formatMenu()->actions()[1]->trigger();
    waitUntil([&] { return std::holds_alternative<ExportInitial>(panel->cubit()->state()); });
    // One more round gives a toast posted along with the state change the chance to appear before
    // the list is checked.
    QApplication::processEvents();
    EXPECT_EQ(toastMessages(), QStringList());
    EXPECT_TRUE(panel->exportButton()->isEnabled());
}

// An error is shown as "Error: " and the holder's text (a staff member without the right).
TEST_F(TallyPanels, ExportPanelShowsTheError)
{
    becomeStaff({QStringLiteral("view_sale")});
    ExportDataPanel* panel = openPanel();
    panel->startExport(QStringLiteral("xml"));
    waitUntil([&] { return !toastMessages().isEmpty(); });
    EXPECT_EQ(toastMessages(), QStringList{QStringLiteral("Error: You do not have permission for this action")});
    // No dialog was asked for, so the refusal comes before the folder question.
    EXPECT_TRUE(dialogs.requests().empty());
    window.grab().save(QStringLiteral("/tmp/tally-export-panel-error.png"));
}

// Seven rows in the list's order, each with its key boxes and "+" between them; a key text of
// one part is one box without "+".
TEST(ShortcutsPanel, ListsTheSevenShortcutsWithTheirKeys)
{
    QWidget window;
    window.resize(1366, 768);
    auto* panel = new KeyboardShortcutsPanel(&window);
    panel->setGeometry(int(1366 * 0.7), 0, int(1366 * 0.3), 768);
    window.show();
    QApplication::processEvents();
    const auto rows = panel->findChildren<QWidget*>(QStringLiteral("shortcutRow"));
    // An assert, because rows and routes are read by fixed index below.
    ASSERT_EQ(rows.size(), 7);
    QStringList labels, routes;
    for (QWidget* r : rows) {
        labels << r->findChild<QLabel*>(QStringLiteral("shortcutLabel"))->text();
        routes << r->property("route").toString() + QLatin1Char('#') + QString::number(r->property("menuIndex").toInt());
    }
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Items"), QStringLiteral("Sale Bill"), QStringLiteral("Purchase Bill"), QStringLiteral("Customers"),
                                   QStringLiteral("Suppliers"), QStringLiteral("Bank"), QStringLiteral("Reports")}));
    // Customers and Suppliers share one route; the menu index, 9 or 14, tells them apart.
    EXPECT_EQ(routes[3], QStringLiteral("/parties#9"));
    EXPECT_EQ(routes[4], QStringLiteral("/parties#14"));
    QStringList boxes;
    for (QLabel* l : rows[0]->findChildren<QLabel*>(QStringLiteral("shortcutKeyBox")))
        boxes << l->text();
    EXPECT_EQ(boxes, (QStringList{QStringLiteral("Ctrl"), QStringLiteral("Shift"), QStringLiteral("I")}));
    EXPECT_EQ(rows[0]->findChildren<QLabel*>(QStringLiteral("shortcutKeyPlus")).size(), 2);
    // A row narrower than its size hint would cut its text; one pixel of difference is let
    // through.
    for (QWidget* r : rows)
        EXPECT_GE(r->width(), r->sizeHint().width() - 1) << "clipped row";
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("shortcutsFooter"))->text(),
              QStringLiteral("Press a shortcut anywhere in the app to jump to that screen."));
    window.grab().save(QStringLiteral("/tmp/tally-shortcuts-panel.png"));

    ShortcutKeyChip single(QStringLiteral("F1"));
    EXPECT_EQ(single.findChildren<QLabel*>(QStringLiteral("shortcutKeyBox")).size(), 1);
    EXPECT_TRUE(single.findChildren<QLabel*>(QStringLiteral("shortcutKeyPlus")).isEmpty());
}
