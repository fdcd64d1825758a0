#include "sale_editor/sale_editor_fixture.h"

#include "db/repositories/sale_repository.h"
#include "db/repositories/tax_group_repository.h"
#include "platform/layout_mode.h"
#include "screens/document_lists/document_editor_pages.h"
#include "screens/items/mobile/item_form_mobile.h"
#include "screens/sale_editor/mobile/create_sale_order_screen_mobile.h"
#include "screens/sale_editor/mobile/sale_editor_mobile_routes.h"
#include "support/unsaved_question.h"
#include "utils/amounts/amount_text.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_searchable_dropdown_mobile.h"
#include "widgets/layouts/mobile/internal_page_appbar.h"
#include "widgets/layouts/mobile/mobile_page.h"
#include "widgets/line_items/mobile/batch_selection_sheet.h"
#include "widgets/line_items/mobile/line_item_card_mobile.h"
#include "widgets/line_items/mobile/line_items_section_mobile.h"
#include "widgets/line_items/mobile/sale_order_items_host.h"
#include "support/wait_and_shots.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <cmath>

namespace {

using R = SaleEditorCubit::SaveResult;

QString toastTexts()
{
    QStringList out;
    if (CommonSnackbar::overlay())
        for (auto* t : CommonSnackbar::overlay()->toasts())
            out << t->message();
    return out.join(QStringLiteral(" | "));
}

// Types into a field as a user does: the old text selected and replaced key by key.
void typeInto(QLineEdit* field, const QString& text)
{
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, text);
    QTest::qWait(10);
}

// Picks the entry of a phone pick list whose label is `label`, as the keyboard's submit does.
void choose(SearchableDropdownMobileCore* picker, const QString& label)
{
    picker->lineEdit()->setText(label);
    picker->submit();
    QTest::qWait(10);
}

// A figure as two-decimal text (a row's figures are held in their shortest form).
QString fixed(const QVariant& v)
{
    return amounts::fixed2(amounts::parseAmount(v.toString()));
}

} // namespace

// The phone sale editor pushed as a page over a list, at 390 x 844, on the real encrypted
// database of the editor fixture; "Tea" (118, GST 18 %, barcode TEA-118) joins the fixture's items.
class PhoneSaleEditorTest : public SaleEditorTest {
protected:
    void SetUp() override
    {
        SaleEditorTest::SetUp();
        test_support::seedTaxGroup({.id = QStringLiteral("g-18"), .name = QStringLiteral("GST@18%"), .rate = 18, .createdAt = QDateTime::currentDateTimeUtc()});
        ItemModel tea;
        tea.id = QStringLiteral("tea");
        tea.companyId = kCompany;
        tea.itemType = 1;
        tea.name = QStringLiteral("Tea");
        tea.serialNo = QStringLiteral("TEA-118");
        tea.sellingPrice = 118;
        tea.unitId = QStringLiteral("u-box");
        tea.taxGroupId = QStringLiteral("g-18");
        tea.createdAt = QDateTime::currentDateTimeUtc().addDays(-1);
        repo<ItemRepository>()->insertItem(tea);
        LayoutMode::instance().setPhoneBuildForTesting(true);
        sale_editor_mobile::install();
        stack = std::make_unique<QStackedWidget>();
        stack->resize(390, 844);
        nav = std::make_unique<Navigator>(stack.get(), [](const RouteSettings&) { return PageRoute{new QWidget}; });
        base = new QWidget;
        nav->push(PageRoute{base, QStringLiteral("/sale-bills")});
        stack->show();
    }
    void TearDown() override
    {
        CommonSnackbar::closeAll();
        nav.reset();
        stack.reset();
        LayoutMode::instance().setPhoneBuildForTesting(std::nullopt);
        SaleEditorTest::TearDown();
    }

