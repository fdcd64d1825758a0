#include "phone_sale/phone_sale_editor_fixture.h"

// The page fits the phone's width and every button of it is at least 48 x 48.
TEST_F(PhoneSaleEditorTest, PageFitsThePhoneAndButtonsAreTouchSized)
{
    CreateSaleOrderScreenMobile* s = openNewPhone(2);
    ASSERT_TRUE(s);
    pickParty(s);
    barcode(s, QStringLiteral("item-a-code"));
    s->cubit()->paymentRowsChanged({payment(QStringLiteral("acc-cash"), QStringLiteral("10"))});
    s->cubit()->chargesChanged({AdditionalChargeModel::create(QStringLiteral("Freight"), 30)});
    s->setBasicDetailsShown(true);
    QTest::qWait(50);
    EXPECT_LE(s->width(), 390);
    QWidget* content = s->body()->widget();
    EXPECT_LE(content->width(), s->body()->viewport()->width());
    int checked = 0;
    for (QAbstractButton* b : s->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(s) || qobject_cast<QCheckBox*>(b))
            continue;
        // An icon inside a field: the field itself is the tap target.
        if (auto* field = qobject_cast<QLineEdit*>(b->parentWidget())) {
            EXPECT_GE(field->height(), 44) << field->objectName().toStdString();
            continue;
        }
        ++checked;
        EXPECT_GE(b->height(), 48) << b->metaObject()->className() << " " << b->objectName().toStdString() << " in " << (b->parentWidget() ? b->parentWidget()->metaObject()->className() : "") << " " << b->text().toStdString();
        EXPECT_GE(b->width(), 48) << b->objectName().toStdString() << " " << b->text().toStdString();
    }
    EXPECT_GT(checked, 8);
    EXPECT_EQ(s->basicDetailsSummary(), s->cubit()->state().orderNo.trimmed().isEmpty()
                                            ? QStringLiteral("wh-1")
                                            : QStringLiteral(" ") + s->cubit()->state().orderNo.trimmed() + QStringLiteral("  •  wh-1"));
    QPixmap shot = s->grab();
    shot.save(QStringLiteral("/tmp/phone_sale_editor.png"));
}

// In Gujarati the page speaks Gujarati: its title, sections and buttons.
TEST_F(PhoneSaleEditorTest, GujaratiPage)
{
    LocalizationX::instance().setLocale(QStringLiteral("gu"));
    CreateSaleOrderScreenMobile* s = openNewPhone(2);
    ASSERT_TRUE(s);
    pickParty(s);
    barcode(s, QStringLiteral("TEA-118"));
    QTest::qWait(100);
    EXPECT_EQ(pageOf(s)->innerBar()->titleLabel()->text(), QStringLiteral("વેચાણ બિલ ઉમેરો"));
    EXPECT_EQ(s->saveAndNewButton()->text(), QStringLiteral("સેવ કરો અને નવું"));
    EXPECT_EQ(s->itemsHost()->section()->scanButton()->text(), QStringLiteral("સ્કેન"));
    pageOf(s)->resize(390, 844);
    pageOf(s)->grab().save(QStringLiteral("/tmp/phone_sale_editor_gu.png"));
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

// A stored bill of 60 lines opens with a card per line, each showing its stored figures.
TEST_F(PhoneSaleEditorTest, SixtyLineBillOpensWithACardPerLine)
{
    std::vector<SaleItemModel> lines;
    for (int i = 0; i < 60; ++i)
        lines.push_back(saleLine(i % 2 ? QStringLiteral("item-a") : QStringLiteral("item-b"), i + 1, 10));
    SaleCubit writer(documentHolderStoresOf(getIt()));
    waitForTask(writer.createSaleOrder(lines, Json::array(), {}, saleHeader(2, 18300, QStringLiteral("B-60"))));
    const QString id = writer.lastSavedId().value_or(QString());
    ASSERT_FALSE(id.isEmpty());
    const DocumentEditorRequest r = editing(2, id);
    // How quickly it opens is the benchmark's "phone editor: a stored 60-line bill opens".
    pending = std::make_unique<QCoro::Task<bool>>(DocumentEditorPages::open(base, r));
    auto* page = qobject_cast<MobilePage*>(nav->currentPage());
    ASSERT_TRUE(page);
    auto* s = qobject_cast<CreateSaleOrderScreenMobile*>(page->content());
    ASSERT_TRUE(s);
    ASSERT_TRUE(waitUntil([&] { return s->itemsHost()->section()->cardCount() >= 60 && s->cubit()->state().orderItems.size() >= 60; }, 60000));
    EXPECT_DOUBLE_EQ(s->cubit()->totalAmount(), 18300);
    EXPECT_EQ(amounts::parseAmount(card(s, 59)->qtyField()->text()), 60);
}

// Going back from a bill with unsaved input asks first: "Cancel" keeps the page, "Leave" closes it.
TEST_F(PhoneSaleEditorTest, BackAsksBeforeDroppingUnsavedInput)
{
    CreateSaleOrderScreenMobile* s = openNewPhone(2);
    ASSERT_TRUE(s);
    QPointer<CreateSaleOrderScreenMobile> screen(s);
    barcode(s, QStringLiteral("item-a-code"));
    ASSERT_TRUE(s->cubit()->hasUnsavedData());
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "leave" : "cancel");
        QCoro::Task<bool> going = nav->maybePop();
        QWidget* box = nullptr;
        ASSERT_TRUE(waitUntil([&] { return screen && (box = shownUnsavedQuestion(screen)) != nullptr; }));
        ASSERT_TRUE(answerUnsavedQuestion(box, leave));
        EXPECT_EQ(waitForTask(std::move(going)), leave);
        QTest::qWait(20);
        EXPECT_EQ(nav->currentPage() == base, leave);
    }
    EXPECT_EQ(sales(2).size(), 0u);
}

