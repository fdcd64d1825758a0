/*
 * Drives the import commands from the command line's side and checks their JSON answers against
 * the items the instance then holds. One semicolon-separated file goes through dry runs first and
 * a real import after, then rows passed as JSON are saved online and offline. The steps share one
 * instance and its stored items, so their order matters: each item count builds on the step
 * before.
 */
#include "devices/device_fixture.h"

#include <QFile>

// The driver's import commands run the program's reader, checks and save in an instance of its own.
class ItemImportDriverTest : public DevicesTest {};

TEST_F(ItemImportDriverTest, ImportsAFileChecksADryRunAndSavesEditorRows)
{
    ok(a, {QStringLiteral("pull")});
    const QString file = folders.root() + QStringLiteral("/items.csv");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Row 2 (Salt) has no price and no stock, so it is the row refused throughout. Row 3 carries a
    // code in exponent form, which must come back as the text written here.
    f.write("Name;Price;Code;Stock\r\nSugar 1 kg;48;SUG1;10\r\nSalt 1 kg;;SALT1;\r\nTea 250 g;120;8.90123E+12;5\r\n");
    // Closing flushes QFile's buffer; the import would otherwise read a file that may still be
    // empty.
    f.close();
    // "Price" alone names no field: the mapping gives it.
    const QStringList base{QStringLiteral("import-items"), file, QStringLiteral("--warehouse"), QStringLiteral("wh-1"),
                           QStringLiteral("--mapping"), QStringLiteral(R"({"Price": "sellingPrice"})")};

    const Json dry = ok(a, base + QStringList{QStringLiteral("--dry-run"), QStringLiteral("--no-auto-code")});
    // Three rows less the one without a price.
    EXPECT_EQ(dry["would_store"], 2);
    EXPECT_EQ(dry["stored"], 0);
    // A missing key counts as an empty array, so the assertion ends the test before element 0 is
    // read.
    ASSERT_EQ(dry.value("errors", Json::array()).size(), 1u);
    EXPECT_EQ(dry["errors"][0]["row"], 2);
    EXPECT_EQ(dry["errors"][0]["field"], "sellingPrice");
    ASSERT_EQ(dry.value("warnings", Json::array()).size(), 1u);
    EXPECT_EQ(dry["warnings"][0]["field"], "serialNo");
    EXPECT_EQ(dry["assumed_owner"], true);
    EXPECT_EQ(itemsOf(a).size(), 0u);

    // A dry run answers the column mapping it chose, header by header, and the codes it would
    // store: without the override "Price" fills nothing and no row can be stored.
    const struct {
        QStringList options;
        const char* mapping;
        const char* codes;
    } dryRuns[] = {
        {{QStringLiteral("--mapping"), QStringLiteral(R"({"Price": "sellingPrice"})")},
         R"([{"header": "Name", "field": "name"}, {"header": "Price", "field": "sellingPrice"},
             {"header": "Code", "field": "serialNo"}, {"header": "Stock", "field": "openingStock"}])",
         R"(["SUG1", "8.90123E+12"])"},
        {{},
         R"([{"header": "Name", "field": "name"}, {"header": "Price", "field": null},
             {"header": "Code", "field": "serialNo"}, {"header": "Stock", "field": "openingStock"}])",
         R"([])"},
    };
    for (const auto& d : dryRuns) {
        // The arguments are spelled out again because base already holds the mapping override,
        // which the second case must run without.
        const Run r = run(a, QStringList{QStringLiteral("import-items"), file, QStringLiteral("--warehouse"), QStringLiteral("wh-1"),
                                         QStringLiteral("--dry-run"), QStringLiteral("--no-auto-code")}
                                 + d.options);
        // Both sides are compared as parsed JSON, so spacing in the expected text does not matter.
        EXPECT_EQ(r.result["mapping"], Json::parse(d.mapping)) << r.result.dump();
        EXPECT_EQ(r.result["item_codes"], Json::parse(d.codes)) << r.result.dump();
        EXPECT_EQ(r.result["stored"], 0);
    }
    // Still empty after three dry runs, so the two items counted below come from the real import
    // alone.
    EXPECT_EQ(itemsOf(a).size(), 0u);

    const Json stored = ok(a, base);
    EXPECT_EQ(stored["stored"], 2);
    EXPECT_EQ(stored["skipped"], 1);
    EXPECT_EQ(stored["waiting"], 0);
    ASSERT_EQ(stored.value("reasons", Json::array()).size(), 1u);
    EXPECT_EQ(stored["reasons"][0], "Row 2: Sale price required");
    EXPECT_EQ(itemsOf(a).size(), 2u);

    // The keys are field names, so no mapping is needed. Numbers may come bare or quoted: 70 and
    // "4" here, "340" below.
    const Json bulk = ok(a, {QStringLiteral("bulk-items"), QStringLiteral(R"([{"name": "Jaggery 1 kg", "sellingPrice": 70, "openingStock": "4"}])"),
                             QStringLiteral("--warehouse"), QStringLiteral("wh-1")});
    EXPECT_EQ(bulk["stored"], 1);
    EXPECT_EQ(itemsOf(a).size(), 3u);

    // Offline the rows are kept and wait for the next sync.
    const Run offline = run(a, {QStringLiteral("bulk-items"), QStringLiteral(R"([{"name": "Ghee 500 ml", "sellingPrice": "340"}])"),
                                QStringLiteral("--warehouse"), QStringLiteral("wh-1")}, false);
    EXPECT_EQ(offline.result["stored"], 1) << offline.result.dump();
    // A waiting row is also counted as stored: the single item gives 1 in both.
    EXPECT_EQ(offline.result["waiting"], 1);
}
