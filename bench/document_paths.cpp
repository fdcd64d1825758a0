#include "document_paths.h"

#include "bench_paths.h"
#include "shop_data.h"

#include "composition/api_registrations.h"
#include "utils/startup_wait.h"
#include "cubit/sale/sale_cubit.h"
#include "repositories/account_repository.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/financial_year_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/transaction_repository.h"
#include "db/tables/transaction_types_table.h"
#include "platform/connectivity.h"
#include "composition/service_locator.h"
#include "composition/document_registrations.h"
#include "composition/master_data_registrations.h"
#include "session/session_manager.h"
#include "sync/pending_bodies.h"
#include "composition/sync_services.h"
#include "composition/transaction_registrations.h"

#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace {

using benchpaths::capture;
using benchpaths::timed;
using benchpaths::withFreshIds;

const QString kBank = QStringLiteral("account-bank");
const QString kCustomer = shop::partyId(7);
const QString kEarlier[] = {QStringLiteral("bench-payment-in-1"), QStringLiteral("bench-payment-in-2")};
constexpr int kLines = 20;
// Runs of each bill path, each on a round of items of its own.
constexpr int kRounds = 30;

// What a document needs beyond the shop's rows: the sale-bill and payment-in types, a bank
// account and two earlier payments with room for every link the runs make. Written once.
void ensureDocumentRows(AppDatabase& db, const QDateTime& today)
{
    auto& tt = db.transactionTypes();
    db.transaction([&] {
        for (const auto& [id, module, direction] : {std::tuple{"bench-type-sale-bill", 5, 1}, std::tuple{"bench-type-payment-in", 9, 1}}) {
            if (!db.select(tt).where(tt.id().equals(QString::fromLatin1(id))).get().empty())
                continue;
            auto c = TransactionTypesCompanion::insert(QString::fromLatin1(id), direction, module);
            c.id = QString::fromLatin1(id);
            db.insert(tt, c);
        }
    });
    auto shared = std::shared_ptr<AppDatabase>(&db, [](AppDatabase*) {});
    AccountRepository accounts(shared);
    if (!accounts.getById(kBank)) {
        AccountModel a;
        a.id = kBank;
        a.companyId = shop::kCompany;
        a.type = 1;
        a.name = QStringLiteral("HDFC Current");
        a.initialBalanceDate = today;
        a.createdAt = today;
        accounts.insert(a);
    }
    TransactionRepository transactions(shared, std::make_shared<AccountTransactionRepository>(shared, std::make_shared<AccountRepository>(shared)));
    for (const QString& id : kEarlier) {
        if (transactions.getById(id))
            continue;
        TransactionModel t;
        t.id = id;
        t.companyId = shop::kCompany;
        t.transactionTypeId = QStringLiteral("bench-type-payment-in");
        t.partyId = kCustomer;
        t.transactionType = 1;
        t.amount = 1e12;
        t.balanceAmount = 1e12;
        t.paymentStatus = 1;
        t.transactionDate = today;
        t.createdAt = today;
        transactions.insert(t);
    }
}

// The holder and the inputs of one bill: 20 lines of items whose batch lies in the first
// warehouse, one unit picked from each batch.
class BillMaker {
public:
    BillMaker(const std::shared_ptr<AppDatabase>& db, const QDateTime& today, int items)
        : m_today(today)
        , m_items(items)
    {
        (void)db;
    }

    // The next bill takes the items of `round`: each round has 20 of its own.
    void startRound(int round) { m_next = round * kLines; }
    // The holder's items read again at the next save, as at a timed run: a round's items have
    // left the holder's cache by the time its run comes round again.
    void forgetItems() { m_cubit.clearItemCache(); }

    QString create() { return save(draft()); }

    // What the editor hands over for a save, made before the save's clock starts.
    struct Draft {
        std::vector<SaleItemModel> lines;
        BatchSelections picks;
        OrderedJson links;
        TransactionPaymentModel paid;
        SaleModel header;
    };

    // The inputs of the next bill, as create saves them.
    Draft draft()
    {
        Draft d;
        d.lines = makeLines();
        for (const auto& l : d.lines)
            d.picks[*l.id] = {pick(l.productId)};
        d.links = links();
        d.paid = bankPayment();
        d.header = header();
        return d;
    }

