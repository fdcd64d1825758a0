#include "phone_purchase_fixture.h"

#include "support/no_batch_question.h"

#include "repositories/batch_repository.h"
#include "repositories/transaction_repository.h"
#include "platform/file_dialogs.h"
#include "widgets/common/share_bottom_sheet.h"
#include "composition/pdf_registrations.h"
#include "services/pdf/pdf_repository.h"
#include "support/staff_seed.h"
#include "platform/platform_launcher.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/document_editor/document_editor_hooks.h"

#include <QDir>

#include <QFile>
#include <QLabel>

#include "utils/share_helper.h"

namespace {

// Fills the open editor with supplier-1, a number and one line of item-t (qty, price).
void fillBill(PhonePurchaseTest& t, CreatePurchaseOrderScreenMobile& screen, const QString& number, const QString& qty, const QString& price)
{
    screen.cubit()->setOrderNo(number);
    t.grid().itemChosen(0, t.grid().itemChoices().front());
    for (const auto& c : t.grid().itemChoices())
        if (c.item.item.id == QStringLiteral("item-t"))
            t.grid().itemChosen(0, c);
    QTest::qWait(20);
    PurchaseOrderItemCard* card = screen.itemsSection()->card(0);
    PhonePurchaseTest::typeInto(card->qtyField(), qty);
    PhonePurchaseTest::typeInto(card->priceField(), price);
}

} // namespace

// A new bill opens as a shopkeeper expects it: its title, dates, one blank line, no payments or charges,
// round off on, the basic details folded; every button is at least 48 x 48 and nothing is wider
// than the phone.
TEST_F(PhonePurchaseTest, NewBillOpensFoldedWithTouchSizedButtons)
{
    showNew(2);
    EXPECT_EQ(screen->screenTitle(), QStringLiteral("Add Purchase Bill"));
    const auto& s = screen->cubit()->state();
    EXPECT_EQ(s.orderDate.date(), QDate::currentDate());
    ASSERT_TRUE(s.dueDate.has_value());
    EXPECT_EQ(s.dueDate->date(), QDate::currentDate().addDays(30));
    EXPECT_EQ(grid().rowCount(), 1);
    EXPECT_TRUE(s.paymentRows.isEmpty());
    EXPECT_TRUE(s.additionalCharges.empty());
    EXPECT_TRUE(s.roundOffEnabled);
    EXPECT_FALSE(screen->basicDetailsBody()->isVisible());
    // The first warehouse is chosen, so the summary names it.
    EXPECT_EQ(screen->basicDetailsSummary(), s.selectedWarehouse->name);
    click(screen->basicDetailsToggle());
    EXPECT_TRUE(screen->basicDetailsBody()->isVisible());

    EXPECT_LE(screen->minimumSizeHint().width(), 390);
    for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || qobject_cast<QLineEdit*>(b->parentWidget()))
            continue;
        // The line edits' own clear buttons and the check boxes are not tap targets of ours.
        if (b->inherits("QCheckBox") || b->objectName().startsWith(QLatin1String("qt_")))
            continue;
        EXPECT_GE(b->height(), 48) << b->objectName().toStdString() << " " << b->text().toStdString();
        EXPECT_GE(b->width(), 48) << b->objectName().toStdString() << " " << b->text().toStdString();
    }
    screen->grab().save(QStringLiteral("/tmp/phpur-new-bill.png"));
}

// A new bill opens with the keyboard in the supplier picker (the first field typed into); a
// stored bill, which has its supplier, in the scan field, ready for the next item's code.
TEST_F(PhonePurchaseTest, TheEditorOpensWithTheFocusInItsFirstField)
{
    showNew(2);
    EXPECT_TRUE(waitUntil([&] { return screen->window()->focusWidget() == screen->supplierPicker()->lineEdit(); }));
    EXPECT_TRUE(screen->supplierPicker()->isOpen()) << "the suppliers are offered at once";
    screen.reset();

    const QString bill = storePurchase(2, {purchaseLine(QStringLiteral("item-a"), 4, 50)}, {}, QStringLiteral("B-3"));
    PurchaseEditorOpening o;
    o.type = DocumentType::bill;
    o.purchaseId = bill;
    showEditor(o);
    EXPECT_TRUE(waitUntil([&] { return screen->window()->focusWidget() == screen->itemsSection()->barcodeField(); }));
    EXPECT_FALSE(screen->supplierPicker()->isOpen());
}

