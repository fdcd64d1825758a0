/*
 * Turns record models into JSON bodies: a main record, or an object that wraps it, with
 * device-only keys dropped and related records added under fixed keys. Sale and purchase orders
 * reach the same body by two routes: buildPayload makes a JSON tree, while bodyText writes the
 * text straight out through BodyText, so the two must keep the same keys, conditions and order.
 * Both read a Parts, a view of references and pointers that owns no record and needs the records
 * to stay alive. written() wraps such a view in a callback that runs bodyText later, with the
 * version handed to it. The other requests build only a tree, and nothing here keeps state between
 * calls.
 */
#include "sync/record_sync_payloads.h"

#include "models/json_fields.h"
#include "models/json_text.h"
#include "models/record_text.h"

#include <QDateTime>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Two cleanings: the order documents and accounts also drop the conflict flag; the others keep it.
enum class Clean { LocalAndConflict, LocalOnly };

// Takes the JSON by value, so the caller's copy keeps its flags. Erasing a key that is not there
// does nothing, so models without these flags can go through it too.
OrderedJson cleaned(OrderedJson json, Clean variant)
{
    json.erase("is_synced");
    // With LocalOnly a has_conflict key that the model writes stays in the body.
    if (variant == Clean::LocalAndConflict)
        json.erase("has_conflict");
    return json;
}

// Keeps the order of the models, and an empty vector gives an empty array, not null.
template <typename Model>
OrderedJson cleanedList(const std::vector<Model>& models, Clean variant)
{
    OrderedJson list = OrderedJson::array();
    for (const Model& m : models)
        list.push_back(cleaned(m.toJson(), variant));
    return list;
}

// A null pointer, a value that is not an array and an empty array all end as [], so the caller can
// set its key without a test. The elements are copied as they stand, with no flags dropped.
OrderedJson passedThrough(const OrderedJson* list)
{
    if (!list || !list->is_array() || list->empty())
        return OrderedJson::array();
    return *list;
}

OrderedJson passedThrough(std::optional<OrderedJson> list)
{
    if (!list || !list->is_array() || list->empty())
        return OrderedJson::array();
    return std::move(*list);
}

// Each charge as it is, with the document's id filled in where it has none.
OrderedJson chargesOf(const std::vector<AdditionalChargeModel>& charges, const char* documentKey,
                      const std::optional<QString>& documentId)
{
    OrderedJson list = OrderedJson::array();
    for (const AdditionalChargeModel& c : charges) {
        OrderedJson j = c.toJson();
        // A missing key and a null one are treated alike. A charge that already names a document
        // keeps that id, even if it differs from documentId.
        if (!j.contains(documentKey) || j[documentKey].is_null())
            j[documentKey] = json_rules::textValue(documentId);
        list.push_back(std::move(j));
    }
    return list;
}

// For dates that are plain values; the optional ones go through json_rules::dateTimeValue instead.
OrderedJson dateText(const QDateTime& value)
{
    return json_rules::isoText(value).toStdString();
}

// A document body written as compact text, member after member, in the order and form its JSON
// would have: the document's record (without the device-only keys) and then the lists and records
// that travel with it.
class BodyText {
public:
    // Writes the whole record first and then reopens it, so later members land in the same object
    // as the record's own. The buffer is reserved before anything is written, to spare regrowth
    // while the body is built.
    template <typename Record>
    explicit BodyText(const Record& document, std::size_t expected)
    {
        m_out.reserve(expected);
        // The depth returned counts the record's own braces, which finish() adds back. A flat
        // record gives 1, so m_deepest starts at 0.
        m_deepest = appendClean(document) - 1;
        m_out.pop_back(); // the record's '}': its members go on
        // For a record with no members the text was {} and is now a lone brace, so the next key
        // must not start with a comma.
        m_empty = m_out.back() == '{';
    }

    // Starts a member: the caller has to write exactly one value after it. Repeated keys are not
    // looked for, so a key already in the record would appear twice, where the tree built by
    // buildPayload would just replace the value.
    void key(const char* key)
    {
        if (!m_empty)
            m_out += ',';
        m_empty = false;
        json_text::appendKey(m_out, key);
    }

    // The depth passed on is that of the nested record with its own braces, 1 for a flat one.
    template <typename Record>
    void record(const char* k, const Record& r)
    {
        key(k);
        deeper(appendClean(r));
    }