    // Opens the editor page as a list does and waits until it has opened.
    CreateSaleOrderScreenMobile* open(DocumentEditorRequest request, bool withWarehouse = true)
    {
        request.purchase = false;
        pending = std::make_unique<QCoro::Task<bool>>(DocumentEditorPages::open(base, request));
        auto* page = qobject_cast<MobilePage*>(nav->currentPage());
        EXPECT_TRUE(page) << "the phone layout pushes a phone page";
        if (!page)
            return nullptr;
        auto* screen = qobject_cast<CreateSaleOrderScreenMobile*>(page->content());
        EXPECT_TRUE(screen);
        EXPECT_TRUE(waitUntil([&] {
            const auto& s = screen->cubit()->state();
            if (!withWarehouse)
                return screen->isReady() && !s.generatingNumber;
            return screen->isReady() && s.selectedWarehouse && !s.generatingNumber && !screen->itemsHost()->state()->itemChoices().empty()
                   && screen->itemsHost()->state()->taxGroups().has_value() && (!s.opening.opensStored() || !s.orderItems.isEmpty());
        }));
        QTest::qWait(30);
        return screen;
    }
    CreateSaleOrderScreenMobile* openNewPhone(qint64 type)
    {
        DocumentEditorRequest r;
        r.type = type;
        return open(r);
    }
    static LineItemCardMobile* card(CreateSaleOrderScreenMobile* s, int i) { return s->itemsHost()->section()->card(i); }
    static MobilePage* pageOf(QWidget* w)
    {
        for (; w; w = w->parentWidget())
            if (auto* p = qobject_cast<MobilePage*>(w))
                return p;
        return nullptr;
    }
    void barcode(CreateSaleOrderScreenMobile* s, const QString& code)
    {
        waitForTask(s->itemsHost()->submitBarcode(code));
        QTest::qWait(30);
    }
    void pickParty(CreateSaleOrderScreenMobile* s, const QString& id = QStringLiteral("cust-1"))
    {
        s->cubit()->selectParty(party(id));
        QTest::qWait(10);
    }
    // A new bill for cust-1 with the batch item item-a scanned onto its first card, whose batch
    // button is there.
    void openBatchBill(CreateSaleOrderScreenMobile*& s, LineItemCardMobile*& k)
    {
        s = openNewPhone(2);
        ASSERT_TRUE(s);
        pickParty(s);
        barcode(s, QStringLiteral("item-a-code"));
        k = card(s, 0);
        ASSERT_TRUE(k->batchButton());
    }
    // Clicks Save and waits for the page to close with true (or for a refusal).
    bool clickSave(CreateSaleOrderScreenMobile* s)
    {
        QPointer<CreateSaleOrderScreenMobile> screen(s);
        QTest::mouseClick(s->saveButton(), Qt::LeftButton);
        waitUntil([&] { return !screen || !screen->cubit()->state().saving; });
        QTest::qWait(30);
        return !screen || nav->currentPage() == base;
    }
    QString storeBill(qint64 type = 2, const QString& number = QStringLiteral("B-1"))
    {
        SaleCubit writer(repo<SaleRepository>());
        waitForTask(writer.createSaleOrder({saleLine(QStringLiteral("item-a"), 2, 100), saleLine(QStringLiteral("item-b"), 1, 50)}, Json::array(), {},
                                           saleHeader(type, 250, number)));
        return writer.lastSavedId().value_or(QString());
    }
    std::vector<SaleModel> sales(qint64 type)
    {
        std::vector<SaleModel> out;
        for (const auto& r : rows(QStringLiteral("SELECT id FROM sales WHERE deleted_at IS NULL AND type = ? ORDER BY created_at"), {db::toSql(type)}))
            if (auto sale = repo<SaleRepository>()->getById(r.readText(QStringLiteral("id"))))
                out.push_back(*sale);
        return out;
    }

