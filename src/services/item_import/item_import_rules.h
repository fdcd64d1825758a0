#pragma once

#include "models/category_model.h"
#include "models/tax_model.h"
#include "models/unit_model.h"
#include "utils/amounts/amount_text.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// The item fields an import file or the bulk editor fills, how file columns are matched to them,
// and the per-cell checks of the rows.
namespace itemimport {

enum class Field {
    name, serialNo, itemType, category, hsnCode, description, unit, secondaryUnit, conversionRate,
    sellingPrice, salePriceTaxType, purchasePrice, purchasePriceTaxType, discount, discountType,
    taxRate, openingStock, minStock, asPricePerUnit,
};
constexpr int kFieldCount = 19;

struct FieldInfo {
    Field field;
    const char* key;      // the field's key ("name", "serialNo", ...)
    const char* labelKey; // localisation key of its label
    bool required;
};
// The 19 fields in the order the screens list them.
const std::array<FieldInfo, kFieldCount>& fields();
QString fieldKey(Field field);
std::optional<Field> fieldFromKey(const QString& key);
QString fieldLabel(Field field);

// For each column of the file, the field it feeds (none: the column is ignored). A field is fed
// by at most one column.
using ColumnMapping = std::vector<std::optional<Field>>;
// The proposed mapping of a header row: the rules are tried in their order for each header, and
// a header whose field an earlier header holds stays unmapped.
ColumnMapping autoMap(const QStringList& headers);
// The column feeding `field`, or -1.
int columnOf(const ColumnMapping& mapping, Field field);

// The sample file offered to fill in (two lines, each ended by a line feed).
QString sampleFileText();

// "Kilogram (Kg)" -> {"Kilogram", "Kg"}; "Kg" -> {"Kg", ""}.
struct UnitText {
    QString name;
    QString shortName;
};
UnitText parseUnitText(const QString& text);

// A decimal number in floating-point notation (sign, fraction, exponent; blanks around allowed);
// none for anything else (thousands separators, currency signs, "%", "inf", "nan"): a cell is
// read as the bill's editor reads a typed figure.
using amounts::readNumber;
// A cell that Excel turned into a number in exponent form ("8.90123E+12").
bool looksLikeExcelExponent(const QString& text);
bool isValidItemType(const QString& text);
// 2 (service) for "service", "2" or "serv"; 1 (product) otherwise.
qint64 itemTypeOf(const QString& text);
QString taxTypeOf(const QString& text);      // "with_tax" or "without_tax"
QString discountTypeOf(const QString& text); // "percentage" or "fixed"

// What the rows are checked against: the company's categories, units and tax groups, and its
// live stored items. Lists keep their order; look-ups by lower-cased, trimmed text.
class Lookups {
public:
    Lookups() = default;
    Lookups(std::vector<CategoryModel> categories, std::vector<UnitModel> units, std::vector<TaxGroupModel> taxGroups);

    const std::vector<CategoryModel>& categories() const { return m_categories; }
    const std::vector<UnitModel>& units() const { return m_units; }
    const std::vector<TaxGroupModel>& taxGroups() const { return m_taxGroups; }

    const CategoryModel* findCategory(const QString& text) const;
    // By the name part of the text, against each unit's name and short name.
    const UnitModel* findUnit(const QString& text) const;
    // The first tax group whose rate equals the number exactly.
    const TaxGroupModel* findTaxGroup(const QString& text) const;

    void addCategory(CategoryModel category);
    void addUnit(UnitModel unit);
    // The live stored items' codes and names (lower-cased keys).
    void setStoredItems(QSet<QString> codes, QSet<QString> names);
    bool codeStored(const QString& code) const { return m_storedCodes.contains(code.trimmed().toLower()); }
    bool nameStored(const QString& name) const { return m_storedNames.contains(name.trimmed().toLower()); }
    const QSet<QString>& storedCodes() const { return m_storedCodes; }

private:
    std::vector<CategoryModel> m_categories;
    std::vector<UnitModel> m_units;
    std::vector<TaxGroupModel> m_taxGroups;
    QHash<QString, qsizetype> m_categoryByName;
    QHash<QString, qsizetype> m_unitByName;
    QSet<QString> m_storedCodes;
    QSet<QString> m_storedNames;
};

struct ImportOptions {
    bool autoGenerateCode = true;  // codes are drawn at save; code cells are neither read nor checked
    bool autoCreateCategory = true;
    // A unit named without a short name ("Box") that is not stored is created with its name as
    // the short name (a warning); otherwise it is an error. The bulk editor creates them.
    bool createBareUnits = false;
    // A blank code (with codes not generated) is noted with a warning; the bulk editor shows the
    // drawn codes in its cells and takes a blank one as "draw one at save".
    bool noteBlankCodes = true;
};

// The messages of the cells: errors block the save, warnings only inform. At most one of each
// per cell.
class CellMessages {
public:
    static quint64 keyOf(int row, Field field) { return (quint64(row) << 5) | quint64(field); }
    void setError(int row, Field field, QString text) { m_errors.insert(keyOf(row, field), std::move(text)); }
    void setWarning(int row, Field field, QString text) { m_warnings.insert(keyOf(row, field), std::move(text)); }
    QString error(int row, Field field) const { return m_errors.value(keyOf(row, field)); }
    QString warning(int row, Field field) const { return m_warnings.value(keyOf(row, field)); }
    bool rowHasError(int row) const;
    int errorCount() const { return int(m_errors.size()); }
    int warningCount() const { return int(m_warnings.size()); }
    // "Row N: text" for the first error of the row (in field order), or empty.
    QString firstRowError(int row) const;
    const QHash<quint64, QString>& errors() const { return m_errors; }
    const QHash<quint64, QString>& warnings() const { return m_warnings; }

private:
    QHash<quint64, QString> m_errors;
    QHash<quint64, QString> m_warnings;
};

// The bulk editor's rows hold their cells in field order: every field is a column. Codes typed
// there are kept (blank ones are drawn at save) and unknown units are created.
ColumnMapping fieldOrderMapping();
ImportOptions bulkEditorOptions(bool autoCreateCategory);

// Which messages a check gives: all, or only the errors (the save's check: it skips rows with
// errors and shows none of the warnings, so their texts are not made).
enum class Messages { all, errorsOnly };

// Checks every row (cells by the mapping, trimmed) against the lookups and against each other.
// The errors are the same whichever messages are asked for.
CellMessages validateRows(const std::vector<QStringList>& rows, const ColumnMapping& mapping, const Lookups& lookups,
                          const ImportOptions& options, Messages which = Messages::all);

// `count` new codes of 12 decimal digits, none of them in `taken` (lower-cased codes) or drawn twice.
std::vector<QString> drawItemCodes(std::size_t count, const QSet<QString>& taken);

} // namespace itemimport