TEST_F(PhonePurchaseTest, TitlesFollowTheOpening)
{
    struct Case {
        qint64 type;
        bool stored, duplicate, fromOrder;
        const char* title;
    };
    const QString id = storePurchase(1, {purchaseLine(QStringLiteral("item-a"), 2, 50)});
    for (const Case& c : {Case{1, false, false, false, "Add Purchase Order"}, Case{3, false, false, false, "Add Purchase Return"},
                          Case{1, true, false, false, "Edit Purchase Order"}, Case{2, true, true, false, "Duplicate Purchase Bill"},
                          Case{2, true, true, true, "Convert to Bill"}}) {
        PurchaseEditorOpening o;
        o.type = codeOf<DocumentType>(c.type);
        if (c.stored)
            o.purchaseId = id;
        o.isDuplicate = c.duplicate;
        o.convertFromPurchaseOrder = c.fromOrder;
        CreatePurchaseOrderScreenMobile page(o);
        EXPECT_EQ(page.screenTitle(), QString::fromLatin1(c.title));
    }
}

// A bill keyed into the cards with a batch drafted on its line: "Save" stores it through the
// holder, the batch and the stock rise, the books agree and the page reports the save.
TEST_F(PhonePurchaseTest, BillWithADraftedBatchIsStored)
{
    showNew(2);
    ASSERT_TRUE(waitUntil([&] { return screen->cubit()->state().canCreateBatch; }));
    screen->cubit()->selectParty(party(QStringLiteral("supp-1")));
    fillBill(*this, *screen, QStringLiteral("SUP-100"), QStringLiteral("12"), QStringLiteral("75"));
    ASSERT_TRUE(cardAt(0)->batchButton()->isVisible());
    EXPECT_EQ(cardAt(0)->batchButton()->text(), QStringLiteral("Add batch"));
    BatchModel batch = drafted(QStringLiteral("nb-phone"), QStringLiteral("LOT-9"), 10);
    batch.costPrice = 70;
    grid().applyCreatedBatch(0, batch);
    QTest::qWait(20);
    // The batch's quantity and cost reach the card's fields, not only the row.
    EXPECT_EQ(cardAt(0)->qtyField()->text(), QStringLiteral("10"));
    EXPECT_EQ(cardAt(0)->priceField()->text(), QStringLiteral("70.00"));
    EXPECT_EQ(cardAt(0)->batchLabel()->text(), QStringLiteral("Batch: LOT-9"));
    EXPECT_EQ(cardAt(0)->batchButton()->text(), QStringLiteral("Edit batch"));
    EXPECT_EQ(screen->summary()->valueText(QStringLiteral("totalRow")), QStringLiteral("₹826.00"));

    screen->findChild<QWidget*>(QStringLiteral("purchaseEditorBody"))->grab().save(QStringLiteral("/tmp/phpur-bill-body.png"));
    QSignalSpy saved(screen.get(), &CreatePurchaseOrderScreenMobile::saved);
    click(screen->saveButton());
    ASSERT_TRUE(waitUntil([&] { return purchaseCount(2) == 1; })) << toasts();
    EXPECT_TRUE(waitUntil([&] { return saved.count() == 1; }));
    const auto stored = repo<BatchRepository>()->getById(QStringLiteral("nb-phone"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_DOUBLE_EQ(stored->quantity, 10);
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("item-t"), QStringLiteral("wh-1")), 10);
    const auto lines = linesOf(onlyPurchaseId(2));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].quantity, 10);
    EXPECT_DOUBLE_EQ(lines[0].totalTax, 126);
    EXPECT_DOUBLE_EQ(partyBalance(QStringLiteral("supp-1")), -826);
    expectBooksConsistent("after the phone bill");
}

