#include "phone_purchase_fixture.h"

#include <QListWidget>
#include <QRegularExpression>

#include <cmath>
#include <functional>

namespace {

double num(const QString& t)
{
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

bool finiteText(const QString& t)
{
    const QString l = t.toLower();
    return !l.contains(QStringLiteral("nan")) && !l.contains(QStringLiteral("inf"));
}

} // namespace

// One line keyed into the first card: the row the editor holds and the card's own fields agree
// with the hand-worked figures.
struct LineCase {
    const char* name;
    qint64 priceTaxType;
    const char* item;
    std::function<void(PhonePurchaseTest&, PurchaseOrderItemCard&)> steps;
    // Expected row texts ("" in qty/total means emptied); numbers compared to the cent.
    const char* qty;
    const char* price;
    double discAmt;
    double subtotal;
    double taxable;
    double tax;
    const char* totalField; // what the card's Total Amount field shows
    double lineTotal;
};

class PhonePurchaseLineTest : public PhonePurchaseTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(PhonePurchaseLineTest, CardAndRowAgreeWithTheHandWorkedFigures)
{
    const LineCase& c = GetParam();
    showNew(2);
    screen->cubit()->setPriceTaxType(c.priceTaxType);
    QTest::qWait(20);
    grid().itemChosen(0, choiceOf(QString::fromLatin1(c.item)));
    QTest::qWait(20);
    PurchaseOrderItemCard* card = cardAt(0);
    ASSERT_NE(card, nullptr);
    c.steps(*this, *card);
    QTest::qWait(30);

