/*
 * Turns log entries into what a card shows: labels, colours, short ids, a record's name, value
 * texts and the list of changes. The functions keep no state beyond constant tables built on first
 * use, so they can be called in any order. Entry data is loose JSON that may be no object at all,
 * so the helpers intOf and find answer "nothing" for a wrong shape instead of throwing. diff and
 * shownFields decide which keys appear, both through isHiddenKey and hasNameCompanion, and
 * formatValue gives the text that is compared and shown.
 */
#include "screens/activity_log/activity_log_format.h"

#include "models/stored_codes.h"
#include "utils/app_colors.h"

#include <QSet>

namespace ActivityLogFormat {
namespace {

// Reads a whole number stored either as a JSON number or as text: 2, 2.0 and "2" all give 2. A
// missing key, a boolean or a text such as "2.0" gives no value.
std::optional<qint64> intOf(const Json& map, const char* key)
{
    if (!map.is_object())
        return std::nullopt;
    auto it = map.find(key);
    if (it == map.end())
        return std::nullopt;
    // Goes through double, so a fraction is cut off and whole numbers beyond 2^53 may lose their
    // last digits.
    if (it->is_number())
        return static_cast<qint64>(it->get<double>());
    if (it->is_string()) {
        bool ok = false;
        const qint64 n = QString::fromStdString(it->get<std::string>()).toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

// The new data comes first; the old data answers when the new has no usable number, as for a
// deleted record.
std::optional<qint64> intOfEither(const ActivityLogEntry& e, const char* key)
{
    if (auto v = intOf(e.newData, key))
        return v;
    return intOf(e.oldData, key);
}

// Strings are taken without the JSON quotes that dump() would put around them; other values use
// their JSON form, so 42 gives "42".
QString textOf(const Json& v)
{
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    return QString::fromStdString(v.dump());
}

// Treats a null value like a missing key. The pointer leads into `map` and holds only as long as
// the map lives unchanged.
const Json* find(const Json& map, const QString& key)
{
    if (!map.is_object())
        return nullptr;
    auto it = map.find(key.toStdString());
    if (it == map.end() || it->is_null())
        return nullptr;
    return &*it;
}

// The records this program logs beyond the shared table, named as its screens name them.
const QHash<QString, QString>& ownRecordLabels()
{
    static const QHash<QString, QString> labels = {
        {QStringLiteral("expense"), QStringLiteral("Expense")},
        {QStringLiteral("recurring_expense"), QStringLiteral("Recurring Expense")},
        {QStringLiteral("warehouse"), QStringLiteral("Warehouse")},
        {QStringLiteral("unit"), QStringLiteral("Unit")},
        {QStringLiteral("stock_internal_transfer"), QStringLiteral("Stock Transfer")},
        {QStringLiteral("party_group"), QStringLiteral("Party Group")},
        {QStringLiteral("company"), QStringLiteral("Company")},
    };
    return labels;
}

// The labels of the record types the log names alike everywhere (a title tells a sale, a payment
// and a party apart by their data first).
const QHash<QString, QString>& recordTypeLabels()
{
    static const QHash<QString, QString> labels = {
        {QStringLiteral("sale"), QStringLiteral("Sale")},
        {QStringLiteral("quotation"), QStringLiteral("Quotation")},
        {QStringLiteral("product"), QStringLiteral("Item")},
        {QStringLiteral("pos_session"), QStringLiteral("POS Session")},
        {QStringLiteral("stock_adjustment"), QStringLiteral("Stock Adjustment")},
        {QStringLiteral("stocktransaction"), QStringLiteral("Stock Transaction")},
        {QStringLiteral("stock_transaction"), QStringLiteral("Stock Transaction")},
        {QStringLiteral("transaction"), QStringLiteral("Payment")},
        {QStringLiteral("payment"), QStringLiteral("Payment")},
        {QStringLiteral("advance_payment"), QStringLiteral("Advance Payment")},
        {QStringLiteral("purchase"), QStringLiteral("Purchase")},
        {QStringLiteral("customer"), QStringLiteral("Customer")},
        {QStringLiteral("supplier"), QStringLiteral("Supplier")},
        {QStringLiteral("party"), QStringLiteral("Party")},
        {QStringLiteral("account"), QStringLiteral("Account")},
    };
    return labels;
}

// The past-tense labels of the logged actions, by their lower-case key.
const QHash<QString, QString>& actionLabels()
{
    static const QHash<QString, QString> labels = {
        {QStringLiteral("create"), QStringLiteral("Created")},   {QStringLiteral("update"), QStringLiteral("Updated")},
        {QStringLiteral("delete"), QStringLiteral("Deleted")},   {QStringLiteral("start"), QStringLiteral("Started")},
        {QStringLiteral("end"), QStringLiteral("Ended")},        {QStringLiteral("sent"), QStringLiteral("Sent")},
        {QStringLiteral("accepted"), QStringLiteral("Accepted")}, {QStringLiteral("rejected"), QStringLiteral("Rejected")},
        {QStringLiteral("converted"), QStringLiteral("Converted")},
    };
    return labels;
}

} // namespace

// Names the record, looking into the data for sales, payments and parties and going by the type
// name alone for the rest.
QString entityLabel(const ActivityLogEntry& e)
{
    const QString t = e.entityType.toLower();
    if (t == QLatin1String("sale")) {
        // A missing type compares unequal to every document type, so such a sale falls through to
        // the POS test and then to plain "Sale".
        const auto type = intOf(e.newData, "type");
        if (type == DocumentType::quotation)
            return QStringLiteral("Quotation");
        // value() throws on anything but an object, hence the test before it; a missing flag
        // becomes null and matches neither form below. The flag counts as set when it is true or
        // the number 1. It is read before the other document types, so a bill from the till is a
        // "POS Bill", not a "Sale Bill".
        const auto pos = e.newData.is_object() ? e.newData.value("is_pos_entry", Json()) : Json();
        if ((pos.is_boolean() && pos.get<bool>()) || (pos.is_number() && pos.get<double>() == 1))
            return QStringLiteral("POS Bill");
        if (type == DocumentType::order)
            return QStringLiteral("Sale Order");
        if (type == DocumentType::bill)
            return QStringLiteral("Sale Bill");
        if (type == DocumentType::returnNote)
            return QStringLiteral("Sale Return");
        return QStringLiteral("Sale");
    }
    if (t == QLatin1String("payment")) {
        const auto tt = intOfEither(e, "transaction_type");
        // Code 1 is money in and 2 is money out; with any other code or none the label stays
        // neutral. A stored "2" works like 2.
        return tt == 1 ? QStringLiteral("Payment In") : tt == 2 ? QStringLiteral("Payment Out") : QStringLiteral("Payment");
    }
    if (t == QLatin1String("party")) {
        const auto tt = intOfEither(e, "type");
        return tt == 1 ? QStringLiteral("Customer") : tt == 2 ? QStringLiteral("Supplier") : QStringLiteral("Party");
    }
    // The shared table is asked first, then this program's own; an unknown type comes back in
    // lower case.
    return recordTypeLabels().value(t, ownRecordLabels().value(t, t));
}

// For titles: "converted" gets a longer text here than in actionDisplayLabel, and an unknown
// action comes back in lower case.
QString actionLabel(const QString& action)
{
    const QString a = action.toLower();
    // A title says what a quotation was converted to.
    if (a == QLatin1String("converted"))
        return QStringLiteral("Converted to Sale");
    return actionLabels().value(a, a);
}

// Groups the actions by outcome, ignoring case; an unknown action gets the neutral grey at the
// end.
QColor actionColor(const QString& action)
{
    const QString a = action.toLower();
    if (a == QLatin1String("create") || a == QLatin1String("sent") || a == QLatin1String("accepted"))
        return QColor::fromRgba(0xFF43A047);
    if (a == QLatin1String("delete") || a == QLatin1String("rejected"))
        return QColor::fromRgba(0xFFD32F2F);
    if (a == QLatin1String("update") || a == QLatin1String("converted"))
        return AppColors::primaryBlue;
    if (a == QLatin1String("start") || a == QLatin1String("end"))
        return AppColors::accentOrange;
    return QColor::fromRgba(0xFF8F9BB3);
}

QString displayTitle(const ActivityLogEntry& e)
{
    return entityLabel(e) + QLatin1Char(' ') + actionLabel(e.action);
}

// Ids of up to 8 characters stay whole and longer ones are cut: "1234567890" becomes "12345678…".
// A missing or empty id gives a dash.
QString shortId(const std::optional<QString>& id)
{
    if (!id || id->isEmpty())
        return QStringLiteral("—");
    if (id->size() <= 8)
        return *id;
    return id->left(8) + QStringLiteral("…");
}

// Takes the first key in the list that holds a non-blank text, so the order of the keys is their
// priority: a record with both "name" and "bill_no" shows its name. If none fits, the shortened
// record id stands in.
QString extractEntityName(const ActivityLogEntry& e)
{
    const Json& data = e.newData.is_object() ? e.newData : e.oldData;
    // The stored document numbers (bills and orders, expenses, payments) stand beside "bill_no".
    for (const char* key : {"name", "party_name", "bill_no", "order_no", "expense_no", "receipt_no", "number", "invoice_number", "title"}) {
        if (const Json* v = find(data, QString::fromLatin1(key))) {
            // Numbers count too, so a bill_no stored as 42 gives "42"; a text of blanks only is
            // passed over.
            const QString t = textOf(*v).trimmed();
            if (!t.isEmpty())
                return t;
        }
    }
    return shortId(e.entityId);
}

// Labels a bare type without entry data, so a sale is just "Sale" here. An unknown type keeps its
// own spelling, unlike in entityLabel.
QString entityDisplayLabel(const QString& entityType)
{
    const QString t = entityType.toLower();
    return recordTypeLabels().value(t, ownRecordLabels().value(t, entityType));
}

// The action is looked up as given, without folding its case, and one that is not in the table is
// returned unchanged.
QString actionDisplayLabel(const QString& action) { return actionLabels().value(action, action); }

// Compares exactly, case included, so both spellings of a key, as in "is_synced" and "isSynced",
// must be listed.
bool isHiddenKey(const QString& key)
{
    static const QSet<QString> hidden = {
        QStringLiteral("id"),        QStringLiteral("company_id"), QStringLiteral("party_id"),  QStringLiteral("is_synced"),
        QStringLiteral("is_deleted"), QStringLiteral("created_at"), QStringLiteral("updated_at"), QStringLiteral("device_id"),
        QStringLiteral("version"),   QStringLiteral("isSynced"),   QStringLiteral("isDeleted"), QStringLiteral("createdAt"),
        QStringLiteral("updatedAt"), QStringLiteral("deviceId"),   QStringLiteral("companyId")};
    return hidden.contains(key);
}

// Gives the key under which a readable name would stand: "category_id" and "category" both lead to
// "category_name".
QString nameKey(const QString& key)
{
    return (key.endsWith(QStringLiteral("_id")) ? key.left(key.size() - 3) : key) + QStringLiteral("_name");
}

// True when either map also holds the key's name field, which lets callers leave out "category_id"
// where "category_name" is there to show. A value that is no object counts as having no fields.
bool hasNameCompanion(const QString& key, const Json& a, const Json& b)
{
    const std::string n = nameKey(key).toStdString();
    return (a.is_object() && a.contains(n)) || (b.is_object() && b.contains(n));
}

// Looks at the first element only; code that walks the list must still check each record.
bool isListOfMaps(const Json& value)
{
    return value.is_array() && !value.empty() && value.front().is_object();
}

// Drops a trailing "_name" and capitalises each word: "category_name" becomes "Category" and
// "unit_price" becomes "Unit Price". A plain "name" has no underscore before it and stays "Name".
QString fieldLabel(const QString& key)
{
    QString k = key.endsWith(QStringLiteral("_name")) ? key.left(key.size() - 5) : key;
    k.replace(QLatin1Char('_'), QLatin1Char(' '));
    // Empty parts are skipped, so p[0] below has a character to read even for keys with doubled or
    // leading underscores.
    QStringList parts = k.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& p : parts)
        p[0] = p[0].toUpper();
    return parts.join(QLatin1Char(' '));
}

// Accepts a null pointer for a missing value and shows it like a JSON null. Booleans must be
// caught before textOf, which would give "true" or "false".
QString formatValue(const Json* value)
{
    if (!value || value->is_null())
        return QStringLiteral("null");
    if (value->is_boolean())
        return value->get<bool>() ? QStringLiteral("Yes") : QStringLiteral("No");
    if (value->is_object() || value->is_array())
        return QString::fromStdString(value->dump(2));
    return textOf(*value);
}

// Gives the keys worth a line of their own, in the map's own order; empty when `map` is no object.
QStringList shownFields(const Json& map)
{
    QStringList keys;
    if (!map.is_object())
        return keys;
    for (auto it = map.begin(); it != map.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        // Leaves out housekeeping keys, nulls, empty texts and keys whose readable name is shown
        // instead.
        if (isHiddenKey(key) || it.value().is_null() || formatValue(&it.value()).isEmpty() || hasNameCompanion(key, map))
            continue;
        keys << key;
    }
    return keys;
}

// Appends to both outputs without clearing them, so callers pass them in empty.
void diff(const Json& oldData, const Json& newData, std::vector<Change>& changes, QStringList& listKeys)
{
    // A side that is no object counts as an empty record, so each field of the other side is then
    // seen as added or removed.
    const Json oldMap = oldData.is_object() ? oldData : Json::object();
    const Json newMap = newData.is_object() ? newData : Json::object();
    QStringList keys;
    for (auto it = oldMap.begin(); it != oldMap.end(); ++it)
        keys << QString::fromStdString(it.key());
    // The old record's keys come first in their order, then those only the new one has; the check
    // keeps a shared key from being listed twice.
    for (auto it = newMap.begin(); it != newMap.end(); ++it)
        if (!keys.contains(QString::fromStdString(it.key())))
            keys << QString::fromStdString(it.key());
    for (const QString& key : keys) {
        if (isHiddenKey(key) || hasNameCompanion(key, oldMap, newMap))
            continue;
        const Json* nv = find(newMap, key);
        const Json* ov = find(oldMap, key);
        // The new value decides whether this is a list of records; the old one is asked only when
        // the new is missing or null. Such keys go to listKeys without being compared.
        if (isListOfMaps(nv ? *nv : Json()) || (!nv && isListOfMaps(ov ? *ov : Json()))) {
            listKeys << key;
            continue;
        }
        const QString o = ov ? formatValue(ov) : QString();
        const QString n = nv ? formatValue(nv) : QString();
        // The shown texts are compared, not the JSON values: 5 and "5" count as equal, and so do a
        // missing field, a null and an empty text.
        if (o != n)
            changes.push_back(Change{key, o, n});
    }
}

} // namespace ActivityLogFormat
