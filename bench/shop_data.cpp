/*
 * Fills a database with a repeatable made-up shop. The reference rows go in first, then the items
 * with their stock and the parties, then the bills, because later rows carry the ids of earlier
 * ones. Those ids are computed from an index, so a bill can name an item, party, warehouse or
 * batch without querying for it. One generator with a fixed seed picks the parties, items and
 * quantities, so the same sequence of calls gives the same bills apart from their UUIDs. Money
 * rows pass through a single ledger function that does not depend on the writer.
 */
#include "shop_data.h"

#include "db/tables/account_transactions_table.h"
#include "db/tables/accounts_table.h"
#include "db/tables/batches_table.h"
#include "db/tables/categories_table.h"
#include "db/tables/companies_table.h"
#include "db/tables/financial_years_table.h"
#include "db/tables/items_table.h"
#include "db/tables/parties_table.h"
#include "db/tables/prefix_settings_table.h"
#include "db/tables/sale_item_batches_table.h"
#include "db/tables/sale_items_table.h"
#include "db/tables/sales_table.h"
#include "db/tables/stock_transaction_table.h"
#include "db/tables/transaction_payments_table.h"
#include "db/tables/transaction_types_table.h"
#include "db/tables/transactions_table.h"
#include "db/tables/units_table.h"
#include "db/tables/users_table.h"
#include "db/tables/warehouses_items_table.h"
#include "db/tables/warehouses_table.h"

#include <QUuid>

#include <cstdio>

namespace shop {

// Pads the index with zeros to six digits, so 42 gives "item-000042" and ids of up to six digits
// sort as text in index order.
QString itemId(int i) { return QStringLiteral("item-%1").arg(i, 6, 10, QLatin1Char('0')); }
QString partyId(int i) { return QStringLiteral("party-%1").arg(i, 5, 10, QLatin1Char('0')); }
QString warehouseId(int i) { return QStringLiteral("warehouse-%1").arg(i); }
QString batchId(int i) { return QStringLiteral("batch-%1").arg(i, 6, 10, QLatin1Char('0')); }

} // namespace shop

namespace {

// QUuid puts braces around its text by default; WithoutBraces leaves the plain 36 characters.
QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Needs at least ten entries, since the categories take the first ten by position; item names wrap
// round the whole list.
const QStringList kWords{QStringLiteral("Rice"), QStringLiteral("Dal"), QStringLiteral("Sugar"), QStringLiteral("Tea"),
                         QStringLiteral("Soap"), QStringLiteral("Oil"), QStringLiteral("Salt"), QStringLiteral("Atta"),
                         QStringLiteral("Ghee"), QStringLiteral("Biscuit"), QStringLiteral("Masala"), QStringLiteral("Coffee")};
const QStringList kNames{QStringLiteral("Asha"), QStringLiteral("Ravi"), QStringLiteral("Meena"), QStringLiteral("Kiran"),
                         QStringLiteral("Suresh"), QStringLiteral("Priya"), QStringLiteral("Vikram"), QStringLiteral("Neha")};

} // namespace

namespace shop {

// Writes the transaction, then its payment, then the optional account entry, all with the same
// amount and time. The caller must supply `id`, as the other two rows point to it. No database
// transaction is opened here, so a caller wanting the rows to stand or fall together wraps the
// call in one.
void writeLedger(AppDatabase& db, const LedgerEntry& e)
{
    auto t = TransactionsCompanion::insert(kCompany, e.typeId, e.direction, e.amount, 0.0, e.paymentStatus);
    t.id = e.id;
    t.partyId = e.party;
    // An entry with no linked bill leaves both links unset instead of storing an empty id.
    if (e.saleId)
        t.saleId = *e.saleId;
    if (e.purchaseId)
        t.purchaseId = *e.purchaseId;
    t.receiptNo = e.number;
    t.financialYearId = kYear;
    t.transactionDate = e.when;
    t.createdAt = e.when;
    db.insert(db.transactions(), t);
    auto p = TransactionPaymentsCompanion::insert(e.id, e.paymentType, e.amount, e.when, 1);
    p.id = newId();
    p.accountId = e.account;
    p.createdAt = e.when;
    db.insert(db.transactionPayments(), p);
    // Without a narration the work ends here: the transaction and payment exist, but the account
    // gets no entry.
    if (!e.narration)
        return;
    // Any direction other than 1 is entered as 2.
    auto entry = AccountTransactionsCompanion::insert(e.account, e.when, e.direction == 1 ? 1 : 2, e.amount, kUser);
    entry.id = newId();
    entry.transactionId = e.id;
    entry.narration = *e.narration;
    entry.createdAt = e.when;
    db.insert(db.accountTransactions(), entry);
}

} // namespace shop