    EXPECT_DOUBLE_EQ(rowNumber(0, "qty"), num(QString::fromLatin1(c.qty)));
    EXPECT_EQ(card->qtyField()->text(), QString::fromLatin1(c.qty)) << "the card shows the row";
    EXPECT_DOUBLE_EQ(rowNumber(0, "price"), num(QString::fromLatin1(c.price)));
    EXPECT_NEAR(rowNumber(0, "discAmt"), c.discAmt, 0.005);
    EXPECT_NEAR(rowNumber(0, "lineSubtotal"), c.subtotal, 0.005);
    EXPECT_NEAR(rowNumber(0, "taxableAmt"), c.taxable, 0.005);
    EXPECT_NEAR(rowNumber(0, "taxAmt"), c.tax, 0.005);
    EXPECT_NEAR(num(card->taxAmtField()->text()), c.tax, 0.005);
    EXPECT_EQ(card->totalField()->text(), QString::fromLatin1(c.totalField));
    EXPECT_NEAR(rowNumber(0, "lineTotal"), c.lineTotal, 0.005);
    for (const char* key : {"qty", "price", "discPct", "discAmt", "taxAmt", "lineSubtotal", "taxableAmt", "lineTotal"})
        EXPECT_TRUE(std::isfinite(rowNumber(0, key))) << key << " = " << rowNumber(0, key);
    // Every amount the line computes is money: rounded to the paisa.
    for (const char* key : {"taxAmt", "lineSubtotal", "taxableAmt", "lineTotal"})
        EXPECT_EQ(amounts::Money::roundedFrom(rowNumber(0, key)).rupees(), rowNumber(0, key)) << key << " = " << rowNumber(0, key);
    for (QLineEdit* f : card->findChildren<QLineEdit*>())
        EXPECT_TRUE(finiteText(f->text())) << f->objectName().toStdString() << " = " << f->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PhonePurchaseLineTest,
    ::testing::Values(
        LineCase{"price_excludes_tax_ten_percent_off", 2, "item-t",
                 [](PhonePurchaseTest&, PurchaseOrderItemCard& card) {
                     PhonePurchaseTest::typeInto(card.priceField(), QStringLiteral("100"));
                     PhonePurchaseTest::typeInto(card.qtyField(), QStringLiteral("2"));
                     PhonePurchaseTest::typeInto(card.discPctField(), QStringLiteral("10"));
                 },
                 "2", "100", 20.00, 200.00, 180.00, 32.40, "212.40", 212.40},
        LineCase{"price_includes_tax_ten_percent_off", 1, "item-t",
                 [](PhonePurchaseTest&, PurchaseOrderItemCard& card) {
                     PhonePurchaseTest::typeInto(card.priceField(), QStringLiteral("100"));
                     PhonePurchaseTest::typeInto(card.qtyField(), QStringLiteral("2"));
                     PhonePurchaseTest::typeInto(card.discPctField(), QStringLiteral("10"));
                 },
                 "2", "100", 16.95, 169.49, 152.54, 27.46, "180.00", 180.00},
        LineCase{"typed_total_works_the_quantity_back", 2, "item-t",
                 [](PhonePurchaseTest&, PurchaseOrderItemCard& card) {
                     PhonePurchaseTest::typeInto(card.priceField(), QStringLiteral("100"));
                     PhonePurchaseTest::typeInto(card.totalField(), QStringLiteral("236"));
                 },
                 "2.00", "100", 0, 200.00, 200.00, 36.00, "236", 236.00},
        // A 100 % discount under a typed total has no quantity that gives the total: the total
        // gives way (the discount takes the whole amount of the quantity reached so far) and
        // nothing becomes NaN or infinity; a line that comes to nothing shows no total. Typed key
        // by key, "10" made the quantity 2.22 first.
        LineCase{"full_discount_under_a_typed_total_stays_finite", 2, "item-t",
                 [](PhonePurchaseTest&, PurchaseOrderItemCard& card) {
                     PhonePurchaseTest::typeInto(card.priceField(), QStringLiteral("100"));
                     PhonePurchaseTest::typeInto(card.totalField(), QStringLiteral("236"));
                     PhonePurchaseTest::typeInto(card.discPctField(), QStringLiteral("100"));
                 },
                 "2.22", "100", 222.00, 222.00, 0.00, 0.00, "", 0.00},
        // A cleared quantity counts 0: the total empties instead of keeping the old figure.
        LineCase{"cleared_quantity_empties_the_total", 2, "item-t",
                 [](PhonePurchaseTest&, PurchaseOrderItemCard& card) {
                     PhonePurchaseTest::typeInto(card.priceField(), QStringLiteral("100"));
                     PhonePurchaseTest::typeInto(card.qtyField(), QStringLiteral("3"));
                     PhonePurchaseTest::typeInto(card.qtyField(), QString());
                 },
                 "", "100", 0, 0, 0, 0, "", 0},
        // The item is kept in pieces at 10; the conversion is stored from the box (12 pieces) to
        // the piece. By the grid's unit rule, read either way round, the box costs 120 (and the
        // quantity is converted too: one piece is 0.08 box, so one box is typed).
        LineCase{"unit_conversion_stored_the_other_way_round", 2, "item-p",
                 [](PhonePurchaseTest& t, PurchaseOrderItemCard& card) {
                     t.grid().unitChosen(0, QStringLiteral("u-box"));
                     QTest::qWait(10);
                     EXPECT_EQ(card.qtyField()->text(), QStringLiteral("0.08"));
                     PhonePurchaseTest::typeInto(card.qtyField(), QStringLiteral("1"));
                 },
                 "1", "120.00", 0, 120.00, 120.00, 0, "120.00", 120.00}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// A line whose quantity was emptied is refused at save with a message naming the item, and
// nothing is written.
TEST_F(PhonePurchaseTest, EmptiedQuantityIsRefusedAtSave)
{
    showNew(2);
    screen->cubit()->selectParty(party(QStringLiteral("supp-1")));
    screen->cubit()->setOrderNo(QStringLiteral("SUP-7"));
    grid().itemChosen(0, choiceOf(QStringLiteral("item-t")));
    QTest::qWait(20);
    typeInto(cardAt(0)->qtyField(), QStringLiteral("0"));
    QSignalSpy errors(screen->cubit(), &DocumentEditorCubitBase::errorShown);
    click(screen->saveButton());
    ASSERT_TRUE(waitUntil([&] { return errors.count() > 0; }));
    EXPECT_EQ(errors.front().at(0).toString(), QStringLiteral("Enter a quantity above 0 for \"item-t\""));
    QTest::qWait(50);
    EXPECT_EQ(purchaseCount(2), 0);
    EXPECT_EQ(rowNumber(0, "qty"), 0) << "the refused save keeps the input";
}

// "Add New Item" in a card's item list: the item the form saved lands on that card; a form that
// cannot be opened says so and leaves the card as it was.
TEST_F(PhonePurchaseTest, AddNewItemPutsTheSavedItemOnTheCard)
{
    showNew(2);
    auto tapAddNew = [&](int row) {
        SearchableDropdownMobileCore* picker = cardAt(row)->itemPicker();
        picker->lineEdit()->setFocus();
        picker->openDropdown();
        QListWidget* list = picker->listWidget();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->item(0)->text(), QStringLiteral("Add New Item"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QTest::qWait(20);
    };
    screen->itemsSection()->setNewItemOpenerForTesting([](QWidget*) -> QCoro::Task<std::optional<QString>> {
        throw std::runtime_error("no page to push");
        co_return std::nullopt;
    });
    tapAddNew(0);
    EXPECT_TRUE(waitUntil([&] { return toastShown(QStringLiteral("Error opening add item screen")); })) << toasts();
    EXPECT_FALSE(grid().hasItem(0));

    screen->itemsSection()->setNewItemOpenerForTesting([this](QWidget*) -> QCoro::Task<std::optional<QString>> {
        const ItemModel i{.id = QStringLiteral("item-new"), .companyId = kCompany, .itemType = 1, .name = QStringLiteral("Jaggery 1kg"),
                          .purchasePrice = 64, .sellingPrice = 80, .unitId = QStringLiteral("u-box"), .createdAt = QDateTime::currentDateTimeUtc()};
        test_support::seedItem(i);
        co_return i.id;
    });
    tapAddNew(0);
    ASSERT_TRUE(waitUntil([&] { return grid().hasItem(0); })) << toasts();
    EXPECT_EQ(rowItem(0), QStringLiteral("item-new"));
    EXPECT_EQ(rowNumber(0, "price"), 64);
    EXPECT_EQ(cardAt(0)->itemPicker()->lineEdit()->text(), QStringLiteral("Jaggery 1kg"));
}
