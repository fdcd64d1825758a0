#include "services/item_import/item_import_rules.h"

#include "generated/app_localizations.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace itemimport {

namespace {

constexpr double kPriceWarningAbove = 99999999.0;

QString norm(const QString& text)
{
    return text.trimmed().toLower();
}

QString rateText(double rate)
{
    if (std::isfinite(rate) && rate == std::floor(rate) && std::abs(rate) < 1e15)
        return QString::number(rate, 'f', 0) + QStringLiteral(".0");
    return QString::number(rate, 'g', 15);
}

bool has(const QString& text, const char* word)
{
    return text.contains(QLatin1String(word));
}

bool is(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (text == QLatin1String(w))
            return true;
    return false;
}

std::optional<Field> ruleFor(const QString& t)
{
    if (is(t, {"unit", "units", "unit name", "primary unit"}))
        return Field::unit;
    if (has(t, "secondary") && has(t, "unit"))
        return Field::secondaryUnit;
    if (has(t, "name") && !has(t, "business") && !has(t, "unit"))
        return Field::name;
    // Before the item code: "HSN Code" names the HSN, not a second item code.
    if (has(t, "hsn"))
        return Field::hsnCode;
    if (has(t, "code") || has(t, "sku") || has(t, "serial") || has(t, "barcode"))
        return Field::serialNo;
    if (is(t, {"type", "item type", "itemtype"}))
        return Field::itemType;
    if (has(t, "category"))
        return Field::category;
    if (has(t, "desc"))
        return Field::description;
    const bool sale = has(t, "sale") || has(t, "sell");
    if (sale && has(t, "tax") && has(t, "type"))
        return Field::salePriceTaxType;
    if (sale && has(t, "price") && !has(t, "tax"))
        return Field::sellingPrice;
    if (has(t, "purchase") && has(t, "tax") && has(t, "type"))
        return Field::purchasePriceTaxType;
    if (has(t, "purchase") && has(t, "price") && !has(t, "tax"))
        return Field::purchasePrice;
    if (is(t, {"discount", "discount amount"}))
        return Field::discount;
    if (has(t, "discount") && has(t, "type"))
        return Field::discountType;
    if (has(t, "tax") && (has(t, "rate") || has(t, "%")))
        return Field::taxRate;
    if (has(t, "opening") && has(t, "stock"))
        return Field::openingStock;
    if ((has(t, "low") || has(t, "min")) && has(t, "stock"))
        return Field::minStock;
    if (has(t, "price per unit") || has(t, "as price"))
        return Field::asPricePerUnit;
    if (is(t, {"stock", "quantity", "qty"}))
        return Field::openingStock;
    if (has(t, "conversion") && has(t, "rate"))
        return Field::conversionRate;
    return std::nullopt;
}

} // namespace

const std::array<FieldInfo, kFieldCount>& fields()
{
    static const std::array<FieldInfo, kFieldCount> list{{
        {Field::name, "name", "csvFieldItemName", true},
        {Field::serialNo, "serialNo", "itemImportFieldCode", false},
        {Field::itemType, "itemType", "csvFieldItemType", false},
        {Field::category, "category", "itemImportFieldCategory", false},
        {Field::hsnCode, "hsnCode", "itemImportFieldHsn", false},
        {Field::description, "description", "itemImportFieldDescription", false},
        {Field::unit, "unit", "itemImportFieldUnit", false},
        {Field::secondaryUnit, "secondaryUnit", "itemImportFieldSecondaryUnit", false},
        {Field::conversionRate, "conversionRate", "itemImportFieldConversionRate", false},
        {Field::sellingPrice, "sellingPrice", "csvFieldSalePrice", true},
        {Field::salePriceTaxType, "salePriceTaxType", "itemImportFieldSaleTaxType", false},
        {Field::purchasePrice, "purchasePrice", "itemImportFieldPurchasePrice", false},
        {Field::purchasePriceTaxType, "purchasePriceTaxType", "itemImportFieldPurchaseTaxType", false},
        {Field::discount, "discount", "itemImportFieldDiscount", false},
        {Field::discountType, "discountType", "itemImportFieldDiscountType", false},
        {Field::taxRate, "taxRate", "itemImportFieldTaxRate", false},
        {Field::openingStock, "openingStock", "itemImportFieldOpeningStock", false},
        {Field::minStock, "minStock", "itemImportFieldMinStock", false},
        {Field::asPricePerUnit, "asPricePerUnit", "itemImportFieldPricePerUnit", false},
    }};
    return list;
}

