/*
 * Runs the bulk item editor inside the started application, mostly as a user would, with keys,
 * clicks and toasts, and checks the outcome in the database. startShop seeds the tax rates, the
 * category and the item the checks compare with; openEditor then reaches the editor through the
 * items screen and waits for its lookups. Tests either type into the focused cell or set cells
 * directly, and a save passes from the editor's checks to the import service. Focus, animations
 * and saving finish on later event loop turns, hence the waits between an action and its check.
 */
#include "item_screens/item_screens_fixture.h"

#include "repositories/item_repository.h"
#include "repositories/tax_group_repository.h"
#include "screens/items/bulk_item_editor.h"
#include "screens/items/grid_cell_delegate.h"
#include "screens/items/item_screen_desktop.h"
#include "services/item_import/item_import_service.h"
#include "platform/connectivity.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/delete_alert_dialog.h"

#include "item_import/fault_injector.h"
#include "support/shop_toasts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>

using itemimport::Field;

namespace {

// The cell (row, field) whose editor holds the keyboard focus (a menu's list counts as its cell).
std::optional<std::pair<int, Field>> focusedCell()
{
    // The focus can sit in a child of the cell's editor or in a menu's list, so the search climbs
    // the parents until a widget belongs to a cell.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        const auto cell = GridCellDelegate::cellOf(w);
        if (!cell)
            continue;
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* view = qobject_cast<QTableView*>(p)) {
                // The column is translated by the model, since hiding columns shifts the numbers.
                // A table with another model, or a column without a field, counts as no cell.
                auto* model = qobject_cast<BulkItemEditorModel*>(view->model());
                const auto field = model ? model->fieldAt(cell->second) : std::nullopt;
                if (!field)
                    return std::nullopt;
                return std::make_pair(cell->first, *field);
            }
    }
    return std::nullopt;
}

std::optional<Field> focusedField()
{
    const auto cell = focusedCell();
    return cell ? std::optional<Field>(cell->second) : std::nullopt;
}

int focusedRow()
{
    const auto cell = focusedCell();
    // -1 tells "no cell has the focus" apart from row 0.
    return cell ? cell->first : -1;
}

} // namespace

// Shared steps for the editor tests. Call startShop before openEditor: the editor's lookups are
// read from the rows it seeds.
class BulkItemEditorTest : public ItemScreensTest {
protected:
    MyApp& startShop()
    {
        MyApp& a = start();
        // 5 and 18 are the rates the tests rely on; a rate such as 7 has to stay out of this list,
        // as one test expects it to be unknown.
        for (auto [id, rate] : {std::pair{"gst-5", 5.0}, std::pair{"gst-18", 18.0}})
            test_support::seedTaxGroup({.id = QString::fromLatin1(id), .name = QStringLiteral("GST %1%").arg(rate), .rate = rate});
        CategoryModel c;
        c.id = QStringLiteral("cat-grocery");
        c.companyId = kCompanyId;
        c.name = QStringLiteral("Grocery");
        c.createdAt = c.updatedAt = QDateTime::currentDateTime();
        // The fixed id lets a test prove that typing "groc" linked this category instead of
        // creating a second one.
        getIt().get<CategoryRepository>()->insertCategory(c);
        const QDateTime now = QDateTime::currentDateTime();
        // One item is stored from the start, so item counts begin at 1. Its name and code are also
        // what the checks for already stored items run into.
        test_support::seedItem({.id = QStringLiteral("item-sugar"), .companyId = kCompanyId, .name = QStringLiteral("Sugar 1 kg"),
                                .serialNo = QStringLiteral("890100000001"), .createdAt = now, .updatedAt = now});
        return a;
    }

    // Opens the editor from the items screen's menu, as a user does; the lookups have arrived.
    BulkItemEditor* openEditor()
    {
        app->navigator()->pushNamed(QStringLiteral("/items"));
        ItemScreenDesktop* list = nullptr;
        // The helper returns a pointer, and gtest's ASSERT macros work in void functions only.
        // Hence each EXPECT is followed by a null check and an early return.
        EXPECT_TRUE(waitFor([&] { return (list = page<ItemScreenDesktop>()) != nullptr; }));
        if (!list)
            return nullptr;
        auto* more = list->findChild<QToolButton*>(QStringLiteral("itemsMoreButton"));
        EXPECT_NE(more, nullptr);
        if (!more)
            return nullptr;
        QAction* action = more->menu()->findChild<QAction*>(QStringLiteral("bulkEditorAction"));
        EXPECT_NE(action, nullptr);
        if (!action)
            return nullptr;
        EXPECT_EQ(action->text(), loc("bulkEdTitle"));
        action->trigger();
        BulkItemEditor* e = nullptr;
        EXPECT_TRUE(waitFor([&] { return (e = top<BulkItemEditor>()) != nullptr; }));
        QTest::qWait(400); // the panel slides in
        // Without this wait a known unit or rate typed right away would be checked against empty
        // lists and flagged.
        EXPECT_TRUE(waitFor([&] { return e && !e->lookups().units().empty(); }));
        return e;
    }