    // Writes the records one by one into the shared buffer, with no JSON tree for the list. Its
    // text has to match what cleanedList gives for LocalAndConflict.
    template <typename Record>
    void list(const char* k, const std::vector<Record>& records)
    {
        key(k);
        m_out += '[';
        int deepest = 0;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (i > 0)
                m_out += ',';
            // Elements stand side by side, so the list is as deep as its deepest element, not as
            // their sum.
            deepest = std::max(deepest, appendClean(records[i]));
        }
        m_out += ']';
        // The 1 stands for the array. Flat records give 1 + 1 = 2, and finish() makes that 3 for
        // object, array and record. An empty list still counts 1.
        deeper(1 + deepest);
    }

    // For values that exist as a tree already, such as the charges whose document id had to be
    // filled in.
    void json(const char* k, const OrderedJson& value)
    {
        key(k);
        json_text::appendCompact(m_out, value);
        deeper(json_text::depth(value));
    }

    // A list passed through as it is (none, not a list or empty: an empty list).
    void passed(const char* k, const OrderedJson* list)
    {
        key(k);
        // The same three cases as in passedThrough, so both routes write [] for the same inputs.
        if (!list || !list->is_array() || list->empty()) {
            m_out += "[]";
            deeper(1);
        } else {
            json_text::appendCompact(m_out, *list);
            deeper(json_text::depth(*list));
        }
    }

    // Text written through out() by the caller, nesting `depth` deep.
    std::string& out() { return m_out; }
    // Has to be called after writing through out(), because raw text is not measured. A plain
    // value such as false needs no call, as it nests 0 deep.
    void deeper(int depth) { m_deepest = std::max(m_deepest, depth); }

    // The text, and in `depth` (when given) how deep it nests.
    std::string finish(int* depth)
    {
        // Closes the brace that the constructor took off; until then the text is not valid JSON.
        m_out += '}';
        if (depth)
            *depth = 1 + m_deepest;
        // The buffer is moved out, so this must be the last call on the object and be made once.
        return std::move(m_out);
    }

private:
    // Appends one record and returns its depth. It leaves out both flags, so BodyText matches
    // trees cleaned with LocalAndConflict; a LocalOnly body written with it would lose
    // has_conflict.
    template <typename Record>
    int appendClean(const Record& r)
    {
        return record_text::append(m_out, r, {"is_synced", "has_conflict"});
    }

    std::string m_out;
    // True while the outer object has no member yet; decides whether key() writes a comma.
    bool m_empty = true;
    int m_deepest = 0; // of the members written

};

// Room for a body of `lines` lines with their movements, about what a line's share takes.
std::size_t expectedSize(std::size_t lines)
{
    // Only a reservation, so a longer body still fits and merely grows the buffer. Ten lines
    // reserve 4096 + 10 * 1536 = 19456 bytes.
    return 4096 + lines * 1536;
}

// The document's header with `version` as its version, when one is given and it differs.
template <typename Model>
const Model& withVersion(const Model& header, std::optional<qint64> version, std::optional<Model>& changed)
{
    // The common case costs no copy: with version 4 asked for and 4 in the header, the header
    // itself is returned. With 5 the model is copied into `changed` and only the copy is altered.
    // The result refers to one of the two, so both must outlive its use.
    if (!version || *version == header.version)
        return header;
    changed = header;
    changed->version = *version;
    return *changed;
}

// The id and version are passed in because the header member has a different name in each
// request's Parts.
template <typename Request>
sync_outbox::WrittenBody writtenOf(typename Request::Parts in, const std::optional<QString>& id, qint64 version)
{
    // Copies of the callback share this one Parts. The shared pointer keeps the view alive, but
    // not the records it refers to; those stay the caller's duty.
    auto parts = std::make_shared<typename Request::Parts>(std::move(in));
    // The version given to the callback goes into the text and can differ from the one stored
    // beside it here.
    return {.id = id, .version = version, .write = [parts](qint64 v, int& depth) { return Request::bodyText(*parts, v, &depth); }};
}

} // namespace