QString fieldKey(Field field)
{
    return QString::fromLatin1(fields()[std::size_t(field)].key);
}

std::optional<Field> fieldFromKey(const QString& key)
{
    for (const auto& f : fields())
        if (key == QLatin1String(f.key))
            return f.field;
    return std::nullopt;
}

QString fieldLabel(Field field)
{
    return loc(fields()[std::size_t(field)].labelKey);
}

ColumnMapping autoMap(const QStringList& headers)
{
    ColumnMapping mapping(std::size_t(headers.size()));
    std::array<bool, kFieldCount> taken{};
    for (qsizetype c = 0; c < headers.size(); ++c) {
        const auto field = ruleFor(norm(headers[c]));
        if (!field || taken[std::size_t(*field)])
            continue;
        taken[std::size_t(*field)] = true;
        mapping[std::size_t(c)] = field;
    }
    return mapping;
}

int columnOf(const ColumnMapping& mapping, Field field)
{
    for (std::size_t c = 0; c < mapping.size(); ++c)
        if (mapping[c] == field)
            return int(c);
    return -1;
}

ColumnMapping fieldOrderMapping()
{
    ColumnMapping mapping;
    for (const auto& f : fields())
        mapping.push_back(f.field);
    return mapping;
}

ImportOptions bulkEditorOptions(bool autoCreateCategory)
{
    ImportOptions o;
    o.autoGenerateCode = false;
    o.autoCreateCategory = autoCreateCategory;
    o.createBareUnits = true;
    o.noteBlankCodes = false;
    return o;
}

QString sampleFileText()
{
    return QStringLiteral(
        "Item Name,Item Code,Item Type,Category,HSN Code,Description,Unit,Secondary Unit,Conversion Rate,Sale Price,"
        "Sale Price Tax Type,Purchase Price,Purchase Price Tax Type,Discount,Discount Type,Tax Rate (%),Opening Stock,"
        "Low Stock Alert,As Price Per Unit\n"
        "Laptop Dell Inspiron,LAPTOP001,Product,Electronics,8471,15 inch laptop with i5 processor,Pieces (Pcs),Box (Box),"
        "10,55000,Without Tax,48000,Without Tax,500,Fixed,18,10,2,48000\n");
}

UnitText parseUnitText(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(.+?)\\s*\\(([^)]+)\\)\\s*$"));
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    const auto m = pattern.match(t);
    if (m.hasMatch())
        return {m.captured(1).trimmed(), m.captured(2).trimmed()};
    return {t, QString()};
}

bool looksLikeExcelExponent(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9](\\.[0-9]+)?[eE]\\+[0-9]+$"));
    return pattern.match(text.trimmed()).hasMatch();
}

bool isValidItemType(const QString& text)
{
    return is(norm(text), {"product", "service", "1", "2", "prod", "serv"});
}

qint64 itemTypeOf(const QString& text)
{
    return is(norm(text), {"service", "2", "serv"}) ? 2 : 1;
}

QString taxTypeOf(const QString& text)
{
    return is(norm(text), {"with_tax", "with tax"}) ? QStringLiteral("with_tax") : QStringLiteral("without_tax");
}

QString discountTypeOf(const QString& text)
{
    return norm(text) == QLatin1String("percentage") ? QStringLiteral("percentage") : QStringLiteral("fixed");
}

Lookups::Lookups(std::vector<CategoryModel> categories, std::vector<UnitModel> units, std::vector<TaxGroupModel> taxGroups)
    : m_taxGroups(std::move(taxGroups))
{
    for (auto& c : categories)
        addCategory(std::move(c));
    for (auto& u : units)
        addUnit(std::move(u));
}

void Lookups::addCategory(CategoryModel category)
{
    const QString key = norm(category.name);
    if (!m_categoryByName.contains(key))
        m_categoryByName.insert(key, qsizetype(m_categories.size()));
    m_categories.push_back(std::move(category));
}

void Lookups::addUnit(UnitModel unit)
{
    const qsizetype at = qsizetype(m_units.size());
    for (const QString& key : {norm(unit.name), norm(unit.shortName)})
        if (!key.isEmpty() && !m_unitByName.contains(key))
            m_unitByName.insert(key, at);
    m_units.push_back(std::move(unit));
}

void Lookups::setStoredItems(QSet<QString> codes, QSet<QString> names)
{
    m_storedCodes = std::move(codes);
    m_storedNames = std::move(names);
}

