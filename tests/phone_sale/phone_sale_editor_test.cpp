#include "phone_sale/phone_sale_editor_fixture.h"

// The hand-worked lines, typed into the card's own fields: each row lists the figures the card
// shows and the row the editor holds.
TEST_F(PhoneSaleEditorTest, LineCasesThroughTheCard)
{
    struct Step {
        const char* field; // qty, price, discPct, discAmt, total, tax, barcode
        const char* text;
    };
    struct Case {
        const char* name;
        int mode;
        const char* item; // picked in the card (empty: the steps bring it)
        std::vector<Step> steps;
        const char* qty;
        const char* discPct;
        const char* discAmt;
        const char* taxAmt;
        const char* total;      // the total field
        const char* lineTotal;  // the editor's row, 2 decimals
        const char* subtotal;
        const char* taxable;
    };
    const std::vector<Case> cases = {
        {"10 % off a price without tax, GST 18 %", 2, "item-a", {{"qty", "2"}, {"tax", "GST@18% (18.0%)"}, {"discPct", "10"}},
         "2", "10", "20.00", "32.40", "212.40", "212.40", "200.00", "180.00"},
        // A chosen or scanned item's line starts with its discounts as money: 0.00.
        {"a price with tax", 1, "Tea", {}, "1", "0.00", "0.00", "18.00", "118.00", "118.00", "100.00", "100.00"},
        {"a typed total with tax gives the quantity", 1, "Tea", {{"total", "236"}}, "2.00", "0.00", "0.00", "36.00", "236", "236.00", "200.00", "200.00"},
        {"a discount under a typed total moves the quantity", 1, "Tea", {{"total", "236"}, {"discPct", "10"}},
         "2.22", "10", "22.22", "36.00", "236", "236.00", "222.22", "200.00"},
        {"a discount amount sets the percent", 2, "item-a", {{"qty", "2"}, {"discAmt", "20"}}, "2", "10.00", "20", "0.00", "180.00", "180.00", "200.00", "180.00"},
        // No quantity meets the typed total past a full discount: the discount wins, the line
        // is worked forward and comes to nothing (an empty total, as without a quantity).
        {"100 % off under a typed total stays finite", 1, "Tea", {{"total", "236"}, {"discPct", "100"}},
         "2.22", "100", "222.00", "0.00", "", "0.00", "222.00", "0.00"},
        {"a cleared quantity leaves the total empty", 2, "item-a", {{"qty", ""}}, "", "0.00", "0.00", "0.00", "", "0.00", "0.00", "0.00"},
        {"a barcode without tax", 2, "", {{"barcode", "TEA-118"}}, "1", "0.00", "0.00", "21.24", "139.24", "139.24", "118.00", "118.00"},
        {"a barcode with tax", 1, "", {{"barcode", "TEA-118"}}, "1", "0.00", "0.00", "18.00", "118.00", "118.00", "100.00", "100.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreateSaleOrderScreenMobile* s = openNewPhone(2);
        ASSERT_TRUE(s);
        s->cubit()->setPriceTaxType(c.mode);
        QTest::qWait(20);
        LineItemCardMobile* k = card(s, 0);
        ASSERT_TRUE(k);
        if (*c.item)
            choose(k->itemPicker(), QString::fromLatin1(c.item));
        for (const Step& st : c.steps) {
            const QString field = QString::fromLatin1(st.field);
            const QString text = QString::fromUtf8(st.text);
            if (field == QLatin1String("tax"))
                choose(k->taxGroupPicker(), text);
            else if (field == QLatin1String("barcode"))
                barcode(s, text);
            else
                typeInto(field == QLatin1String("qty")       ? k->qtyField()
                         : field == QLatin1String("price")   ? k->priceField()
                         : field == QLatin1String("discPct") ? k->discPctField()
                         : field == QLatin1String("discAmt") ? k->discAmtField()
                                                             : k->totalField(),
                         text);
        }
        k = card(s, 0);
        EXPECT_EQ(k->qtyField()->text(), QLatin1String(c.qty));
        EXPECT_EQ(k->discPctField()->text(), QLatin1String(c.discPct));
        EXPECT_EQ(k->discAmtField()->text(), QLatin1String(c.discAmt));
        EXPECT_EQ(k->taxAmtField()->text(), QLatin1String(c.taxAmt));
        EXPECT_EQ(k->totalField()->text(), QLatin1String(c.total));
        ASSERT_FALSE(s->cubit()->state().orderItems.isEmpty());
        const DocumentLine row = s->cubit()->state().orderItems.front();
        const LineMoney money = document_totals::rowMoney(row, s->cubit()->state().priceTaxType);
        EXPECT_EQ(fixed(money.total.rupees()), QLatin1String(c.lineTotal));
        EXPECT_EQ(fixed(money.subTotal.rupees()), QLatin1String(c.subtotal));
        EXPECT_EQ(fixed(money.taxable.rupees()), QLatin1String(c.taxable));
        // Never NaN or infinity in any figure the editor holds.
        for (const double n : {row.quantity, row.pricePerUnit, row.discountPercentage, row.discountAmount, row.taxPercentage,
                               row.taxAmount.rupees(), money.total.rupees()})
            EXPECT_TRUE(std::isfinite(n));
        EXPECT_TRUE(std::isfinite(s->cubit()->totalAmount()));
        nav->pop();
        QTest::qWait(20);
    }
}

// Every mode saves through the editor holder and reads back from the database: a new bill typed
// by barcode, a stored bill edited, a copy, an order converted into a bill, a return made from a
// bill. The page shows the mode's title and closes with true after the save.
// A stored bill's cards show its amounts as money: the stored prices 100 and 50 read "100.00"
// and "50.00", their tax "0.00", as a freshly keyed line's do.
TEST_F(PhoneSaleEditorTest, AStoredBillsCardsShowItsAmountsWithTwoDecimals)
{
    const QString stored = storeBill(2, QStringLiteral("B-8"));
    CreateSaleOrderScreenMobile* s = open(editing(2, stored));
    ASSERT_TRUE(s);
    ASSERT_TRUE(waitUntil([&] { return s->itemsHost()->section()->cardCount() >= 2 && !card(s, 1)->priceField()->text().isEmpty(); }));
    EXPECT_EQ(card(s, 0)->priceField()->text(), QStringLiteral("100.00"));
    EXPECT_EQ(card(s, 1)->priceField()->text(), QStringLiteral("50.00"));
    for (int i : {0, 1})
        EXPECT_EQ(card(s, i)->taxAmtField()->text(), QStringLiteral("0.00")) << i;
}

TEST_F(PhoneSaleEditorTest, EveryModeSavesAndReadsBack)
{
    // new
    CreateSaleOrderScreenMobile* s = openNewPhone(2);
    ASSERT_TRUE(s);
    EXPECT_EQ(pageOf(s)->innerBar()->titleLabel()->text(), QStringLiteral("Add Sale Bill"));
    pickParty(s);
    barcode(s, QStringLiteral("TEA-118"));
    barcode(s, QStringLiteral("item-b-code"));
    ASSERT_TRUE(clickSave(s)) << toastTexts().toStdString();
    EXPECT_TRUE(waitForTask(std::move(*pending))) << "the page closes with true";
    ASSERT_EQ(sales(2).size(), 1u);
    const SaleModel first = sales(2).front();
    EXPECT_NEAR(first.totalAmount, 239.24, 0.51); // 139.24 + 100, rounded off
    EXPECT_EQ(getIt().get<SaleItemRepository>()->getBySaleId(*first.id).size(), 2u);
    expectBooksConsistent("new bill");

    // edit: the stored quantity raised by a scan of the same item
    const QString stored = storeBill(2, QStringLiteral("B-9"));
    const DocumentEditorRequest edit = editing(2, stored);
    s = open(edit);
    ASSERT_TRUE(s);
    EXPECT_EQ(pageOf(s)->innerBar()->titleLabel()->text(), QStringLiteral("Edit Sale Bill"));
    ASSERT_GE(s->itemsHost()->section()->cardCount(), 2);
    barcode(s, QStringLiteral("item-a-code"));
    EXPECT_EQ(amounts::parseAmount(card(s, 0)->qtyField()->text()), 3) << "the card shows the raised quantity";
    ASSERT_TRUE(clickSave(s)) << toastTexts().toStdString();
    waitForTask(std::move(*pending));
    const auto edited = repo<SaleRepository>()->getById(stored);
    ASSERT_TRUE(edited);
    EXPECT_DOUBLE_EQ(edited->totalAmount, 350);
    expectBooksConsistent("edited bill");

    // duplicate
    DocumentEditorRequest dup = edit;
    dup.isDuplicate = true;
    s = open(dup);
    ASSERT_TRUE(s);
    EXPECT_EQ(pageOf(s)->innerBar()->titleLabel()->text(), QStringLiteral("Duplicate Sale Bill"));
    ASSERT_TRUE(clickSave(s)) << toastTexts().toStdString();
    waitForTask(std::move(*pending));
    EXPECT_EQ(sales(2).size(), 3u);
    expectBooksConsistent("copy");

    // convert an order
    const QString order = storeBill(1, QStringLiteral("SO-1"));
    DocumentEditorRequest convert = editing(2, order);
    convert.routeArguments = {{QStringLiteral("convertFromSaleOrder"), true}};
    s = open(convert);
    ASSERT_TRUE(s);
    EXPECT_EQ(pageOf(s)->innerBar()->titleLabel()->text(), QStringLiteral("Convert to Bill"));
    s->setBasicDetailsShown(true);
    EXPECT_FALSE(s->findChild<QLineEdit*>(QStringLiteral("phoneReferenceNo"))->isEnabled()) << "the order's number is locked";
    ASSERT_TRUE(clickSave(s)) << toastTexts().toStdString();
    waitForTask(std::move(*pending));
    ASSERT_EQ(sales(2).size(), 4u);
    bool linked = false;
    for (const auto& b : sales(2))
        linked = linked || b.saleOrderId == order;
    EXPECT_TRUE(linked);
    EXPECT_EQ(repo<SaleRepository>()->getById(order)->status, DocumentStatus::completed);
    expectBooksConsistent("converted order");

    // a return from a bill
    DocumentEditorRequest ret = editing(3, stored);
    ret.routeArguments = {{QStringLiteral("convertFromSaleBill"), true}, {QStringLiteral("originalSaleId"), stored}};
    s = open(ret);
    ASSERT_TRUE(s);
    EXPECT_EQ(pageOf(s)->innerBar()->titleLabel()->text(), QStringLiteral("Edit Sale Return"));
    ASSERT_TRUE(clickSave(s)) << toastTexts().toStdString();
    waitForTask(std::move(*pending));
    ASSERT_EQ(sales(3).size(), 1u);
    expectBooksConsistent("return");
}

// Reference notes are offered only on quotations, which keep them; bills offer terms.
TEST_F(PhoneSaleEditorTest, ReferenceNotesOnlyWhereTheyAreStored)
{
    CreateSaleOrderScreenMobile* bill = openNewPhone(2);
    ASSERT_TRUE(bill);
    EXPECT_EQ(bill->findChild<QLineEdit*>(QStringLiteral("phoneReferenceNotes")), nullptr);
    EXPECT_NE(bill->findChild<QLineEdit*>(QStringLiteral("phoneTerms")), nullptr);
    EXPECT_NE(bill->findChild<QWidget*>(QStringLiteral("phoneChargesSection")), nullptr);
    nav->pop();
    QTest::qWait(20);

    CreateSaleOrderScreenMobile* q = openNewPhone(4);
    ASSERT_TRUE(q);
    EXPECT_EQ(pageOf(q)->innerBar()->titleLabel()->text(), QStringLiteral("Add Quotation"));
    EXPECT_EQ(q->findChild<QWidget*>(QStringLiteral("phonePaymentsSection")), nullptr);
    auto* notes = q->findChild<QLineEdit*>(QStringLiteral("phoneReferenceNotes"));
    ASSERT_NE(notes, nullptr);
    typeInto(notes, QStringLiteral("Deliver by Friday"));
    pickParty(q);
    barcode(q, QStringLiteral("item-a-code"));
    ASSERT_TRUE(clickSave(q)) << toastTexts().toStdString();
    ASSERT_EQ(sales(4).size(), 1u);
    EXPECT_EQ(sales(4).front().referenceNotes.value_or(QString()), QStringLiteral("Deliver by Friday"));
}

// A batch pick is written into the row and the card shows it; a pick above the batch's stock is
// refused at the save and nothing is stored; a pick that fits is stored with its batch.
TEST_F(PhoneSaleEditorTest, BatchPicksRedrawTheCardAndAreChecked)
{
    CreateSaleOrderScreenMobile* s = nullptr;
    LineItemCardMobile* k = nullptr;
    ASSERT_NO_FATAL_FAILURE(openBatchBill(s, k));
    EXPECT_TRUE(k->batchButton()->isEnabled());
    EXPECT_EQ(k->batchLabel()->text(), QStringLiteral("No batch selected"));
    std::vector<BatchModel> offered;
    BatchModel answer = pick(QStringLiteral("batch-2"), 5, QStringLiteral("BATCH-2"));
    s->itemsHost()->setBatchPicker([&](QWidget*, const BatchPickOffer& offer) -> std::optional<std::vector<BatchModel>> {
        offered = offer.available;
        return std::vector<BatchModel>{answer};
    });
    QTest::mouseClick(k->batchButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return k->batchLabel()->text() == QStringLiteral("Batch: BATCH-2"); })) << k->batchLabel()->text().toStdString();
    EXPECT_EQ(offered.size(), 2u);
    EXPECT_EQ(amounts::parseAmount(k->qtyField()->text()), 5) << "the card shows the batch's quantity";
    EXPECT_EQ(s->cubit()->state().orderItems.front().quantity, 5);
    EXPECT_FALSE(clickSave(s));
    EXPECT_EQ(sales(2).size(), 0u);
    EXPECT_FALSE(toastTexts().isEmpty());

    answer = pick(QStringLiteral("batch-1"), 5, QStringLiteral("BATCH-1"));
    QTest::mouseClick(k->batchButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return k->batchLabel()->text() == QStringLiteral("Batch: BATCH-1"); }));
    ASSERT_TRUE(clickSave(s)) << toastTexts().toStdString();
    ASSERT_EQ(sales(2).size(), 1u);
    EXPECT_NEAR(batchOf(QStringLiteral("batch-1")), 45, 1e-6);
    expectBooksConsistent("batched bill");
}

