#include "item_screens/item_screens_fixture.h"

#include "repositories/tax_group_repository.h"
#include "platform/file_dialogs.h"
#include "screens/items/item_import_wizard.h"
#include "screens/items/item_screen_desktop.h"
#include "services/item_import/item_import_service.h"
#include "utils/file_download_helper.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>

using itemimport::Field;

class ItemImportWizardTest : public ItemScreensTest {
protected:
    void addTaxGroup(const QString& id, const QString& name, double rate)
    {
        test_support::seedTaxGroup({.id = id, .name = name, .rate = rate});
    }

    QString writeFile(const QString& name, const QByteArray& bytes) { return test_support::writeFileIn(folders.root(), name, bytes); }

    ItemScreenDesktop* itemsPage()
    {
        app->navigator()->pushNamed(QStringLiteral("/items"));
        ItemScreenDesktop* list = nullptr;
        EXPECT_TRUE(waitFor([&] { return (list = page<ItemScreenDesktop>()) != nullptr; }));
        return list;
    }

    // Opens the wizard from the items screen's menu, as a user does.
    ItemImportWizard* openWizard(ItemScreenDesktop* list)
    {
        auto* more = list->findChild<QToolButton*>(QStringLiteral("itemsMoreButton"));
        EXPECT_NE(more, nullptr);
        if (!more)
            return nullptr;
        // The button fits the 1366-wide window beside the header's other controls.
        EXPECT_LE(more->mapTo(app->mainWindow(), QPoint(more->width(), 0)).x(), app->mainWindow()->width());
        QAction* action = more->menu()->findChild<QAction*>(QStringLiteral("importCsvAction"));
        EXPECT_NE(action, nullptr);
        action->trigger();
        ItemImportWizard* w = nullptr;
        EXPECT_TRUE(waitFor([&] { return (w = top<ItemImportWizard>()) != nullptr; }));
        QTest::qWait(400); // the panel slides in
        return w;
    }
};

