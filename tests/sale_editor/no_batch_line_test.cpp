// A line of a batch-kept item (item-a keeps BATCH-1 with 50 and BATCH-2 with 3 boxes) saved
// without batch picks. The grid shows that the line takes no batch; the save asks "Pick batches"
// or "Save without": picking keeps everything as it was, saving without moves the item's stock and
// leaves its batches, and only then do the two part. The next bill's batch picker offers each
// batch with its own quantity. The picks a line makes in another unit (pieces, 12 to the box) are
// held to the batch in the item's base unit, by the grid's check and by the save's write alike.

#include "desktop_sale_editor.h"

#include "support/no_batch_question.h"
#include "widgets/line_items/batch_selection_dialog.h"
#include "widgets/line_items/order_item_table.h"

#include <QLabel>
#include <QPushButton>

namespace {

class NoBatchLineTest : public SaleEditorTest {
protected:
    std::unique_ptr<CreateSaleOrderScreenDesktop> openBill()
    {
        SaleEditorOpening o;
        o.type = DocumentType::bill;
        return openDesktopSaleEditor(o);
    }
    static OrderItemTableState* gridOf(CreateSaleOrderScreenDesktop& screen)
    {
        auto* table = screen.findChild<OrderItemTable*>(QStringLiteral("orderItemTable"));
        return table ? table->state() : nullptr;
    }
    static std::optional<ItemChoice> choiceOf(OrderItemTableState& grid, const QString& id)
    {
        for (const auto& c : grid.itemChoices())
            if (c.item.item.id == id)
                return c;
        return std::nullopt;
    }
    // Keys five boxes of item-a on row 0 and saves, answering the question with `without`.
    DocumentEditorCubitBase::SaveResult saveFive(CreateSaleOrderScreenDesktop& screen, bool without, bool* asked)
    {
        OrderItemTableState* grid = gridOf(screen);
        EXPECT_TRUE(waitUntil([&] { return grid && choiceOf(*grid, QStringLiteral("item-a")).has_value(); }));
        screen.cubit()->selectParty(party(QStringLiteral("cust-1")));
        grid->itemChosen(0, *choiceOf(*grid, QStringLiteral("item-a")));
        grid->qtyEdited(0, QStringLiteral("5"));
        QTest::qWait(20);
        // The line says that it takes no batch.
        QStringList captions;
        for (auto* l : screen.findChildren<QLabel*>())
            if (l->isVisible())
                captions << l->text();
        EXPECT_TRUE(captions.contains(loc("gridNoBatch"))) << captions.join(QStringLiteral(" | ")).toStdString();
        test_support::frameShot(*screen.window(), QStringLiteral("sale-bill-no-batch-line"));
        auto saving = std::make_shared<QCoro::Task<DocumentEditorCubitBase::SaveResult>>(screen.cubit()->save(false));
        if (waitUntil([] { return test_support::shownNoBatchQuestion() != nullptr; }))
            test_support::frameShot(*screen.window(), QStringLiteral("sale-bill-no-batch-question"));
        *asked = waitUntil([&] { return test_support::answerNoBatchQuestion(without); });
        return waitForTask(std::move(*saving));
    }
    double batchSum()
    {
        return batchOf(QStringLiteral("batch-1")) + batchOf(QStringLiteral("batch-2"));
    }
};

} // namespace

TEST_F(NoBatchLineTest, TheSaveAsksAndStockAndBatchesPartOnlyWhenChosen)
{
    const double stock = stockOf(QStringLiteral("item-a"), QStringLiteral("wh-1"));
    const double batches = batchSum();
    struct Answer {
        const char* name;
        bool without;
        int bills;       // bills on file after the answer
        double stockOff; // what the item's stock lost
    };
    const Answer answers[] = {{"pick batches", false, 0, 0}, {"save without", true, 1, 5}};
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.name);
        auto screen = openBill();
        bool asked = false;
        const auto result = saveFive(*screen, a.without, &asked);
        EXPECT_TRUE(asked) << "the save did not ask";
        EXPECT_EQ(result == DocumentEditorCubitBase::SaveResult::savedAndLeave, a.without);
        EXPECT_EQ(saleCount(2), a.bills);
        EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("item-a"), QStringLiteral("wh-1")), stock - a.stockOff) << "the item's stock";
        EXPECT_DOUBLE_EQ(batchSum(), batches) << "the batches move only with picks";
        if (!a.without)
            EXPECT_TRUE(screen->cubit()->state().itemsError.value_or(QString()).contains(QStringLiteral("item-a")));
    }

    // The next bill's picker offers each batch with its own quantity, and its dialog says so.
    auto screen = openBill();
    OrderItemTableState* grid = gridOf(*screen);
    ASSERT_TRUE(waitUntil([&] { return grid && choiceOf(*grid, QStringLiteral("item-a")).has_value(); }));
    grid->itemChosen(0, *choiceOf(*grid, QStringLiteral("item-a")));
    const BatchPickOffer offer = waitForTask(grid->prepareBatchPick(0));
    ASSERT_EQ(offer.available.size(), 2u);
    for (const auto& b : offer.available)
        EXPECT_DOUBLE_EQ(b.quantity, batchOf(b.id)) << b.batchNumber.toStdString();
    BatchSelectionDialog dialog(offer.available, [](const std::vector<BatchModel>&) {});
    dialog.show();
    QStringList shown;
    for (auto* l : dialog.findChildren<QLabel*>())
        shown << l->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("Available 50.0"))) << shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Available 3.0")));
}

// Row 0 sells item-a in pieces (12 to the box) from BATCH-2, which holds 3 boxes: 30 pieces are 2.5
// boxes and fit, 48 pieces are 4 boxes and do not. The grid's check before the save and the save's
// write of the picks answer alike.
TEST_F(NoBatchLineTest, PicksInAnotherUnitAreHeldToTheBatchInBaseUnits)
{
    struct Case {
        const char* pieces;
        bool fits;
    };
    for (const Case c : {Case{"30", true}, Case{"48", false}}) {
        SCOPED_TRACE(c.pieces);
        auto screen = openBill();
        OrderItemTableState* grid = gridOf(*screen);
        ASSERT_TRUE(waitUntil([&] { return grid && choiceOf(*grid, QStringLiteral("item-a")).has_value(); }));
        screen->cubit()->selectParty(party(QStringLiteral("cust-1")));
        grid->itemChosen(0, *choiceOf(*grid, QStringLiteral("item-a")));
        grid->unitChosen(0, QStringLiteral("u-pcs"));
        QTest::qWait(20);
        BatchModel pick{.id = QStringLiteral("batch-2"), .companyId = kCompany, .itemId = QStringLiteral("item-a"),
                        .batchNumber = QStringLiteral("BATCH-2"), .quantity = amounts::parseAmount(QString::fromLatin1(c.pieces))};
        grid->applyBatchPicks(0, {pick});
        QTest::qWait(20);
        const QStringList problems = waitForTask(grid->validateBatchQuantities());
        EXPECT_EQ(problems.isEmpty(), c.fits) << problems.join(QStringLiteral("; ")).toStdString();
        const double before = batchOf(QStringLiteral("batch-2"));
        const auto result = waitForTask(screen->cubit()->save(false));
        EXPECT_EQ(result == DocumentEditorCubitBase::SaveResult::savedAndLeave, c.fits);
        EXPECT_DOUBLE_EQ(batchOf(QStringLiteral("batch-2")), c.fits ? before - 2.5 : before);
    }
}
