#include "sale_editor_fixture.h"

#include "screens/sale_editor/create_sale_order_screen_desktop.h"
#include "services/pdf/pdf_registrations.h"
#include "services/pdf/pdf_repository.h"
#include "widgets/document_editor/document_editor_frame.h"
#include "widgets/document_editor/document_editor_hooks.h"
#include "widgets/document_editor/document_summary_card.h"
#include "widgets/line_items/order_item_table.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

template <typename Pred>
bool waitUntil(Pred pred, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!pred() && t.elapsed() < ms)
        QTest::qWait(10);
    return pred();
}

} // namespace

class SaleEditorScreenTest : public SaleEditorTest {
protected:
    std::unique_ptr<CreateSaleOrderScreenDesktop> show(SaleEditorOpening o)
    {
        auto screen = std::make_unique<CreateSaleOrderScreenDesktop>(o);
        screen->resize(1366, 700);
        screen->show();
        EXPECT_TRUE(waitUntil([&] { return !screen->cubit()->state().warehouses.empty() && !screen->cubit()->state().orderNo.isEmpty()
                                           && screen->cubit()->state().orderNo != loc("saleEdGenerating"); }));
        return screen;
    }
};

// A bill typed in the tab: the summary follows the rows, charges and payments; Ctrl+S saves it
// and the hosted tab hears that it saved. A picture of the page is left for a look.
TEST_F(SaleEditorScreenTest, HostedBillShowsItsTotalsAndSavesWithTheShortcut)
{
    SaleEditorOpening o;
    o.type = 2;
    o.hosted = true;
    auto screen = show(o);
    SaleEditorCubit* cubit = screen->cubit();
    QSignalSpy saved(screen.get(), &WorkspaceTabContent::saved);
    QSignalSpy dirty(screen.get(), &WorkspaceTabContent::dirtyChanged);
    QSignalSpy titles(screen.get(), &WorkspaceTabContent::titleChanged);

    cubit->selectParty(party(QStringLiteral("cust-1")));
    cubit->rowsChanged({row(QStringLiteral("item-a"), 2, 100), row(QStringLiteral("item-b"), 1, 50)});
    cubit->chargesChanged({AdditionalChargeModel::create(QStringLiteral("Freight"), 30)});
    cubit->paymentRowsChanged({payment(QStringLiteral("acc-cash"), QStringLiteral("100")), payment(QStringLiteral("acc-bank"), QStringLiteral("80"))});
    QTest::qWait(50);
    auto* summary = screen->findChild<DocumentSummaryCard*>(QStringLiteral("orderSummaryCard"));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->valueText(QStringLiteral("subtotalRow")), QStringLiteral("₹250.00"));
    EXPECT_EQ(summary->valueText(QStringLiteral("chargesRow")), QStringLiteral("₹30.00"));
    EXPECT_EQ(summary->valueText(QStringLiteral("totalRow")), QStringLiteral("₹280.00"));
    EXPECT_EQ(summary->valueText(QStringLiteral("balanceRow")), QStringLiteral("₹100.00"));
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.last().at(0).toString(), QStringLiteral("Sale: cust-1"));
    ASSERT_FALSE(dirty.isEmpty());
    EXPECT_TRUE(dirty.last().at(0).toBool());
    screen->grab().save(QStringLiteral("/tmp/sale_editor_bill.png"));

    QTest::keyClick(screen->frame(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return saved.size() == 1; })) << "not saved";
    EXPECT_EQ(saleCount(2), 1);
}