// On a 360 px phone the question is the program's own dialog inside the window, its texts
// wrapped and both answers on screen; Escape (the Back key) answers "Cancel".
TEST_F(PhoneSaleEditorTest, TheUnsavedQuestionFitsANarrowPhone)
{
    stack->resize(360, 640);
    CreateSaleOrderScreenMobile* s = openNewPhone(2);
    ASSERT_TRUE(s);
    QPointer<CreateSaleOrderScreenMobile> screen(s);
    barcode(s, QStringLiteral("item-a-code"));
    ASSERT_TRUE(s->cubit()->hasUnsavedData());
    QCoro::Task<bool> going = nav->maybePop();
    QWidget* box = nullptr;
    ASSERT_TRUE(waitUntil([&] { return screen && (box = shownUnsavedQuestion(screen)) != nullptr; }));
    EXPECT_EQ(qobject_cast<QMessageBox*>(box), nullptr) << "no box window of its own on a phone";
    QWidget* window = s->window();
    EXPECT_EQ(box->window(), window);
    QTest::qWait(30);
    const QRect inWindow(box->mapTo(window, QPoint(0, 0)), box->size());
    EXPECT_TRUE(window->rect().contains(inWindow)) << inWindow.x() << "," << inWindow.y() << " " << inWindow.width() << "x" << inWindow.height();
    EXPECT_LE(box->minimumSizeHint().width(), 360);
    QStringList texts;
    for (QLabel* l : box->findChildren<QLabel*>())
        texts << l->text();
    EXPECT_TRUE(texts.contains(loc("saleEdUnsavedTitle")));
    EXPECT_TRUE(texts.contains(loc("saleEdUnsavedText")));
    for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
        const QRect r(b->mapTo(window, QPoint(0, 0)), b->size());
        EXPECT_TRUE(window->rect().contains(r)) << b->text().toStdString();
    }
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(waitForTask(std::move(going)));
    QTest::qWait(20);
    EXPECT_EQ(nav->currentPage() == base, false) << "the bill stays";
    EXPECT_TRUE(s->cubit()->hasUnsavedData());
}