    // Types into the focused cell and presses Enter; the next cell opens on the following turns.
    void typeAndEnter(const QString& text, Qt::Key key = Qt::Key_Return, int downs = 0)
    {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        // A menu cell opens its menu as it is reached.
        if (auto* box = qobject_cast<QComboBox*>(w))
            ASSERT_TRUE(waitFor([&] { return box->view()->isVisible(); }, 2000)) << "the menu opens as the cell is reached";
        // Sent to whichever widget has the focus at that moment: with an open menu that is its
        // list, not the combo box remembered in w.
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // The text goes to the cell editor that had the focus on entry, even if a list has opened
        // since.
        if (!text.isEmpty())
            QTest::keyClicks(w, text);
        // The focus is looked up again, because typing may have opened a type-ahead list that now
        // takes the keys.
        QTest::keyClick(QApplication::focusWidget(), key);
        // Lets the event loop close this cell and open the next one, so the caller can check the
        // new focus at once.
        QTest::qWait(40);
        // The offscreen platform leaves no window active once a type-ahead list has closed (a
        // desktop keeps the main window active), and the cell editor then closes as on any
        // deactivation: the window is activated again and F2 reopens the cell, by keyboard.
        if (!QApplication::activeWindow()) {
            app->mainWindow()->activateWindow();
            QTest::qWait(20);
            // F2 is meant for the grid alone. If a cell editor still has the focus there is
            // nothing to reopen.
            if (qobject_cast<QTableView*>(QApplication::focusWidget())) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
                QTest::qWait(20);
            }
        }
    }

    // The query must name its result n, and it must return a row, as at(0) is read without a
    // check.
    qint64 n(const QString& sql)
    {
        return getIt().get<AppDatabase>()->customSelect(sql).at(0).readInt(QStringLiteral("n"));
    }

    // The rows of every table an import writes.
    QString counts()
    {
        // Joined into one string in a fixed order, so a single comparison covers all eight tables
        // and a failure prints both sets of counts.
        QStringList out;
        for (const char* t : {"items", "categories", "units", "unit_conversations", "warehouses_items", "stock_transaction",
                              "sync_queue", "local_activity_logs"})
            out << QString::number(n(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(QString::fromLatin1(t))));
        return out.join(QLatin1Char(' '));
    }

    QStringList toasts(ToastCard::Kind kind) const { return test_support::toastMessages(kind); }

    // Goes through setCell, so the editor's own rules and checks run as they do for typed values,
    // without focus or timing playing a part.
    static void fill(BulkItemEditor& e, int row, std::initializer_list<std::pair<Field, const char*>> cells)
    {
        for (const auto& [f, text] : cells)
            e.setCell(row, f, QString::fromUtf8(text));
    }
};