// Edit, duplicate, conversion of an order and return from a bill: each saves through the holder
// and reads back from the database as the cards showed it.
TEST_F(PhonePurchaseTest, EveryModeSavesThroughTheHolder)
{
    auto qtyShown = [&](double q) { return cardAt(0) && std::abs(cardAt(0)->qtyField()->text().toDouble() - q) < 1e-9; };
    // edit: the stored bill's line is shown on a card, changed there and stored in place
    const QString bill = storePurchase(2, {purchaseLine(QStringLiteral("item-a"), 4, 50)}, {}, QStringLiteral("B-1"));
    {
        PurchaseEditorOpening o;
        o.type = DocumentType::bill;
        o.purchaseId = bill;
        showEditor(o);
        EXPECT_EQ(screen->screenTitle(), QStringLiteral("Edit Purchase Bill"));
        ASSERT_TRUE(waitUntil([&] { return qtyShown(4); })) << cardAt(0)->qtyField()->text().toStdString();
        typeInto(cardAt(0)->qtyField(), QStringLiteral("6"));
        click(screen->saveButton());
        ASSERT_TRUE(waitUntil([&] { return (test_support::answerNoBatchQuestion(true), true) && !linesOf(bill).empty() && linesOf(bill).front().quantity == 6; })) << toasts();
        EXPECT_EQ(purchaseCount(2), 1);
        EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("item-a"), QStringLiteral("wh-1")), 6);
        screen.reset();
    }
    // duplicate: a second bill with its own number
    {
        PurchaseEditorOpening o;
        o.type = DocumentType::bill;
        o.purchaseId = bill;
        o.isDuplicate = true;
        showEditor(o);
        ASSERT_TRUE(waitUntil([&] { return qtyShown(6); }));
        screen->cubit()->setOrderNo(QStringLiteral("B-2"));
        click(screen->saveButton());
        ASSERT_TRUE(waitUntil([&] { return (test_support::answerNoBatchQuestion(true), true) && purchaseCount(2) == 2; })) << toasts();
        EXPECT_EQ(linesOf(bill).size(), 1u) << "the source stays as it was";
        screen.reset();
    }
    // conversion: an order becomes a bill and is completed
    const QString order = storePurchase(1, {purchaseLine(QStringLiteral("item-b"), 3, 20)}, {}, QStringLiteral("PO-1"));
    {
        PurchaseEditorOpening o;
        o.type = DocumentType::bill;
        o.purchaseId = order;
        o.convertFromPurchaseOrder = true;
        showEditor(o);
        EXPECT_EQ(screen->screenTitle(), QStringLiteral("Convert to Bill"));
        ASSERT_TRUE(waitUntil([&] { return qtyShown(3); }));
        screen->cubit()->setOrderNo(QStringLiteral("B-3"));
        click(screen->saveButton());
        ASSERT_TRUE(waitUntil([&] { return (test_support::answerNoBatchQuestion(true), true) && purchaseCount(2) == 3; })) << toasts();
        EXPECT_EQ(repo<PurchaseRepository>()->getById(order)->status, DocumentStatus::completed);
        screen.reset();
    }
    // return from a bill: the bill's line goes back to the supplier
    {
        PurchaseEditorOpening o;
        o.type = DocumentType::returnNote;
        o.purchaseId = bill;
        o.convertFromPurchaseBill = true;
        showEditor(o);
        ASSERT_TRUE(waitUntil([&] { return qtyShown(6); }));
        typeInto(cardAt(0)->qtyField(), QStringLiteral("2"));
        screen->cubit()->setOrderNo(QStringLiteral("R-1"));
        click(screen->saveButton());
        ASSERT_TRUE(waitUntil([&] { return (test_support::answerNoBatchQuestion(true), true) && purchaseCount(3) == 1; })) << toasts();
        const auto lines = linesOf(onlyPurchaseId(3));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_DOUBLE_EQ(lines[0].quantity, 2);
        screen.reset();
    }
    expectBooksConsistent("after every mode");
}