// The item cards show their fields whole at 390 and at 360 px: the page leaves each card its
// full height although the charges' hint above takes two lines there (the card's text boxes
// were cut at the bottom before), empty cards and filled ones alike.
TEST_F(PhoneSaleEditorTest, ItemCardsShowTheirFieldsWhole)
{
    for (const QSize size : {QSize(390, 844), QSize(360, 640)}) {
        SCOPED_TRACE(size.width());
        stack->resize(size);
        CreateSaleOrderScreenMobile* s = openNewPhone(2);
        ASSERT_TRUE(s);
        pickParty(s);
        auto check = [&](const char* when) {
            QWidget* content = s->body()->widget();
            // The layout settles over a few event-loop turns (later under load): wait for it.
            (void)QTest::qWaitFor([&] {
                return content->height() >= content->minimumSizeHint().height()
                    && s->itemsHost()->height() >= s->itemsHost()->minimumSizeHint().height();
            }, 2000);
            QTest::qWait(20);
            EXPECT_GE(content->height(), content->minimumSizeHint().height()) << when;
            EXPECT_GE(s->itemsHost()->height(), s->itemsHost()->minimumSizeHint().height()) << when;
            for (int i = 0; i < s->itemsHost()->section()->cardCount(); ++i) {
                LineItemCardMobile* c = card(s, i);
                EXPECT_GE(c->height(), c->minimumSizeHint().height()) << when << " card " << i;
                for (QLineEdit* e : c->findChildren<QLineEdit*>()) {
                    if (!e->isVisibleTo(c))
                        continue;
                    const QRect r(e->mapTo(c, QPoint(0, 0)), e->size());
                    EXPECT_TRUE(c->rect().contains(r)) << when << " card " << i << " " << e->objectName().toStdString();
                    EXPECT_GE(e->height(), 48) << when << " " << e->objectName().toStdString();
                    // Nothing between the field and the card cuts the field's box.
                    for (QWidget* w = e->parentWidget(); w && w != c; w = w->parentWidget()) {
                        const QRect inW(e->mapTo(w, QPoint(0, 0)), e->size());
                        EXPECT_TRUE(w->rect().contains(inW)) << when << " " << e->objectName().toStdString() << " cut by its box";
                    }
                }
            }
        };
        check("empty");
        barcode(s, QStringLiteral("item-a-code"));
        check("filled");
        nav->pop();
        waitForTask(std::move(*pending));
        QTest::qWait(20);
    }
}

// A new bill opens with the keyboard in the customer picker (the first field typed into); a
// stored bill, which has its customer, in the scan field, ready for the next item's code.
TEST_F(PhoneSaleEditorTest, TheEditorOpensWithTheFocusInItsFirstField)
{
    CreateSaleOrderScreenMobile* s = openNewPhone(2);
    ASSERT_TRUE(s);
    auto* picker = s->findChild<SearchableDropdownMobileCore*>(QStringLiteral("phonePartyPicker"));
    ASSERT_TRUE(picker);
    EXPECT_TRUE(waitUntil([&] { return s->window()->focusWidget() == picker->lineEdit(); }));
    EXPECT_TRUE(picker->isOpen()) << "the customers are offered at once";
    nav->pop();
    waitForTask(std::move(*pending));
    QTest::qWait(20);

    const QString stored = storeBill(2, QStringLiteral("B-7"));
    s = open(editing(2, stored));
    ASSERT_TRUE(s);
    EXPECT_TRUE(waitUntil([&] { return s->window()->focusWidget() == s->itemsHost()->section()->barcodeField(); }));
}

// Codes scanned faster than they are looked up wait their turn: none is lost, and the second
// scan of an item raises the row the first one filled.
TEST_F(PhoneSaleEditorTest, QuickScansAreAllCounted)
{
    CreateSaleOrderScreenMobile* s = openNewPhone(2);
    ASSERT_TRUE(s);
    auto first = s->itemsHost()->submitBarcode(QStringLiteral("item-a-code"));
    auto second = s->itemsHost()->submitBarcode(QStringLiteral("item-b-code"));
    auto third = s->itemsHost()->submitBarcode(QStringLiteral("item-a-code"));
    waitForTask(std::move(first));
    waitForTask(std::move(second));
    waitForTask(std::move(third));
    ASSERT_TRUE(waitUntil([&] { return s->itemsHost()->section()->barcodeField()->text().isEmpty() && s->cubit()->state().orderItems.size() >= 2; }));
    QTest::qWait(50);
    std::map<QString, double> qty;
    for (const auto& r : s->cubit()->state().orderItems)
        if (!r.itemId.value_or(QString()).isEmpty())
            qty[*r.itemId] += r.quantity;
    EXPECT_EQ(qty[QStringLiteral("item-a")], 2);
    EXPECT_EQ(qty[QStringLiteral("item-b")], 1);
}