TEST_F(BulkItemEditorTest, KeyboardAloneFillsRowsMenusOpenAndTheLastCellAddsARow)
{
    startShop();
    BulkItemEditor* e = openEditor();
    ASSERT_NE(e, nullptr);
    // Turns null when the editor is destroyed, which lets the test wait for the editor to close
    // without touching a dead pointer.
    QPointer<BulkItemEditor> alive(e);
    // A fresh editor: ten rows with their codes, no items yet.
    ASSERT_EQ(e->rows().size(), 10u);
    for (const auto& r : e->rows())
        EXPECT_EQ(r[int(Field::serialNo)].size(), 12);
    // A generated code does not make a row an item: ten rows carry one and the count is still 0.
    EXPECT_EQ(e->itemCount(), 0);
    EXPECT_EQ(e->findChild<QLabel*>(QStringLiteral("bulkRowChip"))->text(), QStringLiteral("10 rows"));
    EXPECT_FALSE(e->findChild<QLabel*>(QStringLiteral("bulkErrorChip"))->isVisible());

    e->focusCell(0, Field::name);
    QTest::qWait(40);
    ASSERT_EQ(focusedField(), Field::name);
    const QString code = e->rows()[0][int(Field::serialNo)];
    // Each cell by its keys; Enter moves on in the order of the columns.
    struct Step {
        Field at;
        QString keys;
        Qt::Key extra; // pressed before Enter (0: none)
    };
    // Text typed and text stored differ on purpose: "groc" becomes Grocery, "pcs" Pieces, "bo"
    // Box, and "1x0" ends as 10. Empty keys take what the cell offers or leave it as it is. The
    // list has no step for the sale price tax type, so Enter is not expected to stop there.
    const std::vector<Step> steps{
        {Field::name, QStringLiteral("Toor Dal 1 kg"), Qt::Key(0)},
        {Field::serialNo, QString(), Qt::Key(0)},             // the generated code stays
        {Field::itemType, QString(), Qt::Key(0)},             // the menu is open: Enter takes "Product"
        {Field::category, QStringLiteral("groc"), Qt::Key(0)}, // type-ahead: the first match
        {Field::hsnCode, QStringLiteral("0713"), Qt::Key(0)},
        {Field::description, QString(), Qt::Key(0)},
        {Field::unit, QStringLiteral("pcs"), Qt::Key(0)}, // by the short name
        {Field::secondaryUnit, QStringLiteral("bo"), Qt::Key(0)},
        {Field::conversionRate, QStringLiteral("1x0"), Qt::Key(0)}, // the letter is refused
        {Field::sellingPrice, QStringLiteral("145"), Qt::Key(0)},
        {Field::purchasePrice, QStringLiteral("120"), Qt::Key(0)},
        {Field::discount, QStringLiteral("0"), Qt::Key(0)},
        {Field::discountType, QString(), Qt::Key(0)},
        {Field::taxRate, QString(), Qt::Key_Down}, // "-- None --", then 5.0%
        {Field::openingStock, QStringLiteral("40"), Qt::Key(0)},
        {Field::minStock, QStringLiteral("5"), Qt::Key_Enter}, // the numeric-pad Enter
    };
    for (const Step& s : steps) {
        // Stops the test at the first wrong cell, since after one missed Enter all later keys
        // would land in the wrong columns. The message adds the focus widget and active window to
        // help find the cause.
        ASSERT_EQ(focusedField(), s.at) << itemimport::fieldKey(s.at).toStdString() << " focus "
                                        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none") << " active "
                                        << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none")
                                        << " current " << e->grid()->currentIndex().column() << " state " << e->rows()[0][int(Field::category)].toStdString();
        EXPECT_EQ(focusedRow(), 0);
        // Down to the 5.0% entry of the tax-rate menu (after "-- None --" and any lower rate).
        int downs = 0;
        // Counts the entries above 5.0. With "-- None --" and 5.0 at the top the result is 1; a
        // lower rate listed between them would make it 2.
        if (s.extra == Qt::Key_Down)
            for (const auto& [label, value] : e->menuOptions(Field::taxRate))
                if (value != QStringLiteral("5.0"))
                    ++downs;
                else
                    break;
        // A failed ASSERT inside typeAndEnter ends that helper, not this test; the focus check at
        // the top of the next round then stops the run.
        typeAndEnter(s.keys, s.extra == Qt::Key_Enter ? Qt::Key_Enter : Qt::Key_Return, downs);
    }
    // The next row's name has the focus.
    EXPECT_EQ(focusedField(), Field::name);
    // Row 1 already existed among the ten, so Enter on the last column moved down without adding a
    // row.
    EXPECT_EQ(focusedRow(), 1);
    const QStringList& row = e->rows()[0];
    EXPECT_EQ(row[int(Field::name)], QStringLiteral("Toor Dal 1 kg"));
    EXPECT_EQ(row[int(Field::serialNo)], code);
    EXPECT_EQ(row[int(Field::itemType)], QStringLiteral("Product"));
    EXPECT_EQ(row[int(Field::category)], QStringLiteral("Grocery"));
    EXPECT_EQ(row[int(Field::unit)], QStringLiteral("Pieces"));
    EXPECT_EQ(row[int(Field::secondaryUnit)], QStringLiteral("Box"));
    EXPECT_EQ(row[int(Field::conversionRate)], QStringLiteral("10"));
    EXPECT_EQ(row[int(Field::discountType)], QStringLiteral("fixed"));
    EXPECT_EQ(row[int(Field::taxRate)], QStringLiteral("5.0"));
    EXPECT_EQ(row[int(Field::minStock)], QStringLiteral("5"));
    EXPECT_EQ(e->errorCount(), 0);

    // With the stock columns hidden, the tax rate is the last cell: Enter there on the last row
    // adds a row (with its code) and goes to its name; the conversion rate of a row without a
    // secondary unit is passed over.
    e->setHiddenColumns({Field::openingStock, Field::minStock});
    // Leaves the filled row alone in the grid, which makes it the last row, the one place where
    // Enter is expected to append.
    e->removeEmptyRows();
    ASSERT_EQ(e->rows().size(), 1u);
    // A conversion rate has no meaning without a secondary unit, so clearing the unit clears the
    // 10 entered before.
    e->setCell(0, Field::secondaryUnit, QString());
    EXPECT_TRUE(e->rows()[0][int(Field::conversionRate)].isEmpty());
    e->focusCell(0, Field::taxRate);
    QTest::qWait(40);
    ASSERT_EQ(focusedField(), Field::taxRate);
    typeAndEnter(QString()); // the menu shows 5.0% highlighted: the value stays
    EXPECT_EQ(e->rows()[0][int(Field::taxRate)], QStringLiteral("5.0"));
    // One row became two through Enter alone, and the new one received its own 12-character code.
    ASSERT_EQ(e->rows().size(), 2u);
    EXPECT_EQ(e->rows()[1][int(Field::serialNo)].size(), 12);
    EXPECT_EQ(focusedField(), Field::name);
    EXPECT_EQ(focusedRow(), 1);
    // There is no step for the conversion rate: with the secondary unit left empty, Enter goes
    // straight on to the selling price. One Down in the item type menu moves from Product to
    // Service.
    for (const Step& s : std::vector<Step>{{Field::name, QStringLiteral("Moong Dal 500 g"), Qt::Key(0)},
                                           {Field::serialNo, QString(), Qt::Key(0)},
                                           {Field::itemType, QString(), Qt::Key_Down}, // Service
                                           {Field::category, QStringLiteral("Pulses"), Qt::Key(0)},
                                           {Field::hsnCode, QString(), Qt::Key(0)},
                                           {Field::description, QString(), Qt::Key(0)},
                                           {Field::unit, QString(), Qt::Key(0)},
                                           {Field::secondaryUnit, QString(), Qt::Key(0)},
                                           {Field::sellingPrice, QStringLiteral("92.5"), Qt::Key(0)}}) {
        ASSERT_EQ(focusedField(), s.at) << itemimport::fieldKey(s.at).toStdString();
        typeAndEnter(s.keys, Qt::Key_Return, s.extra == Qt::Key_Down ? 1 : 0);
    }
    EXPECT_EQ(focusedField(), Field::purchasePrice);
    // Leaves the open purchase price cell without entering a value, so the row is complete as it
    // stands before saving.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(e->rows()[1][int(Field::itemType)], QStringLiteral("Service"));
    EXPECT_EQ(e->rows()[1][int(Field::category)], QStringLiteral("Pulses"));
    // An unknown category is a warning, not an error: it does not block the save, which creates
    // the category.
    EXPECT_EQ(e->warning(1, Field::category), QStringLiteral("Will create \"Pulses\""));
    EXPECT_EQ(e->findChild<QLabel*>(QStringLiteral("bulkItemCount"))->text(), QStringLiteral("Total Items: 2"));
    shot(QStringLiteral("bulk_editor_filled"));

    QTest::mouseClick(e->findChild<QPushButton*>(QStringLiteral("bulkSaveButton")), Qt::LeftButton);
    // Either sign will do, as the editor may have left the screen before or after its object is
    // destroyed.
    ASSERT_TRUE(waitFor([&] { return alive.isNull() || top<BulkItemEditor>() == nullptr; }));
    // The import goes on after the editor has closed. Three items are the seeded sugar plus the
    // two typed rows, and the service must also be idle before the tables are read.
    ASSERT_TRUE(waitFor([&] { return !getIt().get<itemimport::ItemImportService>()->isRunning() && n(QStringLiteral("SELECT COUNT(*) AS n FROM items")) == 3; }));
    // One query ties the typed row to its links: the generated code, the seeded category, the
    // pieces unit and a tax group found by its rate. The HSN code is compared as text, so its
    // leading zero has to survive.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM items WHERE name = 'Toor Dal 1 kg' AND serial_no = '%1' AND category_id = 'cat-grocery' "
                               "AND unit_id = 'u-pcs' AND tax_group_id IN (SELECT id FROM tax_groups WHERE rate = 5) AND selling_price = 145 AND hsn_code = '0713'")
                    .arg(code)),
              1);
    // The value 2 is how the Service picked in the menu is stored.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM items WHERE name = 'Moong Dal 500 g' AND item_type = 2")), 1);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM categories WHERE name = 'Pulses'")), 1);
    // The opening stock is a movement too.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM stock_transaction WHERE transaction_type = 'opening_stock' AND quantity = 40")), 1);
    EXPECT_TRUE(waitFor([&] { return !toasts(ToastCard::Kind::success).filter(QStringLiteral("2 items saved")).isEmpty(); }));
    // The list behind counts the new items too ("Showing 1-3 of 3 entries", not "of 1").
    ItemScreenDesktop* list = page<ItemScreenDesktop>();
    ASSERT_NE(list, nullptr);
    QWidget* pager = list->findChild<QWidget*>(QStringLiteral("itemsPager"));
    ASSERT_NE(pager, nullptr);
    // The total sits in one of the pager's labels and is refreshed after the save, so the labels
    // are looked up again on each try.
    EXPECT_TRUE(waitFor([&] {
        for (auto* l : pager->findChildren<QLabel*>())
            if (l->text().contains(QStringLiteral("of 3 entries")))
                return true;
        return false;
    }, 3000));
}

