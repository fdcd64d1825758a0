#include "grid_fixture.h"
#include "support/shop_keys.h"

#include "widgets/common/common_snackbar.h"
#include "widgets/line_items/batch_selection_dialog.h"
#include "widgets/line_items/grid_row_widget.h"
#include "widgets/line_items/item_table_input_field.h"
#include "widgets/line_items/order_item_table.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

class GridWidgetTest : public GridTest {
protected:
    std::unique_ptr<OrderItemTable> makeTable(OrderItemTableParams p)
    {
        p.warehouse = warehouse();
        auto t = std::make_unique<OrderItemTable>(p, std::vector<QString>{}, nullptr, items,
                                                  std::make_unique<TaxGroupCubit>(repo<TaxGroupRepository>(), repo<TaxRateRepository>()));
        t->setOnChanged([this](const std::vector<DocumentLine>& rows) {
            ++handed;
            lastRows = rows;
        });
        t->resize(1300, 500);
        t->show();
        for (int i = 0; i < 250 && !(t->state()->taxGroups().has_value() && !t->state()->itemChoices().empty()); ++i)
            QTest::qWait(20);
        EXPECT_TRUE(t->state()->taxGroups().has_value() && !t->state()->itemChoices().empty());
        return t;
    }
    // A sale bill picking batches whose first line is the item kept in batches.
    std::unique_ptr<OrderItemTable> tableWithTheBatchedItem()
    {
        auto table = makeTable(batchPickingSale());
        table->state()->itemChosen(0, choice(*table->state(), batchedId));
        return table;
    }
    // After `delayMs` the dialog on top is the batch dialog with a quantity for each of B1, B2 and
    // B3 with stock and B0 without: `seen` is set and `answer` fills it in.
    static void answerBatchDialog(int delayMs, bool& seen,
                                  std::function<void(BatchSelectionDialog*, const QList<QLineEdit*>&)> answer)
    {
        QTimer::singleShot(delayMs, [&seen, answer = std::move(answer)] {
            auto* dialog = qobject_cast<BatchSelectionDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            seen = true;
            const auto fields = dialog->findChildren<QLineEdit*>(QStringLiteral("batchQty"));
            ASSERT_EQ(fields.size(), 4);
            answer(dialog, fields);
        });
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    // Types into the focused widget and lets deferred selections and focus moves run.
    static void type(const QString& text) { test_support::typeAtFocus(text, 20); }
    static void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { test_support::keyAtFocus(k, m, 20); }
    static QString labelText(QWidget* root, const char* name) { return root->findChild<QLabel*>(QString::fromLatin1(name))->text(); }
};

TEST_F(GridWidgetTest, AShopkeeperTypesABillByKeyboardInTheEnterOrder)
{
    OrderItemTableParams p;
    p.isSale = true;
    p.priceTaxType = 2;
    auto table = makeTable(p);
    table->focusItemCell(0);
    QTest::qWait(20);
    type(QStringLiteral("Sug"));
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(table->state()->rowCount(), 2, 2000);
    GridRowWidget* row = table->rowWidget(0);
    QTRY_COMPARE_WITH_TIMEOUT(focused(), row->qtyCell()->edit(), 2000);
    EXPECT_EQ(row->itemCell()->currentText(), QStringLiteral("Sugar"));
    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("3"));
    key(Qt::Key_Return); // no units: on to the price
    ASSERT_EQ(focused(), row->priceCell()->edit());
    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("100"));
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), row->discPctCell()->edit());
    type(QStringLiteral("10"));
    EXPECT_EQ(row->discAmtCell()->text(), QStringLiteral("30.00"));
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), row->discAmtCell()->edit());
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), row->taxCell()->lineEdit());
    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("GST 5"));
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    // A tax group in the row before the last moves on to the next row's item cell.
    QTRY_COMPARE_WITH_TIMEOUT(focused(), table->rowWidget(1)->itemCell()->lineEdit(), 2000);
    EXPECT_EQ(row->taxAmtCell()->text(), QStringLiteral("13.50"));
    EXPECT_EQ(row->totalCell()->text(), QStringLiteral("283.50"));
    EXPECT_EQ(labelText(table.get(), "gridQtySum"), QStringLiteral("3.0"));
    EXPECT_EQ(labelText(table.get(), "gridDiscSum"), QStringLiteral("₹30.00"));
    EXPECT_EQ(labelText(table.get(), "gridTaxSum"), QStringLiteral("₹13.50"));
    EXPECT_EQ(labelText(table.get(), "gridTotalSum"), QStringLiteral("₹283.50"));
    ASSERT_FALSE(lastRows.empty());
    EXPECT_EQ(lastRows[0].taxGroupId, QStringLiteral("gst-5"));
    EXPECT_EQ(table->state()->arithmetic(0).figures(lastRows[0]).total, amounts::Money::fromPaise(28350));

    // Tab walks item -> quantity -> price ... in the second row as well.
    type(QStringLiteral("Ric"));
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(focused(), table->rowWidget(1)->qtyCell()->edit(), 2000);
    EXPECT_EQ(table->state()->rowCount(), 3);
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), table->rowWidget(1)->priceCell()->edit());

    // The hovered row's delete control removes it; the first row has none.
    table->setHoveredRow(0);
    EXPECT_FALSE(table->rowWidget(0)->deleteButton()->isVisible());
    table->setHoveredRow(1);
    ASSERT_TRUE(table->rowWidget(1)->deleteButton()->isVisible());
    QTest::mouseClick(table->rowWidget(1)->deleteButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(table->rowWidgetCount(), 2, 2000);
    EXPECT_EQ(table->state()->rowCount(), 2);
    EXPECT_EQ(labelText(table.get(), "gridTotalSum"), QStringLiteral("₹283.50"));
}

