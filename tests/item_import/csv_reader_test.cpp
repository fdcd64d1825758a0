/*
 * Checks the CSV reader and the mapping of column headers to item fields. The reader gets bytes
 * straight from memory for parsing rules and real files for size, naming and open failures; the
 * mapping gets plain header lists. Inputs in the shape table and the seed folder also go through
 * checkReaderPromises, which the fuzzer shares and which reports a broken promise as text. The
 * tests share no state, so they can run in any order.
 */
#include "services/item_import/csv_reader.h"
#include "services/item_import/item_import_rules.h"

#include "../../tools/fuzz/csv_reader_check.h"
#include "support/temp_app_folders.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace csvimport;
using itemimport::Field;

namespace {

// Writes the byte-order mark, then each UTF-16 code unit as two bytes split by hand, so the result
// is the same whatever the byte order of the machine running the test. "N" (0x004E) becomes 4E 00
// in little endian and 00 4E in big endian.
QByteArray utf16(const QString& text, bool littleEndian)
{
    QByteArray out = littleEndian ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
    for (QChar c : text) {
        const char lo = char(c.unicode() & 0xff), hi = char(c.unicode() >> 8);
        out.append(littleEndian ? lo : hi);
        out.append(littleEndian ? hi : lo);
    }
    return out;
}

// Flattens a table for failure messages only. Cells are not escaped, so a "|" inside one looks
// like a cell border; the tests compare the headers and rows themselves.
QString show(const CsvTable& t)
{
    QString s = t.headers.join(QLatin1Char('|'));
    for (const auto& r : t.rows)
        s += QStringLiteral(" / ") + r.join(QLatin1Char('|'));
    return s;
}

} // namespace

struct ReadCase {
    const char* what;
    QByteArray bytes;
    QStringList headers;
    std::vector<QStringList> rows;
    // Cases that expect a good read leave this out. Those that expect an error give empty headers
    // and rows, so a refused input must not leave a partial table behind.
    CsvReadError error = CsvReadError::none;
};

