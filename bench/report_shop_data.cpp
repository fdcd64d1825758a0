/*
 * Fills the bench shop with the rows its reports need beyond plain sales, and finds its busiest
 * day and party. ensureReportRows derives the row counts and runs a Writer inside one transaction:
 * reference rows, the tax split of existing sale lines, then returns, purchases, counter bills,
 * payments and expenses. A document's lines and stock movements go through writeLine, its header
 * carries their sums, and ledger records the money. A fixed seed makes the drawn figures repeat
 * from run to run, while document ids are random.
 */
#include "report_shop_data.h"

#include "bench_paths.h"

#include "db/tables/accounts_table.h"
#include "db/tables/companies_table.h"
#include "db/tables/expense_categories_table.h"
#include "db/tables/expenses_table.h"
#include "db/tables/parties_table.h"
#include "db/tables/pos_terminals_table.h"
#include "db/tables/purchase_items_table.h"
#include "db/tables/purchases_table.h"
#include "db/tables/sale_items_table.h"
#include "db/tables/sales_table.h"
#include "db/tables/states_table.h"
#include "db/tables/stock_transaction_table.h"
#include "db/tables/tax_groups_table.h"
#include "db/tables/transaction_types_table.h"

#include <QUuid>

#include <cmath>
#include <cstdio>
#include <random>

namespace report_shop {

QString terminalId(int i) { return QStringLiteral("terminal-%1").arg(i); }
QString expenseCategoryId(int i) { return QStringLiteral("expense-category-%1").arg(i); }
// Padded to three digits, so supplier 7 is report-supplier-007 and the ids sort in number order.
QString reportSupplierId(int i) { return QStringLiteral("report-supplier-%1").arg(i, 3, 10, QLatin1Char('0')); }

ReportSize ReportSize::of(const ShopSize& shop)
{
    // The counts follow from the shop's bills by integer division: 100000 bills give 5000 sale
    // returns, 5000 purchase bills, 500 purchase returns, 6250 expenses, 20000 POS bills, 3030
    // payments in and 1000 out. The expense count has to be at least 1, which takes 16 bills,
    // because the first expense is the marker that ensureReportRows looks for.
    ReportSize r;
    r.saleReturns = shop.bills / 20;
    r.purchaseBills = shop.bills / 20;
    r.purchaseReturns = shop.bills / 200;
    r.expenses = shop.bills / 16;
    r.posBills = shop.bills / 5;
    r.paymentsIn = shop.bills / 33;
    r.paymentsOut = shop.bills / 100;
    return r;
}

namespace {

// Id of the first expense, whose presence tells ensureReportRows that the rows are already there.
// No other row of that table may use it.
const QString kMarker = QStringLiteral("bench-expense-0");
const QString kTaxGroup5 = QStringLiteral("tax-group-5");
const QString kTaxGroup12 = QStringLiteral("tax-group-12");
const QString kTypeSaleReturn = QStringLiteral("type-sale-return");
const QString kTypePurchaseBill = QStringLiteral("type-purchase-bill");
const QString kTypePurchaseReturn = QStringLiteral("type-purchase-return");
const QString kTypePaymentIn = QStringLiteral("type-payment-in");
const QString kTypePaymentOut = QStringLiteral("type-payment-out");
const QString kWalkIn = QStringLiteral("party-walk-in");
// Documents cycle through the suppliers by modulo, so reportSupplierId is asked for 0 to 119, the
// same ids that referenceRows inserts.
constexpr int kSuppliers = 120;
constexpr int kTerminals = 3;

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

double paise(double v)
{
    // Rounds to two decimals with halves away from zero: 0.125 becomes 12.5, then 13, then 0.13.
    return std::round(v * 100.0) / 100.0;
}

// The stored split of a line: CGST and SGST halves within the state, IGST to another state.
QString splitText(double tax, double rate, bool interState)
{
    if (interState)
        return QStringLiteral("{\"igst\":{\"rate\":%1,\"amount\":%2}}").arg(rate).arg(paise(tax), 0, 'f', 2);
    // The second half is what remains of the rounded tax, not another rounded half, so the two
    // still add up. A tax of 0.25 gives 0.13 and 0.12, where rounding both halves would give 0.26.
    const double cgst = paise(tax / 2.0);
    const double sgst = paise(paise(tax) - cgst);
    // The first argument fills both places marked %1, since each half carries the same rate: 2.5
    // for a rate of 5.
    return QStringLiteral("{\"cgst\":{\"rate\":%1,\"amount\":%2},\"sgst\":{\"rate\":%1,\"amount\":%3}}")
        .arg(rate / 2.0)
        .arg(cgst, 0, 'f', 2)
        .arg(sgst, 0, 'f', 2);
}

// Holds references to the database and the size, so both must outlive it. The methods share one
// random engine and draw from it in turn, so changing their order, or adding a draw to one of
// them, changes the figures of those that follow.
struct Writer {
    AppDatabase& db;
    const ShopSize& size;
    QDateTime start;
    std::mt19937 random{20261216};