// The tax cell takes a rate typed instead of a group's name ("5", "18%") as that rate's group,
// and text that names no group never stays in the cell looking chosen.
TEST_F(GridWidgetTest, TheTaxCellTakesATypedRateAndKeepsNoTextThatNamesNoGroup)
{
    OrderItemTableParams p;
    p.isSale = true;
    auto table = makeTable(p);
    table->state()->itemChosen(0, choice(*table->state(), batchedId)); // Milk: no tax group of its own
    GridRowWidget* row = table->rowWidget(0);
    const struct {
        const char* typed;
        Qt::Key leaveBy;
        const char* shown;
        const char* group; // "" for none
    } cases[] = {
        {"abc", Qt::Key_Tab, "", ""},
        {"5", Qt::Key_Tab, "GST 5%", "gst-5"},
        {"xyz", Qt::Key_Tab, "GST 5%", "gst-5"},
        {"12", Qt::Key_Tab, "GST 5%", "gst-5"}, // a rate no group has
        {"18%", Qt::Key_Return, "GST 18%", "gst-18"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        table->focusTaxCell(0);
        QTRY_COMPARE_WITH_TIMEOUT(focused(), static_cast<QWidget*>(row->taxCell()->lineEdit()), 2000);
        key(Qt::Key_A, Qt::ControlModifier);
        type(QString::fromLatin1(c.typed));
        key(c.leaveBy);
        QTRY_VERIFY_WITH_TIMEOUT(focused() != row->taxCell()->lineEdit(), 2000);
        EXPECT_EQ(row->taxCell()->currentText(), QString::fromLatin1(c.shown));
        const auto& g = table->state()->row(0).meta.taxGroup;
        EXPECT_EQ(g ? g->id.value_or(QString()) : QString(), QString::fromLatin1(c.group));
    }
    // The line is taxed at the rate shown.
    EXPECT_EQ(table->state()->row(0).line.taxPct, QStringLiteral("18.0"));
}

TEST_F(GridWidgetTest, UnitCellConvertsTheLineByKeyboard)
{
    OrderItemTableParams p;
    p.isSale = true;
    auto table = makeTable(p);
    table->state()->itemChosen(0, choice(*table->state(), boxedId));
    GridRowWidget* row = table->rowWidget(0);
    table->focusQtyCell(0, true);
    QTest::qWait(20);
    type(QStringLiteral("2"));
    key(Qt::Key_Return);
    ASSERT_EQ(focused(), row->unitCell()->lineEdit());
    EXPECT_EQ(row->unitCell()->currentText(), QStringLiteral("BOX"));
    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("PCS"));
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(focused(), row->priceCell()->edit(), 2000);
    EXPECT_EQ(row->qtyCell()->text(), QStringLiteral("24.00"));
    EXPECT_EQ(row->priceCell()->text(), QStringLiteral("10.0000"));
    EXPECT_EQ(lastRows[0].unitId, QStringLiteral("pcs"));
}