// A cleared quantity counts 0: the save refuses the bill with the item's name and keeps the input.
TEST_F(PhoneSaleEditorTest, ClearedQuantityIsRefusedAtSave)
{
    CreateSaleOrderScreenMobile* s = openNewPhone(2);
    ASSERT_TRUE(s);
    pickParty(s);
    barcode(s, QStringLiteral("item-a-code"));
    typeInto(card(s, 0)->qtyField(), QString());
    EXPECT_EQ(card(s, 0)->totalField()->text(), QString());
    QSignalSpy errors(s->cubit(), &DocumentEditorCubitBase::errorShown);
    EXPECT_FALSE(clickSave(s));
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_EQ(errors.last().at(0).toString(), QStringLiteral("Enter a quantity above 0 for \"item-a\""));
    EXPECT_EQ(sales(2).size(), 0u);
    EXPECT_EQ(s->cubit()->state().orderItems.front().itemId.value_or(QString()), QStringLiteral("item-a"));
    typeInto(card(s, 0)->qtyField(), QStringLiteral("3"));
    ASSERT_TRUE(clickSave(s)) << toastTexts().toStdString();
    ASSERT_EQ(sales(2).size(), 1u);
    EXPECT_DOUBLE_EQ(sales(2).front().totalAmount, 300);
}

