#include "widgets/common/custom_searchable_dropdown_desktop.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Option {
    QString id;
    QString name;
    bool operator==(const Option&) const = default;
};

using Dropdown = CustomSearchableDropdownDesktop<Option>;

// A window holding the pick list and a second field to move the focus to.
class DropdownTest : public ::testing::Test {
protected:
    void make(std::vector<Option> items, std::function<void(typename Dropdown::Options&)> tune = {})
    {
        window = std::make_unique<QWidget>();
        window->resize(600, 400);
        Dropdown::Options o;
        o.items = std::move(items);
        o.itemLabel = [](const Option& x) { return x.name; };
        o.onChanged = [this](std::optional<Option> x) {
            changes.push_back(x);
            if (dropdown)
                dropdown->setSelectedItem(x);
        };
        if (tune)
            tune(o);
        dropdown = new Dropdown(std::move(o), window.get());
        dropdown->setGeometry(20, 20, 200, 60);
        other = new QLineEdit(window.get());
        other->setGeometry(20, 300, 200, 30);
        window->show();
        QApplication::setActiveWindow(window.get());
        QTest::qWait(5);
    }

    void focusField()
    {
        dropdown->lineEdit()->setFocus();
        QTest::qWait(5);
    }
    void key(Qt::Key k) { QTest::keyClick(dropdown->lineEdit(), k); }
    void type(const QString& text) { QTest::keyClicks(dropdown->lineEdit(), text); }
    // Moves the focus away and lets the 300 ms check run.
    void leave()
    {
        other->setFocus();
        QTest::qWait(360);
    }

    std::vector<Option> fruit() const
    {
        return {{"1", "Apple"}, {"2", "Banana"}, {"3", "Cabbage"}, {"4", "Grab Bag"}};
    }

    std::unique_ptr<QWidget> window;
    Dropdown* dropdown = nullptr;
    QLineEdit* other = nullptr;
    std::vector<std::optional<Option>> changes;
};

} // namespace

TEST_F(DropdownTest, KeyboardMovesThroughTheRowsAndWrapsAtBothEnds)
{
    make(fruit());
    focusField();
    ASSERT_TRUE(dropdown->isOpen());
    EXPECT_EQ(dropdown->highlightedRow(), -1);
    key(Qt::Key_Up);
    EXPECT_EQ(dropdown->highlightedRow(), 3);
    key(Qt::Key_Down);
    EXPECT_EQ(dropdown->highlightedRow(), 0);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(dropdown->highlightedRow(), 2);
    key(Qt::Key_Return);
    EXPECT_FALSE(dropdown->isOpen());
    EXPECT_TRUE(changes.empty()); // reported after the next turn of the event loop
    QTest::qWait(5);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0]->name, QStringLiteral("Cabbage"));
    EXPECT_EQ(dropdown->lineEdit()->text(), QStringLiteral("Cabbage"));
}

TEST_F(DropdownTest, EscapeClosesAndKeepsTheTextForTheLaterCheck)
{
    make(fruit());
    focusField();
    type(QStringLiteral("zz"));
    key(Qt::Key_Escape);
    EXPECT_FALSE(dropdown->isOpen());
    EXPECT_EQ(dropdown->lineEdit()->text(), QStringLiteral("zz"));
    key(Qt::Key_Down); // brings the list back without leaving the field
    EXPECT_TRUE(dropdown->isOpen());
    key(Qt::Key_Escape);
    leave();
    EXPECT_EQ(dropdown->lineEdit()->text(), QString()); // names no option: cleared
    EXPECT_TRUE(changes.empty());                      // nothing was selected, nothing reported
}

TEST_F(DropdownTest, LocalFilteringKeepsTheOrderAndIgnoresCase)
{
    make(fruit());
    focusField();
    type(QStringLiteral("AB"));
    EXPECT_EQ(dropdown->shownLabels(), (QStringList{"Cabbage", "Grab Bag"}));
    EXPECT_EQ(dropdown->highlightedRow(), -1);
    key(Qt::Key_Escape);
    focusField();
    leave();
    focusField();
    EXPECT_EQ(dropdown->shownLabels().size(), 4); // reopening shows every option again
}

TEST_F(DropdownTest, LeavingWithTextThatNamesAnOptionChoosesItAsSpelt)
{
    make(fruit());
    focusField();
    type(QStringLiteral("banana "));
    leave();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0]->id, QStringLiteral("2"));
    EXPECT_EQ(dropdown->lineEdit()->text(), QStringLiteral("Banana"));
    // Emptying the field clears the selection.
    focusField();
    dropdown->lineEdit()->selectAll();
    key(Qt::Key_Backspace);
    leave();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_FALSE(changes[1].has_value());
}

TEST_F(DropdownTest, FreeTypingKeepsANewNameAndOffersItForCreation)
{
    make(fruit(), [](Dropdown::Options& o) { o.config.allowNewItem = true; });
    focusField();
    type(QStringLiteral("  Dragon Fruit "));
    leave();
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(dropdown->lineEdit()->text(), QStringLiteral("  Dragon Fruit "));
    EXPECT_TRUE(dropdown->hasNewItemToCreate());
    EXPECT_EQ(dropdown->getNewItemText(), QStringLiteral("Dragon Fruit"));
    // An existing name (any case) is not a new entry.
    focusField();
    dropdown->lineEdit()->selectAll();
    type(QStringLiteral("APPLE"));
    EXPECT_FALSE(dropdown->hasNewItemToCreate());
}