TEST_F(GridWidgetTest, PickingBatchesFromTheQuantityCellSplitsTheRow)
{
    auto table = tableWithTheBatchedItem();
    GridRowWidget* row = table->rowWidget(0);
    ASSERT_TRUE(row->qtyCell()->suffix()->isVisible());
    EXPECT_EQ(row->qtyCell()->suffix()->toolTip(), QStringLiteral("Pick batches & quantity"));
    bool sawDialog = false;
    answerBatchDialog(100, sawDialog, [&](BatchSelectionDialog* dialog, const QList<QLineEdit*>& fields) {
        auto* confirm = dialog->findChild<QPushButton*>(QStringLiteral("batchConfirm"));
        EXPECT_FALSE(confirm->isEnabled());
        fields[0]->setFocus();
        QTest::keyClicks(fields[0], QStringLiteral("9")); // more than the 5 in stock: cut to 5
        EXPECT_DOUBLE_EQ(dialog->totalSelected(), 5);
        dialog->findChildren<QToolButton*>(QStringLiteral("batchPlus"))[1]->click();
        dialog->findChildren<QToolButton*>(QStringLiteral("batchPlus"))[1]->click();
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("batchSelectedTotal"))->text(), QStringLiteral("Selected: 7.0"));
        confirm->click();
    });
    table->showBatchSelectionDialog(0);
    QTRY_VERIFY_WITH_TIMEOUT(sawDialog, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(table->rowWidgetCount(), 3, 3000);
    EXPECT_EQ(table->rowWidget(0)->qtyCell()->text(), QStringLiteral("5"));
    EXPECT_EQ(table->rowWidget(1)->qtyCell()->text(), QStringLiteral("2"));
    EXPECT_EQ(table->rowWidget(0)->qtyCell()->suffix()->toolTip(), QStringLiteral("Batch: B1 — tap to change"));
    ASSERT_TRUE(CommonSnackbar::overlay());
    bool toast = false;
    for (auto* t : CommonSnackbar::overlay()->toasts())
        toast = toast || t->message() == QStringLiteral("Split into 2 rows by batch");
    EXPECT_TRUE(toast);
    CommonSnackbar::closeAll();

    // The check before saving refuses a quantity above what the batch holds.
    QLineEdit* qty = table->rowWidget(1)->qtyCell()->edit();
    qty->selectAll();
    QTest::keyClicks(qty, QStringLiteral("4"));
    const QStringList problems = waitForTask(table->state()->validateBatchQuantities());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0], QStringLiteral("Item \"Milk\" — batch \"B2\" has only 3 available, but 4 is entered."));
}