// Barcode entry: an unknown code and a missing warehouse are told; a failed camera scan is told
// too; the Scan button asks for a scanner.
TEST_F(PhoneSaleEditorTest, BarcodeMessagesAndFailedScan)
{
    CreateSaleOrderScreenMobile* s = openNewPhone(2);
    ASSERT_TRUE(s);
    QSignalSpy errors(s->cubit(), &DocumentEditorCubitBase::errorShown);
    // A USB scanner types the code and Enter into the field.
    QLineEdit* field = s->itemsHost()->section()->barcodeField();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("NOPE-1"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !errors.isEmpty(); }));
    EXPECT_EQ(errors.last().at(0).toString(), QStringLiteral("No item found with barcode: NOPE-1"));
    EXPECT_TRUE(waitUntil([&] { return field->text().isEmpty(); }));
    // A scanner typing a known code fills the empty row.
    QTest::keyClicks(field, QStringLiteral("item-b-code"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return card(s, 0)->itemPicker()->lineEdit()->text() == QStringLiteral("item-b"); }));

    QSignalSpy scans(s->itemsHost(), &SaleOrderItemsHost::scanRequested);
    QTest::mouseClick(s->itemsHost()->section()->scanButton(), Qt::LeftButton);
    EXPECT_EQ(scans.size(), 1);
    s->itemsHost()->showScanFailed(QStringLiteral("camera busy"));
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("Barcode scan failed: camera busy"))) << toastTexts().toStdString();
    nav->pop();
    QTest::qWait(20);

    // Without a warehouse nothing is looked up.
    database->customStatement(QStringLiteral("UPDATE warehouses SET deleted_at = created_at"), {});
    DocumentEditorRequest r;
    r.type = DocumentType::bill;
    CreateSaleOrderScreenMobile* bare = open(r, false);
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->cubit()->state().selectedWarehouse);
    QSignalSpy bareErrors(bare->cubit(), &DocumentEditorCubitBase::errorShown);
    barcode(bare, QStringLiteral("item-a-code"));
    ASSERT_FALSE(bareErrors.isEmpty());
    EXPECT_EQ(bareErrors.last().at(0).toString(), QStringLiteral("Please select a warehouse first"));
    EXPECT_FALSE(card(bare, 0)->itemPicker()->isEnabled());
}

