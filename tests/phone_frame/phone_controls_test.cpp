#include "platform/encrypted_preferences.h"
#include "platform/layout_mode.h"
#include "support/temp_app_folders.h"
#include "widgets/common/business_category_dropdown.h"
#include "widgets/common/custom_searchable_dropdown_mobile.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/on_screen_keyboard.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using Choice = LayoutMode::Inputs;

// Saves a picture of `w` when ORVANE_FRAME_SHOTS names a folder.
void saveShot(QWidget& w, const QString& name)
{
    const QString dir = qEnvironmentVariable("ORVANE_FRAME_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QTest::qWait(50);
    w.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

struct LayoutCase {
    const char* what;
    Choice inputs;
    AppLayout expected;
};

} // namespace

// The one choice of the layout: a phone build is always phone; the variable, then the stored
// choice, force a layout; otherwise widths under 600 are phone.
TEST(LayoutChoice, FollowsBuildVariableSettingAndWidth)
{
    const std::vector<LayoutCase> cases = {
        {"wide window", {false, {}, {}, 1366}, AppLayout::desktop},
        {"600 wide", {false, {}, {}, 600}, AppLayout::desktop},
        {"599 wide", {false, {}, {}, 599}, AppLayout::phone},
        {"width not known yet", {false, {}, {}, -1}, AppLayout::desktop},
        {"variable phone, wide", {false, QStringLiteral("phone"), {}, 1366}, AppLayout::phone},
        {"variable desktop, narrow", {false, QStringLiteral("desktop"), {}, 390}, AppLayout::desktop},
        {"variable in capitals with blanks", {false, QStringLiteral(" PHONE "), {}, 1366}, AppLayout::phone},
        {"unknown variable word: the width decides", {false, QStringLiteral("tablet"), {}, 390}, AppLayout::phone},
        {"setting phone, wide", {false, {}, QStringLiteral("phone"), 1366}, AppLayout::phone},
        {"setting desktop, narrow", {false, {}, QStringLiteral("desktop"), 390}, AppLayout::desktop},
        {"variable wins over the setting", {false, QStringLiteral("desktop"), QStringLiteral("phone"), 390}, AppLayout::desktop},
        {"automatic setting: the width decides", {false, {}, QString(), 599}, AppLayout::phone},
        {"phone build, wide, variable desktop", {true, QStringLiteral("desktop"), QStringLiteral("desktop"), 1366}, AppLayout::phone},
    };
    for (const LayoutCase& c : cases)
        EXPECT_EQ(LayoutMode::choose(c.inputs), c.expected) << c.what;
}

// The process-wide choice: the variable is read on reload, the user's choice is stored in the
// preference store and read back, and each change of layout is told once.
TEST(LayoutChoice, TheSettingIsStoredAndChangesAreTold)
{
    TempAppFolders folders;
    EncryptedPreferences::resetForTests();
    EncryptedPreferences::init();
    qunsetenv("ORVANE_LAYOUT");
    LayoutMode& mode = LayoutMode::instance();
    mode.setPhoneBuildForTesting(false);
    mode.setSetting(QString());
    mode.setWindowWidth(1000);
    ASSERT_FALSE(mode.isPhone());
    int told = 0;
    auto c = QObject::connect(&mode, &LayoutMode::layoutChanged, [&](AppLayout) { ++told; });

    mode.setWindowWidth(599);
    EXPECT_TRUE(mode.isPhone());
    mode.setWindowWidth(500);
    EXPECT_EQ(told, 1);
    mode.setWindowWidth(600);
    EXPECT_FALSE(mode.isPhone());
    EXPECT_EQ(told, 2);

    mode.setSetting(QStringLiteral("phone"));
    EXPECT_TRUE(mode.isPhone());
    EXPECT_FALSE(mode.followsWidth());
    EXPECT_EQ(EncryptedPreferences::instance().getString(LayoutMode::kSettingKey), QStringLiteral("phone"));
    mode.setSetting(QStringLiteral("nonsense"));
    EXPECT_EQ(mode.setting(), QString()) << "an unknown word stores automatic";
    EXPECT_FALSE(mode.isPhone());
    EncryptedPreferences::instance().setString(LayoutMode::kSettingKey, QStringLiteral("phone"));
    mode.reload();
    EXPECT_TRUE(mode.isPhone()) << "read back from the store";

    qputenv("ORVANE_LAYOUT", "desktop");
    mode.reload();
    EXPECT_FALSE(mode.isPhone());
    mode.setPhoneBuildForTesting(true);
    EXPECT_TRUE(mode.isPhone());

    QObject::disconnect(c);
    qunsetenv("ORVANE_LAYOUT");
    mode.setPhoneBuildForTesting(std::nullopt);
    mode.setSetting(QString());
    mode.setWindowWidth(-1);
    EncryptedPreferences::resetForTests();
}

namespace {

// A phone-sized window with a pick list of fruit over a second field.
class PhonePickListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(390, 844);
        auto* col = new QVBoxLayout(&window);
        col->setContentsMargins(16, 0, 16, 0);
        col->addSpacing(fieldTop);
        Options o;
        o.items = {QStringLiteral("Apple"), QStringLiteral("ABC"), QStringLiteral("Banana"), QStringLiteral("Mango")};
        o.itemLabel = [](const QString& s) { return s; };
        o.onChanged = [this](std::optional<QString> v) {
            chosen.push_back(v.value_or(QStringLiteral("<none>")));
            if (list)
                list->setSelectedItem(v);
        };
        o.config.hintText = QStringLiteral("Search items...");
        o.config.focusNextOnSelect = true;
        list = new CustomSearchableDropdownMobile<QString>(o, &window);
        col->addWidget(list);
        next = new QLineEdit(&window);
        next->setObjectName(QStringLiteral("nextField"));
        col->addWidget(next);
        col->addStretch(1);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override { OnScreenKeyboard::setRectangleForTesting(std::nullopt); }

    using Options = CustomSearchableDropdownMobile<QString>::Options;
    int fieldTop = 100;
    QWidget window;
    CustomSearchableDropdownMobile<QString>* list = nullptr;
    QLineEdit* next = nullptr;
    std::vector<QString> chosen;
};

struct PlacementCase {
    const char* what;
    int screen, top, control, rows;
    SearchableDropdownMobileCore::Placement expected;
};

} // namespace

