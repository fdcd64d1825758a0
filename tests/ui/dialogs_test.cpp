/*
 * Drives confirmation dialogs, side panels, file dialogs and the date picker with mouse and key
 * events in a shown window, and checks both the geometry on screen and the result the caller
 * receives. A test starts a QCoro task that opens a layer, finds that layer through the overlay
 * list or the application's top-level widgets, acts on it, and then waits for the task. That order
 * matters: waiting before the closing click would run the event loop with nothing to end it. Phone
 * tests first force a layout flag that is shared by the process, and a guard object clears it
 * again.
 */
#include "ui_fixture.h"

#include "app/my_app.h"

#include "utils/startup_wait.h"
#include "generated/app_localizations.h"
#include "platform/layout_mode.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/qt_file_dialogs.h"
#include "widgets/common/right_side_modal.h"
#include "app/app_routes.h"
#include "support/wait_and_shots.h"
#include "widgets/layouts/mobile/phone_touch_popups.h"

#include <QCoro/QCoroTask>

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The phone layout for the length of a test (also when an assertion ends it early).
struct PhoneLayoutForTest {
    // The flag sits in a shared instance, not in the fixture, so a test creates this guard before
    // it builds the widgets it wants in the phone layout.
    PhoneLayoutForTest() { LayoutMode::instance().setPhoneBuildForTesting(true); }
    // Passing nullopt drops the forced value instead of forcing false. A failed ASSERT returns
    // from the test body, so this destructor still runs and the next test does not inherit the
    // phone layout.
    ~PhoneLayoutForTest() { LayoutMode::instance().setPhoneBuildForTesting(std::nullopt); }
};

} // namespace

// Gives each test a window of its own with a known size. The expected numbers below follow from
// it: QRect::right() is left + width - 1, so a panel flush with the right edge of a 1000 px window
// reports 999.
class DialogTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window.resize(1000, 700);
        window.show();
    }
    // A confirmation without a cancel button that runs `onConfirm`.
    static DeleteAlertDialog::Options confirmOnly(std::function<void()> onConfirm)
    {
        // Title and message are fillers; the tests that use these options look only at the action
        // and the result.
        DeleteAlertDialog::Options o;
        o.title = QStringLiteral("t");
        o.message = QStringLiteral("m");
        o.hideCancel = true;
        o.onConfirm = std::move(onConfirm);
        return o;
    }
    // The overlay opened last, taken from the end of the list, or null when none is open. Tests
    // use the null case as the sign that a layer has closed.
    ModalOverlay* top() const
    {
        const auto list = ModalOverlay::openOverlays(&window);
        return list.isEmpty() ? nullptr : list.last();
    }
    // The file dialog on screen once it shows, settled; none when it does not.
    static QFileDialog* shownFileDialog()
    {
        QFileDialog* dialog = nullptr;
        // EXPECT is used because an ASSERT cannot leave a function that returns a value. After 3
        // seconds without a dialog this records a failure and the function returns null, so
        // callers assert on the pointer before they use it.
        EXPECT_TRUE(waitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
                    dialog = d;
            return dialog != nullptr;
        }, 3000));
        // The dialog is already visible here; the short wait lets pending layout and move events
        // run before a caller measures it.
        QTest::qWait(30);
        return dialog;
    }
    // The calendar of a date field once it shows; none while it does not.
    static QDialog* shownCalendar()
    {
        // A single look without waiting, so callers poll it with waitFor. The object name keeps
        // other visible dialogs from being taken for the calendar.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->objectName() == QStringLiteral("datePickerDialog"))
                return d;
        return nullptr;
    }
    // Destroyed after the test body has returned, so the tasks and guards local to a test go
    // before the window they refer to.
    QWidget window;
};

