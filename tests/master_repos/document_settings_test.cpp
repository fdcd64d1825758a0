/*
 * Runs the settings, prefix, category and thermal printer repositories against the fixture's
 * database, with one test for the names the sync registries know. Data goes in through a
 * repository save or a sync handler and is read back through the same repository, with raw SQL
 * counts where the number of rows matters. States that the repositories do not produce themselves,
 * such as a second row for one document type, are inserted straight into the table. Template and
 * thermal settings both rest on the template_settings table but treat such duplicates differently.
 */
#include "master_repos_fixture.h"

#include "repositories/category_repository.h"
#include "repositories/party_repository.h"
#include "repositories/prefix_settings_repository.h"
#include "repositories/template_settings_repository.h"
#include "repositories/thermal_printer_settings_repository.h"
#include "db/tables/template_settings_table.h"

TEST_F(MasterReposTest, TemplateSettingsSaveUpdatesOneRowAndSoftDeletesDuplicates)
{
    auto templates = repo<TemplateSettingsRepository>();
    // Before the first save the lookup comes back empty; it does not fall back to the defaults.
    EXPECT_FALSE(templates->getTemplateSettings(QStringLiteral("c1"), TemplateType::saleBill));
    const auto first = templates->saveTemplateSettings(QStringLiteral("c1"), QStringLiteral("sale_bill"),
                                                       TemplateSettingsRepository::createDefaultTemplateSettings(TemplateType::saleBill));
    EXPECT_FALSE(first.isSynced);
    EXPECT_EQ(templates->getTemplateSettings(QStringLiteral("c1"), TemplateType::saleBill)->at("show_bank_qr_code"), "true");
    auto changed = TemplateSettingsRepository::createDefaultTemplateSettings(TemplateType::saleBill);
    changed["terms_and_conditions"] = "Goods once sold";
    const auto second = templates->saveTemplateSettings(QStringLiteral("c1"), QStringLiteral("sale_bill"), changed);
    // The row is found by company and type, so saving again changes the stored details under the
    // same id instead of adding a row.
    EXPECT_EQ(second.id, first.id);
    EXPECT_EQ(templates->getAllTemplateSettings(QStringLiteral("c1")).at(QStringLiteral("sale_bill")).at("terms_and_conditions"),
              "Goods once sold");
    EXPECT_EQ(TemplateSettingsRepository::createDefaultTemplateSettings(TemplateType::saleOrder).at("show_bank_qr_code"), "false");
    // The type text is matched with its case: "Sale_bill" is refused with an exception, not taken
    // as "sale_bill".
    EXPECT_THROW(templates->saveTemplateSettings(QStringLiteral("c1"), QStringLiteral("Sale_bill"), changed), std::invalid_argument);

    // Inserted past the repository to get a second live row for the company. Its details are not
    // JSON, so the save below must also cope with a row it cannot parse and still end with one row
    // whose deleted_at is null.
    auto dup = TemplateSettingsCompanion::insert(QStringLiteral("c1"), 5, QStringLiteral("not json"));
    dup.id = QStringLiteral("dup");
    db->insert(db->templateSettings(), dup);
    templates->saveTemplateSettings(QStringLiteral("c1"), QStringLiteral("sale_bill"), changed);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS v FROM template_settings WHERE deleted_at IS NULL")), 1);
}

TEST_F(MasterReposTest, TemplateSettingsFromServerKeepStoredTableConfigAndTakeServerId)
{
    auto templates = repo<TemplateSettingsRepository>();
    auto local = TemplateSettingsRepository::createDefaultTemplateSettings(TemplateType::saleBill);
    local["item_table_config"] = {{"columns", OrderedJson::array()}};
    templates->saveTemplateSettings(QStringLiteral("c1"), QStringLiteral("sale_bill"), local);

    TemplateSettingsSyncValues v{.companyId = QStringLiteral("c1"), .id = QStringLiteral("server-id"), .type = TemplateType::saleBill,
                                 .settings = TemplateSettingsRepository::createDefaultTemplateSettings(TemplateType::saleBill)};
    // A key missing from the server's settings is filled in, so the read below still gives "8".
    // The local row was built from the same defaults, so either source would satisfy the check.
    v.settings.erase("invoice_text_size");
    v.createdAt = at(2026, 1, 1);
    templates->upsertFromSync(v);
    // The server's copy replaces the local row's id instead of adding a second row: one row in
    // all, now under server-id and marked synced.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS v FROM template_settings")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS v FROM template_settings WHERE id = 'server-id' AND is_synced = 1")), 1);
    const auto stored = *templates->getTemplateSettings(QStringLiteral("c1"), TemplateType::saleBill);
    EXPECT_TRUE(stored.contains("item_table_config"));
    EXPECT_EQ(stored.at("invoice_text_size"), "8");
    // The result counts matching rows, not flags that changed: the sale bill row is already synced
    // and still gives 1, a type without a row gives 0, and no type at all gives -1.
    EXPECT_EQ(templates->markSettingsSynced(std::nullopt), -1);
    EXPECT_EQ(templates->markSettingsSynced(TemplateType::saleBill), 1);
    EXPECT_EQ(templates->markSettingsSynced(TemplateType::purchaseReturn), 0);
}

