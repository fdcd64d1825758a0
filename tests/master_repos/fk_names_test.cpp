#include "master_repos_fixture.h"
#include "repositories/unit_repository.h"
#include "repositories/warehouse_repository.h"
#include "services/activity_logger.h"

// The names the activity log adds beside a record's foreign keys, read from the real file: the
// text stored in the log is the enriched record's dump, byte for byte, whether it is written from
// the enriched copy or straight from the record (enrichedText).
TEST_F(MasterReposTest, ForeignKeysGainTheNamesOfTheirRecordsAndNothingElseChanges)
{
    repo<UnitRepository>()->insertUnit(unitRecord(QStringLiteral("u1"), QStringLiteral("Litre")));
    repo<WarehouseRepository>()->insertWarehouse(warehouseRecord(QStringLiteral("w1"), QStringLiteral("c1"), QStringLiteral("Main")));
    repo<WarehouseRepository>()->insertWarehouse(warehouseRecord(QStringLiteral("w2"), QStringLiteral("c1"), QStringLiteral("Back room")));
    FkResolverService resolver(*db);
    struct Case {
        const char* record;
        const char* enriched;
    };
    const Case cases[] = {
        // Found names are added after the record's own keys, in the keys' order.
        {R"({"warehouse_id":"w1","qty":5,"note":"x","to_warehouse_id":"w2"})",
         R"({"warehouse_id":"w1","qty":5,"note":"x","to_warehouse_id":"w2","warehouse_name":"Main","to_warehouse_name":"Back room"})"},
        // A name already there is kept; a key of no record, null, empty or unknown adds nothing.
        {R"({"unit_id":"u1","unit_name":"kept","item_id":"missing","from_warehouse_id":null,"category_id":"","party_id":7,"id":"u1"})",
         R"({"unit_id":"u1","unit_name":"kept","item_id":"missing","from_warehouse_id":null,"category_id":"","party_id":7,"id":"u1"})"},
        {R"({"unit_id":"u1"})", R"({"unit_id":"u1","unit_name":"Litre"})"},
        // A name the record gives after its key is kept too; the others still follow the record.
        {R"({"unit_id":"u1","warehouse_id":"w2","unit_name":"later","s":"\u00e9\"q"})",
         R"({"unit_id":"u1","warehouse_id":"w2","unit_name":"later","s":"é\"q","warehouse_name":"Back room"})"},
        {R"(["unit_id","u1"])", R"(["unit_id","u1"])"},
        {R"({})", R"({})"},
    };
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& c : cases) {
            const auto record = nlohmann::ordered_json::parse(c.record);
            EXPECT_EQ(resolver.enrich(record).dump(), c.enriched) << c.record << " pass " << pass;
            EXPECT_EQ(resolver.enrichedText(record), c.enriched) << c.record << " pass " << pass;
        }
}