// The editor's checks are the import's own, with the editor's choices: typed codes kept,
// unknown units created, empty rows left out.
TEST_F(BulkItemEditorTest, RowsAreCheckedByTheImportRules)
{
    startShop();
    BulkItemEditor* e = openEditor();
    ASSERT_NE(e, nullptr);
    struct Case {
        const char* what;
        std::vector<std::pair<Field, const char*>> cells;
        // Only this field's messages are compared; other cells of the row may carry messages of
        // their own.
        Field field;
        const char* error;   // "" for none
        const char* warning; // "" for none
        // On by default, so just the case about a category that may not be created has to say
        // otherwise.
        bool autoCategory = true;
    };
    // Pairs of cases mark the limits: a fixed discount of 200 on 200 is refused while 150 passes,
    // and the same 150 as a percentage fails because it exceeds 100. A price of 0 with a discount
    // of 0 is let through although 0 is not less than 0. Names of units and items match without
    // regard to case, as "box" and "sugar 1 KG" show.
    const std::vector<Case> cases{
        {"name missing", {{Field::sellingPrice, "10"}}, Field::name, "Item name is required", ""},
        {"price missing", {{Field::name, "Rice"}}, Field::sellingPrice, "Sale price required", ""},
        {"price 0 with discount 0", {{Field::name, "Free bag"}, {Field::sellingPrice, "0"}, {Field::discount, "0"}}, Field::discount, "", ""},
        {"fixed discount at the price", {{Field::name, "Oil"}, {Field::sellingPrice, "200"}, {Field::discount, "200"}}, Field::discount,
         "Fixed discount must be less than sale price", ""},
        {"percentage above 100", {{Field::name, "Oil"}, {Field::sellingPrice, "200"}, {Field::discount, "150"}, {Field::discountType, "percentage"}},
         Field::discount, "Percentage must be 0-100", ""},
        {"fixed 150 on 200", {{Field::name, "Oil"}, {Field::sellingPrice, "200"}, {Field::discount, "150"}}, Field::discount, "", ""},
        {"negative price", {{Field::name, "Oil"}, {Field::sellingPrice, "-5"}}, Field::sellingPrice, "Cannot be negative", ""},
        {"two points", {{Field::name, "Oil"}, {Field::sellingPrice, "1.2.3"}}, Field::sellingPrice, "Invalid number", ""},
        {"known rate", {{Field::name, "Ghee"}, {Field::sellingPrice, "500"}, {Field::taxRate, "18.0"}}, Field::taxRate, "", ""},
        {"stored unit", {{Field::name, "Pen"}, {Field::sellingPrice, "10"}, {Field::unit, "box"}}, Field::unit, "", ""},
        {"new unit with short name", {{Field::name, "Pen"}, {Field::sellingPrice, "10"}, {Field::unit, "Kilogram (Kg)"}}, Field::unit, "",
         "Will create \"Kilogram\" (Kg)"},
        {"new unit by name alone", {{Field::name, "Pen"}, {Field::sellingPrice, "10"}, {Field::unit, "Crate"}}, Field::unit, "",
         "Will create \"Crate\" (Crate)"},
        {"secondary same as unit", {{Field::name, "Pen"}, {Field::sellingPrice, "10"}, {Field::unit, "kg"}, {Field::secondaryUnit, "KG"}},
         Field::secondaryUnit, "Secondary unit cannot be same as primary unit", ""},
        {"secondary without a rate", {{Field::name, "Pen"}, {Field::sellingPrice, "10"}, {Field::unit, "Box"}, {Field::secondaryUnit, "Pieces"}},
         Field::conversionRate, "Conversion rate required when secondary unit is specified", ""},
        {"secondary without a unit", {{Field::name, "Pen"}, {Field::sellingPrice, "10"}, {Field::secondaryUnit, "Pieces"}},
         Field::secondaryUnit, "Primary unit required when secondary unit is specified", ""},
        {"new category", {{Field::name, "Pen"}, {Field::sellingPrice, "10"}, {Field::category, "Stationery"}}, Field::category, "",
         "Will create \"Stationery\""},
        {"new category, not created", {{Field::name, "Pen"}, {Field::sellingPrice, "10"}, {Field::category, "Stationery"}}, Field::category,
         "Category \"Stationery\" not found", "", false},
        // Codes are scanned at the counter: a stored item's code cannot be given again.
        {"stored code", {{Field::name, "Sugar loose"}, {Field::sellingPrice, "44"}, {Field::serialNo, "890100000001"}}, Field::serialNo,
         "This code is already used by a stored item", ""},
        {"stored name", {{Field::name, "sugar 1 KG"}, {Field::sellingPrice, "44"}}, Field::name, "", "An item with this name is already stored"},
        {"name of 101 letters", {{Field::name, "", }, {Field::sellingPrice, "1"}}, Field::name, "", "Name is too long (max 100 characters)"},
    };
    for (const Case& c : cases) {
        // Each case starts from blank rows, otherwise cells of the case before would take part in
        // its checks. The category setting is also applied afresh each time, so a false does not
        // carry over.
        e->clearAll();
        e->setAutoCreateCategories(c.autoCategory);
        // The name of 101 letters is built here, one above the limit of 100; the empty text in its
        // case is just a placeholder.
        for (const auto& [f, text] : c.cells)
            e->setCell(0, f, f == Field::name && QByteArray(c.what).startsWith("name of 101") ? QString(101, QLatin1Char('x')) : QString::fromUtf8(text));
        // Both messages are compared in every case, so an empty string asserts that there is none.
        EXPECT_EQ(e->error(0, c.field).toStdString(), c.error) << c.what;
        EXPECT_EQ(e->warning(0, c.field).toStdString(), c.warning) << c.what;
        // The cell's tooltip carries the same text, the error if there is one and otherwise the
        // warning.
        EXPECT_EQ(e->model()->index(0, e->model()->columnFor(c.field)).data(Qt::ToolTipRole).toString().toStdString(),
                  *c.error ? c.error : c.warning)
            << c.what;
    }
    // An unknown rate names the rates there are.
    e->clearAll();
    // 7 is not among the seeded rates, so the message must list the ones that are.
    fill(*e, 0, {{Field::name, "Ghee"}, {Field::sellingPrice, "500"}, {Field::taxRate, "7"}});
    const QString rateError = e->error(0, Field::taxRate);
    EXPECT_TRUE(rateError.startsWith(QStringLiteral("Tax rate 7% not found. Available: "))) << rateError.toStdString();
    EXPECT_TRUE(rateError.contains(QStringLiteral("5.0%")) && rateError.contains(QStringLiteral("18.0%"))) << rateError.toStdString();

    // Duplicates among the rows; a row holding only its code is never checked.
    e->clearAll();
    e->setAutoCreateCategories(true);
    // Names are compared trimmed and without case, so "Sugar" and "  sugar " clash, and both rows
    // are flagged, not just the later one. The third row has a code but no name, and is neither
    // counted nor told that its name is missing.
    fill(*e, 0, {{Field::name, "Sugar"}, {Field::sellingPrice, "40"}});
    fill(*e, 1, {{Field::name, "  sugar "}, {Field::sellingPrice, "42"}});
    fill(*e, 2, {{Field::serialNo, "ONLYCODE"}});
    EXPECT_EQ(e->error(0, Field::name), QStringLiteral("Duplicate name"));
    EXPECT_EQ(e->error(1, Field::name), QStringLiteral("Duplicate name"));
    EXPECT_EQ(e->error(2, Field::name), QString());
    EXPECT_EQ(e->itemCount(), 2);
    // Removing one of the pair must have the remaining row checked again. The row with just a code
    // moves up to index 1, where the next fill completes it.
    e->deleteRow(1);
    EXPECT_EQ(e->error(0, Field::name), QString());
    // Red and orange cells.
    fill(*e, 1, {{Field::name, "Tea"}, {Field::sellingPrice, "x"}, {Field::category, "Drinks"}});
    const auto* m = e->model();
    // The two red values tell the colours apart: 211 for the error in the price, 245 for the
    // warning about the category Drinks, which is not stored yet.
    EXPECT_EQ(m->index(1, m->columnFor(Field::sellingPrice)).data(Qt::BackgroundRole).value<QColor>().red(), 211);
    EXPECT_EQ(m->index(1, m->columnFor(Field::category)).data(Qt::BackgroundRole).value<QColor>().red(), 245);
    EXPECT_EQ(m->index(1, m->columnFor(Field::salePriceTaxType)).data(Qt::DisplayRole).toString(), QStringLiteral("Without Tax"));
    // Without a secondary unit the rate cell shows a dash and cannot be edited, which is also why
    // keyboard navigation passes over it.
    EXPECT_EQ(m->index(1, m->columnFor(Field::conversionRate)).data(Qt::DisplayRole).toString(), QStringLiteral("—"));
    EXPECT_FALSE(m->flags(m->index(1, m->columnFor(Field::conversionRate))) & Qt::ItemIsEditable);
}