const CategoryModel* Lookups::findCategory(const QString& text) const
{
    const QString key = norm(text);
    if (key.isEmpty())
        return nullptr;
    const auto it = m_categoryByName.constFind(key);
    return it == m_categoryByName.constEnd() ? nullptr : &m_categories[std::size_t(*it)];
}

const UnitModel* Lookups::findUnit(const QString& text) const
{
    if (text.trimmed().isEmpty())
        return nullptr;
    const QString key = norm(parseUnitText(text).name);
    const auto it = m_unitByName.constFind(key);
    return it == m_unitByName.constEnd() ? nullptr : &m_units[std::size_t(*it)];
}

const TaxGroupModel* Lookups::findTaxGroup(const QString& text) const
{
    const auto rate = readNumber(text);
    if (!rate)
        return nullptr;
    for (const auto& g : m_taxGroups)
        if (g.rate == *rate)
            return &g;
    return nullptr;
}

bool CellMessages::rowHasError(int row) const
{
    for (int f = 0; f < kFieldCount; ++f)
        if (m_errors.contains(keyOf(row, Field(f))))
            return true;
    return false;
}

QString CellMessages::firstRowError(int row) const
{
    for (int f = 0; f < kFieldCount; ++f) {
        const auto it = m_errors.constFind(keyOf(row, Field(f)));
        if (it != m_errors.constEnd())
            return locFormat("itemImportRowMessage", {QString::number(row + 1), *it});
    }
    return {};
}