TEST_F(DialogTest, DefaultButtonTextsFollowTheLanguage)
{
    for (const char* code : {"en", "hi"}) {
        // The language is switched before the options are built and the dialog is shown, so the
        // default texts can only come from the new language.
        LocalizationX::instance().setLocale(QString::fromLatin1(code));
        DeleteAlertDialog::Options o;
        o.title = QStringLiteral("Delete Item");
        o.message = QStringLiteral("Sure?");
        auto task = DeleteAlertDialog::show(&window, o);
        // No wait is needed: a QCoro task runs at once up to its first suspension, and the overlay
        // is expected to be open by then.
        ASSERT_TRUE(top());
        EXPECT_EQ(top()->findChild<QPushButton*>(QStringLiteral("dialogConfirmButton"))->text(), loc("delete"));
        EXPECT_EQ(top()->findChild<QPushButton*>(QStringLiteral("dialogCancelButton"))->text(), loc("cancel"));
        QTest::mouseClick(top()->findChild<QPushButton*>(QStringLiteral("dialogCancelButton")), Qt::LeftButton);
        // Cancel answers false, which is distinct from the empty result of a dismissed dialog.
        EXPECT_EQ(QCoro::waitFor(task), std::optional<bool>(false));
    }
    // The loop compares the buttons with loc() itself, which would also pass if the language never
    // changed. This fixed text, read while Hindi from the last pass is still set, proves that the
    // switch took place.
    EXPECT_EQ(loc("delete"), QStringLiteral("हटाएँ"));
}

TEST_F(DialogTest, ConfirmClosesWithTrueThenRunsTheAction)
{
    // Starts as false, so the test fails both when the action never runs and when it runs while
    // the overlay is still listed.
    bool closedBeforeAction = false;
    auto task = DeleteAlertDialog::show(&window, confirmOnly([&] { closedBeforeAction = top() == nullptr; }));
    EXPECT_FALSE(top()->findChild<QPushButton*>(QStringLiteral("dialogCancelButton")));
    QTest::mouseClick(top()->findChild<QPushButton*>(QStringLiteral("dialogConfirmButton")), Qt::LeftButton);
    // Checked before the task is awaited, so the action must have run by the time the click
    // returns.
    EXPECT_TRUE(closedBeforeAction);
    EXPECT_EQ(QCoro::waitFor(task), std::optional<bool>(true));
}

TEST_F(DialogTest, OutsideClickGivesNoResultAndNoAction)
{
    bool confirmed = false;
    auto task = DeleteAlertDialog::show(&window, confirmOnly([&] { confirmed = true; }));
    // The click goes to the overlay itself, at a point near its corner that the panel does not
    // cover.
    QTest::mouseClick(top(), Qt::LeftButton, {}, QPoint(3, 3));
    // Nullopt means dismissed without an answer; false is kept for the cancel button.
    EXPECT_EQ(QCoro::waitFor(task), std::nullopt);
    EXPECT_FALSE(confirmed);
}

TEST_F(DialogTest, InvalidExtraContentKeepsTheDialogOpen)
{
    bool confirmed = false;
    DeleteAlertDialog::Options o;
    o.title = QStringLiteral("Delete Account");
    o.message = QStringLiteral("Type DELETE");
    o.onConfirm = [&] { confirmed = true; };
    CommonTextField::Options fo;
    fo.maxLines = 1;
    // The validator returns nullopt for valid text and otherwise the message to display, which is
    // what errorText() is compared with below.
    fo.validator = [](const QString& s) -> std::optional<QString> {
        if (s != QLatin1String("DELETE"))
            return QStringLiteral("Type DELETE");
        return std::nullopt;
    };
    // The raw pointer is kept so that the test can read the error and type into the field after
    // handing it to the dialog. It is used only while the dialog is open.
    auto* field = new CommonTextField(QStringLiteral("DELETE"), fo);
    o.extraContent = field;
    auto task = DeleteAlertDialog::show(&window, o);
    auto* confirm = top()->findChild<QPushButton*>(QStringLiteral("dialogConfirmButton"));
    // The field does not hold the required word yet, so this click must show the error, leave the
    // dialog open and skip the action. The same button pointer then serves for the second click.
    QTest::mouseClick(confirm, Qt::LeftButton);
    EXPECT_TRUE(top());
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(field->errorText(), QStringLiteral("Type DELETE"));
    QTest::keyClicks(field->editor(), QStringLiteral("DELETE"));
    QTest::mouseClick(confirm, Qt::LeftButton);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(QCoro::waitFor(task), std::optional<bool>(true));
}