TEST_F(ItemImportWizardTest, AFileIsMappedCheckedCorrectedByKeyboardAndSaved)
{
    start();
    addTaxGroup(QStringLiteral("gst-5"), QStringLiteral("GST 5%"), 5);
    ItemScreenDesktop* list = itemsPage();
    ItemImportWizard* wizard = openWizard(list);
    ASSERT_NE(wizard, nullptr);
    QPointer<ItemImportWizard> alive(wizard);

    // A file that is not Unicode: the error names Excel's choice; nothing else is loaded.
    wizard->loadFile(writeFile(QStringLiteral("ansi.csv"), "Name,Price\nCaf\xE9,10\n"));
    EXPECT_TRUE(wizard->errorText().contains(QStringLiteral("CSV UTF-8")));
    EXPECT_TRUE(wizard->findChild<QLabel*>(QStringLiteral("importErrorMessage"))->isVisible());
    EXPECT_FALSE(wizard->findChild<QPushButton*>(QStringLiteral("importSaveButton"))->isVisible());

    wizard->loadFile(writeFile(QStringLiteral("stock.csv"),
                               "Item Name;Sale Price;Tax Rate (%);Category;Opening Stock\r\n"
                               "Toor Dal 1 kg;145;5;Grocery;40\r\n"
                               "Chana Dal 1 kg;;5;Grocery;\r\n"
                               "Moong Dal 1 kg;160;7;Grocery;12\r\n"));
    ASSERT_TRUE(wizard->errorText().isEmpty());
    EXPECT_TRUE(wizard->findChild<QPushButton*>(QStringLiteral("importSaveButton"))->isVisible());
    EXPECT_EQ(wizard->findChild<QLabel*>(QStringLiteral("importRowBadge"))->text(), QStringLiteral("3 rows"));
    EXPECT_EQ(wizard->findChild<QComboBox*>(QStringLiteral("importMapping1"))->currentData().toString(), QStringLiteral("sellingPrice"));
    EXPECT_EQ(wizard->messages().warning(0, Field::category), QStringLiteral("Will create \"Grocery\""));
    EXPECT_EQ(wizard->messages().error(1, Field::sellingPrice), QStringLiteral("Sale price required"));
    EXPECT_TRUE(wizard->messages().error(2, Field::taxRate).startsWith(QStringLiteral("Tax rate 7% not found")));

    shot(QStringLiteral("import_mapping_step"));
    // Errors block the save; nothing is written.
    EXPECT_FALSE(wizard->save());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM items WHERE company_id = ?"), kCompanyId), 0);

    auto* next = wizard->findChild<QPushButton*>(QStringLiteral("importStepNext"));
    QTest::mouseClick(next, Qt::LeftButton);
    // The press shows "..." (and takes no second press) while the rows are checked.
    EXPECT_EQ(next->text(), QStringLiteral("..."));
    EXPECT_FALSE(next->isEnabled());
    ASSERT_TRUE(waitFor([&] { return wizard->step() == 1; }, 2000));
    QTableView* grid = wizard->grid();
    ASSERT_TRUE(grid->isVisible());
    // The cells show their state: red for the missing price, orange for the new category.
    EXPECT_EQ(grid->model()->index(1, 2).data(Qt::BackgroundRole).value<QColor>().red(), 211);
    EXPECT_EQ(grid->model()->index(0, 4).data(Qt::BackgroundRole).value<QColor>().red(), 245);
    EXPECT_EQ(grid->model()->index(1, 2).data(Qt::ToolTipRole).toString(), QStringLiteral("Sale price required"));

    shot(QStringLiteral("import_preview_step"));
    // Keyboard: type the price into the cell and press Enter; the rows are checked again.
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, 2));
    for (char c : {'1', '5', '0'})
        QTest::keyClick(QApplication::focusWidget(), c);
    QLineEdit* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("150"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits the editor on the next turn of the event loop.
    EXPECT_TRUE(waitFor([&] { return wizard->rows()[1][1] == QStringLiteral("150"); }, 2000));
    EXPECT_TRUE(wizard->messages().error(1, Field::sellingPrice).isEmpty());
    // Enter moved on to the row's next cell, the tax rate, and opened it.
    EXPECT_TRUE(waitFor([&] { return grid->currentIndex() == grid->model()->index(1, 3); }, 2000));

    // Delete removes the row with the unknown tax rate.
    grid->setCurrentIndex(grid->model()->index(2, 1));
    QTest::keyClick(grid, Qt::Key_Delete);
    ASSERT_EQ(wizard->rows().size(), 2u);
    EXPECT_EQ(wizard->messages().errorCount(), 0);
    const std::vector<QString> shown = wizard->shownCodes();

    QTest::mouseClick(wizard->findChild<QPushButton*>(QStringLiteral("importSaveButton")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return alive.isNull() || top<ItemImportWizard>() == nullptr; }));
    ASSERT_TRUE(waitFor([&] { return !getIt().get<itemimport::ItemImportService>()->isRunning(); }));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM items WHERE company_id = ?"), kCompanyId), 2);
    // The code shown in the grid is the code stored.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM items WHERE serial_no = ?"), shown[0]), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM categories WHERE name = ?"), QStringLiteral("Grocery")), 1);
    shot(QStringLiteral("import_after_save"));
}