    // Spreads count moments evenly over 365 days from the start: number 1 of 4 falls 7884000
    // seconds in, which is 91 days and 6 hours. The multiplication is done in 64 bits because
    // 31536000 times n passes the 32-bit range from n = 69. A count of zero is treated as 1 to
    // avoid dividing by zero.
    QDateTime dayOf(int n, int count) const { return start.addSecs(365LL * 86400 * n / std::max(1, count)); }

    // Writes one ledger row, with the document number doubling as the narration. Callers pass
    // direction 1 for POS sales, purchase returns and payments in, and 2 for sale returns,
    // purchase bills and payments out. A sale document sets saleId, a purchase document sets
    // purchaseId, and a payment sets neither.
    void ledger(const QString& id, const QString& typeId, qint64 direction, double amount, const QString& party,
                const QDateTime& when, const QString& number, std::optional<QString> saleId, std::optional<QString> purchaseId,
                qint64 paymentType, const QString& account)
    {
        shop::writeLedger(db, {.id = id, .typeId = typeId, .direction = direction, .amount = amount, .paymentStatus = 3, .party = party,
                               .when = when, .number = number, .saleId = std::move(saleId), .purchaseId = std::move(purchaseId),
                               .paymentType = paymentType, .account = account, .narration = number});
    }