TEST_F(DialogTest, SidePanelFollowsTheWindowWidth)
{
    int results = 0;
    // Starts as a valid value, so finding it invalid at the end proves that the callback wrote to
    // it.
    QVariant last = QStringLiteral("unset");
    // 0.82 is the panel's share of the window width and true lets a click on the dimmed area close
    // it. The callback counts its calls, because the result must be delivered to it exactly once.
    auto task = showRightSideModal([] { return new QLabel(QStringLiteral("form")); }, &window, 0.82, true,
                                   [&](const QVariant& v) { ++results; last = v; });
    ModalOverlay* panel = top();
    ASSERT_TRUE(panel);
    // It slides in to the right edge.
    EXPECT_TRUE(waitFor([&] { return panel->panel()->geometry().right() == 999; }));
    // 0.82 x 1000 = 820, over the full window height of 700.
    EXPECT_EQ(panel->panel()->width(), 820);
    EXPECT_EQ(panel->panel()->height(), 700);
    // Resizing while the panel is open must recompute its width and keep it at the edge: 0.82 x
    // 1500 = 1230, with its right side at 1499.
    window.resize(1500, 700);
    EXPECT_TRUE(waitFor([&] { return panel->panel()->width() == 1230 && panel->panel()->geometry().right() == 1499; }));
    // The panel now starts at x = 1500 - 1230 = 270, so x = 50 lies on the dimmed area.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(50, 300)); // the dimmed area
    // Dismissal yields an invalid QVariant, both from the task and in the callback.
    EXPECT_FALSE(QCoro::waitFor(task).isValid());
    EXPECT_EQ(results, 1);
    EXPECT_FALSE(last.isValid());
}

TEST_F(DialogTest, SidePanelThatIgnoresTheBarrierClosesWithItsValue)
{
    auto* form = new QPushButton(QStringLiteral("save"));
    // The content closes its own panel: it passes itself to closeRightSideModal, along with the
    // value that the waiting task must return.
    QObject::connect(form, &QPushButton::clicked, [form] { closeRightSideModal(form, true); });
    // The builder hands back the button made above, so the test can click it later. At 0.4 the
    // panel covers the right 400 px, which leaves (20, 20) on the dimmed area; the final false
    // turns off closing from there.
    auto task = showRightSideModal([form] { return form; }, &window, 0.4, false);
    QTest::mouseClick(top(), Qt::LeftButton, {}, QPoint(20, 20));
    // Lets a close that was merely queued by the click take effect before the check that the panel
    // is still open.
    processEvents();
    ASSERT_TRUE(top());
    // Waits for the slide to end, so the button is clicked at its final place.
    ASSERT_TRUE(waitFor([&] { return top()->panel()->geometry().right() == 999; }));
    QTest::mouseClick(form, Qt::LeftButton);
    EXPECT_EQ(QCoro::waitFor(task), QVariant(true));
}

TEST_F(DialogTest, RouteSideSheetDefaultsToEightyTwoPercent)
{
    // No width is given here, so the expected 820 px comes from the route's own default share of
    // the 1000 px window.
    auto task = AppRoutes::rightSideModal(&window, new QLabel(QStringLiteral("sheet")));
    ModalOverlay* sheet = top();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(waitFor([&] { return sheet->panel()->geometry().right() == 999; }));
    EXPECT_EQ(sheet->panel()->width(), 820);
    // The sheet spans x = 180 to 999, so x = 100 falls beside it and dismisses it.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(100, 350));
    EXPECT_FALSE(QCoro::waitFor(task).isValid());
    EXPECT_TRUE(ModalOverlay::openOverlays(&window).isEmpty());
}