// "Add New Item" in a card's item list opens the phone item form as an inner page; the item saved
// there lands on that card (and in the editor's row). Leaving the form unsaved changes nothing.
TEST_F(PhoneSaleEditorTest, AddNewItemOpensThePhoneFormAndFillsTheCard)
{
    CreateSaleOrderScreenMobile* s = openNewPhone(2);
    ASSERT_TRUE(s);
    LineItemCardMobile* k = card(s, 0);
    ASSERT_TRUE(k);
    auto addNewFrom = [&](LineItemCardMobile* c) -> ItemFormMobile* {
        const int depth = nav->depth();
        c->itemPicker()->lineEdit()->setFocus();
        c->itemPicker()->openDropdown();
        QListWidget* list = c->itemPicker()->listWidget();
        EXPECT_TRUE(list);
        if (!list)
            return nullptr;
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("Add New Item"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        EXPECT_TRUE(waitUntil([&] { return nav->depth() == depth + 1; })) << "the form is pushed as a page";
        auto* form = qobject_cast<ItemFormMobile*>(nav->currentPage());
        if (!form)
            if (auto* p = qobject_cast<MobilePage*>(nav->currentPage()))
                form = qobject_cast<ItemFormMobile*>(p->content());
        EXPECT_TRUE(form);
        return form;
    };
    const auto itemCount = [&] { return rows(QStringLiteral("SELECT id FROM items WHERE deleted_at IS NULL")).size(); };
    const size_t before = itemCount();
    auto rights = getIt().get<StaffPermissionService>();

    // A staff member without the right to add items is told so; no form opens.
    database->customStatement(QStringLiteral("UPDATE users SET user_type = 'staff'"), {});
    rights->clear();
    {
        const int depth = nav->depth();
        k->itemPicker()->lineEdit()->setFocus();
        k->itemPicker()->openDropdown();
        QListWidget* list = k->itemPicker()->listWidget();
        ASSERT_TRUE(list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QTest::qWait(50);
        EXPECT_EQ(nav->depth(), depth);
        EXPECT_TRUE(toastTexts().contains(QStringLiteral("You do not have permission for this action."))) << toastTexts().toStdString();
        CommonSnackbar::closeAll();
    }
    database->customStatement(QStringLiteral("UPDATE users SET user_type = 'admin'"), {});
    rights->clear();
    waitForTask(rights->initialize());

    // Left without a save: the card stays empty.
    ItemFormMobile* form = addNewFrom(k);
    ASSERT_TRUE(form);
    nav->pop();
    QTest::qWait(50);
    EXPECT_EQ(itemCount(), before);
    EXPECT_FALSE(s->itemsHost()->state()->hasItem(0));

    form = addNewFrom(k);
    ASSERT_TRUE(form);
    form->findChild<CommonTextField*>(QStringLiteral("itemName"))->setText(QStringLiteral("Masala Chai"));
    form->findChild<CommonTextField*>(QStringLiteral("itemSalePrice"))->setText(QStringLiteral("55"));
    const bool saved = form->save();
    if (!saved)
        for (auto* f : form->findChildren<CommonTextField*>())
            if (!f->errorText().isEmpty())
                ADD_FAILURE() << f->objectName().toStdString() << ": " << f->errorText().toStdString();
    ASSERT_TRUE(saved) << toastTexts().toStdString();
    ASSERT_TRUE(waitUntil([&] { return s->itemsHost()->state()->hasItem(0); })) << toastTexts().toStdString();
    EXPECT_EQ(nav->depth(), 2) << "the form closed back to the editor";
    EXPECT_EQ(itemCount(), before + 1);
    const DocumentLine row = s->cubit()->state().orderItems.front();
    EXPECT_EQ(row.itemName, QStringLiteral("Masala Chai"));
    EXPECT_EQ(fixed(row.pricePerUnit), QStringLiteral("55.00"));
    EXPECT_EQ(k->itemPicker()->lineEdit()->text(), QStringLiteral("Masala Chai"));
    EXPECT_EQ(amounts::parseAmount(k->qtyField()->text()), 1);
    EXPECT_EQ(amounts::parseAmount(k->totalField()->text()), 55);
}

// The batch button opens the phone batch sheet: "+" stops at a batch's stock, "Confirm
// Selection" puts the batch on the card, "Cancel" changes nothing; every step is 48 x 48.
TEST_F(PhoneSaleEditorTest, BatchSheetPicksWithinStockAndFitsThePhone)
{
    CreateSaleOrderScreenMobile* s = nullptr;
    LineItemCardMobile* k = nullptr;
    ASSERT_NO_FATAL_FAILURE(openBatchBill(s, k));
    auto openSheet = [&]() -> BatchSelectionSheet* {
        QTest::mouseClick(k->batchButton(), Qt::LeftButton);
        BatchSelectionSheet* sheet = nullptr;
        waitUntil([&] { return (sheet = stack->findChild<BatchSelectionSheet*>()) != nullptr && sheet->isVisible(); });
        QTest::qWait(300); // the sheet slides up
        return sheet;
    };
    auto rowOf = [](BatchSelectionSheet* sheet, const QString& number) -> QWidget* {
        for (auto* label : sheet->findChildren<QLabel*>(QStringLiteral("batchNumber")))
            if (label->text() == number)
                return label->parentWidget();
        return nullptr;
    };
    BatchSelectionSheet* sheet = openSheet();
    ASSERT_TRUE(sheet) << "the phone editor opens a sheet, not the desktop dialog";
    EXPECT_FALSE(sheet->confirmButton()->isEnabled()) << "nothing picked yet";
    QWidget* small = rowOf(sheet, QStringLiteral("BATCH-2"));
    ASSERT_TRUE(small);
    auto* plus = small->findChild<QToolButton*>(QStringLiteral("batchPlus"));
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(plus, Qt::LeftButton);
    EXPECT_EQ(small->findChild<QLineEdit*>(QStringLiteral("batchQty"))->text(), QStringLiteral("3")) << "capped at the batch's stock";
    EXPECT_FALSE(plus->isEnabled());
    EXPECT_EQ(small->findChild<QLabel*>(QStringLiteral("batchStatus"))->text(), QStringLiteral("Available 3.0 · Remaining 0.0"));
    const QRect inWindow(sheet->mapTo(sheet->window(), QPoint(0, 0)), sheet->size());
    EXPECT_LE(inWindow.right(), 390) << "the sheet fits the phone";
    for (auto* b : sheet->findChildren<QAbstractButton*>())
        if (b->isVisible())
            EXPECT_TRUE(b->width() >= 48 && b->height() >= 48) << b->objectName().toStdString();
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return k->batchLabel()->text() == QStringLiteral("Batch: BATCH-2"); })) << k->batchLabel()->text().toStdString();
    EXPECT_EQ(amounts::parseAmount(k->qtyField()->text()), 3);

    sheet = openSheet();
    ASSERT_TRUE(sheet);
    QWidget* again = rowOf(sheet, QStringLiteral("BATCH-2"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->findChild<QLineEdit*>(QStringLiteral("batchQty"))->text(), QStringLiteral("3")) << "the row's pick is shown";
    QTest::mouseClick(again->findChild<QToolButton*>(QStringLiteral("batchMinus")), Qt::LeftButton);
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return stack->findChild<BatchSelectionSheet*>() == nullptr; }));
    EXPECT_EQ(amounts::parseAmount(k->qtyField()->text()), 3) << "a cancelled sheet changes nothing";
    ASSERT_TRUE(clickSave(s)) << toastTexts().toStdString();
    EXPECT_NEAR(batchOf(QStringLiteral("batch-2")), 0, 1e-6);
}
