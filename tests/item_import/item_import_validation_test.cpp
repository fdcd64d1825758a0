/*
 * Tests the rules that check imported item rows and the drawing of item codes. Each validation
 * test builds rows as lists of cell texts and passes them to validateRows with a column mapping,
 * the lookups of a small invented shop and the import options, then reads errors and warnings back
 * by row index and field. Expected messages are compared as full texts, so a test first sets the
 * locale it relies on. The last test needs none of this: it draws a batch of codes and checks
 * their form, uniqueness and digit spread.
 */
#include "services/item_import/item_import_rules.h"

#include "generated/app_localizations.h"

#include <array>
#include <gtest/gtest.h>

using namespace itemimport;

namespace {

// The stored data the rows are checked against. The expected texts below depend on it: changing a
// category, unit, rate or stored item here changes which cells pass.
Lookups shopLookups()
{
    std::vector<CategoryModel> categories(1);
    categories[0].id = QStringLiteral("cat-stationery");
    categories[0].name = QStringLiteral("Stationery");
    std::vector<UnitModel> units(2);
    units[0].id = QStringLiteral("u-kg");
    // Name and short name differ, so a cell "KG" can match this unit only through its short name,
    // whatever the case.
    units[0].name = QStringLiteral("Kilogram");
    units[0].shortName = QStringLiteral("kg");
    units[1].id = QStringLiteral("u-box");
    units[1].name = QStringLiteral("Box");
    units[1].shortName = QStringLiteral("box");
    std::vector<TaxGroupModel> taxes;
    // The message for an unknown rate lists these rates with one decimal, so adding or dropping
    // one changes the text expected for tax 7.
    for (double rate : {0.0, 5.0, 12.0, 18.0, 28.0}) {
        TaxGroupModel g;
        g.id = QStringLiteral("gst-%1").arg(rate);
        g.rate = rate;
        taxes.push_back(g);
    }
    Lookups l(categories, units, taxes);
    // Codes come first, then names. The name is given in lower case, while the test row spells it
    // "Parle-G 100 g" and must still match.
    l.setStoredItems({QStringLiteral("8901234567890")}, {QStringLiteral("parle-g 100 g")});
    return l;
}

// Every column of the importable fields, in field order.
ColumnMapping allFields()
{
    ColumnMapping m;
    for (const auto& f : fields())
        m.push_back(f.field);
    return m;
}

// Builds one row with a cell for every field, at the position of the field's enum value. That
// agrees with allFields() only while fields() lists the fields in enum order. Name and price are
// filled in because a row without them has errors of its own; a case that needs them empty passes
// "" for them.
QStringList row(std::initializer_list<std::pair<Field, const char*>> cells)
{
    QStringList r;
    for (int i = 0; i < kFieldCount; ++i)
        r << QString();
    r[int(Field::name)] = QStringLiteral("Pen");
    r[int(Field::sellingPrice)] = QStringLiteral("10");
    // Runs after the defaults so that a case can replace them. The text is copied here, so a cell
    // may point into a temporary, as the 101-character name does.
    for (const auto& [f, text] : cells)
        r[int(f)] = QString::fromUtf8(text);
    return r;
}

} // namespace

// One row and the single field whose messages are compared. That field need not be the one the
// case fills in: a secondary unit without a rate is reported on the conversion rate cell.
struct CellCase {
    const char* what;
    QStringList row;
    Field field;
    const char* error;   // expected error text, "" for none
    const char* warning; // expected warning text, "" for none
    // Cases that leave this out run with the default options, under which codes are generated and
    // new categories may be created.
    ImportOptions options{};
};

