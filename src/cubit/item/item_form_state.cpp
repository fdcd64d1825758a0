#include "cubit/item/item_form_state.h"

#include "db/table_base.h"
#include "generated/app_localizations.h"
#include "utils/decimal_text.h"
#include "utils/amounts/amount_text.h"

#include <QRandomGenerator>

namespace {

std::optional<QString> blankToNone(const QString& t)
{
    const QString s = t.trimmed();
    return s.isEmpty() ? std::nullopt : std::optional<QString>(s);
}

bool unreadable(const QString& t) { return !t.trimmed().isEmpty() && !amounts::readNumber(t); }

} // namespace

std::optional<QString> ItemFormState::requiredName(const QString& text)
{
    if (text.trimmed().isEmpty())
        return loc("itemsItemNameIsRequired");
    return std::nullopt;
}

std::optional<QString> ItemFormState::requiredSalePrice(const QString& text)
{
    if (text.trimmed().isEmpty())
        return loc("itemsSalePriceIsRequired");
    return optionalNumber(text);
}

std::optional<QString> ItemFormState::optionalNumber(const QString& text)
{
    if (unreadable(text))
        return loc("itemsEnterValidNumber");
    return std::nullopt;
}

std::optional<QString> ItemFormState::requiredNumber(const QString& text)
{
    if (text.trimmed().isEmpty())
        return loc("itemsRequired");
    return optionalNumber(text);
}

std::optional<QString> ItemFormState::fieldError(Field field) const
{
    switch (field) {
    case Field::name:
        return requiredName(name);
    case Field::salePrice:
        return requiredSalePrice(salePrice);
    case Field::purchasePrice:
        return optionalNumber(purchasePrice);
    case Field::discount:
        return optionalNumber(discount);
    case Field::openingStock:
        return isService() ? std::nullopt : optionalNumber(openingStock);
    case Field::lowStock:
        return isService() ? std::nullopt : optionalNumber(lowStock);
    case Field::pricePerUnit:
        return isService() ? std::nullopt : optionalNumber(pricePerUnit);
    }
    return std::nullopt;
}

std::vector<ItemFormState::FieldFailure> ItemFormState::fieldFailures() const
{
    std::vector<FieldFailure> out;
    for (Field f : {Field::name, Field::salePrice, Field::discount, Field::purchasePrice})
        if (auto e = fieldError(f))
            out.push_back({f, -1, false, *e});
    if (!isService()) {
        for (int i = 0; i < int(wholesale.size()); ++i) {
            if (auto e = requiredNumber(wholesale[size_t(i)].price))
                out.push_back({std::nullopt, i, false, *e});
            if (auto e = requiredNumber(wholesale[size_t(i)].qty))
                out.push_back({std::nullopt, i, true, *e});
        }
        for (Field f : {Field::openingStock, Field::pricePerUnit, Field::lowStock})
            if (auto e = fieldError(f))
                out.push_back({f, -1, false, *e});
    }
    return out;
}

std::optional<std::pair<QString, ItemFormBatchInput::Part>> ItemFormState::checkBatch(const ItemFormBatchInput& row, BatchOrder order)
{
    using Part = ItemFormBatchInput::Part;
    if (row.number.trimmed().isEmpty())
        return std::nullopt;
    const bool noQuantity = row.quantity.trimmed().isEmpty();
    if (order == BatchOrder::quantityFirst && noQuantity)
        return std::pair{loc("batchRowNeedsQuantity"), Part::quantity};
    if (!row.mfg)
        return std::pair{loc("batchRowNeedsMfg"), Part::mfg};
    if (!row.expiry)
        return std::pair{loc("batchRowNeedsExpiry"), Part::expiry};
    if (order == BatchOrder::datesFirst && noQuantity)
        return std::pair{loc("batchRowNeedsQuantity"), Part::quantity};
    if (row.mrp.trimmed().isEmpty())
        return std::pair{loc("batchRowNeedsMrp"), Part::mrp};
    if (row.selling.trimmed().isEmpty())
        return std::pair{loc("batchRowNeedsSelling"), Part::selling};
    if (*row.expiry < *row.mfg)
        return std::pair{loc("batchRowExpiryBeforeMfg"), Part::expiry};
    // An amount that reads as no number would be stored as 0 or as nothing.
    for (auto [text, part] : {std::pair{&row.quantity, Part::quantity}, std::pair{&row.mrp, Part::mrp}, std::pair{&row.cost, Part::cost},
                              std::pair{&row.selling, Part::selling}})
        if (unreadable(*text))
            return std::pair{loc("itemsEnterValidNumber"), part};
    return std::nullopt;
}

std::optional<ItemFormState::BatchFailure> ItemFormState::batchFailure(BatchOrder order) const
{
    for (int i = 0; i < int(batches.size()); ++i)
        if (auto e = checkBatch(batches[size_t(i)], order))
            return BatchFailure{i, e->second, e->first};
    return std::nullopt;
}

std::optional<QString> ItemFormState::saveRefusal(bool requireStoredBatches) const
{
    if (edit && requireStoredBatches && !batchesLoaded)
        return loc("itemFormBatchesNotReady");
    if (isService())
        return std::nullopt;
    bool anyBatch = false;
    for (const auto& b : batches)
        anyBatch = anyBatch || !b.number.trimmed().isEmpty();
    if (warehouseId.value_or(QString()).isEmpty() && (amounts::readNumber(openingStock).value_or(0) > 0 || anyBatch))
        return loc("itemsSelectWarehouseForStock");
    return std::nullopt;
}