TEST_F(MasterReposTest, PrefixLookupIsExactAndInsertStartsUnsynced)
{
    auto prefixes = repo<PrefixSettingsRepository>();
    PrefixSettingsModel p{.id = QStringLiteral("px1"), .companyId = QStringLiteral("c1"), .type = ModuleType::saleBill,
                          .financialYearId = QStringLiteral("fy1"), .prefix = QStringLiteral("inv"), .isSynced = true,
                          .createdAt = at(2026, 1, 1)};
    prefixes->insertPrefixSettings(p);
    // The model was passed with isSynced true; the insert stores false regardless, so a new prefix
    // still counts as unsent.
    EXPECT_FALSE(prefixes->getPrefixSettingsById(QStringLiteral("px1"))->isSynced);
    EXPECT_FALSE(prefixes->getPrefixSettingsByTypeAndYear(QStringLiteral("c1"), QStringLiteral("fy1"), QStringLiteral("INV"), ModuleType::saleBill));
    EXPECT_TRUE(prefixes->getPrefixSettingsByTypeAndYear(QStringLiteral("c1"), QStringLiteral("fy1"), QStringLiteral("inv"), ModuleType::saleBill));
    p.id = QStringLiteral("px2");
    prefixes->insertPrefixSettings(p);
    // The insert accepts px2 although company, year, prefix and type equal those of px1. The
    // lookup by those four values then throws instead of picking one of the two; lookups by id
    // still work.
    EXPECT_THROW(prefixes->getPrefixSettingsByTypeAndYear(QStringLiteral("c1"), QStringLiteral("fy1"), QStringLiteral("inv"), ModuleType::saleBill),
                 db::DatabaseException);
    prefixes->markPrefixSettingsSynced(QStringLiteral("px1"));
    EXPECT_TRUE(prefixes->getPrefixSettingsById(QStringLiteral("px1"))->isSynced);
}

TEST_F(MasterReposTest, PullKeepsALocalRecordWithUnsentChanges)
{
    std::vector<PullListHandler> handlers;
    const auto* categories = pullHandler(CompanyPullRegistry::instance(), QStringLiteral("categoryUpdated"), handlers);
    ASSERT_TRUE(categories);
    auto repoCat = repo<CategoryRepository>();
    CategoryModel local{.id = QStringLiteral("cat1"), .companyId = QStringLiteral("c1"), .name = QStringLiteral("Local edit"), .version = 2,
                        .createdAt = at(2026, 1, 1), .updatedAt = at(2026, 1, 2)};
    repoCat->insertCategory(local);

    // Both the version (9 against 2) and the update time are newer than the local ones, so only
    // the unsent local edit can keep the stored name.
    SyncJson pulled = {{"id", "cat1"}, {"company_id", "c1"}, {"name", "Server"}, {"version", 9},
                       {"created_at", "2026-01-01T10:00:00"}, {"updated_at", "2026-01-03T10:00:00"}};
    categories->store(pulled);
    EXPECT_EQ(repoCat->getCategoryById(QStringLiteral("cat1"))->name, QStringLiteral("Local edit"));

    repoCat->markCategorySynced(QStringLiteral("cat1"));
    // The same payload again: once the local row is marked synced, the pull overwrites it and
    // leaves it synced.
    categories->store(pulled);
    const auto row = repoCat->getCategoryById(QStringLiteral("cat1"));
    EXPECT_EQ(row->name, QStringLiteral("Server"));
    EXPECT_EQ(row->version, 9);
    EXPECT_TRUE(row->isSynced);

    pulled["id"] = "cat2";
    categories->store(pulled);
    EXPECT_TRUE(repoCat->getCategoryById(QStringLiteral("cat2"))) << "a new record is inserted";
}

TEST_F(MasterReposTest, RegistersEveryMasterSyncType)
{
    for (const char* type : {"unit", "unit_conversation", "category", "warehouse", "item", "item_delete", "stock_transaction",
                             "batch_delete", "party_group", "party", "stock_internal_transfer", "stock_internal_transfer_delete",
                             "prefix_settings", "settings"})
        EXPECT_TRUE(SyncTypeRegistry::instance().find(QString::fromLatin1(type))) << type;
    // Conflict types are looked up in a registry of their own with its own names: "product" is
    // expected here, while the sync list above has "item".
    for (const char* conflict : {"unit", "category", "warehouse", "product", "party_group", "party"})
        EXPECT_TRUE(ConflictTypeRegistry::instance().find(QString::fromLatin1(conflict))) << conflict;
    EXPECT_EQ(SyncTypeRegistry::instance().find(QStringLiteral("party"))->wrapKey, QStringLiteral("party"));
}

TEST_F(MasterReposTest, ThermalSaveRefusesDuplicateRowsAndWritesNothing)
{
    ThermalPrinterSettingsRepository thermal(*db);
    auto settings = ThermalPrinterSettingsRepository::createDefaultTemplateSettings(TemplateType::saleBill);
    const auto first = thermal.saveThermalPrinterSettings(QStringLiteral("c1"), QStringLiteral("sale_bill"), settings);
    settings["th_thank_you_message"] = "Visit again";
    EXPECT_EQ(thermal.saveThermalPrinterSettings(QStringLiteral("c1"), QStringLiteral("sale_bill"), settings).id, first.id);
    EXPECT_EQ(thermal.getThermalPrinterSettings(QStringLiteral("c1")).at(QStringLiteral("sale_bill")).at("th_thank_you_message"),
              "Visit again");

    // The details are valid JSON this time, so the refusal below comes from the second row and not
    // from parsing. Unlike the template repository, this one throws on duplicates instead of
    // reducing them to one.
    auto dup = TemplateSettingsCompanion::insert(QStringLiteral("c1"), 5, QStringLiteral("{}"));
    dup.id = QStringLiteral("dup");
    db->insert(db->templateSettings(), dup);
    settings["th_thank_you_message"] = "Changed";
    EXPECT_THROW(thermal.saveThermalPrinterSettings(QStringLiteral("c1"), QStringLiteral("sale_bill"), settings), db::DatabaseException);
    // "Changed" occurs only in the refused save, so a count of 0 shows that neither row was
    // touched before the exception.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS v FROM template_settings WHERE details LIKE '%Changed%'")), 0);
}