// Where the list opens: below when its rows fit, else above when they fit there, else on the
// larger side; one row wants 52, ten rows are held to seven (340); the limit stays in 100..350;
// the list is as high as the whole rows it shows (a side of 172 shows three rows, 148).
TEST(PhonePickListPlacement, OpensWhereThereIsRoom)
{
    const std::vector<PlacementCase> cases = {
        {"one row below", 844, 100, 48, 1, {false, 52, 100}},
        {"ten rows held to seven", 844, 100, 48, 10, {false, 340, 340}},
        {"no rows counts one", 844, 100, 48, 0, {false, 52, 100}},
        {"near the bottom: above", 844, 700, 48, 5, {true, 244, 244}},
        {"keyboard up, room above", 500, 420, 48, 3, {true, 148, 148}},
        {"no room either side: the larger, below", 300, 100, 48, 7, {false, 148, 148}},
        {"no room either side: the larger, above", 300, 180, 48, 7, {true, 148, 148}},
        {"tiny room: the limit is never under 100", 150, 20, 48, 7, {false, 52, 100}},
    };
    for (const PlacementCase& c : cases)
        EXPECT_EQ(SearchableDropdownMobileCore::placementFor(c.screen, c.top, c.control, c.rows), c.expected) << c.what;
}

// The submit key takes an exact match ignoring case; text that names nothing empties the field
// and says so; a choice moves the focus on to the next field.
TEST_F(PhonePickListTest, SubmitTakesAnExactMatchOrSaysTheChoiceIsInvalid)
{
    list->lineEdit()->setFocus();
    ASSERT_TRUE(list->isOpen()) << "the focus opens the list";
    QTest::keyClicks(list->lineEdit(), QStringLiteral("zzz"));
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(list->lineEdit()->text(), QString());
    EXPECT_EQ(list->errorMessage(), QStringLiteral("Please select a valid option from the list."));
    EXPECT_TRUE(chosen.empty());

    QTest::keyClicks(list->lineEdit(), QStringLiteral("abc"));
    EXPECT_EQ(list->errorMessage(), QString()) << "a filtering edit clears the message";
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], QStringLiteral("ABC"));
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(list->lineEdit()->text(), QStringLiteral("ABC"));
}