TEST(CsvReader, ReadsTheShapesSpreadsheetsWrite)
{
    using L = QStringList;
    // A plain literal turns into a QByteArray only up to its first zero byte, so the cut UTF-16
    // case passes its length: FF FE 61 00 62 is the mark, a whole "a" and half a unit. Its literal
    // is split because a hex escape swallows any hex digits after it. In the semicolon case
    // "10,50" must stay one cell, so the separator depends on the file. Blank lines are dropped
    // among the data rows, but an empty first line still counts as a header with one empty name.
    const std::vector<ReadCase> cases = {
        {"UTF-8 byte-order mark", "\xEF\xBB\xBFName,Price\nPen,10\n", {"Name", "Price"}, {L{"Pen", "10"}}},
        {"CR LF", "Name,Price\r\nPen,10\r\nInk,5\r\n", {"Name", "Price"}, {L{"Pen", "10"}, L{"Ink", "5"}}},
        {"lone CR", "Name,Price\rPen,10\rInk,5", {"Name", "Price"}, {L{"Pen", "10"}, L{"Ink", "5"}}},
        {"quoted commas", "a,b,c\nx,\"b,c\",d\n", {"a", "b", "c"}, {L{"x", "b,c", "d"}}},
        {"doubled quotes", "Name,Note\n\"Pen \"\"Gold\"\"\",\"\"\n", {"Name", "Note"}, {L{"Pen \"Gold\"", ""}}},
        {"line break inside quotes", "Name,Description\r\nTea,\"Assam\r\nfirst flush\"\r\nSugar,white\r\n",
         {"Name", "Description"}, {L{"Tea", "Assam\nfirst flush"}, L{"Sugar", "white"}}},
        {"lone CR inside quotes", "Name,Description\nTea,\"a\rb\"\n", {"Name", "Description"}, {L{"Tea", "a\nb"}}},
        {"quote in mid field", "x\nab\"c,d\"e\n", {"x"}, {L{"abc,de"}}},
        {"semicolons (Excel with a decimal comma)", "Name;Price;Stock\nPen;10,50;3\n", {"Name", "Price", "Stock"}, {L{"Pen", "10,50", "3"}}},
        {"UTF-16 little endian, tabs (Excel's Unicode text)", utf16(QStringLiteral("Name\tPrice\r\nचाय\t120\r\n"), true),
         {"Name", "Price"}, {L{QStringLiteral("चाय"), "120"}}},
        {"UTF-16 big endian", utf16(QStringLiteral("Name,Price\nSoap,40\n"), false), {"Name", "Price"}, {L{"Soap", "40"}}},
        {"ragged rows padded and cut", "a,b,c\n1\n1,2,3,4\n", {"a", "b", "c"}, {L{"1", "", ""}, L{"1", "2", "3"}}},
        {"blank lines skipped, blanks around fields dropped", "a , b\n\n   \n  x ,\ty \n", {"a", "b"}, {L{"x", "y"}}},
        {"empty row of separators kept", "a,b\n,\n", {"a", "b"}, {L{"", ""}}},
        {"header only", "Name,Price\n", {"Name", "Price"}, {}},
        {"empty first line", "\nx\n", {""}, {L{"x"}}},
        {"no line end at the end", "a\n\"unclosed", {"a"}, {L{"unclosed"}}},
        {"empty file", "", {}, {}, CsvReadError::empty},
        {"only a byte-order mark", "\xEF\xBB\xBF", {}, {}, CsvReadError::empty},
        {"Windows-1252 text", "Name\nCaf\xE9\n", {}, {}, CsvReadError::notUnicode},
        {"broken UTF-8", "Name\n\xC3\x28\n", {}, {}, CsvReadError::notUnicode},
        {"UTF-16 cut in a character", QByteArray("\xFF\xFE" "a\x00" "b", 5), {}, {}, CsvReadError::notUnicode},
    };
    for (const auto& c : cases) {
        const CsvTable t = parseBytes(c.bytes, QStringLiteral("items.csv"));
        EXPECT_EQ(int(t.error), int(c.error)) << c.what;
        EXPECT_EQ(t.headers, c.headers) << c.what << ": " << show(t).toStdString();
        EXPECT_EQ(t.rows, c.rows) << c.what << ": " << show(t).toStdString();
        // Runs for the refused inputs too, as the promises cover any bytes and not just
        // well-formed files.
        EXPECT_EQ(checkReaderPromises(c.bytes), QString()) << c.what;
    }
}