// A missing customer shows its text under the picker; a return offers the payment buttons, which
// ask for a saved return first.
TEST_F(SaleEditorScreenTest, RefusedSaveShowsTheFormTextAndReturnButtonsCheckFirst)
{
    SaleEditorOpening o;
    o.type = 2;
    auto screen = show(o);
    screen->cubit()->rowsChanged({row(QStringLiteral("item-b"), 1, 50)});
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("saveButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->cubit()->state().partyError.has_value(); }));
    EXPECT_EQ(*screen->cubit()->state().partyError, QStringLiteral("Select Customer to continue"));
    EXPECT_EQ(saleCount(2), 0);

    SaleEditorOpening r;
    r.type = 3;
    auto ret = show(r);
    EXPECT_EQ(ret->findChild<QPushButton*>(QStringLiteral("printButton")), nullptr);
    ASSERT_NE(ret->findChild<QPushButton*>(QStringLiteral("linkPaymentButton")), nullptr);
    QSignalSpy shown(ret->cubit(), &SaleEditorCubit::errorShown);
    bool asked = false;
    DocumentEditorHooks::linkDialog() = [&](PaymentLinkRequest) -> QCoro::Task<std::optional<OrderedJson>> {
        asked = true;
        co_return std::nullopt;
    };
    waitForTask(ret->handleLinkPayment());
    EXPECT_FALSE(asked); // a return that was never saved has nothing to link yet
    DocumentEditorHooks::linkDialog() = {};
}

// Closing the link dialog without "Done" keeps the links chosen before.
TEST_F(SaleEditorScreenTest, LinkDialogClosedWithoutDoneKeepsTheEarlierLinks)
{
    SaleCubit writer(repo<SaleRepository>());
    waitForTask(writer.createSaleOrder({saleLine(QStringLiteral("item-b"), 1, 100)}, Json::array(), {}, saleHeader(3, 100, QStringLiteral("R-1"))));
    SaleEditorOpening o;
    o.type = 3;
    o.saleId = *writer.lastSavedId();
    auto screen = show(o);
    ASSERT_TRUE(waitUntil([&] { return !screen->cubit()->state().orderItems.isEmpty(); }));
    const OrderedJson earlier = links({{"pay-in-1", 40}});
    screen->cubit()->setLinkedPaymentData(earlier);
    std::optional<PaymentLinkRequest> seen;
    DocumentEditorHooks::linkDialog() = [&](PaymentLinkRequest request) -> QCoro::Task<std::optional<OrderedJson>> {
        seen = request;
        co_return std::nullopt;
    };
    waitForTask(screen->handleLinkPayment());
    DocumentEditorHooks::linkDialog() = {};
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->avoidTransactionId.has_value());
    EXPECT_FALSE(seen->exceptionTransactionId.has_value());
    EXPECT_EQ(seen->existingLinks, earlier);
    EXPECT_EQ(screen->cubit()->state().linkedPaymentData, earlier);
}

// Lines keyed into the real grid reach the editor and the stored bill; a scanned barcode adds
// its item to the grid.
TEST_F(SaleEditorScreenTest, LinesOfTheGridAreSaved)
{
    SaleEditorOpening o;
    o.type = 2;
    auto screen = show(o);
    auto* table = screen->findChild<OrderItemTable*>(QStringLiteral("orderItemTable"));
    ASSERT_NE(table, nullptr);
    OrderItemTableState* grid = table->state();
    ASSERT_TRUE(waitUntil([&] { return grid->itemChoices().size() >= 2; }));
    auto choice = [&](const QString& id) {
        for (const auto& c : grid->itemChoices())
            if (c.item.item.id == id)
                return c;
        return grid->itemChoices().front();
    };
    grid->itemChosen(0, choice(QStringLiteral("item-b")));
    grid->qtyEdited(0, QStringLiteral("3"));
    waitForTask(screen->cubit()->handleBarcodeSubmitted(QStringLiteral("svc-code")));
    QTest::qWait(50);
    const auto rows = screen->cubit()->state().orderItems;
    const int withItem = int(std::count_if(rows.begin(), rows.end(), [](const QVariantMap& r) { return !r.value(QStringLiteral("itemId")).toString().isEmpty(); }));
    EXPECT_EQ(withItem, 2);
    screen->cubit()->selectParty(party(QStringLiteral("cust-2")));
    waitForTask(screen->save(false, false));
    ASSERT_EQ(saleCount(2), 1);
    const QString id = *screen->cubit()->savedSaleId();
    const auto lines = repo<SaleItemRepository>()->getBySaleId(id);
    ASSERT_EQ(lines.size(), 2u);
    const auto b = std::find_if(lines.begin(), lines.end(), [](const SaleItemModel& l) { return l.productId == QLatin1String("item-b"); });
    ASSERT_NE(b, lines.end());
    EXPECT_DOUBLE_EQ(b->quantity, 3);
    EXPECT_DOUBLE_EQ(b->pricePerUnit, 100);
    expectBooksConsistent("after the grid bill");
}

// Save and print: the bill just saved is found by its id, made into its invoice and handed to the
// print dialog.
TEST_F(SaleEditorScreenTest, PrintAfterSaveHandsTheSavedBillsInvoiceToThePrinter)
{
    if (!getIt().isRegistered<PdfRepository>())
        registerPdfServices(getIt());
    QString printed;
    PdfRepository::setPrintHandler([&printed](QString path) -> QCoro::Task<void> {
        printed = path;
        co_return;
    });
    DocumentEditorHooks::printSale() = {};
    CreateSaleOrderScreenDesktop::installWorkspaceContent();
    ASSERT_TRUE(DocumentEditorHooks::printSale());

    SaleEditorOpening o;
    o.type = 2;
    o.hosted = true;
    auto screen = show(o);
    SaleEditorCubit* cubit = screen->cubit();
    cubit->selectParty(party(QStringLiteral("cust-1")));
    cubit->rowsChanged({row(QStringLiteral("item-a"), 2, 100)});
    QTest::qWait(50);
    QTest::keyClick(screen->frame(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return !printed.isEmpty(); }, 10000)) << "nothing printed";
    EXPECT_EQ(saleCount(2), 1);
    QFile file(printed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    PdfRepository::setPrintHandler({});
    DocumentEditorHooks::printSale() = {};
}