// The lookups are read after the editor shows: rows typed before they arrive are checked again
// then, so no false "Tax rate not found" stays.
TEST_F(BulkItemEditorTest, RowsAreCheckedAgainWhenTheLookupsArrive)
{
    startShop();
    BulkItemEditor* e = openEditor();
    ASSERT_NE(e, nullptr);
    // Empty lookups put the editor back in the moment before they have been read. The rate 18.0 is
    // then an error, and the stored unit Box looks like one to be created.
    e->setLookups(itemimport::Lookups());
    fill(*e, 0, {{Field::name, "Ghee 1 l"}, {Field::sellingPrice, "640"}, {Field::taxRate, "18.0"}, {Field::unit, "Box"}});
    EXPECT_TRUE(e->error(0, Field::taxRate).startsWith(QStringLiteral("Tax rate 18.0% not found")));
    EXPECT_FALSE(e->warning(0, Field::unit).isEmpty());
    // No cell is touched after this, so the messages can disappear only because setLookups checks
    // the rows again.
    e->setLookups(getIt().get<itemimport::ItemImportService>()->loadLookups(kCompanyId));
    EXPECT_EQ(e->error(0, Field::taxRate), QString());
    EXPECT_EQ(e->warning(0, Field::unit), QString());
    EXPECT_EQ(e->errorCount(), 0);
}

