#include "purchase_paths.h"

#include "bench_paths.h"

#include "composition/document_registrations.h"
#include "utils/startup_wait.h"
#include "repositories/document_list_totals.h"
#include "cubit/purchase/purchase_cubit.h"
#include "repositories/purchase_item_batch_repository.h"
#include "repositories/purchase_repository.h"
#include "db/tables/batches_table.h"
#include "db/tables/parties_table.h"
#include "db/tables/purchase_items_table.h"
#include "db/tables/purchases_table.h"
#include "db/tables/stock_transaction_table.h"
#include "db/tables/transaction_types_table.h"
#include "composition/service_locator.h"

#include <QUuid>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <tuple>

namespace {

using benchpaths::capture;
using benchpaths::Clock;
using benchpaths::secondsSince;
using benchpaths::timed;
using benchpaths::withFreshIds;

const QString kBank = QStringLiteral("account-bank"); // the bank account the sale document paths make
const QString kPurchaseBillType = QStringLiteral("bench-type-purchase-bill");
constexpr int kSuppliers = 20;
constexpr int kLines = 20;
const QStringList kSupplierNames{QStringLiteral("Sharma Wholesale"), QStringLiteral("Patel Distributors"), QStringLiteral("Gupta Agencies"),
                                 QStringLiteral("Desai Brothers"), QStringLiteral("Kulkarni Suppliers")};

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString supplierId(int n)
{
    return QStringLiteral("bench-supplier-%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString returnBatchId(int item)
{
    return QStringLiteral("bench-return-batch-%1").arg(item, 6, 10, QLatin1Char('0'));
}

// The items whose return batches lie in the second warehouse: 1, 4, 7, ...
int returnItem(int n, int items)
{
    return (n * 3 + 1) % (items - items % 3);
}

double costOf(int item)
{
    return 8.0 + item % 80;
}

// The purchase history of the shop (a tenth as many bills as sales, 20 lines each, from the
// suppliers, paid in cash), the purchase types, the suppliers and the batches returns take from.
// Written once, in one transaction: the history's first bill marks the file as done.
void ensurePurchaseRows(AppDatabase& db, const QDateTime& start, const ShopSize& size)
{
    auto& p = db.purchases();
    if (!db.select(p).where(p.id().equals(QStringLiteral("bench-purchase-0"))).get().empty())
        return;
    std::fprintf(stderr, "Writing the purchase history ...\n");
    const auto t0 = Clock::now();
    db.transaction([&] {
        auto& tt = db.transactionTypes();
        for (const auto& [id, direction, module] : {std::tuple{kPurchaseBillType, 2, 2}, std::tuple{QStringLiteral("bench-type-purchase-return"), 1, 3}}) {
            if (!db.select(tt).where(tt.id().equals(id)).get().empty())
                continue;
            auto c = TransactionTypesCompanion::insert(id, direction, module);
            c.id = id;
            db.insert(tt, c);
        }
        for (int s = 0; s < kSuppliers; ++s) {
            auto party = PartiesCompanion::insert(shop::kCompany, QStringLiteral("group-2"),
                                                  kSupplierNames[s % kSupplierNames.size()] + QStringLiteral(" %1").arg(s), 2);
            party.id = supplierId(s);
            party.mobileNo = QStringLiteral("97%1").arg(s, 8, 10, QLatin1Char('0'));
            db.insert(db.parties(), party);
        }
        for (int item = 1; item < size.items - size.items % 3; item += 3) {
            auto batch = BatchesCompanion::insert(shop::kCompany, shop::itemId(item), QStringLiteral("R%1").arg(item));
            batch.id = returnBatchId(item);
            batch.warehouseId = shop::warehouseId(1);
            batch.quantity = 1e6;
            batch.sellingPrice = costOf(item) * 1.25;
            batch.createdAt = start;
            db.insert(db.batches(), batch);
        }
        const int bills = size.bills / 10;
        for (int n = 0; n < bills; ++n) {
            const QDateTime when = start.addSecs(365LL * 86400 * n / std::max(1, bills));
            const QString id = QStringLiteral("bench-purchase-%1").arg(n);
            const QString supplier = supplierId(n % kSuppliers);
            const QString warehouse = shop::warehouseId(n % size.warehouses);
            double total = 0;
            for (int l = 0; l < kLines; ++l) {
                const int item = (n * 37 + l * 11) % size.items;
                const double amount = 10 * costOf(item);
                total += amount;
                auto line = PurchaseItemsCompanion::insert(id, shop::itemId(item), 10, shop::kUnit, costOf(item), 0, amount, 0, amount, 0,
                                                           amount, 0);
                line.id = newId();
                line.createdAt = when;
                db.insert(db.purchaseItems(), line);
                auto in = StockTransactionCompanion::insert(newId(), warehouse, shop::itemId(item), 10, QStringLiteral("in"), amount,
                                                            costOf(item), QStringLiteral("purchase"), when, when);
                in.unitId = shop::kUnit;
                in.transactionDate = when;
                in.purchaseId = id;
                db.insert(db.stockTransaction(), in);
            }
            auto header = PurchasesCompanion::insert(shop::kCompany, 2, when, supplier, warehouse, total, 0, 0, total, total, 0, shop::kYear,
                                                     shop::kUser);
            header.id = id;
            header.orderNo = QStringLiteral("SUP-%1").arg(n + 1);
            header.createdAt = when;
            header.updatedAt = when;
            db.insert(p, header);
            shop::writeLedger(db, {.id = newId(), .typeId = kPurchaseBillType, .direction = 2, .amount = total, .party = supplier, .when = when,
                                   .number = QStringLiteral("SUP-%1").arg(n + 1), .purchaseId = id});
        }
    });
    std::fprintf(stderr, "  %d purchase bills written in %.1f s\n", size.bills / 10, secondsSince(t0));
}

// The holder and the inputs of its documents: bills of 20 lines, each line arriving in a batch
// drafted for it, with a bank payment; and returns of 20 lines taking one unit from a batch each.
class PurchaseMaker {
public:
    PurchaseMaker(const QDateTime& today, int items)
        : m_today(today)
        , m_items(items)
    {
    }

    // The next bill or return takes the items of `round`: each round has 20 of its own.
    void startRound(int round) { m_nextBill = m_nextReturn = round * kLines; }
    // The holder's items read again at the next save, as at a timed run: a round's items have
    // left the holder's cache by the time its run comes round again.
    void forgetItems() { m_cubit.clearItemCache(); }

    // A new bill of `lineCount` lines; the drafted batch ids of its lines go into `batchIds` when
    // given.
    QString createBill(std::vector<QString>* batchIds = nullptr, int lineCount = kLines) { return submit(draftBill(batchIds, lineCount)); }

    // What the editor hands over for a save, made before the save's clock starts.
    struct Draft {
        std::vector<PurchaseItemModel> lines;
        BatchSelections batches;
        PurchaseModel header;
        TransactionPaymentModel paid;
    };

    // The inputs of the next bill, as createBill saves them.
    Draft draftBill(std::vector<QString>* batchIds = nullptr, int lineCount = kLines)
    {
        std::vector<PurchaseItemModel> lines;
        BatchSelections drafted;
        for (int n = 0; n < lineCount; ++n) {
            // Any item; the bills move through all of them.
            const int item = (m_nextBill++ * 7) % m_items;
            PurchaseItemModel l = line(item, 10);
            l.id = newId();
            BatchModel b;
            b.id = newId();
            b.companyId = shop::kCompany;
            b.itemId = l.productId;
            b.batchNumber = QStringLiteral("PB-%1").arg(++m_batchSerial);
            b.manufacturingDate = m_today.addDays(-30);
            b.expiryDate = m_today.addDays(365);
            b.quantity = l.quantity;
            b.mrp = costOf(item) * 1.5;
            b.costPrice = costOf(item);
            b.sellingPrice = costOf(item) * 1.25;
            b.warehouseId = shop::warehouseId(0);
            b.createdAt = b.updatedAt = QDateTime::currentDateTime();
            if (batchIds)
                batchIds->push_back(b.id);
            drafted[*l.id] = {b};
            lines.push_back(l);
        }
        return draftOf(2, shop::warehouseId(0), std::move(lines), std::move(drafted));
    }

    QString submit(Draft d)
    {
        const DocumentType type = d.header.type;
        QCoro::Task<void> task = m_cubit.createPurchaseOrder({}, d.batches, d.lines, OrderedJson::array(), {d.paid}, d.header);
        waitForTask(std::move(task));
        if (!std::holds_alternative<PurchaseSuccess>(m_cubit.state()))
            throw std::runtime_error(failure(type == DocumentType::returnNote ? "return" : "save"));
        return *m_cubit.lastSavedId();
    }

    // One more unit on every line of a stored bill, its batches handed over again by id as the
    // editor does with a stored bill.
    void editBill(const QString& id)
    {
        auto header = m_cubit.getPurchaseById(id);
        auto lines = m_cubit.getPurchaseItems(id);
        auto payments = m_cubit.getPurchasePayments(id);
        if (!header || !lines || !payments)
            throw std::runtime_error("the saved purchase bill cannot be read back");
        std::map<QString, PurchaseItemBatchModel> rowOfLine;
        for (const auto& r : getIt().get<PurchaseItemBatchRepository>()->getBatchesForPurchase(id))
            rowOfLine.emplace(r.purchaseItemId, r);
        BatchSelections batches;
        double total = 0;
        for (auto& l : *lines) {
            l.quantity += 1;
            l.subTotal = l.taxableAmount = l.totalAmount = l.quantity * l.pricePerUnit;
            total += l.totalAmount;
            const auto r = rowOfLine.find(*l.id);
            if (r == rowOfLine.end())
                throw std::runtime_error("a line of the saved purchase bill lost its batch");
            BatchModel b;
            b.id = r->second.batchId;
            b.companyId = shop::kCompany;
            b.itemId = r->second.itemId;
            b.batchNumber = r->second.batchNumber;
            b.manufacturingDate = r->second.batchManufacturingDate;
            b.expiryDate = r->second.batchExpiryDate;
            b.mrp = r->second.batchMrp;
            b.costPrice = r->second.batchCostPrice;
            b.sellingPrice = r->second.batchSellingPrice;
            b.notes = r->second.batchNotes;
            b.warehouseId = header->warehouseId;
            b.quantity = l.quantity;
            batches[*l.id] = {b};
        }
        header->totalAmount = header->totalAmountWithTax = total;
        header->balanceAmount = total - header->advanceAmount;
        QCoro::Task<void> task = m_cubit.updatePurchaseOrder(*header, *lines, *payments, OrderedJson::array(), {}, batches);
        waitForTask(std::move(task));
        if (!std::holds_alternative<PurchaseSuccess>(m_cubit.state()))
            throw std::runtime_error(failure("edit"));
    }

    // A return of one unit on each of 20 lines, each from its item's return batch.
    QString createReturn()
    {
        std::vector<PurchaseItemModel> lines;
        BatchSelections picked;
        for (int n = 0; n < kLines; ++n) {
            const int item = returnItem(m_nextReturn++, m_items);
            PurchaseItemModel l = line(item, 1);
            l.id = newId();
            BatchModel b;
            b.id = returnBatchId(item);
            b.companyId = shop::kCompany;
            b.itemId = l.productId;
            b.batchNumber = QStringLiteral("R%1").arg(item);
            b.quantity = 1;
            b.warehouseId = shop::warehouseId(1);
            picked[*l.id] = {b};
            lines.push_back(l);
        }
        return submit(draftOf(3, shop::warehouseId(1), std::move(lines), std::move(picked)));
    }

private:
    PurchaseItemModel line(int item, double quantity) const
    {
        PurchaseItemModel l;
        l.productId = shop::itemId(item);
        l.quantity = quantity;
        l.unitId = shop::kUnit;
        l.pricePerUnit = costOf(item);
        l.priceTaxType = 1;
        l.subTotal = l.taxableAmount = l.totalAmount = quantity * l.pricePerUnit;
        return l;
    }

    Draft draftOf(qint64 type, const QString& warehouse, std::vector<PurchaseItemModel> lines, BatchSelections batches)
    {
        double total = 0;
        for (const auto& l : lines)
            total += l.totalAmount;
        PurchaseModel h;
        h.companyId = shop::kCompany;
        h.type = codeOf<DocumentType>(type);
        h.orderNo = QStringLiteral("SUP-%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(10));
        h.orderDate = m_today;
        h.referenceNo = QString();
        h.referenceDate = m_today;
        h.vendorId = supplierId(m_nextSupplier++ % kSuppliers);
        h.warehouseId = warehouse;
        h.dueDate = m_today.addDays(30);
        h.totalAmount = h.totalAmountWithTax = total;
        h.advanceAmount = 100;
        h.balanceAmount = total - 100;
        h.financialYearId = shop::kYear;
        h.priceTaxType = 1;
        h.createdBy = shop::kUser;
        TransactionPaymentModel paid;
        paid.paymentType = 1;
        paid.accountId = kBank;
        paid.amount = 100;
        paid.paymentDate = paid.createdAt = QDateTime::currentDateTimeUtc();
        return Draft{std::move(lines), std::move(batches), std::move(h), std::move(paid)};
    }

    std::string failure(const char* what) const
    {
        const auto* f = std::get_if<PurchaseFailure>(&m_cubit.state());
        return std::string("purchase ") + what + " failed: " + (f ? f->error.toStdString() : std::string("no result"));
    }

    QDateTime m_today;
    int m_items;
    PurchaseCubit m_cubit{documentHolderStoresOf(getIt())};
    int m_nextBill = 0;
    int m_batchSerial = 0;
    int m_nextReturn = 0;
    int m_nextSupplier = 0;
};


} // namespace

void writePurchaseHistory(AppDatabase& db, const QDateTime& start, const ShopSize& size)
{
    ensurePurchaseRows(db, start, size);
}

QString storePurchaseBill(const QDateTime& today, int items, int lines)
{
    PurchaseMaker maker(today, items);
    return maker.createBill(nullptr, lines);
}

void addPurchasePaths(const std::shared_ptr<AppDatabase>& db, PlainSql& plain, const QDateTime& today, const ShopSize& size)
{
    ShopWriter writer(*db, size);
    ensurePurchaseRows(*db, writer.dayOf(0), size);
    auto maker = std::make_shared<PurchaseMaker>(today, size.items);

    // Each path's runs go through rounds of items of their own (the bill's, then the edit's, then
    // the return's), captured here, so that the floor replays the rows the program works on.
    constexpr int kRounds = 30;
    const auto rounds = [&](const char* path, int first, const std::function<benchpaths::Round()>& captureOne) {
        return benchpaths::captureRounds(path, kRounds, [&](int r) {
            maker->startRound(first + r);
            maker->forgetItems();
            return captureOne();
        });
    };
    const char* savePath = "purchase bill save, 20 lines, 20 new batches (purchase holder)";
    const char* editPath = "purchase bill edit, 20 lines (purchase holder)";
    const char* returnPath = "purchase return, 20 lines from batches (purchase holder)";
    const auto saves = rounds(savePath, 0, [&] {
        std::vector<QString> drafted;
        auto statements = capture(*db, [&] { maker->createBill(&drafted); });
        return benchpaths::Round{std::move(statements), std::move(drafted)};
    });
    // Each run of the edit saves a new bill first and edits that one, the floor as the program:
    // the statements of the save and the edit replayed together with the same fresh ids, only the
    // edit's timed.
    const auto edits = rounds(editPath, kRounds, [&] {
        std::vector<QString> drafted;
        QString id;
        auto statements = capture(*db, [&] { id = maker->createBill(&drafted); });
        const std::size_t from = statements.size();
        const auto edit = capture(*db, [&] { maker->editBill(id); });
        statements.insert(statements.end(), edit.begin(), edit.end());
        return benchpaths::Round{std::move(statements), std::move(drafted), from};
    });
    const auto returns = rounds(returnPath, 2 * kRounds, [&] { return benchpaths::Round{capture(*db, [&] { maker->createReturn(); })}; });
    benchpaths::printRoundProfile(plain, "purchase bill save", saves);
    benchpaths::printRoundProfile(plain, "purchase bill edit", edits);
    benchpaths::printRoundProfile(plain, "purchase return", returns);

    benchpaths::addRoundsPath(plain, savePath, saves, [maker](int round) {
        maker->startRound(round);
        // The editor's inputs (ids, batches, header) are made before the clock: the floor replays
        // the save's statements only.
        auto draft = maker->draftBill();
        return timed([&] { maker->submit(std::move(draft)); });
    });
    benchpaths::addRoundsPath(plain, editPath, edits, [maker](int round) {
        maker->startRound(kRounds + round);
        const QString id = maker->createBill();
        return timed([&] { maker->editBill(id); });
    });
    benchpaths::addRoundsPath(plain, returnPath, returns, [maker](int round) {
        maker->startRound(2 * kRounds + round);
        return timed([&] { maker->createReturn(); });
    });

    // The purchase bills list as the document list shows it: a page of 15 with the count, and the
    // summary cards over the whole year.
    auto purchases = getIt().get<PurchaseRepository>();
    PurchaseListFilter bills;
    bills.companyId = shop::kCompany;
    bills.type = DocumentType::bill;
    PurchaseListFilter matching = bills;
    matching.searchText = QStringLiteral("Wholesale 15");
    DocumentListTotals totals(db);
    auto readPath = [&plain, db](const std::string& name, int repetitions, std::function<void()> work) {
        benchpaths::addReadPath(*db, plain, name, repetitions, std::move(work));
    };
    readPath("purchase list, newest page", 50, [purchases, bills] {
        purchases->getPaginatedWithDetails(bills, 0, 15);
        purchases->getTotalCount(bills);
    });
    readPath("purchase search, matching", 30, [purchases, matching] {
        purchases->getPaginatedWithDetails(matching, 0, 15);
        purchases->getTotalCount(matching);
    });
    readPath("purchase list summary cards of the year", 10,
             [totals]() mutable { totals.purchaseBills(shop::kCompany, DocumentListFilters{}); });
}