    QString save(Draft d)
    {
        waitForTask(m_cubit.createSaleOrder(std::move(d.lines), std::move(d.links), {std::move(d.paid)}, std::move(d.header),
                                            std::vector<AdditionalChargeModel>{}, std::move(d.picks)));
        if (!std::holds_alternative<SaleSuccess>(m_cubit.state()))
            throw std::runtime_error(failure("save"));
        return *m_cubit.lastSavedId();
    }

    // One more unit on every line.
    void edit(const QString& id)
    {
        auto sale = m_cubit.getSaleById(id);
        auto lines = m_cubit.getSaleItems(id);
        auto payments = m_cubit.getSalePayments(id);
        if (!sale || !lines || !payments)
            throw std::runtime_error("the saved bill cannot be read back");
        BatchSelections picks;
        double total = 0;
        for (auto& l : *lines) {
            l.quantity += 1;
            l.subTotal = l.totalAmount = l.taxableAmount = l.quantity * l.pricePerUnit;
            total += l.totalAmount;
            picks[*l.id] = {pick(l.productId, l.quantity)};
        }
        sale->totalAmount = sale->totalAmountWithTax = total;
        waitForTask(m_cubit.updateSale(*sale, *lines, *payments, links(), {}, picks));
        if (!std::holds_alternative<SaleSuccess>(m_cubit.state()))
            throw std::runtime_error(failure("edit"));
    }

    void remove(const QString& id)
    {
        if (!waitForTask(m_cubit.deleteSaleOrder(id)))
            throw std::runtime_error(failure("delete"));
    }

private:
    std::string failure(const char* what) const
    {
        const auto* f = std::get_if<SaleFailure>(&m_cubit.state());
        return std::string(what) + " failed: " + (f ? f->error.toStdString() : std::string("no result"));
    }

    std::vector<SaleItemModel> makeLines()
    {
        std::vector<SaleItemModel> lines;
        for (int n = 0; n < kLines; ++n) {
            // Items 0, 3, 6, ... keep their batch in the first warehouse; move through them so no
            // batch runs dry over many runs.
            const int item = (m_next++ * 3) % (m_items - m_items % 3);
            SaleItemModel l;
            l.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            l.productId = shop::itemId(item);
            l.quantity = 1;
            l.unitId = shop::kUnit;
            l.pricePerUnit = 10.0 + item % 90;
            l.subTotal = l.totalAmount = l.taxableAmount = l.pricePerUnit;
            lines.push_back(l);
        }
        m_total = 0;
        for (const auto& l : lines)
            m_total += l.totalAmount;
        return lines;
    }

    static BatchModel pick(const QString& itemId, double qty = 1)
    {
        const int item = itemId.mid(5).toInt();
        BatchModel b;
        b.id = shop::batchId(item);
        b.itemId = itemId;
        b.batchNumber = QStringLiteral("B%1").arg(item);
        b.quantity = qty;
        return b;
    }

    TransactionPaymentModel bankPayment() const
    {
        TransactionPaymentModel p;
        p.paymentType = 3;
        p.amount = 100;
        p.accountId = kBank;
        p.paymentDate = m_today;
        p.paymentStatus = 2;
        return p;
    }

    static OrderedJson links()
    {
        OrderedJson a = OrderedJson::array();
        for (const QString& id : kEarlier)
            a.push_back(OrderedJson{{"transactionId", id.toStdString()}, {"amount", 50}});
        return a;
    }

    SaleModel header() const
    {
        SaleModel s;
        s.companyId = shop::kCompany;
        s.type = DocumentType::bill;
        s.status = DocumentStatus::active;
        s.orderNo = QStringLiteral("BENCH-%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        s.orderDate = m_today;
        s.customerId = kCustomer;
        s.warehouseId = shop::warehouseId(0);
        s.totalAmount = s.totalAmountWithTax = m_total;
        s.financialYearId = shop::kYear;
        s.createdBy = shop::kUser;
        return s;
    }

    QDateTime m_today;
    int m_items;
    SaleCubit m_cubit{documentHolderStoresOf(getIt())};
    int m_next = 0;
    double m_total = 0;
};

// The rows a save made for bill `saleId`: the bill, its lines and their batch picks, its movements,
// charges and ledger entries. Their ids are given fresh ones in a replay even where the save read
// one before writing it.
std::vector<QString> madeFor(AppDatabase& db, const QString& saleId)
{
    std::vector<QString> ids{saleId};
    for (const char* table : {"sale_items", "sale_item_batches", "stock_transaction", "transactions", "additional_charges"})
        for (const auto& row : db.customSelect(QStringLiteral("SELECT id FROM %1 WHERE sale_id = ?").arg(QLatin1String(table)), {db::toSql(saleId)}))
            ids.push_back(row.readText(QStringLiteral("id")));
    return ids;
}

} // namespace