TEST_F(PhonePickListTest, TypingFiltersAndATapChoosesAndMovesOn)
{
    list->lineEdit()->setFocus();
    list->closeDropdown();
    ASSERT_FALSE(list->isOpen());
    QTest::keyClicks(list->lineEdit(), QStringLiteral("an"));
    ASSERT_TRUE(list->isOpen()) << "typing with the list closed opens it";
    EXPECT_EQ(list->shownLabels(), (QStringList{QStringLiteral("Banana"), QStringLiteral("Mango")}));
    EXPECT_FALSE(list->placement().above);
    saveShot(window, QStringLiteral("phone-pick-list"));
    QListWidget* rows = list->listWidget();
    ASSERT_EQ(rows->count(), 2);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->item(1)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chosen.empty(); }, 2000));
    EXPECT_EQ(chosen.back(), QStringLiteral("Mango"));
    EXPECT_EQ(list->lineEdit()->text(), QStringLiteral("Mango"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == next; }, 2000));
}

// With the on-screen keyboard covering the lower part, a field low on the screen opens its list
// above itself.
namespace {
class PhonePickListLowTest : public PhonePickListTest {
protected:
    PhonePickListLowTest() { fieldTop = 520; }
};
} // namespace

TEST_F(PhonePickListLowTest, TheKeyboardSendsTheListAbove)
{
    OnScreenKeyboard::setRectangleForTesting(QRectF(0, 844 - 260, 390, 260));
    // The window's activation may have focused the field (and opened the list) already.
    list->closeDropdown();
    list->openDropdown();
    ASSERT_TRUE(list->isOpen());
    EXPECT_TRUE(list->placement().above);
    const QPoint fieldTop = list->lineEdit()->mapTo(&window, QPoint(0, 0));
    EXPECT_LE(list->panel()->geometry().bottom(), fieldTop.y());
}

namespace {

std::vector<BusinessCategoryModel> categories()
{
    return {{QStringLiteral("1"), QStringLiteral("Retail"), {QStringLiteral("Kirana"), QStringLiteral("Grocery")}, true},
            {QStringLiteral("2"), QStringLiteral("Manufacturing"), {QStringLiteral("Textiles")}, false},
            {QStringLiteral("3"), QStringLiteral("Services"), {}, false}};
}

} // namespace