namespace {

// Runs `task` to its end and keeps what it gave.
QCoro::Task<void> keepResult(QCoro::Task<QVariant> task, std::shared_ptr<std::optional<QVariant>> out)
{
    *out = co_await std::move(task);
}

} // namespace

// A layer's waiter learns its result however the layer goes: deleted at once after closing (as a
// flush of deferred deletions does, which every QTest wait runs), destroyed with its window, or
// asked after it closed.
TEST_F(DialogTest, ALayersResultReachesItsWaiterHoweverTheLayerGoes)
{
    enum class Way { closedThenDeferredDeletionsRun, destroyedWithItsWindow, askedAfterTheClose };
    // The case of the destroyed window never reads closedWith, since nothing closes that layer
    // with a value; its waiter must receive an invalid QVariant.
    const struct {
        Way way;
        QVariant closedWith;
        QVariant expected;
    } cases[] = {
        {Way::closedThenDeferredDeletionsRun, QVariant(true), QVariant(true)},
        {Way::destroyedWithItsWindow, QVariant(), QVariant()},
        {Way::askedAfterTheClose, QVariant(7), QVariant(7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.way));
        // Each case has a host of its own because one of them destroys it, which the fixture's
        // window would not survive.
        auto host = std::make_unique<QWidget>();
        host->resize(600, 400);
        host->show();
        auto* layer = new ModalOverlay(host.get(), new QLabel(QStringLiteral("panel")), ModalOverlay::Options{});
        layer->open();
        // Shared with the coroutine, so its target stays alive even if the waiter resumes late.
        // The outer optional tells "never resumed" from "resumed with an invalid QVariant", which
        // the case of the destroyed window expects.
        auto got = std::make_shared<std::optional<QVariant>>();
        if (c.way == Way::askedAfterTheClose) {
            // No events run between closing and asking, so a deferred deletion cannot remove the
            // layer before result() is called on it.
            layer->closeWith(c.closedWith);
            keepResult(layer->result(), got);
        } else {
            // The returned task is dropped, but a QCoro coroutine carries on without it. It has
            // started and is waiting on the layer before the close or the destruction below.
            keepResult(layer->result(), got);
            if (c.way == Way::closedThenDeferredDeletionsRun) {
                layer->closeWith(c.closedWith);
                // Carries out pending deleteLater() calls now, without returning to an event loop,
                // so the layer can go before its waiter has had a turn.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            } else {
                host.reset();
            }
        }
        EXPECT_TRUE(waitFor([&] { return got->has_value(); }, 1000)) << "the waiter was never resumed";
        // If the waiter never resumed, the fallback text matches no case, so the comparison fails
        // plainly instead of reading an empty optional.
        EXPECT_EQ(got->value_or(QStringLiteral("none")), c.expected);
    }
}