    // Has to run before the other methods, which use its tax groups, transaction types, accounts,
    // suppliers and terminals by fixed id and read the addresses to choose the tax split. Inside
    // it, the parties come before the addresses, because the address statement selects from the
    // parties table.
    void referenceRows()
    {
        const QDateTime now = start;
        for (const auto& [id, name] : {std::pair{kStateHome, QStringLiteral("Gujarat")}, std::pair{kStateOther, QStringLiteral("Maharashtra")}}) {
            auto s = StatesCompanion::insert(name);
            s.id = id;
            db.insert(db.states(), s);
        }
        db.customStatement(QStringLiteral("UPDATE companies SET state = ?, gstin = ? WHERE id = ?"),
                           {kStateHome, QStringLiteral("24ABCDE1234F1Z5"), shop::kCompany}, {QStringLiteral("companies")});
        // The sale ledger rows of the shop name the sale bill module.
        db.customStatement(QStringLiteral("UPDATE transaction_types SET module_type = 5, type = 1 WHERE id = ?"), {shop::kSaleType},
                           {QStringLiteral("transaction_types")});
        // The direction in each tuple is the one that the ledger calls pass for that type, so the
        // two have to be changed together.
        for (const auto& [id, name, direction, module] :
             {std::tuple{kTypeSaleReturn, QStringLiteral("Sale Return"), 2, 6}, std::tuple{kTypePurchaseBill, QStringLiteral("Purchase"), 2, 2},
              std::tuple{kTypePurchaseReturn, QStringLiteral("Purchase Return"), 1, 3},
              std::tuple{kTypePaymentIn, QStringLiteral("Payment In"), 1, 9}, std::tuple{kTypePaymentOut, QStringLiteral("Payment Out"), 2, 10}}) {
            auto t = TransactionTypesCompanion::insert(name, direction, module);
            t.id = id;
            db.insert(db.transactionTypes(), t);
        }
        for (const auto& [id, name, rate] : {std::tuple{kTaxGroup5, QStringLiteral("GST 5%"), 5.0}, std::tuple{kTaxGroup12, QStringLiteral("GST 12%"), 12.0}}) {
            auto g = TaxGroupsCompanion::insert(name, rate, QStringLiteral("[]"));
            g.id = id;
            db.insert(db.taxGroups(), g);
        }
        auto upi = AccountsCompanion::insert(shop::kCompany, 1, QStringLiteral("UPI Collections"), 0, now, 0);
        upi.id = kUpi;
        db.insert(db.accounts(), upi);
        // Customer of the POS bills. It is inserted before the address statement, so it gets an
        // address like the other parties, and busiestParty leaves it out by its id.
        auto walkIn = PartiesCompanion::insert(shop::kCompany, QStringLiteral("group-1"), QStringLiteral("Walk-in Customer"), 1);
        walkIn.id = kWalkIn;
        db.insert(db.parties(), walkIn);
        for (int s = 0; s < kSuppliers; ++s) {
            auto party = PartiesCompanion::insert(shop::kCompany, QStringLiteral("group-2"), QStringLiteral("Wholesale Supplier %1").arg(s), 2);
            party.id = reportSupplierId(s);
            // Two fixed digits and eight padded ones make ten: supplier 7 gets 9600000007.
            party.mobileNo = QStringLiteral("96%1").arg(s, 8, 10, QLatin1Char('0'));
            db.insert(db.parties(), party);
        }
        // One billing address per party; every fifth party lies in another state.
        db.customStatement(QStringLiteral("INSERT INTO party_addresses (id, company_id, party_id, address_type, type, address, city, "
                                          "pincode, state_id, created_at) SELECT 'address-' || id, company_id, id, 1, 1, 'Station Road', "
                                          "'Surat', '395003', CASE WHEN rowid % 5 = 0 THEN ? ELSE ? END, ? FROM parties"),
                           {kStateOther, kStateHome, db::toSql(now)}, {QStringLiteral("party_addresses")});
        for (int c = 0; c < 10; ++c) {
            static const char* const names[] = {"Rent", "Electricity", "Salary", "Transport", "Tea and Snacks",
                                                "Repairs", "Stationery", "Telephone", "Packing", "Miscellaneous"};
            auto e = ExpenseCategoriesCompanion::insert(shop::kCompany, QString::fromLatin1(names[c]), shop::kUser);
            e.id = expenseCategoryId(c);
            e.createdAt = now;
            db.insert(db.expenseCategories(), e);
        }
        // The modulo lets terminals share warehouses when there are fewer than three: with two,
        // the terminals get 0, 1 and 0. posBills uses the same formula, so a bill's warehouse
        // agrees with its terminal's.
        for (int t = 0; t < kTerminals; ++t) {
            PosTerminalsCompanion terminal;
            terminal.id = terminalId(t);
            terminal.companyId = shop::kCompany;
            terminal.name = QStringLiteral("Counter %1").arg(t + 1);
            terminal.warehouseId = shop::warehouseId(t % size.warehouses);
            terminal.cashAccountId = shop::kCash;
            terminal.bankAccountId = kUpi;
            terminal.isActive = true;
            terminal.isDefault = t == 0;
            terminal.createdAt = now;
            terminal.updatedAt = now;
            db.insert(db.posTerminals(), terminal);
        }
    }