// Barcodes: a typed code fills the blank line, the same code again raises it (and the card shows
// the new quantity at once); an unknown code and a missing warehouse say so; a failed camera scan
// is told in a toast; "Scan" asks for the camera.
TEST_F(PhonePurchaseTest, BarcodeEntryWritesReachTheCards)
{
    showNew(2);
    PurchaseOrderItemsSection* items = screen->itemsSection();
    QSignalSpy errors(screen->cubit(), &DocumentEditorCubitBase::errorShown);
    items->barcodeField()->setFocus();
    QTest::keyClicks(items->barcodeField(), QStringLiteral("item-t-code"));
    QTest::keyClick(items->barcodeField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return rowItem(0) == QStringLiteral("item-t"); })) << toasts();
    EXPECT_TRUE(waitUntil([&] { return items->barcodeField()->text().isEmpty(); }));
    waitForTask(items->submitBarcode(QStringLiteral("ITEM-T-CODE")));
    QTest::qWait(30);
    // Counted up as a quantity reads: 2, not 2.0.
    EXPECT_EQ(rowNumber(0, "qty"), 2);
    EXPECT_EQ(cardAt(0)->qtyField()->text(), QStringLiteral("2")) << "the card redraws from the row";
    EXPECT_NEAR(cardAt(0)->totalField()->text().toDouble(), 236.0, 0.005);

    waitForTask(items->submitBarcode(QStringLiteral("NOPE-1")));
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_EQ(errors.back().at(0).toString(), QStringLiteral("No item found with barcode: NOPE-1"));

    QSignalSpy scans(items, &PurchaseOrderItemsSection::scanRequested);
    click(items->scanButton());
    EXPECT_EQ(scans.count(), 1);
    EXPECT_GE(items->scanButton()->width(), 48);
    items->scanFailed(QStringLiteral("camera busy"));
    EXPECT_TRUE(toastShown(QStringLiteral("Barcode scan failed: camera busy"))) << toasts();

    screen->cubit()->selectWarehouse(QString());
    QTest::qWait(10);
    if (!screen->cubit()->state().selectedWarehouse) {
        waitForTask(items->submitBarcode(QStringLiteral("item-t-code")));
        EXPECT_EQ(errors.back().at(0).toString(), QStringLiteral("Please select a warehouse first"));
    }
}

// Closing the link dialog without confirming keeps the links chosen before.
TEST_F(PhonePurchaseTest, LinkDialogClosedUnconfirmedKeepsTheLinks)
{
    const QString ret = storePurchase(3, {purchaseLine(QStringLiteral("item-a"), 2, 100)}, {}, QStringLiteral("R-9"));
    PurchaseEditorOpening o;
    o.type = DocumentType::returnNote;
    o.purchaseId = ret;
    showEditor(o);
    ASSERT_TRUE(waitUntil([&] { return screen->cubit()->totalAmount() > 0; }));
    OrderedJson link = OrderedJson::object();
    link["transactionId"] = "pay-out-1";
    link["amount"] = 50.0;
    OrderedJson links = OrderedJson::array();
    links.push_back(link);
    screen->cubit()->setLinkedPaymentData(links);
    int asked = 0;
    auto previous = DocumentEditorHooks::linkDialog();
    DocumentEditorHooks::linkDialog() = [&asked](PaymentLinkRequest) -> QCoro::Task<std::optional<OrderedJson>> {
        ++asked;
        co_return std::nullopt;
    };
    ASSERT_NE(screen->linkButton(), nullptr);
    click(screen->linkButton());
    ASSERT_TRUE(waitUntil([&] { return asked == 1; })) << toasts();
    QTest::qWait(20);
    DocumentEditorHooks::linkDialog() = previous;
    EXPECT_EQ(screen->cubit()->state().linkedPaymentData, links);
    EXPECT_NEAR(screen->cubit()->totalReceivedAmount(), 50, 1e-9);
}