// In the phone layout the save and open dialogs are the program's own (Qt's) file dialog laid
// over the window like a page: no wider than a 360 px phone, inside its window.
TEST_F(DialogTest, PhoneSaveAndOpenDialogsFitANarrowWindow)
{
    PhoneLayoutForTest phone;
    window.resize(360, 640);
    window.activateWindow();
    // Showing and activating a window are asynchronous, so the test waits until the window system
    // reports it active before it opens a dialog.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QtFileDialogs dialogs;
    const QString folder = QDir::tempPath();
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "open");
        // The call opens the dialog and then stays suspended. The task is kept so that its answer
        // can be collected after the dialog is rejected.
        QCoro::Task<std::optional<QString>> asking =
            save ? dialogs.saveFile(QStringLiteral("bill.pdf"), {QStringLiteral("PDF"), {QStringLiteral("pdf")}}, folder)
                 : dialogs.openFile({QStringLiteral("PDF"), {QStringLiteral("pdf")}}, folder);
        QFileDialog* dialog = shownFileDialog();
        ASSERT_TRUE(dialog);
        // The dialog is a top-level widget whose geometry() is in screen coordinates, so the
        // window's area is mapped to the screen before the two are compared.
        const QRect bounds(window.mapToGlobal(QPoint(0, 0)), window.size());
        // (Its area: a window system may draw its title bar around it.)
        EXPECT_LE(dialog->width(), 360);
        EXPECT_TRUE(bounds.contains(dialog->geometry())) << dialog->geometry().x() << "," << dialog->geometry().y() << " "
                                                         << dialog->geometry().width() << "x" << dialog->geometry().height();
        // The current width alone could hide a layout that barely fits, so the smallest width the
        // dialog asks for must be at most 344 px.
        EXPECT_LE(dialog->minimumSizeHint().width(), 360 - 16) << "room to spare on a 360 px phone";
        // Rejecting ends the wait with nullopt, the answer for no file chosen.
        dialog->reject();
        EXPECT_FALSE(waitForTask(std::move(asking)).has_value());
    }
}

// A starting folder a fresh home lacks ("Documents") opens its nearest folder that exists, in the
// save, open and folder dialogs alike; Enter in the folder chooser then takes that folder.
TEST_F(DialogTest, FileDialogsStartInAFolderThatExists)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTemporaryDir home;
    // Neither of the two last path parts exists in the fresh temporary folder, so the nearest
    // existing one is the temporary folder itself, two levels up.
    const QString missing = home.path() + QStringLiteral("/Documents/Orvane");
    QtFileDialogs dialogs;
    for (const char* kind : {"save", "open", "folder"}) {
        SCOPED_TRACE(kind);
        const QString k = QString::fromLatin1(kind);
        QCoro::Task<std::optional<QString>> asking =
            k == QLatin1String("save")   ? dialogs.saveFile(QStringLiteral("bill.pdf"), {QStringLiteral("PDF"), {QStringLiteral("pdf")}}, missing)
            : k == QLatin1String("open") ? dialogs.openFile({QStringLiteral("PDF"), {QStringLiteral("pdf")}}, missing)
                                         : dialogs.pickFolder(missing);
        QFileDialog* dialog = shownFileDialog();
        ASSERT_TRUE(dialog);
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link, which would make equal folders differ as text.
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(home.path()).canonicalPath());
        if (k == QLatin1String("folder")) {
            // The focus is in the name box, as the dialog opens.
            QWidget* f = QApplication::focusWidget();
            ASSERT_NE(f, nullptr);
            QTest::keyClick(f, Qt::Key_Return);
            const auto chosen = waitForTask(std::move(asking));
            ASSERT_TRUE(chosen.has_value()) << "Enter took no folder";
            EXPECT_EQ(QDir(*chosen).canonicalPath(), QDir(home.path()).canonicalPath());
            // Enter has already closed this dialog and its task has been moved away, so the reject
            // and the second wait below must be skipped.
            continue;
        }
        dialog->reject();
        EXPECT_FALSE(waitForTask(std::move(asking)).has_value());
    }
}