CellMessages validateRows(const std::vector<QStringList>& rows, const ColumnMapping& mapping, const Lookups& lookups,
                          const ImportOptions& options, Messages which)
{
    CellMessages out;
    const bool warn = which == Messages::all;
    // A file names a few units over and over: each text is parsed and looked up once.
    struct UnitCell {
        UnitText text;
        bool found = false;
    };
    QHash<QString, UnitCell> unitCells;
    // By value: a later insert may move the hash's entries.
    auto unitCell = [&](const QString& text) -> UnitCell {
        auto it = unitCells.find(text);
        if (it == unitCells.end())
            it = unitCells.insert(text, {parseUnitText(text), lookups.findUnit(text) != nullptr});
        return *it;
    };
    std::array<int, kFieldCount> column{};
    for (int f = 0; f < kFieldCount; ++f)
        column[std::size_t(f)] = columnOf(mapping, Field(f));
    auto mapped = [&](Field f) { return column[std::size_t(f)] >= 0; };
    // The fixed texts once per run (the language may have changed since the last one).
    const QString nameRequired = loc("itemImportNameRequired");
    const QString nameTooLong = loc("itemImportNameTooLong");
    const QString codeAuto = loc("itemImportCodeAutoGenerated");
    const QString codeTooLong = loc("itemImportCodeTooLong");
    const QString codeStored = loc("itemImportCodeStored");
    const QString nameStored = loc("itemImportNameStored");
    const QString excelNumber = loc("itemImportExcelNumber");
    const QString primaryRequired = loc("itemImportPrimaryUnitRequired");
    const QString sameUnit = loc("itemImportSecondarySameAsPrimary");
    const QString rateRequired = loc("itemImportConversionRateRequired");
    const QString rateInvalid = loc("itemImportInvalidConversionRate");
    const QString ratePositive = loc("itemImportConversionRatePositive");
    const QString badType = loc("itemImportInvalidItemType");
    const QString priceRequired = loc("itemImportSalePriceRequired");
    const QString invalidNumber = loc("itemImportInvalidNumber");
    const QString negative = loc("itemImportCannotBeNegative");
    const QString tooHigh = loc("itemImportPriceTooHigh");
    const QString percentRange = loc("itemImportPercentageRange");
    const QString fixedTooBig = loc("itemImportFixedDiscountTooBig");
    const QString range100 = loc("itemImportMustBe0To100");
    const QString duplicateName = loc("itemImportDuplicateName");
    const QString duplicateCode = loc("itemImportDuplicateCode");
    const QString badDiscountType = loc("itemImportInvalidDiscountType");
    QStringList rates;
    for (const auto& g : lookups.taxGroups())
        rates << rateText(g.rate) + QLatin1Char('%');
    const QString available = rates.join(QStringLiteral(", "));

    QHash<QString, QList<int>> names;
    QHash<QString, QList<int>> codes;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int row = int(r);
        const QStringList& cells = rows[r];
        auto cell = [&](Field f) {
            const int c = column[std::size_t(f)];
            return c >= 0 && c < cells.size() ? cells[c].trimmed() : QString();
        };
        auto error = [&](Field f, const QString& text) { out.setError(row, f, text); };
        auto warning = [&](Field f, const QString& text) {
            if (warn)
                out.setWarning(row, f, text);
        };
        // A warning whose text is made for it: made only when warnings are asked for.
        auto formattedWarning = [&](Field f, const char* key, std::initializer_list<QString> args) {
            if (warn)
                out.setWarning(row, f, locFormat(key, args));
        };

        if (mapped(Field::name)) {
            const QString name = cell(Field::name);
            if (name.isEmpty()) {
                error(Field::name, nameRequired);
            } else {
                if (name.size() > 100)
                    warning(Field::name, nameTooLong);
                else if (lookups.nameStored(name))
                    warning(Field::name, nameStored);
                names[name.toLower()] << row;
            }
        }
        if (!options.autoGenerateCode && mapped(Field::serialNo)) {
            const QString code = cell(Field::serialNo);
            if (code.isEmpty()) {
                if (options.noteBlankCodes)
                    warning(Field::serialNo, codeAuto);
            } else {
                if (code.size() > 50)
                    warning(Field::serialNo, codeTooLong);
                else if (looksLikeExcelExponent(code))
                    warning(Field::serialNo, excelNumber);
                // Codes are scanned at the counter: one stored on a live item cannot be given twice.
                if (lookups.codeStored(code))
                    error(Field::serialNo, codeStored);
                codes[code.toLower()] << row;
            }
        }
        if (mapped(Field::hsnCode) && looksLikeExcelExponent(cell(Field::hsnCode)))
            warning(Field::hsnCode, excelNumber);
        if (mapped(Field::category)) {
            const QString category = cell(Field::category);
            if (!category.isEmpty() && !lookups.findCategory(category)) {
                if (options.autoCreateCategory)
                    formattedWarning(Field::category, "itemImportWillCreate", {category});
                else
                    error(Field::category, locFormat("itemImportCategoryNotFound", {category}));
            }
        }
        const QString unitText = mapped(Field::unit) ? cell(Field::unit) : QString();
        const std::optional<UnitCell> primary = unitText.isEmpty() ? std::nullopt : std::optional<UnitCell>(unitCell(unitText));
        if (primary && !primary->found) {
            const UnitText& u = primary->text;
            if (!u.shortName.isEmpty())
                formattedWarning(Field::unit, "itemImportWillCreateUnit", {u.name, u.shortName});
            else if (options.createBareUnits)
                formattedWarning(Field::unit, "itemImportWillCreateUnit", {u.name, u.name});
            else
                error(Field::unit, locFormat("itemImportUnitNotFound", {u.name}));
        }
        if (mapped(Field::secondaryUnit)) {
            const QString secondary = cell(Field::secondaryUnit);
            if (!secondary.isEmpty()) {
                const UnitCell second = unitCell(secondary);
                const UnitText& s = second.text;
                // The unit itself as its secondary unit: the error only, no "will create" besides.
                bool same = false;
                if (primary) {
                    same = primary->text.name.toLower() == s.name.toLower();
                    if (same)
                        error(Field::secondaryUnit, sameUnit);
                } else {
                    error(Field::secondaryUnit, primaryRequired);
                }
                if (!same && !second.found) {
                    if (!s.shortName.isEmpty())
                        formattedWarning(Field::secondaryUnit, "itemImportWillCreateUnit", {s.name, s.shortName});
                    else if (options.createBareUnits)
                        formattedWarning(Field::secondaryUnit, "itemImportWillCreateUnit", {s.name, s.name});
                    else
                        error(Field::secondaryUnit, locFormat("itemImportUnitNotFound", {s.name}));
                }
                const QString rateCell = mapped(Field::conversionRate) ? cell(Field::conversionRate) : QString();
                const auto rate = readNumber(rateCell);
                if (rateCell.isEmpty())
                    error(Field::conversionRate, rateRequired);
                else if (!rate)
                    error(Field::conversionRate, rateInvalid);
                else if (*rate <= 0)
                    error(Field::conversionRate, ratePositive);
            }
        }
        if (mapped(Field::itemType)) {
            const QString type = cell(Field::itemType);
            if (!type.isEmpty() && !isValidItemType(type))
                error(Field::itemType, badType);
        }
        std::optional<double> salePrice;
        if (mapped(Field::sellingPrice)) {
            const QString text = cell(Field::sellingPrice);
            salePrice = readNumber(text);
            if (text.isEmpty())
                error(Field::sellingPrice, priceRequired);
            else if (!salePrice)
                error(Field::sellingPrice, invalidNumber);
            else if (*salePrice < 0)
                error(Field::sellingPrice, negative);
            else if (*salePrice > kPriceWarningAbove)
                warning(Field::sellingPrice, tooHigh);
        }
        if (mapped(Field::purchasePrice)) {
            const QString text = cell(Field::purchasePrice);
            const auto v = readNumber(text);
            if (!text.isEmpty()) {
                if (!v)
                    error(Field::purchasePrice, invalidNumber);
                else if (*v < 0)
                    error(Field::purchasePrice, negative);
                else if (*v > kPriceWarningAbove)
                    warning(Field::purchasePrice, tooHigh);
            }
        }
        if (mapped(Field::discount)) {
            const QString text = cell(Field::discount);
            if (!text.isEmpty()) {
                const bool percentage = discountTypeOf(cell(Field::discountType)) == QLatin1String("percentage");
                const auto v = readNumber(text);
                if (!v)
                    error(Field::discount, invalidNumber);
                else if (*v < 0)
                    error(Field::discount, negative);
                else if (percentage && *v > 100)
                    error(Field::discount, percentRange);
                // No discount is never too big, also on a price of 0.
                else if (!percentage && *v > 0 && salePrice && *v >= *salePrice)
                    error(Field::discount, fixedTooBig);
            }
        }
        if (mapped(Field::taxRate)) {
            const QString text = cell(Field::taxRate);
            if (!text.isEmpty()) {
                const auto v = readNumber(text);
                if (!v)
                    error(Field::taxRate, invalidNumber);
                else if (*v < 0 || *v > 100)
                    error(Field::taxRate, range100);
                else if (!lookups.findTaxGroup(text))
                    error(Field::taxRate, locFormat("itemImportTaxRateNotFound", {text, available}));
            }
        }
        for (Field f : {Field::openingStock, Field::minStock, Field::asPricePerUnit}) {
            if (!mapped(f))
                continue;
            const QString text = cell(f);
            if (text.isEmpty())
                continue;
            const auto v = readNumber(text);
            if (!v)
                error(f, invalidNumber);
            else if (*v < 0)
                error(f, negative);
        }
        if (mapped(Field::discountType)) {
            const QString type = norm(cell(Field::discountType));
            if (!type.isEmpty() && type != QLatin1String("fixed") && type != QLatin1String("percentage"))
                error(Field::discountType, badDiscountType);
        }
    }
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        if (it->size() > 1)
            for (int row : *it)
                out.setError(row, Field::name, duplicateName);
    for (auto it = codes.cbegin(); it != codes.cend(); ++it)
        if (it->size() > 1)
            for (int row : *it)
                out.setError(row, Field::serialNo, duplicateCode);
    return out;
}