TEST(ItemImportValidation, ChecksEachCell)
{
    // The localization instance is shared by the whole process, so a language set by another test
    // would otherwise still apply here.
    LocalizationX::instance().setLocale(QStringLiteral("en"));
    const Lookups lookups = shopLookups();
    const ImportOptions ownCodes{false, true};
    const ImportOptions noNewCategory{true, false};
    // Limits are tested from both sides: a price of 99,999,999 passes and 100,000,000 warns; 100
    // percent passes and 100.5 fails. A discount without a type counts as fixed, so 500 on a price
    // of 500 is an error and 499.99 is not, yet 0 on a price of 0 is accepted.
    const std::vector<CellCase> cases = {
        {"plain row", row({}), Field::name, "", ""},
        {"empty name", row({{Field::name, "  "}}), Field::name, "Item name is required", ""},
        {"101-character name", row({{Field::name, QByteArray(101, 'a').constData()}}), Field::name, "", "Name is too long (max 100 characters)"},
        {"name of a stored item", row({{Field::name, "Parle-G 100 g"}}), Field::name, "", "An item with this name is already stored"},
        {"price 99,999,999", row({{Field::sellingPrice, "99999999"}}), Field::sellingPrice, "", ""},
        {"price 100,000,000", row({{Field::sellingPrice, "100000000"}}), Field::sellingPrice, "", "Price seems too high"},
        {"price empty", row({{Field::sellingPrice, ""}}), Field::sellingPrice, "Sale price required", ""},
        {"price with grouping", row({{Field::sellingPrice, "1,200"}}), Field::sellingPrice, "Invalid number", ""},
        {"price negative", row({{Field::sellingPrice, "-1"}}), Field::sellingPrice, "Cannot be negative", ""},
        {"price 0 with discount 0", row({{Field::sellingPrice, "0"}, {Field::discount, "0"}}), Field::discount, "", ""},
        {"fixed discount equal to the price", row({{Field::sellingPrice, "500"}, {Field::discount, "500"}}), Field::discount,
         "Fixed discount must be less than sale price", ""},
        {"fixed discount below the price", row({{Field::sellingPrice, "500"}, {Field::discount, "499.99"}}), Field::discount, "", ""},
        {"percentage 100", row({{Field::discount, "100"}, {Field::discountType, " percentage "}}), Field::discount, "", ""},
        {"percentage 100.5", row({{Field::discount, "100.5"}, {Field::discountType, "Percentage"}}), Field::discount, "Percentage must be 0-100", ""},
        {"discount with a price not a number", row({{Field::sellingPrice, "abc"}, {Field::discount, "5"}}), Field::discount, "", ""},
        {"discount type %", row({{Field::discountType, "%"}}), Field::discountType, "Invalid. Use \"Fixed\" or \"Percentage\"", ""},
        {"discount type FIXED", row({{Field::discountType, "FIXED"}}), Field::discountType, "", ""},
        {"tax 18 matches 18.0", row({{Field::taxRate, "18"}}), Field::taxRate, "", ""},
        {"tax 18%", row({{Field::taxRate, "18%"}}), Field::taxRate, "Invalid number", ""},
        {"tax 101", row({{Field::taxRate, "101"}}), Field::taxRate, "Must be 0-100", ""},
        {"tax 7", row({{Field::taxRate, "7"}}), Field::taxRate, "Tax rate 7% not found. Available: 0.0%, 5.0%, 12.0%, 18.0%, 28.0%", ""},
        {"item type SERVICE", row({{Field::itemType, "SERVICE"}}), Field::itemType, "", ""},
        {"item type goods", row({{Field::itemType, "goods"}}), Field::itemType, "Invalid type. Use Product or Service", ""},
        {"new category", row({{Field::category, "Toys"}}), Field::category, "", "Will create \"Toys\""},
        {"new category refused", row({{Field::category, "Toys"}}), Field::category, "Category \"Toys\" not found", "", noNewCategory},
        {"stored category, other case", row({{Field::category, " stationery "}}), Field::category, "", ""},
        {"unit by short name", row({{Field::unit, "KG"}}), Field::unit, "", ""},
        {"new unit with short name", row({{Field::unit, "Dozen (Dz)"}}), Field::unit, "", "Will create \"Dozen\" (Dz)"},
        {"new unit without short name", row({{Field::unit, "Dozen"}}), Field::unit,
         "Unit \"Dozen\" not found. Use format \"Name (ShortName)\" to auto-create.", ""},
        {"secondary same as unit", row({{Field::unit, "Box"}, {Field::secondaryUnit, "box"}, {Field::conversionRate, "10"}}),
         Field::secondaryUnit, "Secondary unit cannot be same as primary unit", ""},
        {"secondary without unit", row({{Field::secondaryUnit, "Box"}, {Field::conversionRate, "10"}}), Field::secondaryUnit,
         "Primary unit required when secondary unit is specified", ""},
        {"secondary without rate", row({{Field::unit, "Kilogram"}, {Field::secondaryUnit, "Box"}}), Field::conversionRate,
         "Conversion rate required when secondary unit is specified", ""},
        {"rate 0", row({{Field::unit, "Kilogram"}, {Field::secondaryUnit, "Box"}, {Field::conversionRate, "0"}}), Field::conversionRate,
         "Conversion rate must be > 0", ""},
        {"stock negative", row({{Field::openingStock, "-2"}}), Field::openingStock, "Cannot be negative", ""},
        {"low stock alert not a number", row({{Field::minStock, "ten"}}), Field::minStock, "Invalid number", ""},
        {"codes generated: the code cell is not read", row({{Field::serialNo, "8901234567890"}}), Field::serialNo, "", ""},
        {"own code used by a stored item", row({{Field::serialNo, "8901234567890"}}), Field::serialNo,
         "This code is already used by a stored item", "", ownCodes},
        {"own code in Excel's exponent form", row({{Field::serialNo, "8.90123E+12"}}), Field::serialNo, "",
         "Excel turned this into a number and digits may be lost. Format the column as Text and export again", ownCodes},
        {"HSN in Excel's exponent form", row({{Field::hsnCode, "3.3049E+07"}}), Field::hsnCode, "",
         "Excel turned this into a number and digits may be lost. Format the column as Text and export again"},
        {"own code empty", row({}), Field::serialNo, "", "Item code is empty, will be auto-generated", ownCodes},
    };
    for (const auto& c : cases) {
        // Each case is validated as a file of one row, so no duplicate message can come from a
        // neighbouring case.
        const CellMessages m = validateRows({c.row}, allFields(), lookups, c.options);
        EXPECT_EQ(m.error(0, c.field), QString::fromUtf8(c.error)) << c.what;
        EXPECT_EQ(m.warning(0, c.field), QString::fromUtf8(c.warning)) << c.what;
        // The save's check: the same errors, no warnings.
        const CellMessages errors = validateRows({c.row}, allFields(), lookups, c.options, Messages::errorsOnly);
        // Compares the errors of the whole row, not just those of the case's field.
        EXPECT_EQ(errors.errors(), m.errors()) << c.what;
        EXPECT_EQ(errors.warningCount(), 0) << c.what;
    }
}