// On a phone the confirmation dialog takes the width of a 360 px window less its margins; its
// texts wrap and both buttons stay inside.
TEST_F(DialogTest, PhoneConfirmationFitsANarrowWindow)
{
    PhoneLayoutForTest phone;
    window.resize(360, 640);
    // Lets the resize reach the window before the dialog is laid out against it.
    QTest::qWait(20);
    DeleteAlertDialog::Options o;
    // Title and message are both too long for one line at this width, so the dialog fits only if
    // they wrap.
    o.title = QStringLiteral("Delete this item and every batch of it?");
    o.message = QStringLiteral("The item, its batches and its stock movements are deleted. This cannot be undone.");
    auto task = DeleteAlertDialog::show(&window, o);
    const auto layers = ModalOverlay::openOverlays(&window);
    ASSERT_FALSE(layers.isEmpty());
    QTest::qWait(30);
    QWidget* panel = layers.last()->panel();
    // The panel is a child inside the window, not a window of its own, so its position is mapped
    // to window coordinates rather than to the screen.
    const QRect inWindow(panel->mapTo(&window, QPoint(0, 0)), panel->size());
    EXPECT_TRUE(window.rect().contains(inWindow));
    for (QPushButton* b : panel->findChildren<QPushButton*>()) {
        const QRect r(b->mapTo(&window, QPoint(0, 0)), b->size());
        EXPECT_TRUE(window.rect().contains(r)) << b->text().toStdString();
    }
    // The dialog's smallest width must leave 48 px of the window free: 360 - 48 = 312. Text that
    // did not wrap would push it past that.
    EXPECT_LE(panel->findChild<DeleteAlertDialog*>()->minimumSizeHint().width(), 360 - 48);
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("dialogCancelButton")), Qt::LeftButton);
    EXPECT_EQ(QCoro::waitFor(task), std::optional<bool>(false));
}

// On a phone the calendar of a date field opens inside a 360 px window (no column of week
// numbers), not past its right edge.
TEST_F(DialogTest, PhoneCalendarOpensInsideANarrowWindow)
{
    PhoneLayoutForTest phone;
    window.resize(360, 640);
    auto* field = new CommonDatePickerField(CommonDatePickerField::Options{}, &window);
    // The field ends at x = 350, only 10 px from the window's edge. A calendar aligned with its
    // left side at x = 200 would leave the window if it were wider than 160 px.
    field->setGeometry(200, 300, 150, 60);
    field->show();
    QTest::qWait(20);
    // Held by pointer so that the task can be dropped at a chosen moment, after the dialog is
    // rejected and events have run.
    auto picking = std::make_unique<QCoro::Task<void>>(field->openPicker());
    QDialog* dialog = nullptr;
    // The predicate also stores the dialog it finds, so the pointer is set once the wait succeeds.
    ASSERT_TRUE(waitFor([&] { return (dialog = shownCalendar()) != nullptr; }));
    QTest::qWait(30);
    const QRect bounds(window.mapToGlobal(QPoint(0, 0)), window.size());
    EXPECT_TRUE(bounds.contains(dialog->geometry())) << dialog->geometry().x() << "," << dialog->geometry().y() << " "
                                                     << dialog->geometry().width() << "x" << dialog->geometry().height();
    auto* calendar = dialog->findChild<QCalendarWidget*>();
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
    dialog->reject();
    QTest::qWait(20);
    picking.reset();
}