void addDocumentPaths(const std::shared_ptr<AppDatabase>& db, PlainSql& plain, const QDateTime& today, int items)
{
    // The holder as the program builds it, with this file as its database; sends are left queued
    // (no server), so each path is the local work of a save.
    SessionManager::saveSession(QStringLiteral("bench-token"), shop::kCompany, shop::kUser, QStringLiteral("Busy Shop"));
    auto& locator = getIt();
    locator.registerLazySingleton<AppDatabase>([db] { return db; });
    registerApiServices(locator);
    registerSyncServices(locator);
    registerMasterDataServices(locator);
    registerTransactionServices(locator);
    if (!locator.isRegistered<FinancialYearRepository>())
        locator.registerLazySingleton<FinancialYearRepository>([db] { return std::make_shared<FinancialYearRepository>(db); });
    registerDocumentServices(locator);
    NetworkHelper::setOverrideForTests(false);
    ensureDocumentRows(*db, today);
    // The queue rows of a file written before the queue kept record ids get theirs now, not
    // inside the first captured save (a one-time fill the floor would replay at every run).
    PendingBodies::fillRecordIds();
    // The registry is filled in any case: the report paths find their repositories there.
    if (!benchpaths::selected("bill save, 20 lines (document holder)") && !benchpaths::selected("bill edit, 20 lines (document holder)")
        && !benchpaths::selected("bill delete, 20 lines (document holder)"))
        return;

    auto maker = std::make_shared<BillMaker>(db, today, items);
    // Each path's runs go through rounds of items of their own (the save's, then the edit's, then
    // the deletion's), captured here, so that the floor replays the rows the program works on.
    const auto rounds = [&](const char* path, int first, const std::function<benchpaths::Round()>& captureOne) {
        return benchpaths::captureRounds(path, kRounds, [&](int r) {
            maker->startRound(first + r);
            maker->forgetItems();
            return captureOne();
        });
    };
    const char* savePath = "bill save, 20 lines (document holder)";
    const char* editPath = "bill edit, 20 lines (document holder)";
    const char* deletePath = "bill delete, 20 lines (document holder)";
    // A change is replayed on a bill of its own, as the program's run makes one: the save's and
    // the change's statements together with the same fresh ids, only the change timed. (Replayed
    // on the captured bill, every edit added a ledger row to that one bill.)
    const auto saveThen = [&](const std::function<void(const QString&)>& change) {
        QString id;
        auto statements = capture(*db, [&] { id = maker->create(); });
        const std::size_t from = statements.size();
        const auto changed = capture(*db, [&] { change(id); });
        statements.insert(statements.end(), changed.begin(), changed.end());
        return benchpaths::Round{std::move(statements), madeFor(*db, id), from};
    };
    const auto saves = rounds(savePath, 0, [&] {
        QString id;
        auto statements = capture(*db, [&] { id = maker->create(); });
        return benchpaths::Round{std::move(statements), madeFor(*db, id)};
    });
    const auto edits = rounds(editPath, kRounds, [&] { return saveThen([&](const QString& id) { maker->edit(id); }); });
    const auto deletes = rounds(deletePath, 2 * kRounds, [&] { return saveThen([&](const QString& id) { maker->remove(id); }); });

    // Profiled with the ids the save made renamed: its first read of the new bill's id would keep it.
    benchpaths::printRoundProfile(plain, "bill save", saves);
    benchpaths::printRoundProfile(plain, "bill edit", edits);
    benchpaths::printRoundProfile(plain, "bill delete", deletes);
    benchpaths::addRoundsPath(plain, savePath, saves, [maker](int round) {
        maker->startRound(round);
        // The editor's inputs (line ids, picks, header) are made before the clock: the floor
        // replays the save's statements only.
        auto bill = maker->draft();
        return timed([&] { maker->save(std::move(bill)); });
    });
    benchpaths::addRoundsPath(plain, editPath, edits, [maker](int round) {
        maker->startRound(kRounds + round);
        const QString id = maker->create();
        return timed([&] { maker->edit(id); });
    });
    benchpaths::addRoundsPath(plain, deletePath, deletes, [maker](int round) {
        maker->startRound(2 * kRounds + round);
        const QString id = maker->create();
        return timed([&] { maker->remove(id); });
    });
}