TEST_F(BulkItemEditorTest, SaveSaysWhatBlocksItAndRowOperationsKeepTheGrid)
{
    startShop();
    BulkItemEditor* e = openEditor();
    ASSERT_NE(e, nullptr);
    auto* errorChip = e->findChild<QLabel*>(QStringLiteral("bulkErrorChip"));
    // A fresh editor: nothing to import.
    EXPECT_FALSE(e->save());
    EXPECT_TRUE(toasts(ToastCard::Kind::error).contains(QStringLiteral("No data to import")));
    // Clears the toasts, so that a later check cannot be satisfied by a message from an earlier
    // save.
    CommonSnackbar::closeAll();
    // Without a warehouse the rows are not even checked.
    fill(*e, 0, {{Field::name, "Rice"}});
    e->clearAll();
    fill(*e, 0, {{Field::name, "Rice"}});
    e->setWarehouse(QString());
    EXPECT_FALSE(e->save());
    EXPECT_TRUE(toasts(ToastCard::Kind::error).contains(QStringLiteral("Please select a warehouse first")));
    EXPECT_FALSE(e->showValidation());
    CommonSnackbar::closeAll();
    // A warehouse is needed again, or the next save would stop before it reaches the row checks.
    e->setWarehouse(QStringLiteral("wh-shop"));
    // One error anywhere blocks the save; the footer counts the flagged cells from then on.
    fill(*e, 1, {{Field::name, "Wheat"}, {Field::sellingPrice, "30"}});
    // Rice in row 0 has no price and Wheat in row 1 is complete: one flagged cell refuses both
    // rows, and the item count stays at the seeded 1.
    EXPECT_FALSE(e->save());
    EXPECT_TRUE(toasts(ToastCard::Kind::error).contains(QStringLiteral("Please fix validation errors before saving")));
    EXPECT_TRUE(errorChip->isVisible());
    EXPECT_EQ(errorChip->text(), QStringLiteral("1 error(s)"));
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM items")), 1);
    shot(QStringLiteral("bulk_editor_errors"));

    // Auto codes off blanks the codes of empty rows only; on again fills every blank code.
    const QString kept = e->rows()[1][int(Field::serialNo)];
    // Row 1 holds Wheat and keeps its code, while row 5 is empty and loses it.
    e->setAutoGenerateCodes(false);
    EXPECT_EQ(e->rows()[1][int(Field::serialNo)], kept);
    EXPECT_TRUE(e->rows()[5][int(Field::serialNo)].isEmpty());
    e->setAutoGenerateCodes(true);
    EXPECT_EQ(e->rows()[5][int(Field::serialNo)].size(), 12);
    // Emptying a unit empties the secondary unit and the rate.
    fill(*e, 1, {{Field::unit, "Box"}, {Field::secondaryUnit, "Pieces"}, {Field::conversionRate, "12"}});
    // A single space counts as empty once trimmed, so the dependent cells go as well.
    e->setCell(1, Field::unit, QStringLiteral(" "));
    EXPECT_TRUE(e->rows()[1][int(Field::secondaryUnit)].isEmpty());
    EXPECT_TRUE(e->rows()[1][int(Field::conversionRate)].isEmpty());
    // Hidden columns keep their values.
    e->setCell(1, Field::description, QStringLiteral("Sharbati"));
    // The request to hide the name is ignored, so the name stays at column 0 while the description
    // has no column at all.
    e->setHiddenColumns({Field::description, Field::name});
    EXPECT_EQ(e->model()->columnFor(Field::description), -1);
    EXPECT_EQ(e->model()->columnFor(Field::name), 0); // a required column is never hidden
    e->setHiddenColumns({});
    EXPECT_EQ(e->model()->index(1, e->model()->columnFor(Field::description)).data().toString(), QStringLiteral("Sharbati"));

    // Delete a row through its button and the confirmation.
    auto* deletes = e->findChild<QTableView*>(QStringLiteral("bulkDeleteColumn"));
    ASSERT_NE(deletes, nullptr);
    // Rows are counted from 0 here and from 1 in the question the user sees, so row 0 is asked
    // about as "row 1".
    e->confirmDeleteRow(0);
    DeleteAlertDialog* ask = nullptr;
    ASSERT_TRUE(waitFor([&] { return (ask = top<DeleteAlertDialog>()) != nullptr; }));
    EXPECT_TRUE(ask->findChildren<QLabel*>().size() > 0);
    bool asked = false;
    for (auto* l : ask->findChildren<QLabel*>())
        asked = asked || l->text() == QStringLiteral("Are you sure you want to delete row 1?");
    EXPECT_TRUE(asked);
    // findChildren returns a list made beforehand, so the loop does not walk the dialog's own
    // child list while the click closes it.
    for (auto* b : ask->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Delete"))
            QTest::mouseClick(b, Qt::LeftButton);
    // Ten rows minus one. With Rice gone its missing price no longer counts, and Wheat moves up to
    // row 0.
    ASSERT_TRUE(waitFor([&] { return e->rows().size() == 9u; }));
    EXPECT_EQ(e->rows()[0][int(Field::name)], QStringLiteral("Wheat"));
    EXPECT_EQ(e->errorCount(), 0);
    e->removeEmptyRows();
    EXPECT_EQ(e->rows().size(), 1u);
    // Clearing brings back ten rows but, unlike a fresh editor, without codes, and it takes the
    // error chip away again.
    e->clearAll();
    EXPECT_EQ(e->rows().size(), 10u);
    EXPECT_TRUE(e->rows()[0][int(Field::serialNo)].isEmpty());
    EXPECT_FALSE(errorChip->isVisible());
}

// The editor's save is one import: each of its writes failing in turn leaves every table as it
// was, and the toast says nothing was saved.
TEST_F(BulkItemEditorTest, EachWriteOfTheSaveFailingLeavesTheDatabaseAsItWas)
{
    startShop();
    // Reports the network as absent, so that the outcome depends on the local writes alone.
    NetworkHelper::setOverrideForTests(false);
    // A function, not a stored list, so each attempt gets newly built rows.
    auto rows = [] {
        std::vector<QStringList> out;
        // The spellings differ in case: Packet and packet, Biscuits and biscuits must each end up
        // as one new unit and one new category. The opening stock of 0 and the missing secondary
        // unit cover the shorter paths of an import.
        for (auto [name, unit, secondary, category, stock] :
             {std::tuple{"Parle-G 100 g", "Packet", "Carton (ctn)", "Biscuits", "120"}, std::tuple{"Good Day 75 g", "packet", "Carton (ctn)", "biscuits", "0"},
              std::tuple{"Rin Bar", "Pieces", "", "Detergent", "48"}}) {
            QStringList r = bulkedit::blankRow();
            r[int(Field::name)] = QString::fromUtf8(name);
            r[int(Field::sellingPrice)] = QStringLiteral("10");
            r[int(Field::unit)] = QString::fromUtf8(unit);
            r[int(Field::secondaryUnit)] = QString::fromUtf8(secondary);
            // The rate is filled in only beside a secondary unit, following the editor's own rule.
            r[int(Field::conversionRate)] = *secondary ? QStringLiteral("24") : QString();
            r[int(Field::category)] = QString::fromUtf8(category);
            r[int(Field::openingStock)] = QString::fromUtf8(stock);
            out.push_back(r);
        }
        return out;
    };
    FaultInjector faults(*getIt().get<AppDatabase>());
    const QString before = counts();
    // k is the write that is made to fail. It grows by one per attempt until an import meets no
    // fault, which means every write has had its turn; the bound of 200 just ends the loop if that
    // does not happen.
    int k = 1;
    for (; k < 200; ++k) {
        faults.arm(k);
        const auto o = waitForTask(getIt().get<itemimport::ItemImportService>()->runImport(itemimport::bulkEditorJob(rows(), QStringLiteral("wh-main"), true)));
        // Disarmed before anything is read or counted, so the fault touches the import alone.
        faults.disarm();
        if (!o.failed) {
            EXPECT_EQ(o.stored, 3);
            break;
        }
        EXPECT_TRUE(o.message().startsWith(QStringLiteral("Import failed, nothing was saved"))) << o.message().toStdString();
        // An ASSERT, because rows left by one attempt would change the starting point of all later
        // ones.
        ASSERT_EQ(counts(), before) << "write " << k << " left a trace";
    }
    // New units (Packet by its name alone, Carton), categories, a conversion, items, stock rows,
    // movements, queue rows and the activity row.
    EXPECT_GT(k, 14);
    // Two rows asked for this unit in different case and one was created, with its name doubling
    // as the short name.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM units WHERE name = 'Packet' AND short_name = 'Packet'")), 1);
    // Both biscuit rows use the same pair of units at 24, so they share one conversion.
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) AS n FROM unit_conversations")), 1);

    // Through the screen: a failing write is told in the toast and nothing is stored.
    const QString stored = counts();
    BulkItemEditor* e = openEditor();
    ASSERT_NE(e, nullptr);
    fill(*e, 0, {{Field::name, "Surf Excel 1 kg"}, {Field::sellingPrice, "130"}, {Field::unit, "Bag"}, {Field::openingStock, "6"}});
    // Failing at the third write leaves earlier writes of the same save that have to be rolled
    // back.
    faults.arm(3);
    // True means the rows passed the checks and the import has started. Its failure arrives later,
    // as a toast.
    ASSERT_TRUE(e->save());
    ASSERT_TRUE(waitFor([&] { return !toasts(ToastCard::Kind::error).filter(QStringLiteral("Import failed, nothing was saved")).isEmpty(); }));
    faults.disarm();
    EXPECT_EQ(counts(), stored);
}

