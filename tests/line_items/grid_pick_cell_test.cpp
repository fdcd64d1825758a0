#include "grid_fixture.h"

#include "widgets/line_items/grid_pick_cell.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QListWidget* openList()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("gridPickList") && w->isVisible())
            return qobject_cast<QListWidget*>(w);
    return nullptr;
}

} // namespace

// An open pick list never stands empty: a typed name that matches nothing says it becomes a new
// item on save (item cells) or that nothing matches (unit and tax cells); the hint row itself
// cannot be chosen, and a matching text shows the matches only.
TEST(GridPickCellTest, AnEmptyListSaysWhyAndItsHintCannotBeChosen)
{
    struct Case {
        const char* name;
        bool allowNewItem;
        QString typed;
        QStringList rows;
    };
    const Case cases[] = {
        {"new item name", true, QStringLiteral("Basmati"), {QStringLiteral("New item “Basmati” will be created on save")}},
        {"unit without a match", false, QStringLiteral("zz"), {QStringLiteral("No matches found")}},
        {"a match", true, QStringLiteral("ric"), {QStringLiteral("Rice")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget host;
        host.resize(400, 200);
        GridPickCell::Config config;
        config.allowNewItem = c.allowNewItem;
        int chosen = -2;
        config.onChosen = [&](int i) { chosen = i; };
        auto* cell = new GridPickCell(config, &host);
        cell->setGeometry(10, 10, 200, 30);
        cell->setLabels({QStringLiteral("Rice"), QStringLiteral("Sugar")});
        host.show();
        cell->lineEdit()->setFocus();
        QTest::keyClicks(cell->lineEdit(), c.typed);
        QTest::qWait(20);
        QListWidget* list = openList();
        ASSERT_NE(list, nullptr);
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        EXPECT_EQ(rows, c.rows);
        if (c.rows.size() == 1 && c.rows[0] != QStringLiteral("Rice")) {
            EXPECT_EQ(list->item(0)->flags(), Qt::NoItemFlags);
            QTest::keyClick(cell->lineEdit(), Qt::Key_Down);
            QTest::keyClick(cell->lineEdit(), Qt::Key_Return);
            EXPECT_EQ(chosen, -2) << "the hint row was chosen";
        }
        cell->closeDropdown();
    }
}