// Keeps a reference to the database, which must outlive the writer. The start, 1 April 2025 at
// 09:00, is also the time put on the reference, item and stock rows.
ShopWriter::ShopWriter(AppDatabase& db, ShopSize size)
    : m_db(db)
    , m_size(size)
    , m_start(QDateTime(QDate(2025, 4, 1), QTime(9, 0)))
{
}

// Bill 0 falls on the start time. With 1000 bills the step is 31536000 / 1000 = 31536 seconds, so
// bill 2 comes 63072 seconds after the start.
QDateTime ShopWriter::dayOf(int bill) const
{
    // The bills spread evenly over one financial year.
    const qint64 span = 365LL * 86400;
    // The 64-bit span is multiplied before dividing, which keeps the steps even and avoids
    // overflow: at 100000 bills the product passes 3 * 10^12. The max keeps a size of zero bills
    // from dividing by zero.
    return m_start.addSecs(span * bill / std::max(1, m_size.bills));
}

// Call this once per file and before the other writers: the ids are fixed, and a second call would
// insert the same ones again.
void ShopWriter::writeReferenceRows()
{
    const QDateTime now = m_start;
    m_db.transaction([&] {
        CompaniesCompanion company;
        company.id = shop::kCompany;
        company.businessName = QStringLiteral("Busy Shop");
        company.name = QStringLiteral("Asha");
        company.updatedAt = now;
        m_db.insert(m_db.companies(), company);
        UsersCompanion user;
        user.id = shop::kUser;
        user.name = QStringLiteral("Asha");
        user.email = QStringLiteral("asha@example.in");
        user.phone = QStringLiteral("9800000000");
        user.companyId = shop::kCompany;
        m_db.insert(m_db.users(), user);
        auto year = FinancialYearsCompanion::insert(QStringLiteral("2025-26"));
        year.id = shop::kYear;
        m_db.insert(m_db.financialYears(), year);
        auto prefix = PrefixSettingsCompanion::insert(shop::kCompany, 2, shop::kYear, QStringLiteral("INV-"));
        prefix.id = shop::kPrefix;
        m_db.insert(m_db.prefixSettings(), prefix);
        auto unit = UnitsCompanion::insert(shop::kCompany, QStringLiteral("Pieces"), QStringLiteral("pcs"));
        unit.id = shop::kUnit;
        m_db.insert(m_db.units(), unit);
        auto type = TransactionTypesCompanion::insert(QStringLiteral("Sale"), 1, 2);
        type.id = shop::kSaleType;
        m_db.insert(m_db.transactionTypes(), type);
        auto cash = AccountsCompanion::insert(shop::kCompany, 1, QStringLiteral("Cash"), 0, now, 0);
        cash.id = shop::kCash;
        m_db.insert(m_db.accounts(), cash);
        for (int w = 0; w < m_size.warehouses; ++w)
            m_db.insert(m_db.warehouses(), WarehousesCompanion::insert(shop::warehouseId(w), shop::kCompany,
                                                                       QStringLiteral("Godown %1").arg(w + 1), 1, now, now));
        for (int c = 0; c < 10; ++c)
            m_db.insert(m_db.categories(),
                        CategoriesCompanion::insert(QStringLiteral("category-%1").arg(c), shop::kCompany, kWords[c], now, now));
    });
}