    // Every sale line gets the split the program stores: 5 % GST, halves at home, IGST away.
    void splitSaleLines()
    {
        // The statement has no row filter, so it touches every line present when it runs. It
        // therefore comes before the returns and POS bills, whose lines get their split from
        // splitText. A sale whose customer has no billing address falls to the ELSE branch and is
        // split as a home sale. As in splitText, the second half is a remainder, so the halves add
        // up to the rounded tax.
        db.customStatement(
            QStringLiteral("UPDATE sale_items SET tax_group_id = ?, tax_rate = CASE WHEN (SELECT a.state_id FROM sales s "
                           "JOIN party_addresses a ON a.party_id = s.customer_id AND a.address_type = 1 WHERE s.id = sale_items.sale_id) = ? "
                           "THEN json_object('igst', json_object('rate', 5.0, 'amount', round(total_tax, 2))) "
                           "ELSE json_object('cgst', json_object('rate', 2.5, 'amount', round(total_tax / 2.0, 2)), "
                           "'sgst', json_object('rate', 2.5, 'amount', round(round(total_tax, 2) - round(total_tax / 2.0, 2), 2))) END"),
            {kTaxGroup5, kStateOther}, {QStringLiteral("sale_items")});
    }

    // A party without a billing address counts as being in the home state. Callers ask once per
    // document and use the answer for all its lines.
    bool interState(const QString& party)
    {
        const auto rows = db.customSelect(QStringLiteral("SELECT state_id FROM party_addresses WHERE party_id = ? AND address_type = 1"), {party});
        return !rows.empty() && rows.front().readText(QStringLiteral("state_id")) == kStateOther;
    }

    // A document line's figures: its item, quantity, price, amount before tax and tax.
    struct Line {
        QString item;
        double quantity;
        double price;
        // Callers set this to price times quantity; writeLine stores it without working it out
        // again.
        double amount;
        double tax;
    };

    // A sale's or a purchase's line as the program stores it (its id, tax group, tax split and
    // time) and the stock it moves in or out of the warehouse.
    template <typename Row, typename Table>
    void writeLine(Table& lines, const QString& documentId, bool isSale, const Line& l, bool away, const QString& warehouse,
                   const QString& direction, const QString& cause, const QDateTime& when)
    {
        // Must agree with the factor the callers use for the tax, 0.05 on sale lines and 0.12 on
        // purchase lines, because the rate is stored beside the amount. Row and Table have to
        // match isSale too: it also picks the tax group and decides whether the movement points to
        // a sale or a purchase.
        const double rate = isSale ? 5 : 12;
        auto row = Row::insert(documentId, l.item, l.quantity, shop::kUnit, l.price, 0, l.amount, 0, l.amount, l.tax, l.amount + l.tax, rate);
        row.id = newId();
        row.taxGroupId = isSale ? kTaxGroup5 : kTaxGroup12;
        row.taxRate = splitText(l.tax, rate, away);
        row.createdAt = when;
        db.insert(lines, row);
        // The direction comes from the caller because a return reverses it: sales go out and their
        // returns come in, while purchases come in and their returns go out. The movement carries
        // the line's amount before tax.
        auto move = StockTransactionCompanion::insert(newId(), warehouse, l.item, l.quantity, direction, l.amount, l.price, cause, when, when);
        move.unitId = shop::kUnit;
        move.transactionDate = when;
        (isSale ? move.saleId : move.purchaseId) = documentId;
        db.insert(db.stockTransaction(), move);
    }

    // A sale header of `type` paid in full when it was made.
    SalesCompanion saleHeader(const QString& id, qint64 type, const QString& number, const QDateTime& when, const QString& party,
                              const QString& warehouse, double total, double tax)
    {
        // Takes the total before tax and the summed line taxes. The link to a returned bill, the
        // POS flag and the terminal are left unset, so callers add those before they insert the
        // header.
        SalesCompanion sale;
        sale.id = id;
        sale.companyId = shop::kCompany;
        sale.type = type;
        sale.orderNo = number;
        sale.orderDate = when;
        sale.customerId = party;
        sale.warehouseId = warehouse;
        sale.totalAmount = total;
        sale.totalTax = paise(tax);
        sale.totalDiscount = 0.0;
        sale.totalAmountWithTax = paise(total + tax);
        // The advance equals the total with tax, which is what leaves a balance of zero: 100 plus
        // 5 of tax gives 105 for both.
        sale.advanceAmount = paise(total + tax);
        sale.balanceAmount = 0.0;
        sale.financialYearId = shop::kYear;
        sale.createdBy = shop::kUser;
        sale.createdAt = when;
        sale.updatedAt = when;
        return sale;
    }