BatchModel ItemFormState::batchModel(const ItemFormBatchInput& row, const std::optional<QString>& newRowWarehouse)
{
    BatchModel b = row.stored.value_or(BatchModel{});
    b.id = row.stored ? row.stored->id : db::newUuidV4();
    b.batchNumber = row.number.trimmed();
    b.manufacturingDate = row.mfg;
    b.expiryDate = row.expiry;
    b.quantity = amounts::readNumber(row.quantity).value_or(0.0);
    b.mrp = amounts::readNumber(row.mrp);
    b.costPrice = amounts::readNumber(row.cost);
    b.sellingPrice = amounts::readNumber(row.selling);
    b.notes = blankToNone(row.notes);
    b.warehouseId = row.stored ? row.warehouseId : newRowWarehouse;
    b.isSynced = false;
    const QDateTime now = QDateTime::currentDateTime();
    if (!b.createdAt)
        b.createdAt = now;
    b.updatedAt = now;
    return b;
}

QString ItemFormState::storedDiscountType(const QString& typed)
{
    // The line editors read "percent"; "percentage" is the phone form's word for the same choice.
    const QString t = typed.trimmed().toLower();
    if (t == QLatin1String("percent") || t == QLatin1String("percentage"))
        return QStringLiteral("percent");
    return QStringLiteral("fixed");
}

ItemForm ItemFormState::build() const
{
    ItemForm f;
    f.name = name.trimmed();
    f.itemType = itemType;
    f.categoryId = categoryId;
    f.hsnCode = blankToNone(hsn);
    f.description = blankToNone(description);
    f.serialNo = blankToNone(code);
    f.sellingPrice = amounts::readNumber(salePrice).value_or(0.0);
    f.purchasePrice = amounts::readNumber(purchasePrice);
    f.discountOnPrice = amounts::readNumber(discount);
    f.discountType = storedDiscountType(discountType);
    f.minStock = amounts::readNumber(lowStock);
    f.primaryUnitId = unit.primaryUnitId;
    if (f.primaryUnitId) {
        f.secondaryUnitId = unit.secondaryUnitId;
        f.unitConversionId = unit.conversionId;
        f.conversionRate = unit.secondaryUnitId ? unit.rate : std::nullopt;
    }
    f.taxGroupId = taxGroupId;
    f.warehouseId = warehouseId.value_or(QString());
    f.openingStockDate = asOf;
    f.batchesLoaded = batchesLoaded;
    if (isService()) {
        // A service keeps no stock: what its hidden sections still hold is not handed over.
        f.batchesLoaded = false;
        return f;
    }
    f.openingQuantity = amounts::readNumber(openingStock);
    f.pricePerUnit = amounts::readNumber(pricePerUnit);
    for (const auto& w : wholesale) {
        if (w.qty.trimmed().isEmpty() || w.price.trimmed().isEmpty())
            continue;
        std::map<QString, QString> row{{QStringLiteral("qty"), w.qty.trimmed()}, {QStringLiteral("price"), w.price.trimmed()}};
        if (w.id)
            row[QStringLiteral("id")] = *w.id;
        f.wholesaleRows.push_back(row);
    }
    for (const auto& b : batches)
        if (!b.number.trimmed().isEmpty())
            f.batches.push_back(batchModel(b, warehouseId));
    return f;
}

QString ItemFormState::unitSummary() const
{
    if (!unit.primaryUnitId || unit.primaryUnitId->isEmpty())
        return QString();
    const QString p = unit.primaryUnitName.value_or(QString());
    if (unit.secondaryUnitId && !unit.secondaryUnitId->isEmpty() && unit.rate && *unit.rate != 0)
        return QStringLiteral("1 ") + p + QStringLiteral(" = ") + realText(*unit.rate) + QStringLiteral(" ") + unit.secondaryUnitName.value_or(QString());
    return p;
}

bool ItemFormState::applyUnitResult(const QVariantMap& r)
{
    auto opt = [&](const char* key) -> std::optional<QString> {
        const QVariant v = r.value(QString::fromLatin1(key));
        if (!v.isValid() || v.isNull() || v.toString().isEmpty())
            return std::nullopt;
        return v.toString();
    };
    const auto primary = opt("primaryUnitId");
    if (!primary) {
        // "Delete" in the picker: the item keeps no unit and no conversion.
        unit = UnitChoice{};
        return false;
    }
    unit.primaryUnitId = primary;
    unit.secondaryUnitId = opt("secondaryUnitId");
    unit.conversionId = opt("conversionId");
    unit.primaryUnitName = opt("primaryUnitName");
    unit.secondaryUnitName = opt("secondaryUnitName");
    const QVariant rate = r.value(QStringLiteral("rate"));
    unit.rate = rate.isValid() && !rate.isNull()
                    ? std::optional<double>(rate.typeId() == QMetaType::QString ? amounts::readNumber(rate.toString()).value_or(0) : rate.toDouble())
                    : std::nullopt;
    return true;
}

QString ItemFormState::randomCode()
{
    QString code;
    auto* random = QRandomGenerator::global();
    for (int i = 0; i < 12; ++i)
        code += QChar(u'0' + random->bounded(10));
    return code;
}