// In a window under 600 px the industry-type field opens a sheet from the bottom, three quarters
// of the window high (above the keyboard, less 50, when it is up); the search finds trades named
// only in the examples; a tap chooses and closes; the close button chooses nothing; the field's
// arrow does not turn.
TEST(BusinessCategorySheet, NarrowWindowsGetTheBottomSheet)
{
    QWidget window;
    window.resize(390, 844);
    auto* col = new QVBoxLayout(&window);
    std::vector<BusinessCategoryModel> picked;
    BusinessCategoryDropdown::Options o;
    o.categories = categories();
    o.label = QStringLiteral("Industry Type");
    o.onChanged = [&](const BusinessCategoryModel& c) { picked.push_back(c); };
    auto* field = new BusinessCategoryDropdown(o, &window);
    col->addWidget(field);
    col->addStretch(1);
    window.show();
    QTest::qWait(20);

    field->toggle();
    ASSERT_TRUE(field->sheet());
    EXPECT_FALSE(field->isOpen()) << "the arrow stays down";
    auto* sheet = field->sheet()->findChild<CategorySelectionSheet*>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->height(), 633);
    QTest::qWait(300);
    EXPECT_EQ(field->sheet()->panel()->geometry().bottom(), 843);
    saveShot(window, QStringLiteral("phone-category-sheet"));
    QTest::keyClicks(sheet->searchField(), QStringLiteral("KIRANA"));
    saveShot(window, QStringLiteral("phone-category-sheet-search"));
    QStringList sections;
    for (QLabel* l : sheet->findChildren<QLabel*>(QStringLiteral("businessCategorySection")))
        sections << l->text();
    EXPECT_TRUE(sections.contains(QStringLiteral("Popular Industries")));
    QWidget* retail = nullptr;
    for (QWidget* w : sheet->findChildren<QWidget*>(QStringLiteral("businessCategoryTile")))
        if (w->property("categoryId").toString() == QLatin1String("1"))
            retail = w;
    ASSERT_TRUE(retail);
    QTest::mouseClick(retail, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !field->sheet(); }, 2000));
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].name, QStringLiteral("Retail"));

    OnScreenKeyboard::setRectangleForTesting(QRectF(0, 544, 390, 300));
    field->toggle();
    ASSERT_TRUE(field->sheet());
    sheet = field->sheet()->findChild<CategorySelectionSheet*>();
    EXPECT_EQ(sheet->height(), 844 - 300 - 50);
    QTest::qWait(300);
    EXPECT_EQ(field->sheet()->panel()->geometry().bottom(), 543) << "above the keyboard";
    QTest::keyClicks(sheet->searchField(), QStringLiteral("zzz"));
    EXPECT_TRUE(sheet->findChild<QLabel*>(QStringLiteral("businessCategoryNone")));
    QTest::mouseClick(sheet->findChild<QToolButton*>(QStringLiteral("businessCategorySheetClose")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !field->sheet(); }, 2000));
    EXPECT_EQ(picked.size(), 1u);
    OnScreenKeyboard::setRectangleForTesting(std::nullopt);
}

// Scrolled to within 20 of its end, the list asks for more once per scroll end; a selection
// changed from outside closes the open list and takes the focus from the field.
TEST(PhonePickListMore, AsksForMoreAtTheEndAndFollowsOutsideChanges)
{
    QWidget window;
    window.resize(390, 844);
    auto* col = new QVBoxLayout(&window);
    int asked = 0;
    CustomSearchableDropdownMobile<QString>::Options o;
    for (int i = 1; i <= 40; ++i)
        o.items.push_back(QStringLiteral("Item %1").arg(i));
    o.itemLabel = [](const QString& s) { return s; };
    o.config.onLoadMore = [&] { ++asked; };
    auto* list = new CustomSearchableDropdownMobile<QString>(o, &window);
    col->addWidget(list);
    col->addStretch(1);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    list->lineEdit()->setFocus();
    if (!list->isOpen())
        list->openDropdown();
    ASSERT_TRUE(list->isOpen());
    EXPECT_EQ(list->placement().height, 7 * 48 + 4);
    QScrollBar* bar = list->listWidget()->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QTest::qWait(250);
    EXPECT_EQ(asked, 0) << "the middle of the list is not its end";
    bar->setValue(bar->maximum() - 10);
    QTest::qWait(250);
    EXPECT_EQ(asked, 1);

    list->setSelectedItem(QStringLiteral("Item 3"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isOpen(); }, 2000));
    EXPECT_EQ(list->lineEdit()->text(), QStringLiteral("Item 3"));
    EXPECT_FALSE(list->lineEdit()->hasFocus());
}
