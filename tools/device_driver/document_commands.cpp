#include "document_commands.h"

#include "utils/amounts/money.h"

#include <algorithm>

#include "composition/document_registrations.h"
#include "cubit/master_data_sync/master_data_sync_cubit.h"
#include "cubit/purchase/purchase_cubit.h"
#include "cubit/sale/sale_cubit.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/party_repository.h"
#include "repositories/purchase_additional_charge_repository.h"
#include "repositories/purchase_item_batch_repository.h"
#include "repositories/purchase_item_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_additional_charge_repository.h"
#include "repositories/sale_item_batch_repository.h"
#include "repositories/sale_item_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/warehouses_items_repository.h"
#include "db/table_base.h"
#include "utils/bounded_json.h"
#include "db/app_database.h"
#include "db/sync_queue_repository.h"
#include "services/documents/document_stock.h"
#include "services/documents/document_sync.h"
#include "sync/pending_bodies.h"
#include "composition/document_stores_lookup.h"
#include "composition/service_locator.h"
#include "session/session_manager.h"

#include <cmath>
#include <map>
#include <random>
#include <set>

namespace {

using Json = nlohmann::ordered_json;

QString str(const Json& j, const char* key, const QString& fallback = {})
{
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : fallback;
}

std::optional<QString> optStr(const Json& j, const char* key)
{
    const auto it = j.find(key);
    if (it == j.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

double num(const Json& j, const char* key, double fallback = 0.0)
{
    const auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : fallback;
}

// The parsed description of a document.
struct Description {
    bool sale = true;
    qint64 type = 2;
    Json raw;
    BatchSelections batches;
    std::vector<TransactionPaymentModel> payments;
    Json links = Json::array();
    std::vector<AdditionalChargeModel> charges;
    double linesTotal = 0.0;
};

Description parse(const QString& text)
{
    Description d;
    d.raw = Json::parse(text.toStdString(), nullptr, false);
    if (d.raw.is_discarded() || !d.raw.is_object())
        throw DeviceCommandError("The document description is not a JSON object");
    const QString kind = str(d.raw, "kind", QStringLiteral("sale"));
    if (kind != QLatin1String("sale") && kind != QLatin1String("purchase"))
        throw DeviceCommandError("\"kind\" must be \"sale\" or \"purchase\"");
    d.sale = kind == QLatin1String("sale");
    d.type = static_cast<qint64>(num(d.raw, "type", 2));
    if (d.type < 1 || d.type > (d.sale ? 4 : 3))
        throw DeviceCommandError("\"type\" is not a document type of that kind");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const auto& p : d.raw.value("payments", Json::array())) {
        TransactionPaymentModel m;
        m.id = optStr(p, "id");
        m.paymentType = static_cast<qint64>(num(p, "type", 1));
        m.amount = num(p, "amount");
        m.accountId = optStr(p, "account");
        m.refNo = optStr(p, "ref");
        m.paymentDate = now;
        m.paymentStatus = m.paymentType == 2 ? 1 : 2;
        d.payments.push_back(m);
    }
    if (d.raw.contains("links") && d.raw["links"].is_array())
        d.links = d.raw["links"];
    for (const auto& c : d.raw.value("charges", Json::array())) {
        AdditionalChargeModel m;
        m.id = str(c, "id", db::newUuidV4());
        m.name = str(c, "name");
        m.amount = num(c, "amount");
        m.isTaxable = c.value("taxable", false);
        m.taxRate = num(c, "rate");
        d.charges.push_back(m);
    }
    return d;
}

template <typename Line>
std::vector<Line> linesOf(Description& d)
{
    std::vector<Line> out;
    for (const auto& l : d.raw.value("lines", Json::array())) {
        Line line;
        line.id = optStr(l, "id");
        if (!line.id)
            line.id = db::newUuidV4();
        line.productId = str(l, "item");
        if (line.productId.isEmpty())
            throw DeviceCommandError("Every line needs an \"item\"");
        line.quantity = num(l, "quantity", 1);
        line.unitId = str(l, "unit");
        line.pricePerUnit = num(l, "price");
        // To the paisa, as the editor's line arithmetic hands a line over.
        line.subTotal = line.taxableAmount = line.totalAmount = amounts::inPaise(line.quantity * line.pricePerUnit);
        d.linesTotal = amounts::inPaise(d.linesTotal + line.totalAmount);
        if (l.contains("batches") && l["batches"].is_array()) {
            std::vector<BatchModel> picks;
            for (const auto& b : l["batches"]) {
                BatchModel m;
                m.id = str(b, "id", db::newUuidV4());
                m.itemId = line.productId;
                m.batchNumber = str(b, "number", m.id);
                m.quantity = num(b, "quantity");
                m.expiryDate = std::nullopt;
                picks.push_back(m);
            }
            d.batches[*line.id] = picks;
        }
        out.push_back(line);
    }
    return out;
}

template <typename Header>
void fillHeader(Header& h, const Description& d)
{
    const Json& j = d.raw;
    h.companyId = SessionManager::getCompanyId().value_or(QString());
    h.type = codeOf<DocumentType>(d.type);
    h.orderNo = optStr(j, "number");
    h.orderDate = QDateTime::currentDateTimeUtc();
    // A document dated as the editor's date field gives it (the start of that day), saved now.
    if (const QString day = str(j, "date"); !day.isEmpty()) {
        const QDate date = QDate::fromString(day, Qt::ISODate);
        if (!date.isValid())
            throw DeviceCommandError("\"date\" is not yyyy-MM-dd: " + day.toStdString());
        h.orderDate = date.startOfDay();
    }
    h.warehouseId = str(j, "warehouse");
    double charges = 0.0;
    for (const auto& c : d.charges)
        charges += c.amount + (c.isTaxable ? c.amount * c.taxRate / 100.0 : 0.0);
    h.totalAmount = h.totalAmountWithTax = amounts::inPaise(num(j, "total", d.linesTotal + charges));
    // As the editor hands them over: paid with the document, and what stays open after the links.
    double paid = 0.0;
    for (const auto& p : d.payments)
        paid += p.amount;
    double linked = 0.0;
    for (const auto& l : d.links)
        linked += l.is_object() && l.contains("amount") && l["amount"].is_number() ? l["amount"].get<double>() : 0.0;
    h.advanceAmount = paid;
    h.balanceAmount = std::max(0.0, amounts::inPaise(h.totalAmountWithTax - paid - linked));
    h.financialYearId = str(j, "year", h.financialYearId);
    h.prefixId = optStr(j, "prefix");
    h.createdBy = SessionManager::getUserId().value_or(QString());
    if (j.contains("status"))
        h.status = codeOf<DocumentStatus>(static_cast<qint64>(num(j, "status", 1)));
}

QString failureText(const SaleState& s)
{
    if (const auto* f = std::get_if<SaleFailure>(&s))
        return f->error;
    return {};
}

QString failureText(const PurchaseState& s)
{
    if (const auto* f = std::get_if<PurchaseFailure>(&s))
        return f->error;
    return {};
}

Json toJsonList(const auto& items)
{
    Json a = Json::array();
    for (const auto& i : items)
        a.push_back(i.toJson());
    return a;
}

Json showDocument(bool sale, const QString& id)
{
    Json out{{"ok", true}};
    std::vector<QString> items;
    QString warehouse;
    QString party;
    std::optional<TransactionModel> txn;
    if (sale) {
        const auto s = getIt().get<SaleRepository>()->getById(id);
        if (!s)
            throw DeviceCommandError("No sale " + id.toStdString());
        out["document"] = s->toJson();
        const auto lines = getIt().get<SaleItemRepository>()->getBySaleId(id);
        out["lines"] = toJsonList(lines);
        for (const auto& l : lines)
            items.push_back(l.productId);
        out["batch_picks"] = toJsonList(getIt().get<SaleItemBatchRepository>()->getBatchesForSale(id));
        out["charges"] = toJsonList(getIt().get<SaleAdditionalChargeRepository>()->getBySaleId(id));
        out["stock_transactions"] = toJsonList(getIt().get<StockTransactionRepository>()->getBySaleId(id));
        txn = getIt().get<TransactionRepository>()->getBySaleId(id);
        warehouse = s->warehouseId;
        party = s->customerId;
    } else {
        const auto p = getIt().get<PurchaseRepository>()->getById(id);
        if (!p)
            throw DeviceCommandError("No purchase " + id.toStdString());
        out["document"] = p->toJson();
        const auto lines = getIt().get<PurchaseItemRepository>()->getByPurchaseId(id);
        out["lines"] = toJsonList(lines);
        for (const auto& l : lines)
            items.push_back(l.productId);
        out["batch_rows"] = toJsonList(getIt().get<PurchaseItemBatchRepository>()->getBatchesForPurchase(id));
        out["charges"] = toJsonList(getIt().get<PurchaseAdditionalChargeRepository>()->getByPurchaseId(id));
        out["stock_transactions"] = toJsonList(getIt().get<StockTransactionRepository>()->getByPurchaseId(id));
        txn = getIt().get<TransactionRepository>()->getByPurchaseId(id);
        warehouse = p->warehouseId;
        party = p->vendorId;
    }
    out["transaction"] = txn ? txn->toJson() : Json(nullptr);
    out["payments"] = txn ? toJsonList(getIt().get<TransactionPaymentRepository>()->listByTransaction(*txn->id)) : Json::array();
    out["account_transactions"] = txn ? toJsonList(getIt().get<AccountTransactionRepository>()->getByTransactionId(*txn->id)) : Json::array();
    const auto p = getIt().get<PartyRepository>()->getById(party);
    out["party"] = p ? p->toJson() : Json(nullptr);
    Json stock = Json::array();
    std::set<QString> seen;
    for (const auto& item : items) {
        if (!seen.insert(item).second)
            continue;
        const auto row = getIt().get<WarehousesItemsRepository>()->getWarehouseItem(item, warehouse);
        stock.push_back(Json{{"item_id", item.toStdString()}, {"warehouse_id", warehouse.toStdString()},
                             {"quantity", row ? Json(row->availableQuantity) : Json(nullptr)}});
    }
    out["stock"] = stock;
    return out;
}

QCoro::Task<Json> saveDocument(DeviceCommand command, bool edit)
{
    const QString text = command.arguments.value(edit ? 1 : 0);
    if (text.isEmpty())
        throw DeviceCommandError(edit ? "edit-document needs an id and a JSON description" : "create-document needs a JSON description");
    Description d = parse(text);
    const QString editId = edit ? command.arguments.value(0) : QString();
    if (d.sale) {
        auto lines = linesOf<SaleItemModel>(d);
        SaleModel header;
        if (edit) {
            const auto stored = getIt().get<SaleRepository>()->getById(editId);
            if (!stored)
                throw DeviceCommandError("No sale " + editId.toStdString());
            header = *stored;
        }
        fillHeader(header, d);
        header.customerId = str(d.raw, "party", header.customerId);
        if (const auto src = optStr(d.raw, "source"))
            header.saleOrderId = src;
        if (!edit && header.status == DocumentStatus::active && header.type == DocumentType::quotation)
            header.status = DocumentStatus::draft;
        SaleCubit cubit(documentHolderStoresOf(getIt()));
        std::optional<BatchSelections> picks;
        if (!d.batches.empty())
            picks = d.batches;
        if (edit)
            co_await cubit.updateSale(header, lines, d.payments, d.links, d.charges, picks);
        else
            co_await cubit.createSaleOrder(lines, d.links, d.payments, header, d.charges, picks);
        if (!std::holds_alternative<SaleSuccess>(cubit.state()))
            co_return Json{{"ok", false}, {"error", failureText(cubit.state()).toStdString()}};
        // The document is shown as its send left it.
        auto sent = document_sync::sendsEnded();
        co_await std::move(sent);
        Json out = showDocument(true, *cubit.lastSavedId());
        co_return out;
    }
    auto lines = linesOf<PurchaseItemModel>(d);
    PurchaseModel header;
    if (edit) {
        const auto stored = getIt().get<PurchaseRepository>()->getById(editId);
        if (!stored)
            throw DeviceCommandError("No purchase " + editId.toStdString());
        header = *stored;
    }
    fillHeader(header, d);
    header.vendorId = str(d.raw, "party", header.vendorId);
    if (const auto src = optStr(d.raw, "source"))
        header.purchaseOrderId = src;
    PurchaseCubit cubit(documentHolderStoresOf(getIt()));
    if (edit)
        co_await cubit.updatePurchaseOrder(header, lines, d.payments, d.links, d.charges, d.batches);
    else
        co_await cubit.createPurchaseOrder(d.charges, d.batches, lines, d.links, d.payments, header);
    if (!std::holds_alternative<PurchaseSuccess>(cubit.state()))
        co_return Json{{"ok", false}, {"error", failureText(cubit.state()).toStdString()}};
    auto sent = document_sync::sendsEnded();
    co_await std::move(sent);
    co_return showDocument(false, *cubit.lastSavedId());
}

bool saleKind(const DeviceCommand& command)
{
    const QString kind = command.arguments.value(0);
    if (kind != QLatin1String("sale") && kind != QLatin1String("purchase"))
        throw DeviceCommandError(command.name.toStdString() + " needs sale or purchase and an id");
    if (command.arguments.value(1).isEmpty())
        throw DeviceCommandError(command.name.toStdString() + " needs an id");
    return kind == QLatin1String("sale");
}

QCoro::Task<Json> deleteDocument(DeviceCommand command)
{
    const bool sale = saleKind(command);
    const QString id = command.arguments.value(1);
    if (sale) {
        SaleCubit cubit(documentHolderStoresOf(getIt()));
        const auto deleted = co_await cubit.deleteSaleOrder(id);
        if (!deleted)
            co_return Json{{"ok", false}, {"error", failureText(cubit.state()).isEmpty() ? "No such sale" : failureText(cubit.state()).toStdString()}};
        co_return Json{{"ok", true}, {"deleted", deleted->toJson()}};
    }
    PurchaseCubit cubit(documentHolderStoresOf(getIt()));
    const auto deleted = co_await cubit.deletePurchaseOrder(id);
    if (!deleted)
        co_return Json{{"ok", false}, {"error", failureText(cubit.state()).toStdString()}};
    co_return Json{{"ok", true}, {"deleted", deleted->toJson()}};
}

// Sale bills saved, edited and deleted online one after the other, chosen at random from
// `seed`: each change is reported as {"committed": id, "op": ...} once it was written and its send
// ended (a test kills the process at random moments, also while a change is written or sent).
QCoro::Task<Json> documentRounds(DeviceCommand command)
{
    bool ok = false;
    const int count = command.arguments.value(0).toInt(&ok);
    const QString party = command.arguments.value(1);
    const QString item = command.arguments.value(2);
    const unsigned seed = command.arguments.value(3).toUInt();
    if (!ok || count < 0 || party.isEmpty() || item.isEmpty())
        throw DeviceCommandError("document-rounds needs a count, a party id, an item id and a seed");
    std::mt19937 random(seed);
    auto database = getIt().get<AppDatabase>();
    for (int i = 0; i < count; ++i) {
        QStringList live;
        for (const auto& row : database->customSelect(
                 QStringLiteral("SELECT id FROM sales WHERE deleted_at IS NULL AND type = 2 ORDER BY created_at")))
            live << row.readText(QStringLiteral("id"));
        const int roll = int(random() % 100);
        const int quantity = 1 + int(random() % 5);
        const int price = 10 + int(random() % 7);
        Json description{{"kind", "sale"}, {"type", 2}, {"party", party.toStdString()}, {"warehouse", "wh-1"}, {"year", "fy-1"},
                         {"lines", Json::array({Json{{"item", item.toStdString()}, {"quantity", quantity}, {"price", price}}})}};
        DeviceCommand step;
        QString op;
        Json result;
        if (live.isEmpty() || roll < 45) {
            op = QStringLiteral("create");
            description["number"] = ("K-" + db::newUuidV4().left(8)).toStdString();
            step.arguments = {QString::fromStdString(description.dump())};
            auto saving = saveDocument(step, false);
            result = co_await std::move(saving);
        } else if (roll < 80) {
            op = QStringLiteral("edit");
            const QString id = live.at(int(random() % unsigned(live.size())));
            const auto stored = getIt().get<SaleRepository>()->getById(id);
            description["number"] = stored && stored->orderNo ? stored->orderNo->toStdString() : std::string("K-edit");
            step.arguments = {id, QString::fromStdString(description.dump())};
            auto saving = saveDocument(step, true);
            result = co_await std::move(saving);
        } else {
            op = QStringLiteral("delete");
            step.name = QStringLiteral("delete-document");
            step.arguments = {QStringLiteral("sale"), live.at(int(random() % unsigned(live.size())))};
            auto deleting = deleteDocument(step);
            result = co_await std::move(deleting);
        }
        if (!result.value("ok", false))
            co_return Json{{"ok", false}, {"error", result.value("error", std::string("a change failed"))}, {"op", op.toStdString()}};
        const Json& document = result.contains("document") ? result["document"] : result["deleted"];
        if (command.progress)
            command.progress(Json{{"committed", document["id"]}, {"op", op.toStdString()}});
    }
    co_return Json{{"ok", true}, {"written", count}};
}

// The sale documents on file and what must hold of them (checked in SQL over the file): a live
// document has lines, one ledger transaction of its total and its stock movements; a deleted one
// has none of them live; per-warehouse stock is the sum of the live movements; a party's balance
// is the sum of its live bills; the queue holds at most one body per record and kind.
Json checkDocuments()
{
    auto database = getIt().get<AppDatabase>();
    auto count = [&](const QString& sql, const QString& id) {
        return database->customSelect(sql, {id}).front().readInt(QStringLiteral("n"));
    };
    QStringList integrity;
    for (const auto& row : database->customSelect(QStringLiteral("PRAGMA integrity_check")))
        integrity << row.readText(QStringLiteral("integrity_check"));
    Json violations = Json::array();
    auto violation = [&](const QString& text) { violations.push_back(text.toStdString()); };

    std::map<QString, Json> queued;
    std::set<QString> kinds;
    for (const auto& row : getIt().get<SyncQueueRepository>()->getAll()) {
        const auto body = bounded_json::parse(row.payload.toUtf8());
        const auto key = body ? PendingBodies::keyOf(row.type, *body) : std::nullopt;
        if (!key)
            continue;
        if (!kinds.insert(key->text() + QLatin1Char('\n') + row.type).second)
            violation(QStringLiteral("two queued %1 bodies of %2").arg(row.type, key->recordId));
        queued[key->recordId].push_back(row.type.toStdString());
    }

    Json sales = Json::object();
    std::map<QString, double> owed;
    for (const auto& row : database->customSelect(
             QStringLiteral("SELECT id, deleted_at, version, type, customer_id, total_amount_with_tax, order_no FROM sales"))) {
        const QString id = row.readText(QStringLiteral("id"));
        const bool deleted = !row.isNull(QStringLiteral("deleted_at"));
        const double total = row.readReal(QStringLiteral("total_amount_with_tax"));
        const qint64 lines = count(QStringLiteral("SELECT COUNT(*) AS n FROM sale_items WHERE sale_id = ? AND deleted_at IS NULL"), id);
        const qint64 movements = count(QStringLiteral("SELECT COUNT(*) AS n FROM stock_transaction WHERE sale_id = ? AND deleted_at IS NULL"), id);
        const auto txns = database->customSelect(
            QStringLiteral("SELECT id, amount, balance_amount, party_id FROM transactions WHERE sale_id = ? AND deleted_at IS NULL"), {id});
        if (deleted && (lines || movements || !txns.empty()))
            violation(QStringLiteral("deleted sale %1 keeps live lines, movements or ledger rows").arg(id));
        if (!deleted && row.readInt(QStringLiteral("type")) == 2) {
            if (lines == 0 || movements != lines || txns.size() != 1)
                violation(QStringLiteral("live bill %1 has %2 lines, %3 movements, %4 ledger rows").arg(id).arg(lines).arg(movements).arg(txns.size()));
            for (const auto& t : txns) {
                if (std::abs(t.readReal(QStringLiteral("amount")) - total) > 1e-6)
                    violation(QStringLiteral("ledger amount of %1 is not its total").arg(id));
                double paid = 0.0;
                for (const auto& l : getIt().get<TransactionPaymentRepository>()->listByTransaction(t.readText(QStringLiteral("id"))))
                    if (l.paymentType != 4)
                        paid += l.amount;
                if (std::abs(t.readReal(QStringLiteral("balance_amount")) - (total - paid)) > 1e-6)
                    violation(QStringLiteral("ledger balance of %1").arg(id));
                owed[t.readText(QStringLiteral("party_id"))] += total - paid;
            }
        }
        sales[id.toStdString()] = Json{{"deleted", deleted},
                                       {"version", row.readInt(QStringLiteral("version"))},
                                       {"total", total},
                                       {"order_no", row.readText(QStringLiteral("order_no")).toStdString()},
                                       {"lines", lines},
                                       {"queued", queued.count(id) ? queued[id] : Json::array()}};
    }

    // Per-warehouse stock against the live stock-moving movements.
    std::map<std::pair<QString, QString>, double> expected;
    const DocumentStores stores = documentStoresOf(getIt());
    ItemCache cache(stores.items, QStringLiteral("[Driver]"));
    DocumentStock stock(cache, stores);
    for (const auto& r : database->customSelect(QStringLiteral("SELECT id FROM stock_transaction WHERE deleted_at IS NULL"))) {
        const auto m = getIt().get<StockTransactionRepository>()->getStockTransactionById(r.readText(QStringLiteral("id")));
        if (!m || !StockTransactionRepository::movesStock(m->transactionType))
            continue;
        const double q = stock.baseQuantity(*m);
        expected[{m->itemId, m->warehouseId}] += m->type == QLatin1String("in") ? q : -q;
    }
    for (const auto& r : database->customSelect(
             QStringLiteral("SELECT item_id, warehouse_id, available_quantity FROM warehouses_items WHERE deleted_at IS NULL"))) {
        const auto key = std::make_pair(r.readText(QStringLiteral("item_id")), r.readText(QStringLiteral("warehouse_id")));
        if (std::abs(r.readReal(QStringLiteral("available_quantity")) - expected[key]) > 1e-6)
            violation(QStringLiteral("stock of %1 in %2 is not the sum of its movements").arg(key.first, key.second));
    }
    for (const auto& [party, amount] : owed) {
        const auto p = getIt().get<PartyRepository>()->getById(party);
        const double balance = p ? (p->typeOfBalance == 2 ? -p->totalBalance.value_or(0) : p->totalBalance.value_or(0)) : 0.0;
        if (std::abs(balance - amount) > 1e-6)
            violation(QStringLiteral("balance of party %1 is %2, its live bills %3").arg(party).arg(balance).arg(amount));
    }
    const bool healthy = integrity == QStringList{QStringLiteral("ok")};
    return Json{{"ok", healthy && violations.empty()},
                {"integrity", integrity.join(QLatin1Char(' ')).toStdString()},
                {"violations", violations},
                {"sales", sales}};
}

// The reference-data pull ("/sync/master-data": financial years, taxes, transaction types, ...).
QCoro::Task<Json> pullReference()
{
    std::shared_ptr<MasterDataSyncCubit> cubit(getIt().create<MasterDataSyncCubit>());
    co_await cubit->syncMasterDataForSyncQueue();
    if (const auto* failure = std::get_if<MasterDataSyncFailure>(&cubit->state()))
        co_return Json{{"ok", false}, {"error", failure->message.toStdString()}};
    co_return Json{{"ok", std::holds_alternative<MasterDataSyncSuccess>(cubit->state())}};
}

} // namespace

bool isDocumentCommand(const QString& name)
{
    return name == QLatin1String("create-document") || name == QLatin1String("edit-document")
        || name == QLatin1String("delete-document") || name == QLatin1String("show-document")
        || name == QLatin1String("pull-reference") || name == QLatin1String("document-rounds")
        || name == QLatin1String("check-documents");
}

QCoro::Task<nlohmann::ordered_json> runDocumentCommand(DeviceCommand command)
{
    if (command.name == QLatin1String("create-document"))
        co_return co_await saveDocument(std::move(command), false);
    if (command.name == QLatin1String("edit-document"))
        co_return co_await saveDocument(std::move(command), true);
    if (command.name == QLatin1String("delete-document"))
        co_return co_await deleteDocument(std::move(command));
    if (command.name == QLatin1String("pull-reference"))
        co_return co_await pullReference();
    if (command.name == QLatin1String("document-rounds"))
        co_return co_await documentRounds(std::move(command));
    if (command.name == QLatin1String("check-documents"))
        co_return checkDocuments();
    const bool sale = saleKind(command);
    co_return showDocument(sale, command.arguments.value(1));
}

QString documentCommandUsage()
{
    return QStringLiteral(
        "  pull-reference                     the reference-data pull (years, taxes, transaction types)\n"
        "  create-document '<json>'           save a new sale or purchase document with all its effects\n"
        "  edit-document <id> '<json>'        store the description over the stored document\n"
        "  delete-document sale|purchase <id> delete a document and undo its effects\n"
        "  show-document sale|purchase <id>   the stored document with its lines, batches, stock,\n"
        "                                     ledger transaction, payments, account entries and party\n"
        "  document-rounds <count> <party> <item> <seed>\n"
        "                                     sale bills saved, edited and deleted online at random,\n"
        "                                     each reported as {\"committed\": id, \"op\": ...}\n"
        "  check-documents                    the sales on file and the invariants of their books\n"
        "Document description (JSON):\n"
        "  {\"kind\": \"sale\"|\"purchase\", \"type\": 1 order|2 bill|3 return|4 quotation (sale only),\n"
        "   \"number\": \"INV-7\", \"party\": <party id>, \"warehouse\": <warehouse id>, \"year\": <financial year id>,\n"
        "   \"prefix\": <prefix id>, \"source\": <converted order id>, \"status\": n, \"total\": n (default: lines + charges),\n"
        "   \"date\": \"yyyy-MM-dd\" (the document's date; default: now),\n"
        "   \"lines\": [{\"id\", \"item\", \"quantity\", \"unit\", \"price\",\n"
        "              \"batches\": [{\"id\", \"number\", \"quantity\" (in the line's unit)}]}],\n"
        "   \"payments\": [{\"id\", \"type\": 1 cash|2 cheque|3 bank, \"amount\", \"account\", \"ref\"}],\n"
        "   \"links\": [{\"transactionId\": <earlier payment's ledger id>, \"amount\"}],\n"
        "   \"charges\": [{\"id\", \"name\", \"amount\", \"taxable\": true|false, \"rate\"}]}\n"
        "  An edit keeps a line or payment whose \"id\" is stored; lines and payments left out are removed.\n");
}