namespace sync_payload {

// Works on copies and returns a new tree, calling itself for nested maps and lists. A list of maps
// with dates is therefore converted at every level, while other container types, such as a
// QVariantHash, fall to the default and come back untouched.
QVariant convertDateTimes(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return json_rules::isoText(value.toDateTime());
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = convertDateTimes(it.value());
        return map;
    }
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant& element : list)
            element = convertDateTimes(element);
        return list;
    }
    default:
        return value;
    }
}

std::optional<OrderedJson> scalarJson(const QVariant& value)
{
    // This is a filled optional that holds JSON null, not an empty optional. The empty one,
    // returned at the end, means that the kind is not handled here, so a caller must test the
    // optional and not the JSON inside it.
    if (!value.isValid() || value.isNull())
        return nullptr;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double:
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

// Tries scalarJson first and handles here the kinds it declines. Nested maps and lists are built
// by recursion.
OrderedJson variantJson(const QVariant& value)
{
    if (std::optional<OrderedJson> scalar = scalarJson(value))
        return std::move(*scalar);
    switch (value.typeId()) {
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QDateTime:
        return dateText(value.toDateTime());
    case QMetaType::QVariantMap: {
        OrderedJson out = OrderedJson::object();
        // A QVariantMap is sorted by key, so the members come out in key order and not in the
        // order they were put in.
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            out[it.key().toStdString()] = variantJson(it.value());
        return out;
    }
    // toList() also turns a string list into variants, so both kinds share one path.
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        OrderedJson out = OrderedJson::array();
        for (const QVariant& element : value.toList())
            out.push_back(variantJson(element));
        return out;
    }
    // Any kind not named above becomes its text; one that has no text form in Qt gives an empty
    // string.
    default:
        return value.toString().toStdString();
    }
}

} // namespace sync_payload

OrderedJson SaleOrderRequest::buildPayload(const Inputs& in)
{
    return buildPayload(partsOf(in));
}

// Takes addresses inside `in`, so the result must not outlive it, nor be used after one of its
// optionals is reset. An optional holding an empty vector gives a pointer that is not null, which
// is why the builders test for null and for empty.
SaleOrderRequest::Parts SaleOrderRequest::partsOf(const Inputs& in)
{
    return Parts{.sale = in.sale,
                 .items = in.items,
                 .stockTransactions = in.stockTransactions,
                 .transaction = in.transaction,
                 .payments = in.payments,
                 .accountTransactions = in.accountTransactions,
                 .linkedPayments = in.linkedPayments ? &*in.linkedPayments : nullptr,
                 .additionalCharges = in.additionalCharges,
                 .updatedParty = in.updatedParty ? &*in.updatedParty : nullptr,
                 .warehouseItemUpdates = in.warehouseItemUpdates ? &*in.warehouseItemUpdates : nullptr,
                 .saleItemBatches = in.saleItemBatches ? &*in.saleItemBatches : nullptr,
                 .batches = in.batches ? &*in.batches : nullptr};
}

OrderedJson SaleOrderRequest::buildPayload(Parts in)
{
    // The sale's own members form the top level of the body, and the related records are added
    // beside them.
    OrderedJson body = cleaned(in.sale.toJson(), Clean::LocalAndConflict);
    json_fields::makeRoom(body, 13);
    body["items"] = cleanedList(in.items, Clean::LocalAndConflict);
    body["stock_transactions"] = cleanedList(in.stockTransactions, Clean::LocalAndConflict);
    body["transaction"] = cleaned(in.transaction.toJson(), Clean::LocalAndConflict);
    body["payments"] = cleanedList(in.payments, Clean::LocalAndConflict);
    body["account_transactions"] = cleanedList(in.accountTransactions, Clean::LocalAndConflict);
    // Set even when there are no links, unlike updated_party, sale_batch_items and batches, whose
    // keys are left out when there is nothing to send.
    body["linked_payments"] = passedThrough(in.linkedPayments);
    body["additional_charges"] = chargesOf(in.additionalCharges, "sale_id", in.sale.id);
    if (in.updatedParty)
        body["updated_party"] = cleaned(in.updatedParty->toJson(), Clean::LocalAndConflict);
    body["warehouse_item_updates"] = passedThrough(in.warehouseItemUpdates);
    if (in.saleItemBatches && !in.saleItemBatches->empty())
        body["sale_batch_items"] = cleanedList(*in.saleItemBatches, Clean::LocalAndConflict);
    if (in.batches && !in.batches->empty()) {
        // The server only needs the quantity and the change times of the batches a sale draws from.
        OrderedJson list = OrderedJson::array();
        for (const BatchModel& b : *in.batches) {
            OrderedJson j = OrderedJson::object();
            j["id"] = b.id.toStdString();
            j["item_id"] = b.itemId.toStdString();
            j["quantity"] = b.quantity;
            j["updated_at"] = json_rules::dateTimeValue(b.updatedAt);
            j["deleted_at"] = json_rules::dateTimeValue(b.deletedAt);
            list.push_back(std::move(j));
        }
        body["batches"] = std::move(list);
    }
    body["is_conversion"] = false;
    return body;
}