    std::unique_ptr<QStackedWidget> stack;
    std::unique_ptr<Navigator> nav;
    QWidget* base = nullptr;
    std::unique_ptr<QCoro::Task<bool>> pending;
};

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
        {"a price with tax", 1, "Tea", {}, "1", "0", "0", "18.00", "118.00", "118.00", "100.00", "100.00"},
        {"a typed total with tax gives the quantity", 1, "Tea", {{"total", "236"}}, "2.00", "0", "0", "36.00", "236", "236.00", "200.00", "200.00"},
        {"a discount under a typed total moves the quantity", 1, "Tea", {{"total", "236"}, {"discPct", "10"}},
         "2.22", "10", "22.22", "36.00", "236", "236.00", "222.00", "199.78"},
        {"a discount amount sets the percent", 2, "item-a", {{"qty", "2"}, {"discAmt", "20"}}, "2", "10.00", "20", "0.00", "180.00", "180.00", "200.00", "180.00"},
        // No quantity meets the typed total past a full discount: the discount wins, the line
        // is worked forward and comes to nothing.
        {"100 % off under a typed total stays finite", 1, "Tea", {{"total", "236"}, {"discPct", "100"}},
         "2.22", "100", "222.00", "0.00", "0.00", "0.00", "222.00", "0.00"},
        {"a cleared quantity leaves the total empty", 2, "item-a", {{"qty", ""}}, "", "0", "0", "0.00", "", "0.00", "0.00", "0.00"},
        {"a barcode without tax", 2, "", {{"barcode", "TEA-118"}}, "1", "0", "0", "21.24", "139.24", "139.24", "118.00", "118.00"},
        {"a barcode with tax", 1, "", {{"barcode", "TEA-118"}}, "1", "0", "0", "18.00", "118.00", "118.00", "100.00", "100.00"},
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
        const QVariantMap row = s->cubit()->state().orderItems.front();
        EXPECT_EQ(fixed(row.value(QStringLiteral("lineTotal"))), QLatin1String(c.lineTotal));
        EXPECT_EQ(fixed(row.value(QStringLiteral("lineSubtotal"))), QLatin1String(c.subtotal));
        EXPECT_EQ(fixed(row.value(QStringLiteral("taxableAmt"))), QLatin1String(c.taxable));
        // Never NaN or infinity in any figure the editor holds.
        for (const QString& key : row.keys()) {
            const auto n = amounts::readNumber(row.value(key).toString());
            if (n)
                EXPECT_TRUE(std::isfinite(*n)) << key.toStdString();
            EXPECT_FALSE(row.value(key).toString().contains(QStringLiteral("nan"), Qt::CaseInsensitive)) << key.toStdString();
            EXPECT_FALSE(row.value(key).toString().contains(QStringLiteral("inf"), Qt::CaseInsensitive)) << key.toStdString();
        }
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
    DocumentEditorRequest edit;
    edit.type = 2;
    edit.documentId = stored;
    CreateSaleOrderScreenMobile* s = open(edit);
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
    DocumentEditorRequest edit;
    edit.type = 2;
    edit.documentId = stored;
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
    DocumentEditorRequest convert;
    convert.type = 2;
    convert.documentId = order;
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
    EXPECT_EQ(repo<SaleRepository>()->getById(order)->status, 2);
    expectBooksConsistent("converted order");

    // a return from a bill
    DocumentEditorRequest ret;
    ret.type = 3;
    ret.documentId = stored;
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
    EXPECT_EQ(amounts::parseAmount(s->cubit()->state().orderItems.front().value(QStringLiteral("qty")).toString()), 5);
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
    EXPECT_EQ(s->cubit()->state().orderItems.front().value(QStringLiteral("itemId")).toString(), QStringLiteral("item-a"));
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
    r.type = 2;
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
    QVariantMap cheque = payment(QString(), QStringLiteral("50"), QStringLiteral("CHQ-1"));
    cheque[QStringLiteral("chequeId")] = QStringLiteral("chq-1");
    s->cubit()->paymentRowsChanged({cheque});
    QTest::qWait(20);
    auto* amount = s->findChild<QLineEdit*>(QStringLiteral("phonePaymentAmount"));
    ASSERT_TRUE(amount);
    EXPECT_EQ(s->findChild<SearchableDropdownMobileCore*>(QStringLiteral("phonePaymentMode"))->lineEdit()->text(), QStringLiteral("Cheque"));
    typeInto(amount, QStringLiteral("60"));
    const QVariantMap row = s->cubit()->state().paymentRows.front();
    EXPECT_EQ(row.value(QStringLiteral("amount")).toString(), QStringLiteral("60"));
    EXPECT_EQ(row.value(QStringLiteral("chequeId")).toString(), QStringLiteral("chq-1"));
    EXPECT_EQ(row.value(QStringLiteral("ref")).toString(), QStringLiteral("CHQ-1"));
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
        r.type = 2;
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
    SaleCubit writer(repo<SaleRepository>());
    waitForTask(writer.createSaleOrder(lines, Json::array(), {}, saleHeader(2, 18300, QStringLiteral("B-60"))));
    const QString id = writer.lastSavedId().value_or(QString());
    ASSERT_FALSE(id.isEmpty());
    DocumentEditorRequest r;
    r.type = 2;
    r.documentId = id;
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
    DocumentEditorRequest edit;
    edit.type = 2;
    edit.documentId = stored;
    s = open(edit);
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
        if (!r.value(QStringLiteral("itemId")).toString().isEmpty())
            qty[r.value(QStringLiteral("itemId")).toString()] += amounts::parseAmount(r.value(QStringLiteral("qty")).toString());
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
    const QVariantMap row = s->cubit()->state().orderItems.front();
    EXPECT_EQ(row.value(QStringLiteral("itemName")).toString(), QStringLiteral("Masala Chai"));
    EXPECT_EQ(fixed(row.value(QStringLiteral("price"))), QStringLiteral("55.00"));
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