// Enter in the preview stores the cell and moves on to the next cell that takes a value (the
// generated code and the tax types are passed over), from a row's last cell to the next row;
// Enter on a cell without an open editor moves on too; the last cell of the grid stays.
TEST_F(ItemImportWizardTest, EnterStoresTheCellAndMovesOnToTheNextOne)
{
    start();
    addTaxGroup(QStringLiteral("gst-5"), QStringLiteral("GST 5%"), 5);
    ItemImportWizard* wizard = openWizard(itemsPage());
    ASSERT_NE(wizard, nullptr);
    wizard->loadFile(writeFile(QStringLiteral("keys.csv"), "Item Name,Item Code,Sale Price,Sale Price Tax Type,Tax Rate (%)\n"
                                                           "Rice,,40,,5\n"
                                                           "Sugar,,,,\n"));
    ASSERT_TRUE(wizard->errorText().isEmpty());
    wizard->setStep(1);
    QTableView* grid = wizard->grid();
    auto* model = grid->model();
    auto focusedEditorAt = [&](int row, int column) {
        return waitFor([&] {
            QWidget* f = QApplication::focusWidget();
            return grid->currentIndex() == model->index(row, column) && f && f != grid && grid->viewport()->isAncestorOf(f);
        }, 2000);
    };
    auto type = [&](const QString& text) {
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    };

    // Each step: the keys typed on the open cell, then Enter; the file cell stored, and the cell
    // whose editor opens next (none after the grid's last cell: it stays current).
    struct Step {
        const char* keys;
        int fileRow, fileColumn;
        const char* stored;
        int nextRow, nextColumn;
    };
    const Step steps[] = {
        {"basmati rice", 0, 0, "basmati rice", 0, 3}, // the generated code is passed over
        {"45", 0, 2, "45", 0, 5},                     // and so is the tax type
        {"", 0, 4, "5", 1, 1},                        // from a row's last cell to the next row
        {"", 1, 0, "Sugar", 1, 3},
        {"52", 1, 2, "52", 1, 5},
        {"5", 1, 4, "5", -1, -1},
    };
    grid->setFocus();
    grid->setCurrentIndex(model->index(0, 1));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.stored);
        type(QString::fromLatin1(step.keys));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (step.nextRow >= 0) {
            ASSERT_TRUE(focusedEditorAt(step.nextRow, step.nextColumn));
        } else {
            ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == grid; }, 2000));
            EXPECT_EQ(grid->currentIndex(), model->index(1, 5));
        }
        EXPECT_EQ(wizard->rows()[std::size_t(step.fileRow)][step.fileColumn], QString::fromLatin1(step.stored));
    }
    EXPECT_TRUE(wizard->messages().error(1, Field::sellingPrice).isEmpty());

    // Enter on a cell without an open editor moves on, the cell as it was.
    grid->setCurrentIndex(model->index(0, 1));
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_TRUE(focusedEditorAt(0, 3));
    EXPECT_EQ(wizard->rows()[0][0], QStringLiteral("basmati rice"));
    EXPECT_EQ(wizard->messages().errorCount(), 0);
}