TEST_F(BulkItemEditorTest, AUserWithoutTheAddItemRightStoresNothing)
{
    // The user is seeded before the application starts, with the right to view items but not to
    // add them.
    seedUser(false, {QStringLiteral("view_item"), QStringLiteral("items")});
    startShop();
    // The rights have to be loaded before the items screen is built, since the screen decides by
    // them whether to offer the menu button.
    waitForTask(getIt().get<StaffPermissionService>()->initialize());
    const QString before = counts();
    // The screen is not offered; opened anyway, its save is refused before anything is written.
    app->navigator()->pushNamed(QStringLiteral("/items"));
    ItemScreenDesktop* list = nullptr;
    ASSERT_TRUE(waitFor([&] { return (list = page<ItemScreenDesktop>()) != nullptr; }));
    EXPECT_EQ(list->findChild<QToolButton*>(QStringLiteral("itemsMoreButton")), nullptr);
    // Built directly, past the missing button, to show that the refusal does not depend on the
    // button being hidden.
    BulkItemEditor editor;
    editor.resize(1366, 700);
    editor.show();
    QTest::qWait(20);
    fill(editor, 0, {{Field::name, "Rice 5 kg"}, {Field::sellingPrice, "320"}});
    // The editor itself accepts the valid row; the refusal follows when the import runs, so the
    // toast has to be waited for.
    ASSERT_TRUE(editor.save());
    ASSERT_TRUE(waitFor([&] { return !toasts(ToastCard::Kind::error).isEmpty(); }));
    EXPECT_TRUE(toasts(ToastCard::Kind::error).front().contains(loc("itemsNoRight")));
    EXPECT_EQ(counts(), before);
    // Nothing may reach the server either, not just the local tables.
    EXPECT_EQ(requestsTo(QStringLiteral("/products/bulk-sync")), 0);
}

// The column panel: required columns stay ticked and locked; only Save applies the ticks, and
// the grid's navigation then skips the hidden columns.
TEST_F(BulkItemEditorTest, TheColumnPanelAppliesOnlyOnSave)
{
    startShop();
    BulkItemEditor* e = openEditor();
    ASSERT_NE(e, nullptr);
    auto openPanel = [&]() -> QWidget* {
        QTest::mouseClick(e->findChild<QToolButton*>(QStringLiteral("bulkColumns")), Qt::LeftButton);
        QWidget* panel = nullptr;
        EXPECT_TRUE(waitFor([&] {
            // Searched by visibility, because a panel closed earlier may still exist under the
            // same name while it is being removed.
            for (auto* w : app->mainWindow()->findChildren<QWidget*>(QStringLiteral("bulkColumnPanel")))
                if (w->isVisible())
                    panel = w;
            return panel != nullptr;
        }));
        // Clicks are sent to a position, so the panel has to come to rest before its boxes and
        // buttons are used.
        QTest::qWait(400);
        return panel;
    };
    // Each check box is found by the key of its field, so the order of the boxes does not matter.
    auto check = [](QWidget* panel, Field f) {
        return panel->findChild<QCheckBox*>(QStringLiteral("bulkColumnCheck_") + itemimport::fieldKey(f));
    };
    QWidget* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(check(panel, Field::name)->isChecked());
    EXPECT_FALSE(check(panel, Field::name)->isEnabled());
    EXPECT_FALSE(check(panel, Field::sellingPrice)->isEnabled());
    check(panel, Field::hsnCode)->setChecked(false);
    check(panel, Field::description)->setChecked(false);
    shot(QStringLiteral("bulk_editor_columns"));
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("bulkColumnsCancel")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !panel->isVisible() || top<BulkItemEditor>() == e; }));
    QTest::qWait(400);
    // Two ticks were changed before Cancel, and none of it may have reached the grid.
    EXPECT_TRUE(e->hiddenColumns().isEmpty());

    // Opened anew, so the pointer and the boxes of the cancelled panel must not be used any more.
    panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(check(panel, Field::hsnCode)->isChecked()); // the grid's state, not the cancelled ticks
    check(panel, Field::hsnCode)->setChecked(false);
    check(panel, Field::description)->setChecked(false);
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("bulkColumnsSave")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return e->hiddenColumns().size() == 2; }));
    // A hidden field has no column, which the model reports as -1.
    EXPECT_EQ(e->model()->columnFor(Field::hsnCode), -1);
    // Category is followed by Unit now.
    QTest::qWait(400);
    // Category is normally followed by the HSN code and the description. With both hidden, a
    // single Enter has to land on the unit.
    e->focusCell(0, Field::category);
    QTest::qWait(40);
    ASSERT_EQ(focusedField(), Field::category);
    typeAndEnter(QString());
    EXPECT_EQ(focusedField(), Field::unit);
}