// Follows buildPayload member by member, so a key, condition or order changed in one has to change
// in the other. A given version changes only the sale's own version member; the related records
// are written as they are.
std::string SaleOrderRequest::bodyText(const Parts& in, std::optional<qint64> version, int* depth)
{
    // Holds the altered copy of the sale, if one is needed, while the constructor of BodyText
    // reads it.
    std::optional<SaleModel> changed;
    BodyText body(withVersion(in.sale, version, changed), expectedSize(in.items.size()));
    body.list("items", in.items);
    body.list("stock_transactions", in.stockTransactions);
    body.record("transaction", in.transaction);
    body.list("payments", in.payments);
    body.list("account_transactions", in.accountTransactions);
    body.passed("linked_payments", in.linkedPayments);
    body.json("additional_charges", chargesOf(in.additionalCharges, "sale_id", in.sale.id));
    if (in.updatedParty)
        body.record("updated_party", *in.updatedParty);
    body.passed("warehouse_item_updates", in.warehouseItemUpdates);
    if (in.saleItemBatches && !in.saleItemBatches->empty())
        body.list("sale_batch_items", *in.saleItemBatches);
    if (in.batches && !in.batches->empty()) {
        // As buildPayload writes them: five members of each batch.
        body.key("batches");
        // Raw text can follow here because key() has already written the comma and the name.
        std::string& out = body.out();
        out += '[';
        bool first = true;
        for (const BatchModel& b : *in.batches) {
            if (!first)
                out += ',';
            first = false;
            out += "{\"id\":";
            json_text::appendText(out, b.id);
            out += ",\"item_id\":";
            json_text::appendText(out, b.itemId);
            out += ",\"quantity\":";
            json_text::appendFloat(out, b.quantity);
            // Each prefix brings its own comma and key. The dates are optional and held by
            // address, so an unset one is written as null and not left out.
            for (const auto& [key, at] : {std::pair{",\"updated_at\":", &b.updatedAt}, std::pair{",\"deleted_at\":", &b.deletedAt}}) {
                out += key;
                if (*at)
                    json_text::appendDateTime(out, **at);
                else
                    out += "null";
            }
            out += '}';
        }
        out += ']';
        // The array plus its flat objects, the same figure that list() reports for flat records.
        body.deeper(2);
    }
    body.key("is_conversion");
    body.out() += "false";
    return body.finish(depth);
}

sync_outbox::WrittenBody SaleOrderRequest::written(Parts in)
{
    // The id and version are read now, but the text is made only when the callback runs, so
    // changes to the records in between would show in the text and not in these two.
    const std::optional<QString> id = in.sale.id;
    const qint64 version = in.sale.version;
    return writtenOf<SaleOrderRequest>(std::move(in), id, version);
}

// The same kind of view as the sale's, bound to the life of `in`. The charges are optional here,
// so they too become a pointer.
PurchaseOrderRequest::Parts PurchaseOrderRequest::partsOf(const Inputs& in)
{
    return Parts{.purchase = in.purchase,
                 .items = in.items,
                 .stockTransactions = in.stockTransactions,
                 .transaction = in.transaction,
                 .paymentTransaction = in.paymentTransaction ? &*in.paymentTransaction : nullptr,
                 .payments = in.payments,
                 .accountTransactions = in.accountTransactions,
                 .linkedPayments = in.linkedPayments ? &*in.linkedPayments : nullptr,
                 .updatedParty = in.updatedParty ? &*in.updatedParty : nullptr,
                 .warehouseItemUpdates = in.warehouseItemUpdates ? &*in.warehouseItemUpdates : nullptr,
                 .additionalCharges = in.additionalCharges ? &*in.additionalCharges : nullptr,
                 .batches = in.batches ? &*in.batches : nullptr,
                 .purchaseItemBatches = in.purchaseItemBatches ? &*in.purchaseItemBatches : nullptr};
}