// Share stores the document first, then offers the desktop's ways to pass its PDF on; "Save a
// copy…" writes a real PDF where the user chose. Never "coming soon".
TEST_F(PhonePurchaseTest, ShareSavesAndOffersThePdf)
{
    if (!getIt().isRegistered<PdfRepository>())
        registerPdfServices(getIt());
    const QString target = folders.root() + QStringLiteral("/shared-bill.pdf");
    ShareBottomSheet::setSaveChooserForTesting([&](QWidget*, const QString&) { return target; });
    showNew(2);
    screen->cubit()->selectParty(party(QStringLiteral("supp-1")));
    fillBill(*this, *screen, QStringLiteral("SUP-200"), QStringLiteral("2"), QStringLiteral("100"));
    click(screen->shareButton());
    ASSERT_TRUE(waitUntil([&] { return purchaseCount(2) == 1; })) << toasts();
    ShareBottomSheet* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        const auto open = ModalOverlay::openOverlays();
        sheet = open.isEmpty() ? nullptr : open.back()->findChild<ShareBottomSheet*>();
        return sheet != nullptr && sheet->isVisible();
    })) << toasts();
    EXPECT_EQ(sheet->entryLabels(), (QStringList{loc("shareSaveCopy"), loc("shareOpen"), loc("shareShowInFolder")}));
    QWidget* saveCopy = sheet->findChild<QWidget*>(QStringLiteral("shareItem_") + loc("shareSaveCopy"));
    ASSERT_TRUE(saveCopy);
    QTest::mouseClick(saveCopy, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(target); })) << toasts();
    QFile pdf(target);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
    EXPECT_TRUE(waitUntil([&] { return toastShown(loc("shareCopySaved")); })) << toasts();
    EXPECT_FALSE(toastShown(QStringLiteral("Share functionality coming soon")));
    ShareBottomSheet::setSaveChooserForTesting({});
}

// Without the create right the holder refuses the save with its message and writes nothing.
TEST_F(PhonePurchaseTest, SaveWithoutTheCreateRightIsRefused)
{
    showNew(2);
    const QString clerk = QStringLiteral("u-clerk");
    test_support::storeUser(kCompany, clerk, QStringLiteral("staff"), QStringLiteral("Clerk"), QStringLiteral("9000000001"));
    SessionManager::saveSession(QStringLiteral("token"), kCompany, clerk, QStringLiteral("Test Co"));
    getIt().get<StaffPermissionService>()->clear();
    screen->cubit()->selectParty(party(QStringLiteral("supp-1")));
    fillBill(*this, *screen, QStringLiteral("SUP-300"), QStringLiteral("1"), QStringLiteral("100"));
    QSignalSpy errors(screen->cubit(), &DocumentEditorCubitBase::errorShown);
    click(screen->saveButton());
    ASSERT_TRUE(waitUntil([&] { return !errors.isEmpty(); }));
    EXPECT_EQ(errors.front().at(0).toString(), QStringLiteral("You do not have permission to create this purchase document."));
    QTest::qWait(50);
    EXPECT_EQ(purchaseCount(2), 0);
}