// Names and codes that differ only in case count as duplicates, and both rows are marked, not just
// the later one.
TEST(ItemImportValidation, FindsDuplicatesAmongTheRowsOnly)
{
    LocalizationX::instance().setLocale(QStringLiteral("en"));
    const std::vector<QStringList> rows = {row({{Field::name, "Pen"}, {Field::serialNo, "P1"}}),
                                           row({{Field::name, "pen"}, {Field::serialNo, "p1"}}),
                                           row({{Field::name, "Ink"}, {Field::serialNo, "I1"}})};
    const CellMessages own = validateRows(rows, allFields(), shopLookups(), {false, true});
    for (int r : {0, 1}) {
        EXPECT_EQ(own.error(r, Field::name), QStringLiteral("Duplicate name"));
        EXPECT_EQ(own.error(r, Field::serialNo), QStringLiteral("Duplicate code"));
    }
    EXPECT_FALSE(own.rowHasError(2));
    // Row indexes start at 0 but the message counts from 1, so index 1 reads "Row 2". This row
    // also has a duplicate code; the name error is the one given.
    EXPECT_EQ(own.firstRowError(1), QStringLiteral("Row 2: Duplicate name"));
    // The same rows with generated codes: P1 and p1 are no longer compared.
    const CellMessages generated = validateRows(rows, allFields(), shopLookups(), {});
    EXPECT_TRUE(generated.error(0, Field::serialNo).isEmpty());

    // A field without a column is not checked at all.
    ColumnMapping noPrice = allFields();
    // A mapping holds one entry per file column, and nullopt leaves that column unassigned.
    // Indexing by field works here because allFields() is in field order.
    noPrice[std::size_t(Field::sellingPrice)] = std::nullopt;
    // With the column mapped, the empty price would give "Sale price required".
    EXPECT_EQ(validateRows({row({{Field::sellingPrice, ""}})}, noPrice, shopLookups(), {}).errorCount(), 0);
}

TEST(ItemImportValidation, MessagesFollowTheLanguage)
{
    LocalizationX::instance().setLocale(QStringLiteral("hi"));
    const CellMessages m = validateRows({row({{Field::name, ""}})}, allFields(), shopLookups(), {});
    EXPECT_EQ(m.error(0, Field::name), QStringLiteral("आइटम का नाम आवश्यक है"));
    // Puts English back for later tests. The check above is an EXPECT, so this line is reached
    // even when it fails.
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

TEST(ItemImportValidation, DrawsCodesFreeOfTakenOnes)
{
    const QSet<QString> taken = {QStringLiteral("000000000001")};
    const auto codes = drawItemCodes(2000, taken);
    QSet<QString> seen;
    // Counts per digit over all codes. The standard deviation is the root of 24,000 × 0.1 × 0.9,
    // about 46.5, so the tolerance of 300 is about 6.5 of them.
    std::array<int, 10> digits{};
    for (const auto& c : codes) {
        EXPECT_EQ(c.size(), 12);
        EXPECT_TRUE(readNumber(c).has_value());
        EXPECT_FALSE(taken.contains(c));
        seen.insert(c);
        // The remainder keeps the index within the array even if a character is not a digit.
        for (const QChar d : c)
            ++digits[std::size_t(d.unicode() - '0') % 10];
    }
    // A set drops repeats, so the full count means that no code was drawn twice.
    EXPECT_EQ(seen.size(), 2000);
    // 24,000 digits, 2,400 of each expected: more than 6 standard deviations off is a skewed draw.
    for (int d = 0; d < 10; ++d)
        EXPECT_NEAR(digits[std::size_t(d)], 2400, 300) << "digit " << d;
}