OrderedJson PurchaseOrderRequest::buildPayload(const Inputs& in)
{
    return buildPayload(partsOf(in));
}

// Differs from the sale in three ways: an optional payment_transaction, charges that may be
// absent, and batches sent as whole cleaned records and not cut to five members.
OrderedJson PurchaseOrderRequest::buildPayload(Parts in)
{
    OrderedJson body = cleaned(in.purchase.toJson(), Clean::LocalAndConflict);
    json_fields::makeRoom(body, 14);
    body["items"] = cleanedList(in.items, Clean::LocalAndConflict);
    body["stock_transactions"] = cleanedList(in.stockTransactions, Clean::LocalAndConflict);
    body["transaction"] = cleaned(in.transaction.toJson(), Clean::LocalAndConflict);
    if (in.paymentTransaction)
        body["payment_transaction"] = cleaned(in.paymentTransaction->toJson(), Clean::LocalAndConflict);
    body["payments"] = cleanedList(in.payments, Clean::LocalAndConflict);
    body["account_transactions"] = cleanedList(in.accountTransactions, Clean::LocalAndConflict);
    body["linked_payments"] = passedThrough(in.linkedPayments);
    // Absent charges still give an empty array, so the key is there either way.
    body["additional_charges"] = in.additionalCharges
                                     ? chargesOf(*in.additionalCharges, "purchase_id", in.purchase.id)
                                     : OrderedJson::array();
    if (in.updatedParty)
        body["updated_party"] = cleaned(in.updatedParty->toJson(), Clean::LocalAndConflict);
    body["warehouse_item_updates"] = passedThrough(in.warehouseItemUpdates);
    if (in.batches && !in.batches->empty())
        body["batches"] = cleanedList(*in.batches, Clean::LocalAndConflict);
    if (in.purchaseItemBatches && !in.purchaseItemBatches->empty())
        body["purchase_batch_items"] = cleanedList(*in.purchaseItemBatches, Clean::LocalAndConflict);
    body["is_conversion"] = false;
    return body;
}

// The text twin of buildPayload, to be changed together with it. The optional members are tested
// in the same way and at the same places, as a member written elsewhere would change the text.
std::string PurchaseOrderRequest::bodyText(const Parts& in, std::optional<qint64> version, int* depth)
{
    std::optional<PurchaseModel> changed;
    BodyText body(withVersion(in.purchase, version, changed), expectedSize(in.items.size()));
    body.list("items", in.items);
    body.list("stock_transactions", in.stockTransactions);
    body.record("transaction", in.transaction);
    if (in.paymentTransaction)
        body.record("payment_transaction", *in.paymentTransaction);
    body.list("payments", in.payments);
    body.list("account_transactions", in.accountTransactions);
    body.passed("linked_payments", in.linkedPayments);
    body.json("additional_charges",
              in.additionalCharges ? chargesOf(*in.additionalCharges, "purchase_id", in.purchase.id) : OrderedJson::array());
    if (in.updatedParty)
        body.record("updated_party", *in.updatedParty);
    body.passed("warehouse_item_updates", in.warehouseItemUpdates);
    if (in.batches && !in.batches->empty())
        body.list("batches", *in.batches);
    if (in.purchaseItemBatches && !in.purchaseItemBatches->empty())
        body.list("purchase_batch_items", *in.purchaseItemBatches);
    body.key("is_conversion");
    body.out() += "false";
    return body.finish(depth);
}

sync_outbox::WrittenBody PurchaseOrderRequest::written(Parts in)
{
    const std::optional<QString> id = in.purchase.id;
    const qint64 version = in.purchase.version;
    return writtenOf<PurchaseOrderRequest>(std::move(in), id, version);
}