    void saleReturns(int count)
    {
        // Every twentieth bill has a return of its first three lines, one piece each, a week later.
        const auto bills = db.customSelect(QStringLiteral("SELECT id, customer_id, order_date, warehouse_id FROM sales WHERE type = 2 "
                                                          "AND COALESCE(is_pos_entry, 0) = 0 ORDER BY rowid LIMIT ?"),
                                           {qint64(count) * 20});
        int made = 0;
        for (std::size_t b = 0; b < bills.size(); b += 20) {
            const auto& bill = bills[b];
            const QString billId = bill.readText(QStringLiteral("id"));
            const QString party = bill.readText(QStringLiteral("customer_id"));
            const QString warehouse = bill.readText(QStringLiteral("warehouse_id"));
            const QDateTime when = db::dateTimeFromSql(bill.value(QStringLiteral("order_date"))).addDays(7);
            const bool away = interState(party);
            const auto lines = db.customSelect(
                QStringLiteral("SELECT product_id, price_per_unit FROM sale_items WHERE sale_id = ? ORDER BY rowid LIMIT 3"), {billId});
            // The id is made first so that the lines can point to it, while the header is inserted
            // after them because its totals are their sums. Purchases and POS bills follow the
            // same order.
            const QString id = newId();
            double total = 0, tax = 0;
            for (const auto& line : lines) {
                const double price = line.readReal(QStringLiteral("price_per_unit"));
                // One piece is returned, so the price is also the line's amount: a price of 37
                // gives a tax of 1.85.
                const double lineTax = paise(price * 0.05);
                writeLine<SaleItemsCompanion>(db.saleItems(), id, true, {line.readText(QStringLiteral("product_id")), 1, price, price, lineTax},
                                              away, warehouse, QStringLiteral("in"), QStringLiteral("sale_return"), when);
                total += price;
                tax += lineTax;
            }
            // Type 3 marks a return where bills have type 2. The header keeps the bare number,
            // such as 1, while its ledger row shows CN-1.
            SalesCompanion sale = saleHeader(id, 3, QString::number(made + 1), when, party, warehouse, total, tax);
            sale.saleBillId = billId;
            db.insert(db.sales(), sale);
            ledger(newId(), kTypeSaleReturn, 2, paise(total + tax), party, when, QStringLiteral("CN-%1").arg(made + 1), id, std::nullopt, 1,
                   shop::kCash);
            ++made;
        }
    }

    void purchases(int bills, int returns)
    {
        for (int n = 0; n < bills + returns; ++n) {
            const bool isReturn = n >= bills;
            // Bills come first in the loop and returns after them, each group counted from 0: with
            // 5000 bills, n = 5000 is return 0. This spreads the returns over the whole year and
            // starts their suppliers and numbers afresh.
            const int k = isReturn ? n - bills : n;
            const QDateTime when = isReturn ? dayOf(k, returns).addDays(3) : dayOf(k, bills);
            const QString supplier = reportSupplierId(k % kSuppliers);
            const bool away = interState(supplier);
            const QString warehouse = shop::warehouseId(k % size.warehouses);
            const QString id = newId();
            const int lineCount = isReturn ? 3 : 10;
            double total = 0, tax = 0;
            for (int l = 0; l < lineCount; ++l) {
                // Items are picked by arithmetic and use no random draw. For k = 2 and l = 3 the
                // sum is 157; with 500 items that is item 157, priced 8 + 77 = 85, so twelve
                // pieces come to 1020 with a tax of 122.40. The price depends on the item alone,
                // so bills and returns agree on it.
                const int item = int((k * 53 + l * 17) % size.items);
                const double price = 8.0 + item % 80;
                const double quantity = isReturn ? 2 : 12;
                const double amount = price * quantity;
                const double lineTax = paise(amount * 0.12);
                writeLine<PurchaseItemsCompanion>(db.purchaseItems(), id, false, {shop::itemId(item), quantity, price, amount, lineTax}, away,
                                                  warehouse, isReturn ? QStringLiteral("out") : QStringLiteral("in"),
                                                  isReturn ? QStringLiteral("purchase_return") : QStringLiteral("purchase"), when);
                total += amount;
                tax += lineTax;
            }
            // Uses the same type numbers as the sales: 2 for a bill and 3 for a return.
            auto header = PurchasesCompanion::insert(shop::kCompany, isReturn ? 3 : 2, when, supplier, warehouse, total, paise(tax), 0,
                                                     paise(total + tax), paise(total + tax), 0, shop::kYear, shop::kUser);
            header.id = id;
            const QString number = (isReturn ? QStringLiteral("DN-%1") : QStringLiteral("PB-%1")).arg(k + 1);
            header.orderNo = number;
            header.createdAt = when;
            header.updatedAt = when;
            db.insert(db.purchases(), header);
            ledger(newId(), isReturn ? kTypePurchaseReturn : kTypePurchaseBill, isReturn ? 1 : 2, paise(total + tax), supplier, when,
                   number, std::nullopt, id, 1, shop::kCash);
        }
    }