// Needs at least one warehouse, because the item index is taken modulo their number.
void ShopWriter::writeItemsAndParties()
{
    const QDateTime now = m_start;
    m_db.transaction([&] {
        for (int i = 0; i < m_size.items; ++i) {
            // The sale price runs from 10 to 99. writeBill works out the same formula instead of
            // reading the item, so the two must change together.
            auto item = ItemsCompanion::insert(shop::itemId(i), shop::kCompany,
                                               kWords[i % kWords.size()] + QStringLiteral(" %1").arg(i), 10.0 + i % 90, now);
            item.categoryId = QStringLiteral("category-%1").arg(i % 10);
            item.unitId = shop::kUnit;
            item.purchasePrice = 8.0 + i % 80;
            item.minStock = 5.0;
            item.createdAt = now;
            m_db.insert(m_db.items(), item);
            auto batch = BatchesCompanion::insert(shop::kCompany, shop::itemId(i), QStringLiteral("B%1").arg(i));
            batch.id = shop::batchId(i);
            batch.warehouseId = shop::warehouseId(i % m_size.warehouses);
            batch.quantity = 1000.0;
            m_db.insert(m_db.batches(), batch);
            // Each item gets a stock row in each warehouse, because a bill may take any item from
            // any warehouse and its stock UPDATE changes nothing where no row exists.
            for (int w = 0; w < m_size.warehouses; ++w) {
                auto stock = WarehousesItemsCompanion::insert(newId(), shop::warehouseId(w), shop::itemId(i), now, now);
                stock.availableQuantity = 1000.0;
                m_db.insert(m_db.warehousesItems(), stock);
            }
            // Opening stock: one purchase movement per item.
            auto in = StockTransactionCompanion::insert(newId(), shop::warehouseId(i % m_size.warehouses), shop::itemId(i), 1000.0,
                                                        QStringLiteral("in"), 8000.0, 8.0 + i % 80, QStringLiteral("purchase"), now, now);
            in.unitId = shop::kUnit;
            in.transactionDate = now;
            m_db.insert(m_db.stockTransaction(), in);
        }
        for (int p = 0; p < m_size.parties; ++p) {
            auto party = PartiesCompanion::insert(shop::kCompany, QStringLiteral("group-1"),
                                                  kNames[p % kNames.size()] + QStringLiteral(" Traders %1").arg(p), 1);
            party.id = shop::partyId(p);
            // "98" plus eight padded digits makes ten, so party 7 gets 9800000007.
            party.mobileNo = QStringLiteral("98%1").arg(p, 8, 10, QLatin1Char('0'));
            m_db.insert(m_db.parties(), party);
        }
    });
}