// An Excel-style export of a whole shop: 10,000 rows with a byte-order mark, CR LF, quoted
// descriptions with line breaks, and some cells Excel spoilt.
TEST_F(ItemImportWizardTest, ATenThousandRowFileLoadsWithItsCellStates)
{
    start();
    QByteArray bytes = "\xEF\xBB\xBFItem Name,Item Code,Category,Unit,Sale Price,Purchase Price,Opening Stock,Description\r\n";
    for (int i = 1; i <= 10000; ++i) {
        const QByteArray price = i % 500 == 0 ? QByteArray("1,200") : QByteArray::number(10 + i % 90);
        const QByteArray code = i % 1000 == 0 ? QByteArray("8.90123E+12") : "SKU" + QByteArray::number(i);
        bytes += "Item " + QByteArray::number(i) + "," + code + ",Group " + QByteArray::number(i % 7) + ",Pieces,\"" + price + "\","
            + QByteArray::number(8 + i % 80) + "," + QByteArray::number(i % 50) + ",\"Line one\r\nline two\"\r\n";
    }
    ItemScreenDesktop* list = itemsPage();
    ItemImportWizard* wizard = openWizard(list);
    ASSERT_NE(wizard, nullptr);
    wizard->loadFile(writeFile(QStringLiteral("shop_export.csv"), bytes));
    ASSERT_EQ(wizard->rows().size(), 10000u);
    EXPECT_EQ(wizard->findChild<QLabel*>(QStringLiteral("importRowBadge"))->text(), QStringLiteral("10,000 rows"));
    EXPECT_EQ(wizard->rows()[0][7], QStringLiteral("Line one\nline two"));
    // The 20 prices with a thousands separator are errors; the new categories warnings.
    EXPECT_EQ(wizard->messages().errorCount(), 20);
    EXPECT_EQ(wizard->messages().warning(0, Field::category), QStringLiteral("Will create \"Group 1\""));
    // With the file's own codes, the ten spoilt codes warn, and being equal they are duplicates.
    wizard->setOption(false, true);
    EXPECT_FALSE(wizard->messages().warning(999, Field::serialNo).isEmpty());
    EXPECT_EQ(wizard->messages().errorCount(), 30);
    QTest::mouseClick(wizard->findChild<QPushButton*>(QStringLiteral("importStepNext")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return wizard->step() == 1; }, 3000));
    wizard->grid()->scrollTo(wizard->grid()->model()->index(499, 5), QAbstractItemView::PositionAtCenter);
    shot(QStringLiteral("import_ten_thousand"));
    wizard->setCell(499, 4, QStringLiteral("1200"));
    EXPECT_EQ(wizard->messages().errorCount(), 29);

    // The category and unit columns: cleared in every row, then given back as read from the
    // file, each row its own (also after a row was deleted), edits included.
    auto* categories = wizard->findChild<QPushButton*>(QStringLiteral("importToggle_category"));
    auto* units = wizard->findChild<QPushButton*>(QStringLiteral("importToggle_unit"));
    ASSERT_TRUE(categories && units);
    EXPECT_TRUE(categories->isVisible());
    EXPECT_FALSE(wizard->findChild<QPushButton*>(QStringLiteral("importToggle_secondaryUnit"))->isVisible());
    EXPECT_EQ(categories->text(), QStringLiteral("Deselect All Categories"));
    wizard->deleteRow(1);
    wizard->setCell(2, 3, QStringLiteral("Boxes"));
    QTest::mouseClick(categories, Qt::LeftButton);
    QTest::mouseClick(units, Qt::LeftButton);
    EXPECT_TRUE(wizard->rows()[0][2].isEmpty());
    EXPECT_TRUE(wizard->rows()[2][3].isEmpty());
    EXPECT_TRUE(wizard->messages().warning(0, Field::category).isEmpty());
    EXPECT_EQ(categories->text(), QStringLiteral("Select All Categories"));
    QTest::mouseClick(categories, Qt::LeftButton);
    QTest::mouseClick(units, Qt::LeftButton);
    EXPECT_EQ(wizard->rows()[1][2], QStringLiteral("Group 3")); // the file's third row, its own
    EXPECT_EQ(wizard->rows()[2][3], QStringLiteral("Pieces"));  // the edit is gone
    EXPECT_EQ(wizard->messages().warning(0, Field::category), QStringLiteral("Will create \"Group 1\""));
}

TEST_F(ItemImportWizardTest, WithoutTheAddItemRightTheMenuIsNotOffered)
{
    seedUser(false, {QStringLiteral("view_item"), QStringLiteral("items")});
    start();
    ItemScreenDesktop* list = itemsPage();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->findChild<QToolButton*>(QStringLiteral("itemsMoreButton")), nullptr);
}

