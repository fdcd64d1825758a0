#include "item_form_command.h"

#include "composition/holders_from_registry.h"
#include "utils/bounded_json.h"
#include "cubit/item/item_cubit.h"
#include "cubit/item/item_form_state.h"
#include "utils/decimal_text.h"
#include "utils/amounts/amount_text.h"

#include <QDateTime>

namespace item_form_command {

namespace {

using Json = nlohmann::ordered_json;

QString textMember(const Json& j, const char* key)
{
    if (!j.contains(key) || j[key].is_null())
        return QString();
    if (j[key].is_string())
        return QString::fromStdString(j[key].get<std::string>());
    return QString::fromStdString(j[key].dump());
}

std::optional<QString> optText(const Json& j, const char* key)
{
    const QString t = textMember(j, key);
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

std::optional<QDateTime> date(const Json& j, const char* key)
{
    const QString t = textMember(j, key);
    if (t.isEmpty())
        return std::nullopt;
    QDateTime d = QDateTime::fromString(t, Qt::ISODate);
    if (!d.isValid())
        d = QDateTime(QDate::fromString(t, Qt::ISODate), QTime(0, 0));
    if (!d.isValid())
        throw std::invalid_argument(std::string("not a date: ") + key);
    return d;
}

const char* fieldName(ItemFormState::Field f)
{
    switch (f) {
    case ItemFormState::Field::name:
        return "name";
    case ItemFormState::Field::salePrice:
        return "salePrice";
    case ItemFormState::Field::purchasePrice:
        return "purchasePrice";
    case ItemFormState::Field::discount:
        return "discount";
    case ItemFormState::Field::openingStock:
        return "openingStock";
    case ItemFormState::Field::lowStock:
        return "lowStock";
    case ItemFormState::Field::pricePerUnit:
        return "pricePerUnit";
    }
    return "";
}

const char* partName(ItemFormBatchInput::Part p)
{
    switch (p) {
    case ItemFormBatchInput::Part::number:
        return "number";
    case ItemFormBatchInput::Part::quantity:
        return "quantity";
    case ItemFormBatchInput::Part::mfg:
        return "mfg";
    case ItemFormBatchInput::Part::expiry:
        return "expiry";
    case ItemFormBatchInput::Part::mrp:
        return "mrp";
    case ItemFormBatchInput::Part::cost:
        return "cost";
    case ItemFormBatchInput::Part::selling:
        return "selling";
    default:
        return "";
    }
}

Json optNumber(const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); }

Json formJson(const ItemForm& f)
{
    Json batches = Json::array();
    for (const auto& b : f.batches)
        batches.push_back({{"number", b.batchNumber.toStdString()}, {"quantity", b.quantity}, {"mrp", optNumber(b.mrp)},
                           {"cost", optNumber(b.costPrice)}, {"selling", optNumber(b.sellingPrice)},
                           {"warehouseId", b.warehouseId ? Json(b.warehouseId->toStdString()) : Json(nullptr)}});
    Json wholesale = Json::array();
    for (const auto& row : f.wholesaleRows) {
        Json r = Json::object();
        for (const auto& [k, v] : row)
            r[k.toStdString()] = v.toStdString();
        wholesale.push_back(r);
    }
    return {{"name", f.name.toStdString()},
            {"itemType", f.itemType},
            {"sellingPrice", f.sellingPrice},
            {"purchasePrice", optNumber(f.purchasePrice)},
            {"discountOnPrice", optNumber(f.discountOnPrice)},
            {"discountType", f.discountType ? Json(f.discountType->toStdString()) : Json(nullptr)},
            {"minStock", optNumber(f.minStock)},
            {"warehouseId", f.warehouseId.toStdString()},
            {"openingQuantity", optNumber(f.openingQuantity)},
            {"pricePerUnit", optNumber(f.pricePerUnit)},
            {"wholesale", wholesale},
            {"batches", batches}};
}

} // namespace

bool isCommand(const QString& name) { return name == QLatin1String("item-form"); }

QString usage()
{
    return QStringLiteral("  item-form '<json>'                       the item form's checks on the typed input, then the save\n");
}

QCoro::Task<Output> run(QStringList arguments)
{
    Output out;
    if (arguments.size() != 1) {
        out.json = {{"ok", false}, {"error", "usage: item-form '<json>'"}};
        co_return out;
    }
    const auto decoded = bounded_json::parse(arguments.front().toUtf8());
    if (!decoded || !decoded->is_object()) {
        out.json = {{"ok", false}, {"error", "the argument is not a JSON object"}};
        co_return out;
    }
    const Json& in = *decoded;
    ItemFormState st;
    ItemFormState::BatchOrder order = ItemFormState::BatchOrder::quantityFirst;
    bool save = true;
    try {
        const QString layout = textMember(in, "layout");
        if (!layout.isEmpty() && layout != QLatin1String("phone") && layout != QLatin1String("desktop"))
            throw std::invalid_argument("layout is \"phone\" or \"desktop\"");
        if (layout == QLatin1String("desktop"))
            order = ItemFormState::BatchOrder::datesFirst;
        save = !in.contains("save") || !in["save"].is_boolean() || in["save"].get<bool>();
        st.itemType = textMember(in, "itemType") == QLatin1String("2") || textMember(in, "itemType") == QLatin1String("service") ? 2 : 1;
        st.name = textMember(in, "name");
        st.code = textMember(in, "code");
        st.hsn = textMember(in, "hsn");
        st.description = textMember(in, "description");
        st.salePrice = textMember(in, "salePrice");
        st.purchasePrice = textMember(in, "purchasePrice");
        st.discount = textMember(in, "discount");
        if (const QString t = textMember(in, "discountType"); !t.isEmpty())
            st.discountType = t;
        st.openingStock = textMember(in, "openingStock");
        st.lowStock = textMember(in, "lowStock");
        st.pricePerUnit = textMember(in, "pricePerUnit");
        st.asOf = date(in, "asOf").value_or(QDateTime::currentDateTime());
        st.categoryId = optText(in, "categoryId");
        st.taxGroupId = optText(in, "taxGroupId");
        st.warehouseId = optText(in, "warehouseId");
        st.unit.primaryUnitId = optText(in, "primaryUnitId");
        st.unit.secondaryUnitId = optText(in, "secondaryUnitId");
        st.unit.conversionId = optText(in, "conversionId");
        st.unit.rate = amounts::readNumber(textMember(in, "rate"));
        if (in.contains("wholesale") && in["wholesale"].is_array())
            for (const auto& w : in["wholesale"])
                st.wholesale.push_back({textMember(w, "qty"), textMember(w, "price"), std::nullopt});
        if (in.contains("batches") && in["batches"].is_array())
            for (const auto& b : in["batches"]) {
                ItemFormBatchInput row;
                row.number = textMember(b, "number");
                row.quantity = textMember(b, "quantity");
                row.mrp = textMember(b, "mrp");
                row.cost = textMember(b, "cost");
                row.selling = textMember(b, "selling");
                row.notes = textMember(b, "notes");
                row.mfg = date(b, "mfg");
                row.expiry = date(b, "expiry");
                st.batches.push_back(row);
            }
    } catch (const std::exception& e) {
        out.json = {{"ok", false}, {"error", e.what()}};
        co_return out;
    }

    Json errors = Json::array();
    for (const auto& f : st.fieldFailures()) {
        std::string name = f.field ? fieldName(*f.field) : (QStringLiteral("wholesale[%1].%2").arg(f.wholesaleRow).arg(f.wholesaleQty ? "qty" : "price")).toStdString();
        errors.push_back({{"field", name}, {"message", f.message.toStdString()}});
    }
    out.json = {{"ok", false}, {"errors", errors}};
    out.exitCode = 1;
    if (!errors.empty())
        co_return out;
    if (!st.isService())
        if (const auto b = st.batchFailure(order)) {
            out.json["batch"] = {{"row", b->row}, {"part", partName(b->part)}, {"message", b->message.toStdString()}};
            co_return out;
        }
    if (const auto refusal = st.saveRefusal(true)) {
        out.json["refused"] = refusal->toStdString();
        co_return out;
    }
    const ItemForm form = st.build();
    out.json["form"] = formJson(form);
    if (!save) {
        out.json["ok"] = true;
        out.exitCode = 0;
        co_return out;
    }
    try {
        auto cubit = std::make_shared<ItemCubit>(itemStoresOf(getIt()));
        auto saving = cubit->saveItem(form);
        co_await saving;
        if (const auto* saved = std::get_if<ItemSaved>(&cubit->state())) {
            out.json["ok"] = true;
            out.json["itemId"] = saved->itemId.value_or(QString()).toStdString();
            out.exitCode = 0;
        } else if (const auto* error = std::get_if<ItemSaveError>(&cubit->state())) {
            out.json["error"] = error->message.toStdString();
        } else {
            out.json["error"] = "the item was not saved";
        }
        cubit->close();
    } catch (const std::exception& e) {
        out.json["error"] = e.what();
    }
    co_return out;
}

} // namespace item_form_command
