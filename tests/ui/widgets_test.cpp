/*
 * Exercises the shared widgets one by one, without starting the application. A test builds a
 * widget from options and callbacks, sends it keys, clicks or wheel turns, and then reads back its
 * state and what the callbacks recorded. Those records are locals captured by reference and
 * declared ahead of the widget, so they outlive it.
 */
#include "shell/shell_test_support.h"
#include "ui_fixture.h"

#include "app/my_app.h"

#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_button.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

TEST_F(UiTest, CustomButtonWithoutActionIsDisabled)
{
    // An empty function as the action is what disables the button; there is no separate flag to
    // set.
    CustomButton idle(QStringLiteral("Save"), {});
    EXPECT_FALSE(idle.isEnabled());
    int presses = 0;
    CustomButton active(QStringLiteral("Save"), [&] { ++presses; });
    active.show();
    QTest::mouseClick(&active, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(active.height(), 48);
}

TEST_F(UiTest, TextFieldLimitsAndFilters)
{
    CommonTextField::Options o;
    o.maxLines = 1;
    // Fifteen characters are typed below, and the last two, Z and 5, are refused.
    o.maxLength = 13;
    CommonTextField gstin(QStringLiteral("GSTIN"), o);
    QTest::keyClicks(gstin.editor(), QStringLiteral("24ABCDE1234F1Z5"));
    EXPECT_EQ(gstin.text(), QStringLiteral("24ABCDE1234F1"));

    CommonTextField::Options d;
    d.maxLines = 1;
    // Keys arrive one at a time, so the filter judges each one against the text so far: "a" is
    // refused after "12", and "5" is refused after "12.34" because it would be a third decimal.
    d.inputFormatters = {CommonTextField::decimal(2)};
    QString changed;
    d.onChanged = [&](const QString& s) { changed = s; };
    CommonTextField amount(QStringLiteral("Amount"), d);
    QTest::keyClicks(amount.editor(), QStringLiteral("12a.345"));
    EXPECT_EQ(amount.text(), QStringLiteral("12.34"));
    // Holds the last text reported, so a report of the refused "12.345" would show here.
    EXPECT_EQ(changed, QStringLiteral("12.34"));
}

TEST_F(UiTest, TextFieldWithoutLineLimitGrows)
{
    // Without options there is no line limit, and that makes the field multi-line.
    CommonTextField notes(QStringLiteral("Notes"));
    notes.resize(200, 100);
    notes.show();
    ASSERT_TRUE(notes.isMultiLine());
    processEvents();
    // Read after events have run, so that the first layout is finished and the growth measured
    // later comes from the text alone.
    const int before = notes.editor()->height();
    // 320 characters in a field 200 px wide wrap onto many lines.
    notes.setText(QString(QStringLiteral("long words here ")).repeated(20));
    processEvents();
    EXPECT_GT(notes.editor()->height(), before);
    QSignalSpy submitted(&notes, &CommonTextField::submitted);
    // Return submits even in a multi-line field.
    QTest::keyClick(notes.editor(), Qt::Key_Return);
    EXPECT_EQ(submitted.count(), 1);
}

TEST_F(UiTest, ValidateAllMarksEveryInvalidField)
{
    QWidget form;
    CommonTextField::Options req;
    req.maxLines = 1;
    // A validator returns the message to show, or nullopt when the text is valid. Trimming makes a
    // text of spaces count as empty.
    req.validator = [](const QString& s) -> std::optional<QString> {
        return s.trimmed().isEmpty() ? std::optional<QString>(QStringLiteral("Required")) : std::nullopt;
    };
    // Being children of the form is what lets validateAll reach the fields from it, and the form
    // deletes them at the end.
    auto* a = new CommonTextField(QStringLiteral("Name"), req, &form);
    auto* b = new CommonTextField(QStringLiteral("City"), req, &form);
    b->setText(QStringLiteral("Surat"));
    EXPECT_FALSE(CommonTextField::validateAll(&form));
    EXPECT_EQ(a->errorText(), QStringLiteral("Required"));
    EXPECT_TRUE(b->errorText().isEmpty());
    // Typing into a field that shows an error checks it again.
    QTest::keyClicks(a->editor(), QStringLiteral("Asha"));
    EXPECT_TRUE(a->errorText().isEmpty());
}

#include "widgets/common/app_error_banner.h"
#include "widgets/common/dotted_border.h"
#include "widgets/common/desktop_search_field.h"
#include "widgets/common/search_field.h"
#include "widgets/common/share_bottom_sheet.h"
#include "widgets/common/stream_count_badge.h"
#include "widgets/common/tab_switcher.h"

#include <QPushButton>

TEST_F(UiTest, DesktopSearchClearEmptiesAndReports)
{
    QStringList reported;
    DesktopSearchField field(QStringLiteral("Search"), [&](const QString& s) { reported << s; });
    // A child of a hidden window is never visible in Qt, so the field must be shown before its
    // clear button's visibility means anything.
    field.show();
    EXPECT_FALSE(field.clearButton()->isVisible());
    field.setText(QStringLiteral("abc"));
    EXPECT_TRUE(field.clearButton()->isVisible());
    // Drops what setText may have reported, leaving the reports of the click alone.
    reported.clear();
    QTest::mouseClick(field.clearButton(), Qt::LeftButton);
    EXPECT_EQ(field.text(), QString());
    EXPECT_TRUE(reported.contains(QString()));
    EXPECT_FALSE(field.clearButton()->isVisible());
}

TEST_F(UiTest, SearchFieldWithoutControllerHasNoClearButton)
{
    SearchField::Options o;
    // A field that does not keep its text has nothing to clear, so the clear button is not created
    // and its accessor returns null. The add button is likewise null unless onAdd is set.
    o.keepsText = false;
    SearchField field(o);
    EXPECT_EQ(field.clearButton(), nullptr);
    EXPECT_EQ(field.addButton(), nullptr);
    SearchField::Options withAdd;
    int adds = 0;
    withAdd.onAdd = [&] { ++adds; };
    SearchField adding(withAdd);
    adding.show();
    QTest::mouseClick(adding.addButton(), Qt::LeftButton);
    EXPECT_EQ(adds, 1);
}

TEST_F(UiTest, CountBadgeShowsOnlyPositiveCounts)
{
    StreamCountBadge badge(QStringLiteral("pending"), QColor(Qt::red));
    struct Step {
        std::optional<int> count;
        bool visible;
        QString text;
    };
    // One badge goes through the steps in turn. The 0 after the 2 checks that a badge already
    // shown hides again and loses its text; a negative or absent count acts like 0.
    const Step steps[] = {{0, false, {}}, {2, true, QStringLiteral("2 pending")}, {0, false, {}}, {-3, false, {}},
                          {std::nullopt, false, {}}};
    for (const Step& s : steps) {
        badge.setCount(s.count);
        // isHidden reads the widget's own flag, whatever the state of a parent.
        EXPECT_EQ(!badge.isHidden(), s.visible);
        EXPECT_EQ(badge.text(), s.text);
    }
}

TEST_F(UiTest, TabSwitcherReportsTapsAndHighlightsOnlyAValidIndex)
{
    std::vector<int> taps;
    // Index 5 is outside the two tabs: it is accepted and highlights neither, and is not moved to
    // the nearest tab.
    TabSwitcher tabs({QStringLiteral("Customers"), QStringLiteral("Suppliers")}, 5, [&](int i) { taps.push_back(i); });
    tabs.show();
    EXPECT_FALSE(tabs.isHighlighted(0) || tabs.isHighlighted(1));
    tabs.setSelectedIndex(1);
    QTest::mouseClick(tabs.tab(1), Qt::LeftButton);
    QTest::mouseClick(tabs.tab(0), Qt::LeftButton);
    // A tap on the tab already selected is reported too.
    EXPECT_EQ(taps, (std::vector<int>{1, 0}));
    EXPECT_TRUE(tabs.isHighlighted(1)); // the caller changes the selection
}

TEST(DottedBorder, DashesAlongAHundredByFiftyBox)
{
    const auto dashes = DottedBorder::dashes(QSizeF(100, 50));
    // The outline is 300 long and a dash starts every 7 units, 4 drawn and 3 left open. Starts at
    // 0, 7, ... 294 make 43 dashes, and the last ends at 298, inside the outline. Each pair holds
    // a start and an end distance along the outline.
    ASSERT_EQ(dashes.size(), 43);
    EXPECT_DOUBLE_EQ(dashes.last().first, 294);
    EXPECT_DOUBLE_EQ(dashes.last().second, 298);
    for (const auto& d : dashes)
        EXPECT_DOUBLE_EQ(d.second - d.first, 4);
}

TEST_F(UiTest, ShareSheetOffersOnlyWhatThisPlatformHas)
{
    RecordingLauncher launcher;
    const QStringList fileActions{loc("shareSaveCopy"), loc("shareOpen"), loc("shareShowInFolder")};
    launcher.openableSchemes << QStringLiteral("sms");
    ShareBottomSheet withSms(QStringLiteral("Invoice"), QStringLiteral("/tmp/a.pdf"), false);
    EXPECT_EQ(withSms.entryLabels(), QStringList{QStringLiteral("SMS")} + fileActions);
    // The scheme can still be opened here, so it is the last argument that removes the SMS entry.
    // With false, as below, the entry goes when no handler opens the scheme: it needs both.
    ShareBottomSheet noSms(QStringLiteral("Invoice"), QStringLiteral("/tmp/a.pdf"), true);
    EXPECT_EQ(noSms.entryLabels(), fileActions) << "never an empty sheet";
    launcher.openableSchemes.clear();
    ShareBottomSheet noHandler(QStringLiteral("Invoice"), QStringLiteral("/tmp/a.pdf"), false);
    EXPECT_EQ(noHandler.entryLabels(), fileActions);
}

#include "widgets/common/wheel_guard.h"

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

// A wheel turn over a pick list or number box scrolls the form until the box is clicked into.
TEST_F(UiTest, WheelOverAnUnfocusedBoxScrollsThePageInstead)
{
    WheelGuard::install();
    QScrollArea area;
    area.resize(320, 200);
    auto* page = new QWidget;
    auto* col = new QVBoxLayout(page);
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("A4"), QStringLiteral("50 x 25 mm"), QStringLiteral("38 x 25 mm")});
    auto* spin = new QSpinBox;
    spin->setRange(0, 100);
    spin->setValue(5);
    auto* other = new QLineEdit;
    col->addWidget(combo);
    col->addWidget(spin);
    col->addWidget(other);
    // Makes the page much taller than the 200 px view, so that the scroll bar has somewhere to go.
    col->addSpacing(1200);
    area.setWidget(page);
    area.setWidgetResizable(true);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    // Focus is parked on the line edit, since the window could otherwise give it to the combo box,
    // its first field, and the unfocused case would not be tested.
    other->setFocus();

    auto turnDownOver = [](QWidget* w) {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        // An angle of -120 is one notch downwards: one entry further in the combo box, one less in
        // the number box.
        QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    };
    QScrollBar* bar = area.verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    turnDownOver(combo);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_GT(bar->value(), 0) << "the page scrolls";
    // The second turn is measured from here, because the first has already moved the page.
    const int scrolled = bar->value();
    turnDownOver(spin);
    EXPECT_EQ(spin->value(), 5);
    EXPECT_GT(bar->value(), scrolled);

    // Clicked into, the box takes the wheel as usual.
    combo->setFocus();
    turnDownOver(combo);
    EXPECT_EQ(combo->currentIndex(), 1);
    spin->setFocus();
    turnDownOver(spin);
    EXPECT_EQ(spin->value(), 4);
}