// On a phone the calendar of a date field shows the whole month inside the window, at 360 x 640
// and at 390 x 844, with every target a finger's (the program's touch sizing in place): each day
// of a month of six weeks and of a short month lies whole in sight and is at least 48 x 48, and
// the 28th picked by a tap and OK is the date the field reports.
TEST_F(DialogTest, PhoneCalendarShowsTheWholeMonth)
{
    PhoneLayoutForTest phone;
    PhoneTouchPopups::ensureInstalled();
    for (const QSize size : {QSize(360, 640), QSize(390, 844)}) {
        // August 2026 starts on a Saturday and its 31 days touch six weeks whether the week begins
        // on Sunday or Monday. February 2026 has 28 days and needs four or five.
        for (const QDate month : {QDate(2026, 8, 1), QDate(2026, 2, 1)}) {
            SCOPED_TRACE(QStringLiteral("%1x%2 %3").arg(size.width()).arg(size.height()).arg(month.toString(Qt::ISODate)).toStdString());
            window.resize(size);
            std::optional<QDateTime> picked;
            CommonDatePickerField::Options o;
            // Preselects the 3rd, which opens the calendar at the wanted month and differs from
            // the 28th, so the date reported later must come from the tap.
            o.selectedDate = QDateTime(month.addDays(2), QTime(0, 0));
            o.onDateSelected = [&picked](const QDateTime& d) { picked = d; };
            auto* field = new CommonDatePickerField(std::move(o), &window);
            field->setGeometry(8, size.height() / 2, size.width() - 16, 60);
            field->show();
            QTest::qWait(20);
            QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
            // A QPointer turns null when the dialog is deleted, so the wait after OK can test it
            // whether the dialog was hidden or destroyed.
            QPointer<QDialog> dialog;
            ASSERT_TRUE(waitFor([&] { return (dialog = shownCalendar()) != nullptr; }));
            QTest::qWait(30);
            test_support::frameShot(*dialog, QStringLiteral("phone-calendar-%1-%2").arg(size.width()).arg(month.month()));
            const QRect bounds(window.mapToGlobal(QPoint(0, 0)), window.size());
            const QRect shown = dialog->geometry();
            EXPECT_TRUE(bounds.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
            // The object name is the one Qt gives to the grid inside QCalendarWidget.
            auto* days = dialog->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
            ASSERT_TRUE(days);
            // The days of the month in the grid: from its 1st to its last, row by row.
            std::vector<QModelIndex> cells;
            bool done = false;
            for (int row = 0; row < days->model()->rowCount() && !done; ++row)
                for (int col = 0; col < days->model()->columnCount() && !done; ++col) {
                    const QModelIndex i = days->model()->index(row, col);
                    bool number = false;
                    const int day = i.data().toInt(&number);
                    // Skips the day names, which are not numbers, and the last days of the
                    // previous month. With a Monday start, August 2026 has 27 to 31 before its
                    // 1st; these are passed over and collecting begins at 1.
                    if (!number || (cells.empty() && day != 1))
                        continue;
                    // The next day must be one more than the number collected. After the 31st the
                    // following cell reads 1 instead of 32, which ends the scan before the next
                    // month's days.
                    if (day == int(cells.size()) + 1)
                        cells.push_back(i);
                    else
                        done = true;
                }
            // An ASSERT, because the tap below reads cells[27]; a full count of at least 28 makes
            // that index valid.
            ASSERT_EQ(int(cells.size()), month.daysInMonth());
            for (std::size_t d = 0; d < cells.size(); ++d) {
                const QRect cell = days->visualRect(cells[d]);
                // visualRect() is relative to the viewport, so the cell is mapped to the screen
                // for the comparison with the dialog and the window. The viewport check is
                // separate: a cell scrolled out of the grid could still lie within the dialog's
                // area.
                const QRect global(days->viewport()->mapToGlobal(cell.topLeft()), cell.size());
                EXPECT_TRUE(days->viewport()->rect().contains(cell) && shown.contains(global) && bounds.contains(global))
                    << "day " << d + 1 << " at " << global.x() << "," << global.y() << " " << global.width() << "x" << global.height();
                EXPECT_GE(cell.width(), 48) << "day " << d + 1;
                EXPECT_GE(cell.height(), 48) << "day " << d + 1;
            }
            // Index 27 is the 28th, a day that every month has.
            QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(cells[27]).center());
            auto* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            const QRect okAt(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            EXPECT_TRUE(bounds.contains(okAt));
            QTest::mouseClick(ok, Qt::LeftButton);
            ASSERT_TRUE(waitFor([&] { return !dialog || !dialog->isVisible(); }));
            // The dialog can vanish before the field's callback has run, so the reported date gets
            // a wait of its own.
            EXPECT_TRUE(waitFor([&] { return picked.has_value(); }, 3000));
            // The 1st plus 27 days is the 28th, reported at midnight.
            EXPECT_EQ(picked, std::optional<QDateTime>(QDateTime(month.addDays(27), QTime(0, 0))));
            // The window is shared by all four passes, so the old field is removed before the next
            // one is placed. It also has to go before `picked`, which its callback refers to.
            delete field;
            QTest::qWait(20);
        }
    }
}