// In Hindi the editor's own texts are Hindi: headers, pick-list hints, the toolbar and footer.
TEST_F(BulkItemEditorTest, TheEditorSpeaksTheUsersLanguage)
{
    startShop();
    // Switched before the editor opens, so that its texts are built in Hindi from the start.
    LocalizationX::instance().setLocale(QStringLiteral("hi"));
    BulkItemEditor* e = openEditor();
    ASSERT_NE(e, nullptr);
    const auto* m = e->model();
    EXPECT_EQ(m->headerData(m->columnFor(Field::name), Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("आइटम का नाम *"));
    EXPECT_EQ(m->index(0, m->columnFor(Field::itemType)).data().toString(), QStringLiteral("-- चुनें --"));
    EXPECT_EQ(m->index(0, m->columnFor(Field::salePriceTaxType)).data().toString(), loc("itemImportWithoutTax"));
    // Guards the line above: if the text had no translation, both sides there would be the same
    // English and the check would prove nothing.
    EXPECT_NE(loc("itemImportWithoutTax"), QStringLiteral("Without Tax"));
    // Only the labels are checked; the value beside each one is what the cell stores and is left
    // out of the comparison.
    for (const auto& [label, value] : e->menuOptions(Field::discountType))
        EXPECT_TRUE(label != QStringLiteral("Fixed") && label != QStringLiteral("Percentage")) << label.toStdString();
    EXPECT_TRUE(e->findChild<QLabel*>(QStringLiteral("bulkItemCount"))->text().startsWith(loc("totalItems")));
    EXPECT_NE(loc("totalItems"), QStringLiteral("Total Items:"));
    shot(QStringLiteral("bulk_editor_hindi"));
    // The locale belongs to a shared instance that outlives the test, so it is set back to English
    // for the tests that follow.
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

// Every header fits its column in each of the four languages (English "Purchase Tax Type" was cut).
TEST_F(BulkItemEditorTest, EveryHeaderFitsItsColumnInEachLanguage)
{
    startShop();
    for (const char* locale : {"en", "hi", "gu", "mr"}) {
        LocalizationX::instance().setLocale(QString::fromLatin1(locale));
        // A new editor for each language, so its columns are laid out for that language's headers.
        BulkItemEditor editor;
        editor.resize(1366, 700);
        editor.show();
        QTest::qWait(20);
        QTableView* grid = editor.grid();
        QFont bold = grid->horizontalHeader()->font();
        // Measured in the heavier weight, which needs more room than the plain header font.
        bold.setWeight(QFont::DemiBold);
        const QFontMetrics fm(bold);
        // Ends before the delete column, so only the columns ahead of it are measured.
        for (int c = 0; c < editor.model()->deleteColumn(); ++c) {
            const QString header = editor.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            // 16 pixels are kept for padding around the text: a header 120 wide needs a column of
            // at least 136.
            EXPECT_GE(grid->columnWidth(c), fm.horizontalAdvance(header) + 16) << locale << " " << header.toStdString();
        }
    }
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

// A type-ahead cell reached by the mouse and typed into at once (the first key opens it): Enter
// takes the first matching choice, or keeps a text that matches none.
TEST_F(BulkItemEditorTest, TypingIntoAClickedTypeAheadCellAndEnterKeepsTheChoice)
{
    startShop();
    BulkItemEditor* e = openEditor();
    ASSERT_NE(e, nullptr);
    QPointer<BulkItemEditor> alive(e);
    struct Case {
        Field field;
        const char* typed;
        const char* stored;
    };
    // Two texts match a stored choice, by its beginning or by its short name, and are replaced by
    // it. Spices and Dozen match none and must be kept as typed.
    const std::vector<Case> cases = {
        {Field::category, "groc", "Grocery"},
        {Field::unit, "pcs", "Pieces"},
        {Field::category, "Spices", "Spices"},
        {Field::unit, "Dozen", "Dozen"},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(itemimport::fieldKey(c.field).toStdString()) + " " + c.typed);
        // Checked before e is used again, as an editor closed by a stray Enter would leave that
        // pointer dangling.
        ASSERT_TRUE(alive) << "the editor closed";
        auto* model = qobject_cast<BulkItemEditorModel*>(e->grid()->model());
        // Each case gets a row of its own, so a value from an earlier case cannot pass for the
        // result.
        const QModelIndex at = model->index(row, model->columnFor(c.field));
        // The click below uses the cell's place in the viewport, so the cell has to be scrolled
        // into view first.
        e->grid()->scrollTo(at);
        QTest::mouseClick(e->grid()->viewport(), Qt::LeftButton, {}, e->grid()->visualRect(at).center());
        QTest::qWait(40);
        // Typed one letter at a time with the focus looked up anew: the first key goes to the grid
        // and opens the cell, the rest belong to the editor that then has the focus. Sent in one
        // go, all of them would reach the grid.
        for (const QChar ch : QString::fromLatin1(c.typed)) {
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
            QTest::qWait(30);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(waitFor([&] { return e->rows()[size_t(row)][int(c.field)] == QString::fromLatin1(c.stored); }, 2000))
            << "stored \"" << e->rows()[size_t(row)][int(c.field)].toStdString() << "\"";
        // The window can be left inactive once a type-ahead list closes, and the next case needs
        // it active to receive its keys.
        if (!QApplication::activeWindow())
            app->mainWindow()->activateWindow();
        QTest::qWait(40);
        ++row;
    }
}