// A cheque row keeps its cheque while its amount is typed on the phone.
TEST_F(PhoneSaleEditorTest, ChequeRowKeepsItsCheque)
{
    CreateSaleOrderScreenMobile* s = openNewPhone(2);
    ASSERT_TRUE(s);
    PaymentRow cheque = payment(QString(), QStringLiteral("50"), QStringLiteral("CHQ-1"));
    cheque.chequeId = QStringLiteral("chq-1");
    s->cubit()->paymentRowsChanged({cheque});
    QTest::qWait(20);
    auto* amount = s->findChild<QLineEdit*>(QStringLiteral("phonePaymentAmount"));
    ASSERT_TRUE(amount);
    EXPECT_EQ(s->findChild<SearchableDropdownMobileCore*>(QStringLiteral("phonePaymentMode"))->lineEdit()->text(), QStringLiteral("Cheque"));
    typeInto(amount, QStringLiteral("60"));
    const PaymentRow row = s->cubit()->state().paymentRows.front();
    EXPECT_EQ(row.amountText(), QStringLiteral("60"));
    EXPECT_EQ(row.amount(), amounts::Money::fromPaise(6000));
    EXPECT_EQ(row.chequeId, QStringLiteral("chq-1"));
    EXPECT_EQ(row.ref, QStringLiteral("CHQ-1"));
}