    void expenses(int count)
    {
        for (int n = 0; n < count; ++n) {
            const QDateTime when = dayOf(n, count);
            // Whole amounts from 100 to 5099.
            const double amount = 100.0 + double(random() % 5000);
            // Every third expense, starting with the first, carries 18 % tax on top: 1000 becomes
            // 1180.
            const double tax = (n % 3 == 0) ? paise(amount * 0.18) : 0.0;
            auto e = ExpensesCompanion::insert(shop::kCompany, shop::kYear, QString::number(n + 1), when, expenseCategoryId(n % 10),
                                               QStringLiteral("Expense %1").arg(n + 1), amount, amount + tax, 1 + n % 5, shop::kUser);
            e.id = n == 0 ? kMarker : newId();
            e.taxAmount = tax;
            // These are the rows for which 1 + n % 5 above comes to 1, so that value goes with the
            // cash account and 2 to 5 go with the UPI account.
            e.accountId = n % 5 == 0 ? shop::kCash : kUpi;
            // Here n is a multiple of four, and so is 120, so the vendors are the 30 suppliers
            // numbered 0, 4, 8 and so on up to 116.
            if (n % 4 == 0)
                e.vendorId = reportSupplierId(n % kSuppliers);
            e.createdAt = when;
            db.insert(db.expenses(), e);
        }
    }

    void posBills(int count)
    {
        for (int n = 0; n < count; ++n) {
            const QDateTime when = dayOf(n, count).addSecs(3600);
            const int terminal = n % kTerminals;
            const QString warehouse = shop::warehouseId(terminal % size.warehouses);
            const QString id = newId();
            const QString walkIn = kWalkIn;
            double total = 0, tax = 0;
            for (int l = 0; l < 5; ++l) {
                // The cast keeps the modulo unsigned, so the result lies from 0 to one below the
                // item count, which must not be zero.
                const int item = int(random() % unsigned(size.items));
                const double quantity = double(1 + random() % 3);
                const double price = 10.0 + item % 90;
                const double amount = price * quantity;
                const double lineTax = paise(amount * 0.05);
                // The false gives counter lines the home split without looking up the walk-in
                // party's address.
                writeLine<SaleItemsCompanion>(db.saleItems(), id, true, {shop::itemId(item), quantity, price, amount, lineTax}, false,
                                              warehouse, QStringLiteral("out"), QStringLiteral("sale"), when);
                total += amount;
                tax += lineTax;
            }
            const QString number = QStringLiteral("POS-%1").arg(n + 1);
            SalesCompanion sale = saleHeader(id, 2, number, when, walkIn, warehouse, total, tax);
            // A counter bill has type 2 like an ordinary one, and this flag tells them apart;
            // saleReturns filters on it.
            sale.isPosEntry = true;
            sale.terminalId = terminalId(terminal);
            db.insert(db.sales(), sale);
            // With three terminals this test matches terminal = n % 3 above, so the bills of
            // terminal-1 all go to the UPI account and those of the other two to cash.
            const bool upi = n % 3 == 1;
            ledger(newId(), shop::kSaleType, 1, paise(total + tax), walkIn, when, number, id, std::nullopt,
                   upi ? 3 : 1, upi ? kUpi : shop::kCash);
        }
    }