// The editor in Gujarati: its own texts follow the language. With ORVANE_WALK_SHOTS set, the walk
// leaves its pictures there (a bill with a drafted batch, a payment and a charge, in English and
// Gujarati).
TEST_F(PhonePurchaseTest, WalkInEnglishAndGujarati)
{
    const QString dir = qEnvironmentVariable("ORVANE_WALK_SHOTS");
    auto shot = [&](const QString& name) {
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QTest::qWait(80);
        screen->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
        screen->findChild<QWidget*>(QStringLiteral("purchaseEditorBody"))->grab().save(QDir(dir).filePath(name + QStringLiteral("-body.png")));
    };
    for (const char* language : {"en", "gu"}) {
        LocalizationX::instance().setLocale(QString::fromLatin1(language));
        showNew(2);
        EXPECT_EQ(screen->screenTitle(), loc("phPurTitleAddBill"));
        if (QString::fromLatin1(language) == QLatin1String("gu"))
            EXPECT_EQ(screen->screenTitle(), QStringLiteral("ખરીદી બિલ ઉમેરો"));
        screen->cubit()->selectParty(party(QStringLiteral("supp-1")));
        fillBill(*this, *screen, QStringLiteral("SUP-55"), QStringLiteral("12"), QStringLiteral("75"));
        grid().applyCreatedBatch(0, drafted(QStringLiteral("walk-batch"), QStringLiteral("LOT-77"), 12));
        screen->cubit()->paymentRowsChanged({PaymentRow(QStringLiteral("acc-cash"), QStringLiteral("500"))});
        AdditionalChargeModel freight = AdditionalChargeModel::create(QStringLiteral("Freight"), 50);
        screen->cubit()->chargesChanged({freight});
        click(screen->basicDetailsToggle());
        shot(QString::fromLatin1(language) + QStringLiteral("-bill"));
        EXPECT_LE(screen->findChild<QWidget*>(QStringLiteral("purchaseEditorBody"))->minimumSizeHint().width(), 390);
        screen.reset();
    }
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

// A stored 60-line bill opens with a card per line, each showing its line (how quickly is the
// benchmark's "phone purchase editor: a stored 60-line bill opens").
TEST_F(PhonePurchaseTest, SixtyLineBillOpensWithACardPerLine)
{
    std::vector<PurchaseItemModel> lines;
    for (int i = 0; i < 60; ++i)
        lines.push_back(purchaseLine(i % 2 ? QStringLiteral("item-a") : QStringLiteral("item-b"), i + 1, 10));
    const QString bill = storePurchase(2, lines, {}, QStringLiteral("B-60"));
    PurchaseEditorOpening o;
    o.type = DocumentType::bill;
    o.purchaseId = bill;
    screen.reset();
    screen = std::make_unique<CreatePurchaseOrderScreenMobile>(o);
    screen->resize(390, 844);
    screen->show();
    ASSERT_TRUE(waitUntil([&] { return screen->itemsSection()->cardCount() >= 60 && cardAt(59) && cardAt(59)->qtyField()->text().toDouble() == 60; },
                          60000))
        << screen->itemsSection()->cardCount();
    EXPECT_EQ(cardAt(0)->qtyField()->text().toDouble(), 1);
}

// "Save & New" stores the bill and leaves an empty form on the same page for the next one.
TEST_F(PhonePurchaseTest, SaveAndNewStoresAndStartsAFreshBill)
{
    showNew(2);
    screen->cubit()->selectParty(party(QStringLiteral("supp-1")));
    fillBill(*this, *screen, QStringLiteral("SUP-400"), QStringLiteral("3"), QStringLiteral("100"));
    click(screen->saveAndNewButton());
    ASSERT_TRUE(waitUntil([&] { return purchaseCount(2) == 1; })) << toasts();
    ASSERT_TRUE(waitUntil([&] { return rowItem(0).isEmpty() && screen->itemsSection()->cardCount() == 1; })) << toasts();
    EXPECT_TRUE(screen->cubit()->state().orderNo.isEmpty());
    EXPECT_TRUE(cardAt(0)->totalField()->text().isEmpty() || cardAt(0)->totalField()->text().toDouble() == 0);
    EXPECT_EQ(screen->screenTitle(), QStringLiteral("Add Purchase Bill"));
    // The scan field waits for the next bill's first code (not the button just pressed).
    EXPECT_TRUE(waitUntil([&] { return screen->window()->focusWidget() == screen->itemsSection()->barcodeField(); }));
    // The fresh form takes the next bill.
    screen->cubit()->selectParty(party(QStringLiteral("supp-1")));
    fillBill(*this, *screen, QStringLiteral("SUP-401"), QStringLiteral("1"), QStringLiteral("50"));
    click(screen->saveButton());
    ASSERT_TRUE(waitUntil([&] { return purchaseCount(2) == 2; })) << toasts();
}

// A stored bill's cards show its amounts as money: the stored price 50 reads "50.00" and its tax
// "0.00", as a freshly keyed line's do.
TEST_F(PhonePurchaseTest, AStoredBillsCardsShowItsAmountsWithTwoDecimals)
{
    const QString bill = storePurchase(2, {purchaseLine(QStringLiteral("item-a"), 4, 50)}, {}, QStringLiteral("B-5"));
    PurchaseEditorOpening o;
    o.type = DocumentType::bill;
    o.purchaseId = bill;
    showEditor(o);
    ASSERT_TRUE(waitUntil([&] { return screen->itemsSection()->cardCount() >= 1 && !cardAt(0)->priceField()->text().isEmpty(); }));
    EXPECT_EQ(cardAt(0)->priceField()->text(), QStringLiteral("50.00"));
    EXPECT_EQ(cardAt(0)->taxAmtField()->text(), QStringLiteral("0.00"));
}