// A staff member without the rights to create or edit bills is refused by the holder, on a new
// bill and on a stored one; nothing is written.
TEST_F(PhoneSaleEditorTest, CreateAndEditRightsAreCheckedByTheHolder)
{
    const QString stored = storeBill(2, QStringLiteral("B-5"));
    database->customStatement(QStringLiteral("UPDATE users SET user_type = 'staff'"), {});
    getIt().get<StaffPermissionService>()->clear();
    struct Case {
        const char* name;
        bool edit;
        const char* message;
    };
    for (const Case& c : {Case{"create", false, "You do not have permission to create this document."},
                          Case{"edit", true, "You do not have permission to edit this document."}}) {
        SCOPED_TRACE(c.name);
        DocumentEditorRequest r;
        r.type = DocumentType::bill;
        if (c.edit)
            r.documentId = stored;
        CreateSaleOrderScreenMobile* s = open(r);
        ASSERT_TRUE(s);
        pickParty(s);
        barcode(s, QStringLiteral("item-b-code"));
        QSignalSpy errors(s->cubit(), &DocumentEditorCubitBase::errorShown);
        EXPECT_FALSE(clickSave(s));
        ASSERT_FALSE(errors.isEmpty());
        EXPECT_EQ(errors.last().at(0).toString(), QString::fromLatin1(c.message));
        EXPECT_EQ(sales(2).size(), 1u);
        EXPECT_DOUBLE_EQ(repo<SaleRepository>()->getById(stored)->totalAmount, 250);
        nav->pop();
        QTest::qWait(20);
    }
}

// The phone face of a line of a batch-kept item without picks: its card says no batch is
// selected; the save asks "Pick batches" (nothing is stored, the batches and the stock stay) or
// "Save without" (the bill is stored; the item's stock moves and its batches do not).
TEST_F(PhoneSaleEditorTest, ABatchItemWithoutPicksAsksBeforeItIsSaved)
{
    const double stock = stockOf(QStringLiteral("item-a"), QStringLiteral("wh-1"));
    for (const bool without : {false, true}) {
        SCOPED_TRACE(without ? "save without" : "pick batches");
        CreateSaleOrderScreenMobile* s = nullptr;
        LineItemCardMobile* k = nullptr;
        ASSERT_NO_FATAL_FAILURE(openBatchBill(s, k));
        EXPECT_EQ(k->batchLabel()->text(), QStringLiteral("No batch selected"));
        QPointer<CreateSaleOrderScreenMobile> screen(s);
        QTest::mouseClick(s->saveButton(), Qt::LeftButton);
        if (waitUntil([] { return test_support::shownNoBatchQuestion() != nullptr; }))
            test_support::frameShot(*s->window(), QStringLiteral("phone-sale-no-batch-question"));
        ASSERT_TRUE(waitUntil([&] { return test_support::answerNoBatchQuestion(without); })) << "the save did not ask";
        waitUntil([&] { return !screen || !screen->cubit()->state().saving; });
        QTest::qWait(30);
        EXPECT_EQ(sales(2).size(), without ? 1u : 0u);
        EXPECT_NEAR(batchOf(QStringLiteral("batch-1")), 50, 1e-9);
        EXPECT_NEAR(batchOf(QStringLiteral("batch-2")), 3, 1e-9);
        EXPECT_NEAR(stockOf(QStringLiteral("item-a"), QStringLiteral("wh-1")), without ? stock - 1 : stock, 1e-9);
    }
}