    void payments(int in, int out)
    {
        for (int n = 0; n < in + out; ++n) {
            const bool isIn = n < in;
            // Payments in and out are each counted from 0, so both groups spread over the whole
            // year and have their own numbers, PI-1 and PO-1 onwards.
            const int k = isIn ? n : n - in;
            const QDateTime when = dayOf(k, isIn ? in : out).addSecs(7200);
            const QString party = isIn ? shop::partyId(int(random() % unsigned(size.parties))) : reportSupplierId(k % kSuppliers);
            // Whole amounts from 500 to 20499. Every fourth payment of a group, starting with its
            // first, goes through the UPI account and the rest through cash.
            const double amount = 500.0 + double(random() % 20000);
            ledger(newId(), isIn ? kTypePaymentIn : kTypePaymentOut, isIn ? 1 : 2, amount, party, when,
                   (isIn ? QStringLiteral("PI-%1") : QStringLiteral("PO-%1")).arg(k + 1), std::nullopt, std::nullopt, k % 4 == 0 ? 3 : 1,
                   k % 4 == 0 ? kUpi : shop::kCash);
        }
    }
};

} // namespace

void ensureReportRows(AppDatabase& db, const QDateTime& start, const ShopSize& size)
{
    // Looks for the marker expense and leaves the database alone when it is there, so the call can
    // be repeated on a shop that is already filled.
    auto& e = db.expenses();
    if (!db.select(e).where(e.id().equals(kMarker)).get().empty())
        return;
    const ReportSize r = ReportSize::of(size);
    std::fprintf(stderr, "Writing the report rows (%d returns, %d purchase bills, %d expenses, %d POS bills, %d payments) ...\n",
                 r.saleReturns, r.purchaseBills, r.expenses, r.posBills, r.paymentsIn + r.paymentsOut);
    const auto t0 = benchpaths::Clock::now();
    Writer w{db, size, start};
    // One transaction makes the rows all or nothing: if a step throws, none of them stay, the
    // marker included, and the next call starts again from the beginning.
    db.transaction([&] {
        w.referenceRows();
        w.splitSaleLines();
        w.saleReturns(r.saleReturns);
        w.purchases(r.purchaseBills, r.purchaseReturns);
        w.posBills(r.posBills);
        w.payments(r.paymentsIn, r.paymentsOut);
        // Last: the first expense is the marker that the rows are complete.
        w.expenses(r.expenses);
    });
    std::fprintf(stderr, "  report rows written in %.1f s\n", benchpaths::secondsSince(t0));
}

QDate busiestDay(AppDatabase& db)
{
    // Dates are stored as Unix seconds and grouped by local day. POS bills count too, since they
    // share type 2. Among days with equal counts the earliest wins, which keeps the choice stable,
    // and a shop without sales gives a null date.
    const auto rows = db.customSelect(QStringLiteral("SELECT date(order_date, 'unixepoch', 'localtime') AS day, COUNT(*) AS n FROM sales "
                                                     "WHERE type = 2 AND deleted_at IS NULL GROUP BY day ORDER BY n DESC, day LIMIT 1"));
    return rows.empty() ? QDate() : QDate::fromString(rows.front().readText(QStringLiteral("day")), Qt::ISODate);
}

QString busiestParty(AppDatabase& db)
{
    // Counts ledger rows of every type, so a supplier can win as well as a customer. The walk-in
    // id is written out in the statement and has to match kWalkIn. Ties go to the lowest id, and
    // an empty ledger gives an empty string.
    const auto rows = db.customSelect(QStringLiteral("SELECT party_id, COUNT(*) AS n FROM transactions WHERE party_id IS NOT NULL "
                                                     "AND party_id <> 'party-walk-in' AND deleted_at IS NULL GROUP BY party_id ORDER BY n DESC, party_id LIMIT 1"));
    return rows.empty() ? QString() : rows.front().readText(QStringLiteral("party_id"));
}

} // namespace report_shop