TEST(CsvReader, RefusesFilesAboveTheRowAndSizeLimits)
{
    // The header line does not count towards the limit: exactly kMaxDataRows rows after it are
    // accepted, and one more is refused.
    QByteArray at = "Name\n";
    for (int i = 0; i < kMaxDataRows; ++i)
        at += "x\n";
    const CsvTable fits = parseBytes(at, QStringLiteral("big.csv"));
    EXPECT_FALSE(fits.hasError());
    EXPECT_EQ(fits.rows.size(), std::size_t(kMaxDataRows));
    EXPECT_EQ(int(parseBytes(at + "y\n", QStringLiteral("big.csv")).error), int(CsvReadError::tooManyRows));

    TempAppFolders folders;
    const QString path = folders.root() + QStringLiteral("/huge.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One byte over the limit, the smallest size that must be refused.
    ASSERT_TRUE(f.resize(kMaxFileBytes + 1)); // sparse: nothing is written
    f.close();
    const CsvTable huge = readFile(path);
    EXPECT_EQ(int(huge.error), int(CsvReadError::tooLarge));
    EXPECT_EQ(huge.fileName, QStringLiteral("huge.csv"));
}

TEST(CsvReader, NamesTheFileByItsLastPathPart)
{
    TempAppFolders folders;
    const QString path = folders.root() + QStringLiteral("/stock list.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Name,Price\nPen,10\n");
    // Closing flushes the buffered write; before that, readFile could find the file still empty.
    f.close();
    const CsvTable t = readFile(path);
    EXPECT_FALSE(t.hasError());
    EXPECT_EQ(t.fileName, QStringLiteral("stock list.csv"));
    // The name must come out of a backslash path on every platform, and must be set even though
    // the file can't be opened.
    const CsvTable missing = readFile(QStringLiteral("C:\\Users\\shop\\items.csv"));
    EXPECT_EQ(int(missing.error), int(CsvReadError::unreadable));
    EXPECT_EQ(missing.fileName, QStringLiteral("items.csv"));
    EXPECT_FALSE(missing.detail.isEmpty());
}

// The fuzzer's seeds and every input it ever found keep the reader's promises in this build too.
TEST(CsvReader, SeedAndFoundInputsKeepThePromises)
{
    const QDir dir(QStringLiteral(ORVANE_SOURCE_DIR "/tests/item_import/csv_seeds"));
    const QStringList files = dir.entryList(QDir::Files);
    // entryList returns an empty list for a missing folder, and the loop would then pass without
    // checking anything.
    ASSERT_GE(files.size(), 5);
    for (const QString& name : files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(checkReaderPromises(f.readAll()), QString()) << name.toStdString();
    }
}

TEST(ColumnMapping, ProposesAFieldForEachKnownHeader)
{
    // Takes the first line of the sample and splits it at every comma, so this works only while no
    // sample header holds a quoted comma.
    const QStringList sample = itemimport::sampleFileText().section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(','));
    const auto mapping = itemimport::autoMap(sample);
    int mapped = 0;
    for (const auto& m : mapping)
        mapped += m ? 1 : 0;
    // Tied to the sample's header line: adding or renaming a column there can change this count.
    EXPECT_EQ(mapped, 19);
    // "HSN Code" is the HSN, beside "Item Code" as the item's code: neither column is dropped.
    EXPECT_EQ(mapping[std::size_t(sample.indexOf(QStringLiteral("HSN Code")))], Field::hsnCode);
    EXPECT_EQ(mapping[std::size_t(sample.indexOf(QStringLiteral("Item Code")))], Field::serialNo);

    struct Case {
        QStringList headers;
        std::vector<std::optional<Field>> fields;
    };
    // Results line up with the headers by index, with nullopt holding the place of an unmapped
    // column. A field goes to one column at most, and the earlier one wins: "Qty" before "Opening
    // Stock" takes openingStock, and in the reverse order "Qty" is left without a field. Case and
    // outer blanks don't matter, but a shared word is not enough, so "Business Name" is not taken
    // as the name.
    const std::vector<Case> cases = {
        {{"Sale Price", "Selling Price Tax Type"}, {Field::sellingPrice, Field::salePriceTaxType}},
        {{"Business Name", "Unit Name", " PRODUCT NAME "}, {std::nullopt, Field::unit, Field::name}},
        {{"Qty", "Opening Stock"}, {Field::openingStock, std::nullopt}},
        {{"Opening Stock", "Qty", "Min Stock"}, {Field::openingStock, std::nullopt, Field::minStock}},
        {{"Barcode", "SKU"}, {Field::serialNo, std::nullopt}},
        {{"Secondary Unit", "Conversion Rate", "Tax %", "Discount", "Discount Type"},
         {Field::secondaryUnit, Field::conversionRate, Field::taxRate, Field::discount, Field::discountType}},
        {{"Purchase Price", "Purchase Tax Type", "HSN", "Item Description", "Type"},
         {Field::purchasePrice, Field::purchasePriceTaxType, Field::hsnCode, Field::description, Field::itemType}},
        {{"Colour", ""}, {std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(itemimport::autoMap(c.headers), c.fields) << c.headers.join(QLatin1Char(',')).toStdString();
}