// What a shopkeeper saw on a real screen: a key typed on a tax-rate cell was added to the old
// rate (7 became 712), long field names were cut in the mapping boxes and the grid's headers,
// the current cell was painted in the error red, and a second press of Save while the panel
// went stored the rows twice.
TEST_F(ItemImportWizardTest, CellsHeadersAndSaveBehaveOnTheRealScreen)
{
    start();
    addTaxGroup(QStringLiteral("gst-12"), QStringLiteral("GST 12%"), 12);
    ItemImportWizard* wizard = openWizard(itemsPage());
    ASSERT_NE(wizard, nullptr);
    QPointer<ItemImportWizard> alive(wizard);
    wizard->loadFile(writeFile(QStringLiteral("tax.csv"),
                               "Item Name,Sale Price,Tax Rate (%),Purchase Price Tax Type,Discount Type (Fixed/%)\n"
                               "Toor Dal 1 kg,145,7,Without Tax,Fixed\n"));
    ASSERT_TRUE(wizard->errorText().isEmpty());
    // Every mapping box shows its whole label.
    for (auto* box : wizard->findChildren<QComboBox*>()) {
        if (!box->objectName().startsWith(QStringLiteral("importMapping")) || box->currentIndex() <= 0)
            continue;
        EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->currentText()) + 30) << box->currentText().toStdString();
    }
    wizard->setStep(1);
    QTableView* grid = wizard->grid();
    QFont bold = grid->horizontalHeader()->font();
    bold.setWeight(QFont::DemiBold);
    for (int c = 1; c < grid->model()->columnCount(); ++c)
        for (const QString& line : grid->model()->headerData(c, Qt::Horizontal).toString().split(QLatin1Char('\n')))
            EXPECT_GE(grid->columnWidth(c), QFontMetrics(bold).horizontalAdvance(line) + 16) << line.toStdString();
    EXPECT_LT(grid->columnWidth(0), 100);

    // Typing on the tax-rate cell replaces the rate.
    ASSERT_FALSE(wizard->messages().error(0, Field::taxRate).isEmpty());
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 3));
    QTest::keyClick(QApplication::focusWidget(), '1');
    QTest::keyClick(QApplication::focusWidget(), '2');
    QWidget* focused = QApplication::focusWidget();
    auto* box = qobject_cast<QComboBox*>(focused);
    if (!box && focused)
        box = qobject_cast<QComboBox*>(focused->parentWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), QStringLiteral("12"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return wizard->rows()[0][2] == QStringLiteral("12"); }, 2000));
    EXPECT_TRUE(wizard->messages().error(0, Field::taxRate).isEmpty());
    // The current cell is not painted in the error red.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QTest::qWait(20);
    const QRect cell = grid->visualRect(grid->model()->index(0, 1));
    const QColor painted = grid->viewport()->grab().toImage().pixelColor(cell.right() - 4, cell.center().y());
    EXPECT_FALSE(painted.red() > 150 && painted.green() < 120) << painted.name().toStdString();

    // Two presses of Save: one import.
    auto* save = wizard->findChild<QPushButton*>(QStringLiteral("importSaveButton"));
    EXPECT_TRUE(wizard->save());
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(wizard->save());
    ASSERT_TRUE(waitFor([&] { return alive.isNull() || top<ItemImportWizard>() == nullptr; }));
    QTest::qWait(100);
    ASSERT_TRUE(waitFor([&] { return !getIt().get<itemimport::ItemImportService>()->isRunning(); }));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM items WHERE company_id = ?"), kCompanyId), 1);
}

// The file pickers are the program's own (scriptable) dialogs, starting in the Downloads folder,
// not in whatever folder the program was started from.
TEST_F(ItemImportWizardTest, ThePickersStartInTheDownloadsFolder)
{
    start();
    ScriptedFileDialogs dialogs;
    FileDialogs::install(&dialogs);
    ItemImportWizard* wizard = openWizard(itemsPage());
    ASSERT_NE(wizard, nullptr);
    const QString sample = folders.root() + QStringLiteral("/sample");
    dialogs.enqueue(sample);
    QTest::mouseClick(wizard->findChild<QPushButton*>(QStringLiteral("importSampleButton")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return QFile::exists(sample + QStringLiteral(".csv")); }, 2000));
    dialogs.enqueue(sample + QStringLiteral(".csv"));
    QTest::mouseClick(wizard->findChild<QPushButton*>(QStringLiteral("importPickButton")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return wizard->rows().size() == 1; }, 2000));
    EXPECT_EQ(wizard->rows()[0][0], QStringLiteral("Laptop Dell Inspiron"));
    ASSERT_EQ(dialogs.requests().size(), 2u);
    const QString downloads = FileDownloadHelper::getDefaultDownloadsDirectory().value_or(QDir::homePath());
    for (const auto& r : dialogs.requests())
        EXPECT_EQ(r.initialFolder, downloads);
    EXPECT_EQ(dialogs.requests()[1].kind, ScriptedFileDialogs::Kind::Open);
    EXPECT_TRUE(dialogs.requests()[1].group.extensions.contains(QStringLiteral("csv")));
    FileDialogs::install(nullptr);
}