std::vector<QString> drawItemCodes(std::size_t count, const QSet<QString>& taken)
{
    constexpr qsizetype kDigits = 12;
    // Each 32-bit word of the system's random source below 4,000,000,000 gives nine digits (its
    // remainder by 10^9, every value of which is equally likely); words at or above it are drawn
    // again. The words are fetched a block at a time: the source is the processor's own
    // instruction, slow under a virtual machine, and one word per digit made a draw of 10,000
    // codes some 130,000 of them.
    constexpr quint32 kUnbiased = 4000000000u;
    constexpr int kDigitsPerWord = 9;
    auto* random = QRandomGenerator::system();
    std::vector<quint32> words(std::max<std::size_t>(64, std::min<std::size_t>(count, 4096) * 2));
    std::size_t next = words.size();
    quint32 block = 0;
    int left = 0; // digits of `block` not taken yet
    auto digit = [&] {
        while (left == 0) {
            if (next == words.size()) {
                random->fillRange(words.data(), qsizetype(words.size()));
                next = 0;
            }
            const quint32 w = words[next++];
            if (w < kUnbiased) {
                block = w % 1000000000u;
                left = kDigitsPerWord;
            }
        }
        --left;
        const char d = char('0' + block % 10u);
        block /= 10u;
        return d;
    };
    std::vector<QString> codes;
    codes.reserve(count);
    QSet<QString> drawn;
    drawn.reserve(qsizetype(count));
    while (codes.size() < count) {
        QString code(kDigits, QLatin1Char('0'));
        for (qsizetype i = 0; i < kDigits; ++i)
            code[i] = QLatin1Char(digit());
        if (taken.contains(code) || drawn.contains(code))
            continue;
        drawn.insert(code);
        codes.push_back(code);
    }
    return codes;
}

} // namespace itemimport