// The transaction itself is the top level. Unlike the order bodies, this one keeps has_conflict
// wherever a model writes it.
OrderedJson PaymentRequest::buildPayload(const std::vector<AccountTransactionModel>& accountTransactions,
                                         const std::vector<TransactionPaymentModel>& payments, const TransactionModel& transaction,
                                         const std::optional<OrderedJson>& linkedPaymentData,
                                         const std::optional<PartyModel>& updatedParty)
{
    OrderedJson body = cleaned(transaction.toJson(), Clean::LocalOnly);
    json_fields::makeRoom(body, 4);
    body["payment_entries"] = cleanedList(payments, Clean::LocalOnly);
    body["account_transactions"] = cleanedList(accountTransactions, Clean::LocalOnly);
    OrderedJson links = OrderedJson::array();
    // Absent data or a value that is not an array leaves the list empty. Link objects lose
    // is_synced, which the order bodies leave in; elements that are not objects have no keys to
    // drop and go through unchanged.
    if (linkedPaymentData && linkedPaymentData->is_array())
        for (const OrderedJson& link : *linkedPaymentData)
            links.push_back(link.is_object() ? cleaned(link, Clean::LocalOnly) : link);
    body["linked_payments"] = links;
    if (updatedParty) {
        // A total_balance of 250 gives a current_balance of 250 as well, and total_balance stays.
        // With no total_balance, current_balance is null, replacing any value the party's JSON
        // had.
        OrderedJson party = cleaned(updatedParty->toJson(), Clean::LocalOnly);
        // The server reads the balance under both names.
        party["current_balance"] = party.contains("total_balance") ? party["total_balance"] : OrderedJson();
        body["updated_party"] = party;
    }
    return body;
}

OrderedJson ChequeSyncRequest::buildPayload(const ChequeModel& cheque)
{
    OrderedJson map = cleaned(cheque.toJson(), Clean::LocalOnly);
    // find() does not add the key, so a cheque without account_id stays without it. The string
    // test comes before get, which would throw on a null or a number.
    auto it = map.find("account_id");
    if (it != map.end() && it->is_string() && it->get<std::string>().empty())
        *it = nullptr;
    OrderedJson body = OrderedJson::object();
    body["cheque"] = map;
    return body;
}

// The account is nested under its own key here, not spread over the top level, and an account
// without entries sends an empty array.
OrderedJson AccountSyncRequest::buildPayload(const AccountModel& account, const std::vector<AccountTransactionModel>& entries)
{
    OrderedJson body = OrderedJson::object();
    body["account"] = cleaned(account.toJson(), Clean::LocalAndConflict);
    body["account_transactions"] = cleanedList(entries, Clean::LocalAndConflict);
    return body;
}

OrderedJson CompanySyncRequest::buildPayload(const CompanyModel& company, const std::optional<WarehouseModel>& warehouse,
                                             const std::optional<AccountModel>& account)
{
    const QVariantMap map = sync_payload::convertDateTimes(company.toMap()).toMap();
    OrderedJson body = OrderedJson::object();
    // The list of keys, not the sorted map, sets the order of the members. A listed key missing
    // from the map reads as an invalid variant and is sent as null, while a map key that is not
    // listed is not sent.
    for (const QString& key : CompanyModel::mapKeys()) {
        if (key == QLatin1String("is_synced"))
            continue;
        body[key.toStdString()] = sync_payload::variantJson(map.value(key));
    }
    if (warehouse)
        body["warehouse"] = cleaned(warehouse->toJson(), Clean::LocalOnly);
    if (account)
        body["account"] = cleaned(account->toJson(), Clean::LocalOnly);
    return body;
}

// The time is read on each call, so two payloads for the same company can differ.
OrderedJson CompanySyncRequest::buildDeletionPayload(const QString& companyId)
{
    OrderedJson body = OrderedJson::object();
    body["id"] = companyId.toStdString();
    body["deleted_at"] = dateText(QDateTime::currentDateTime());
    return body;
}