TEST_F(DropdownTest, AsynchronousSearchHandsTheTextOutAndShowsTheAnswerWhileOpen)
{
    QStringList searches;
    make({}, [&](Dropdown::Options& o) {
        o.config.filterLocally = false;
        o.config.onSearchChanged = [&](const QString& t) { searches << t; };
    });
    focusField();
    EXPECT_EQ(searches, (QStringList{""})); // opening asks for everything
    EXPECT_EQ(dropdown->rowCount(), 0);
    key(Qt::Key_Down);
    EXPECT_EQ(dropdown->highlightedRow(), 0);
    key(Qt::Key_Return); // no options: nothing happens
    QTest::qWait(5);
    EXPECT_TRUE(changes.empty());
    type(QStringLiteral("ra"));
    EXPECT_EQ(searches.last(), QStringLiteral("ra"));
    EXPECT_EQ(dropdown->rowCount(), 0); // the caller's answer has not come yet
    EXPECT_EQ(dropdown->highlightedRow(), -1); // new text: no highlight from the rows before
    key(Qt::Key_Down);
    // The answer arrives later, while the list is still open.
    QTimer::singleShot(20, [this] { dropdown->setItems({{"7", "Ravi Traders"}, {"8", "Rahul"}}); });
    QTest::qWait(60);
    ASSERT_TRUE(dropdown->isOpen());
    EXPECT_EQ(dropdown->listWidget()->count(), 2);
    EXPECT_EQ(dropdown->highlightedRow(), 0); // the highlight stays where the keys left it
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    QTest::qWait(5);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0]->id, QStringLiteral("8"));
}

TEST_F(DropdownTest, TheAddNewRowRunsItsActionInsteadOfChoosing)
{
    int added = 0;
    make(fruit(), [&](Dropdown::Options& o) {
        o.config.onAddNew = [&] { ++added; };
        o.config.addNewText = QStringLiteral("Add New Item");
    });
    focusField();
    EXPECT_EQ(dropdown->rowCount(), 5);
    key(Qt::Key_Down);
    EXPECT_EQ(dropdown->highlightedRow(), 1); // Down lands on the first option, past "Add New"
    key(Qt::Key_Up);
    EXPECT_EQ(dropdown->highlightedRow(), 0);
    key(Qt::Key_Return);
    EXPECT_FALSE(dropdown->isOpen());
    EXPECT_EQ(added, 0); // after the next turn
    QTest::qWait(5);
    EXPECT_EQ(added, 1);
    EXPECT_TRUE(changes.empty());
}

TEST_F(DropdownTest, ADisabledListNeverOpensNorValidates)
{
    make(fruit(), [](Dropdown::Options& o) {
        o.config.enabled = false;
        o.selectedItem = Option{"1", "Apple"};
    });
    focusField();
    EXPECT_FALSE(dropdown->isOpen());
    leave();
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(dropdown->lineEdit()->text(), QStringLiteral("Apple"));
}

TEST_F(DropdownTest, ANewSelectionFromTheCallerReplacesTheTextEvenWhileOpen)
{
    make(fruit());
    focusField();
    type(QStringLiteral("xy"));
    dropdown->setSelectedItem(Option{"3", "Cabbage"});
    EXPECT_TRUE(dropdown->isOpen());
    EXPECT_EQ(dropdown->lineEdit()->text(), QStringLiteral("Cabbage"));
    EXPECT_GE(dropdown->listWidget()->parentWidget()->width(), 250); // a narrow field gets a 250-wide list
}

// A choice longer than the field shows from its first letter once chosen, by key or by the caller.
TEST_F(DropdownTest, ALongChoiceShowsFromItsStart)
{
    const QString longName = QStringLiteral("Ring Road Godown near the old bus stand, Surat");
    make({{"1", "Apple"}, {"2", longName}});
    focusField();
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    QTest::qWait(20);
    ASSERT_EQ(dropdown->lineEdit()->text(), longName);
    EXPECT_EQ(dropdown->lineEdit()->cursorPosition(), 0);
    leave();
    EXPECT_EQ(dropdown->lineEdit()->cursorPosition(), 0);

    dropdown->setSelectedItem(std::nullopt);
    dropdown->setSelectedItem(Option{"2", longName});
    EXPECT_EQ(dropdown->lineEdit()->cursorPosition(), 0);
}

// A searched list whose answer leaves out the option chosen before: what is being typed stays in
// the field, and Down and Enter take the first option the search found.
TEST_F(DropdownTest, ASearchAnswerWithoutTheEarlierChoiceKeepsTheTypingAndDownEnterTakesItsFirst)
{
    make(fruit(), [this](Dropdown::Options& o) {
        o.selectedItem = Option{"1", "Apple"};
        o.config.filterLocally = false;
        o.config.onSearchChanged = [this](const QString& t) {
            std::vector<Option> found;
            for (const Option& x : fruit())
                if (x.name.contains(t, Qt::CaseInsensitive))
                    found.push_back(x);
            dropdown->setItems(found);
        };
    });
    focusField();
    dropdown->lineEdit()->selectAll();
    type(QStringLiteral("ba"));
    EXPECT_EQ(dropdown->lineEdit()->text(), QStringLiteral("ba"));
    QTest::qWait(5);
    EXPECT_EQ(dropdown->shownLabels(), (QStringList{QStringLiteral("Banana"), QStringLiteral("Cabbage"), QStringLiteral("Grab Bag")}));
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    QTest::qWait(5);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0]->id, QStringLiteral("2"));
    EXPECT_EQ(dropdown->lineEdit()->text(), QStringLiteral("Banana"));
}