// Parties, items and warehouses must all be at least 1, as each is used as a modulus. A call draws
// from the generator once for the party and twice per line, so changing the number or order of
// draws changes all later bills. It opens no transaction of its own.
void ShopWriter::writeBill(int number, const QDateTime& when, bool withBatches)
{
    const QString saleId = newId();
    const QString party = shop::partyId(int(m_random() % unsigned(m_size.parties)));
    const QString warehouse = shop::warehouseId(number % m_size.warehouses);
    double total = 0.0;
    double tax = 0.0;
    struct Line {
        int item;
        double quantity;
        double price;
    };
    // The lines are drawn before anything is inserted because the header, written first, already
    // holds their total.
    std::vector<Line> lines;
    lines.reserve(std::size_t(m_size.linesPerBill));
    for (int l = 0; l < m_size.linesPerBill; ++l) {
        const int item = int(m_random() % unsigned(m_size.items));
        // Quantities run from 1 to 5. Item 123 costs 10 + 33 = 43, so three of it add 129 to the
        // total. An item drawn twice stays as two lines.
        lines.push_back({item, double(1 + m_random() % 5), 10.0 + item % 90});
        total += lines.back().quantity * lines.back().price;
    }
    // The same 5% is applied to each line below, so the line taxes add up to this figure apart
    // from floating-point rounding.
    tax = total * 0.05;

    SalesCompanion sale;
    sale.id = saleId;
    sale.companyId = shop::kCompany;
    sale.type = 2;
    sale.orderNo = QString::number(number + 1);
    sale.orderDate = when;
    sale.customerId = party;
    sale.warehouseId = warehouse;
    sale.totalAmount = total;
    sale.totalTax = tax;
    sale.totalDiscount = 0.0;
    sale.totalAmountWithTax = total + tax;
    // The bill is paid in full: a total of 200 has tax 10, an advance of 210 and a balance of 0,
    // and the ledger call below records the same 210.
    sale.advanceAmount = total + tax;
    sale.balanceAmount = 0.0;
    sale.financialYearId = shop::kYear;
    sale.prefixId = shop::kPrefix;
    sale.createdBy = shop::kUser;
    sale.createdAt = when;
    sale.updatedAt = when;
    m_db.insert(m_db.sales(), sale);

    for (const Line& line : lines) {
        const QString item = shop::itemId(line.item);
        const double amount = line.quantity * line.price;
        auto row = SaleItemsCompanion::insert(saleId, item, line.quantity, shop::kUnit, line.price, 0, amount, 0, amount, amount * 0.05,
                                              amount * 1.05, 5);
        const QString lineId = newId();
        row.id = lineId;
        row.createdAt = when;
        m_db.insert(m_db.saleItems(), row);
        // Built before the batch branch and inserted after it, so that the branch can still set
        // its batch.
        auto move = StockTransactionCompanion::insert(newId(), warehouse, item, line.quantity, QStringLiteral("out"), amount, line.price,
                                                      QStringLiteral("sale"), when, when);
        move.unitId = shop::kUnit;
        move.transactionDate = when;
        move.saleId = saleId;
        // Without batches the movement is still recorded, but no pick is written and the stored
        // batch and warehouse quantities stay as they were.
        if (withBatches) {
            move.batchId = shop::batchId(line.item);
            SaleItemBatchesCompanion pick;
            pick.saleItemId = lineId;
            pick.saleId = saleId;
            pick.batchId = shop::batchId(line.item);
            pick.itemId = item;
            pick.quantity = line.quantity;
            pick.unitPrice = line.price;
            pick.totalAmount = amount;
            pick.batchNumber = QStringLiteral("B%1").arg(line.item);
            pick.itemName = kWords[line.item % kWords.size()];
            pick.createdAt = when;
            pick.updatedAt = when;
            m_db.insert(m_db.saleItemBatches(), pick);
            // Subtracting inside the statement works on the stored value, so two lines of the same
            // item each take their own quantity.
            m_db.customStatement(QStringLiteral("UPDATE batches SET quantity = quantity - ?, updated_at = ? WHERE id = ?"),
                                 {line.quantity, db::toSql(when), shop::batchId(line.item)}, {QStringLiteral("batches")});
            m_db.customStatement(QStringLiteral("UPDATE warehouses_items SET available_quantity = available_quantity - ?, updated_at = ? "
                                                "WHERE item_id = ? AND warehouse_id = ? AND deleted_at IS NULL"),
                                 {line.quantity, db::toSql(when), item, warehouse}, {QStringLiteral("warehouses_items")});
        }
        m_db.insert(m_db.stockTransaction(), move);
    }

    // Fields not named here keep their defaults: money in, paid to the cash account. The narration
    // is what makes writeLedger add the cash entry.
    shop::writeLedger(m_db, {.id = newId(), .typeId = shop::kSaleType, .amount = total + tax, .party = party, .when = when,
                             .number = QStringLiteral("INV-%1").arg(number + 1), .saleId = saleId,
                             .narration = QStringLiteral("Sale INV-%1").arg(number + 1)});
}

void ShopWriter::writeBills()
{
    constexpr int kBatch = 1000;
    for (int from = 0; from < m_size.bills; from += kBatch) {
        // At 20 lines a bill makes 44 inserts, so a full block commits about 44000 rows at once
        // instead of paying for a commit per row. The last block may be shorter: 2500 bills give
        // blocks of 1000, 1000 and 500.
        m_db.transaction([&] {
            for (int b = from; b < std::min(m_size.bills, from + kBatch); ++b)
                writeBill(b, dayOf(b), false);
        });
        // Reports after every tenth block and after the last one, so a run of 1000 bills prints a
        // single line.
        if ((from / kBatch) % 10 == 9 || from + kBatch >= m_size.bills)
            std::fprintf(stderr, "  %d of %d bills written\n", std::min(m_size.bills, from + kBatch), m_size.bills);
    }
}