OrderedJson RoleSyncRequest::buildPayload(const RoleModel& role, const std::vector<RolePermissionModel>& permissions,
                                          const std::vector<RolePermissionModel>& removedPermissions)
{
    // Built by hand and not from a toJson(), so a new field of the role reaches the body only when
    // it is added here. The description is a constant null.
    OrderedJson r = OrderedJson::object();
    r["id"] = json_rules::textValue(role.roleId);
    r["company_id"] = json_rules::textValue(role.companyId);
    r["name"] = role.name.toStdString();
    r["description"] = nullptr;
    r["is_active"] = role.isActive;
    r["created_at"] = dateText(role.createdAt);
    r["updated_at"] = dateText(role.updatedAt);
    r["deleted_at"] = json_rules::dateTimeValue(role.deletedAt);

    OrderedJson list = OrderedJson::array();
    // Writes one permission into `list`. The four can_ flags are constants, and the active flag is
    // a parameter so that the removed ones can override their own.
    auto add = [&list](const RolePermissionModel& p, bool active) {
        OrderedJson j = OrderedJson::object();
        j["id"] = p.rolePermissionId.toStdString();
        j["role_id"] = p.roleId.toStdString();
        j["module_id"] = p.moduleId.toStdString();
        j["can_view"] = true;
        j["can_create"] = true;
        j["can_edit"] = true;
        j["can_delete"] = true;
        j["created_at"] = dateText(p.createdAt);
        j["updated_at"] = dateText(p.updatedAt);
        j["deleted_at"] = json_rules::dateTimeValue(p.deletedAt);
        j["is_active"] = active;
        list.push_back(j);
    };
    for (const RolePermissionModel& p : permissions)
        add(p, p.isActive);
    // The model's own isActive is ignored here. A permission found in both vectors is sent twice,
    // with the inactive entry last.
    for (const RolePermissionModel& p : removedPermissions)
        add(p, false);

    OrderedJson body = OrderedJson::object();
    body["role"] = r;
    body["role_permissions"] = list;
    return body;
}

// The members are listed by hand, as for the role, so the model's other fields are not sent.
OrderedJson StaffSyncRequest::buildPayload(const StaffModel& staff, const QStringList& companyIds)
{
    OrderedJson s = OrderedJson::object();
    s["id"] = json_rules::textValue(staff.staffId);
    s["user_id"] = json_rules::textValue(staff.userId);
    s["name"] = staff.name.toStdString();
    s["phone"] = staff.phone.toStdString();
    s["role_id"] = json_rules::textValue(staff.roleId);
    s["company_id"] = staff.companyId.toStdString();
    s["is_active"] = staff.isActive;
    s["created_at"] = dateText(staff.createdAt);
    s["updated_at"] = dateText(staff.updatedAt);
    s["deleted_at"] = json_rules::dateTimeValue(staff.deletedAt);

    OrderedJson body = OrderedJson::object();
    body["staff"] = s;
    // With no ids the key is left out and no empty array is sent; the single company_id inside the
    // staff object is there in both cases.
    if (!companyIds.isEmpty()) {
        OrderedJson ids = OrderedJson::array();
        for (const QString& id : companyIds)
            ids.push_back(id.toStdString());
        body["company_ids"] = ids;
    }
    return body;
}

// The party's members are the top level. The addresses key is set even for an empty list, while
// opening_transaction appears only when one is given.
OrderedJson PartyApiRequest::buildPayload(const std::vector<PartyAddressModel>& addresses,
                                          const std::optional<TransactionModel>& openingTransaction, const PartyModel& party)
{
    OrderedJson body = cleaned(party.toJson(), Clean::LocalOnly);
    body["addresses"] = cleanedList(addresses, Clean::LocalOnly);
    if (openingTransaction)
        body["opening_transaction"] = cleaned(openingTransaction->toJson(), Clean::LocalOnly);
    return body;
}

// The four lists are set even when empty. The batches go as whole records, unlike those of a sale,
// and has_conflict is kept where a model writes it.
OrderedJson StockInternalTransferSyncRequest::buildPayload(const StockInternalTransferModel& transfer,
                                                           const std::vector<StockInternalTransferItemModel>& items,
                                                           const std::vector<StockTransactionModel>& stockTransactions,
                                                           const std::vector<WarehousesItemsModel>& warehouseItems,
                                                           const std::vector<BatchModel>& batches)
{
    OrderedJson body = cleaned(transfer.toJson(), Clean::LocalOnly);
    body["transfer_items"] = cleanedList(items, Clean::LocalOnly);
    body["stock_transactions"] = cleanedList(stockTransactions, Clean::LocalOnly);
    body["warehouse_items"] = cleanedList(warehouseItems, Clean::LocalOnly);
    body["batches"] = cleanedList(batches, Clean::LocalOnly);
    return body;
}