// The batches are picked by keys alone: the dialog opens with the focus in the first batch that
// has stock (B0 has none), Tab goes on to the next batch's quantity, and Enter confirms.
TEST_F(GridWidgetTest, TheBatchDialogOpensInTheFirstQuantityAndTabRunsTheBatches)
{
    auto table = tableWithTheBatchedItem();
    std::vector<QString> visited;
    bool answered = false;
    answerBatchDialog(50, answered, [&](BatchSelectionDialog*, const QList<QLineEdit*>& fields) {
        for (int i = 0; i < 100 && focused() != fields[0]; ++i)
            QTest::qWait(10);
        for (int i = 0; i < 3; ++i) {
            visited.push_back(focused() ? focused()->objectName() + QLatin1Char('@') + QString::number(fields.indexOf(focused())) : QString());
            key(Qt::Key_Tab);
        }
        // Back to the second batch, 2 typed over its 0, Enter.
        key(Qt::Key_Backtab);
        key(Qt::Key_Backtab);
        EXPECT_EQ(focused(), fields[1]);
        type(QStringLiteral("2"));
        key(Qt::Key_Return);
    });
    table->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(table.get()));
    table->rowWidget(0)->qtyCell()->suffix()->setFocus();
    ASSERT_EQ(focused(), table->rowWidget(0)->qtyCell()->suffix());
    QTest::keyClick(focused(), Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(answered && !QApplication::activeModalWidget(), 3000);
    EXPECT_EQ(visited, (std::vector<QString>{QStringLiteral("batchQty@0"), QStringLiteral("batchQty@1"), QStringLiteral("batchQty@2")}));
    ASSERT_EQ(table->state()->selectedBatchesOf(0).size(), 1u);
    EXPECT_EQ(table->state()->selectedBatchesOf(0).front().batchNumber, QStringLiteral("B2"));
    EXPECT_EQ(table->rowWidget(0)->qtyCell()->text(), QStringLiteral("2"));
}

// How quickly is the benchmark's "desktop line grid: 200 lines given, 5 keys in the quantity of
// line 151".
TEST_F(GridWidgetTest, TwoHundredRowsLoadAndEdit)
{
    OrderItemTableParams p;
    p.isSale = true;
    auto table = makeTable(p);
    std::vector<DocumentLine> lines;
    for (int i = 0; i < 200; ++i) {
        DocumentLine l = sugarLine(i + 1, 10, 180);
        l.id = QStringLiteral("l%1").arg(i);
        l.taxGroupId = QStringLiteral("gst-18");
        lines.push_back(l);
    }
    table->state()->setInitialItems(lines, {plainId});
    QApplication::processEvents();
    ASSERT_EQ(table->rowWidgetCount(), 201);
    QLineEdit* qty = table->rowWidget(150)->qtyCell()->edit();
    qty->selectAll();
    for (int i = 0; i < 5; ++i)
        QTest::keyClicks(qty, QStringLiteral("7"));
    QApplication::processEvents();
    EXPECT_EQ(table->rowWidget(150)->qtyCell()->text(), QStringLiteral("77777"));
    EXPECT_EQ(table->state()->row(150).line.qty, QStringLiteral("77777")) << "the edit reached the line";
}

} // namespace

namespace {

// A look at the grid on a real display: ORVANE_GRID_SHOT names the PNG to write (run under Xvfb).
TEST_F(GridWidgetTest, ScreenshotOfAFilledBill)
{
    const QString shot = qEnvironmentVariable("ORVANE_GRID_SHOT");
    if (shot.isEmpty())
        GTEST_SKIP() << "set ORVANE_GRID_SHOT to write a screenshot";
    auto table = makeTable(batchPickingSale());
    table->setWindowTitle(QStringLiteral("Line grid"));
    table->setGeometry(0, 0, 1340, 420);
    OrderItemTableState* s = table->state();
    s->itemChosen(0, choice(*s, plainId));
    s->qtyEdited(0, QStringLiteral("3"));
    s->itemChosen(1, choice(*s, boxedId));
    s->unitChosen(1, QStringLiteral("pcs"));
    s->itemChosen(2, choice(*s, bulkId));
    s->qtyEdited(2, QStringLiteral("60"));
    s->discPctEdited(2, QStringLiteral("5"));
    s->itemChosen(3, choice(*s, batchedId));
    QTest::qWait(300);
    table->focusItemCell(4);
    QTest::keyClicks(table->rowWidget(4)->itemCell()->lineEdit(), QStringLiteral("i"));
    QTest::qWait(500);
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
    // And once more with the list closed, to see the totals row.
    QTest::keyClick(table->rowWidget(4)->itemCell()->lineEdit(), Qt::Key_Escape);
    QTest::qWait(200);
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot + QStringLiteral(".closed.png")});
    EXPECT_TRUE(QFile::exists(shot));
}

} // namespace
