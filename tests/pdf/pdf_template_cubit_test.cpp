/*
 * Runs the PDF template cubit against the fixture's repositories and test server, from the first
 * load through edits, saves and a reset. Each test builds its own cubit, waits for the load task,
 * then reads the state variant, the stored rows, the sync queue or the requests the server
 * received. record() collects a number for each state emitted after it is attached: a load gives
 * 1, 2 and a save gives 3, 2, both ending in the loaded state.
 */
#include "holders/holder_fixture.h"

#include "cubit/pdf_template/pdf_template_cubit.h"
#include "repositories/template_settings_repository.h"
#include "db/tables/template_settings_table.h"

namespace {

class PdfTemplateCubitTest : public HolderTest {
protected:
    std::shared_ptr<PdfTemplateCubit> make() { return std::make_shared<PdfTemplateCubit>(repo<TemplateSettingsRepository>(), repo<AppDatabase>()); }
    // std::get throws std::bad_variant_access in any other state, so a failed load ends the test
    // here. The result is a reference, so fetch it again after a call that changes the state.
    static const PdfTemplateSettingsLoaded& loadedOf(const PdfTemplateCubit& c) { return std::get<PdfTemplateSettingsLoaded>(c.state()); }
};

TEST_F(PdfTemplateCubitTest, FirstLoadGivesSevenDefaultsAndSecondLoadIsANoOp)
{
    auto cubit = make();
    auto seen = record(*cubit);
    waitForTask(cubit->loadTemplateSettings());
    const auto& s = loadedOf(*cubit);
    EXPECT_EQ(s.templateSettings.size(), 7u);
    for (const auto& [id, rec] : s.templateSettings) {
        // The records hold no table config of their own after a first load, yet
        // getItemTableConfig() below answers with the default one: the fallback lies outside the
        // records.
        EXPECT_FALSE(rec.itemTableConfig.has_value());
        EXPECT_FALSE(s.hasChanges.value(id));
    }
    EXPECT_TRUE(s.templateSettings.find(QStringLiteral("sale_bill"))->showBankQRCode);
    EXPECT_FALSE(s.templateSettings.find(QStringLiteral("sale_order"))->showBankQRCode);
    EXPECT_EQ(cubit->getItemTableConfig(), ItemTableConfig::defaultConfig());
    EXPECT_EQ(cubit->getInvoiceTextSize().toStdString(), "8");
    EXPECT_EQ(cubit->getCompanyNameSize().toStdString(), "14");
    EXPECT_EQ(*seen, (std::vector<int>{1, 2}));
    waitForTask(cubit->loadTemplateSettings());
    EXPECT_EQ(seen->size(), 2u);
    // Passing true forces the reload that the plain call skipped, so the same two states are
    // emitted again.
    waitForTask(cubit->loadTemplateSettings(true));
    EXPECT_EQ(*seen, (std::vector<int>{1, 2, 1, 2}));
}

TEST_F(PdfTemplateCubitTest, ChangeFlagsFollowTheBaseline)
{
    auto cubit = make();
    waitForTask(cubit->loadTemplateSettings());
    const QString kind = QStringLiteral("sale_bill");
    cubit->updateTemplateSettingValue(kind, QStringLiteral("showCompanyLogo"), false);
    EXPECT_TRUE(loadedOf(*cubit).hasChanges.value(kind));
    // The logo is on by default. Setting it back to true clears the flag, because the flag
    // compares with the loaded values and does not remember that an edit took place.
    cubit->updateTemplateSettingValue(kind, QStringLiteral("showCompanyLogo"), true);
    EXPECT_FALSE(loadedOf(*cubit).hasChanges.value(kind));
    // This key has no effect here: the field stays true and the flag stays down.
    cubit->updateTemplateSettingValue(kind, QStringLiteral("thShowCompanyLogo"), false);
    EXPECT_TRUE(loadedOf(*cubit).templateSettings.find(kind)->thShowCompanyLogo);
    EXPECT_FALSE(loadedOf(*cubit).hasChanges.value(kind));

    auto seen = record(*cubit);
    // An empty text and absent values match the loaded record, so the flag does not move and no
    // state is emitted.
    cubit->checkForChanges(kind, QString(), std::nullopt, std::nullopt);
    EXPECT_TRUE(seen->empty());
    cubit->checkForChanges(kind, QStringLiteral("New terms"), std::nullopt, std::nullopt);
    EXPECT_EQ(seen->size(), 1u);
    EXPECT_TRUE(loadedOf(*cubit).hasChanges.value(kind));
    // checkForChanges() only raises the flag; the typed terms do not enter the record until a save
    // passes them in.
    EXPECT_TRUE(loadedOf(*cubit).templateSettings.find(kind)->termsAndConditions.isEmpty());
    // The flag is already up, so the same difference emits nothing more.
    cubit->checkForChanges(kind, QStringLiteral("New terms"), std::nullopt, std::nullopt);
    EXPECT_EQ(seen->size(), 1u);
}

TEST_F(PdfTemplateCubitTest, ConfigCachedBeforeLoadReachesEveryKind)
{
    auto cubit = make();
    auto config = ItemTableConfig::defaultConfig();
    // One column must differ from the default, or the checks below could not tell the cached
    // config from the fallback.
    config.columns[17].isEnabled = true; // mrp
    cubit->updateItemTableConfig(config);
    EXPECT_TRUE(std::holds_alternative<PdfTemplateInitial>(cubit->state()));
    waitForTask(cubit->loadTemplateSettings());
    // itemTableConfig is an optional, and an empty one is unequal to any config, so this also
    // proves that each record was given one.
    for (const auto& [id, rec] : loadedOf(*cubit).templateSettings)
        EXPECT_EQ(rec.itemTableConfig, config) << id.toStdString();
    EXPECT_EQ(cubit->getItemTableConfig(), config);
}

TEST_F(PdfTemplateCubitTest, SaveStoresSendsAndMarksSynced)
{
    // Puts the save on the online path; without it the save would be queued, as in the offline
    // test.
    NetworkHelper::setOverrideForTests(true);
    auto cubit = make();
    waitForTask(cubit->loadTemplateSettings());
    const QString kind = QStringLiteral("quotation");
    cubit->selectRegularTemplate(kind);
    cubit->updateItemTableConfig(ItemTableConfig::defaultConfig());
    // Attached after the load and the edits, so it sees only the states of the save.
    auto seen = record(*cubit);
    waitForTask(cubit->saveTemplateSettingsToStorage(kind, QStringLiteral("Valid for 15 days"), QStringLiteral("Ref"), QStringLiteral("50% advance")));
    EXPECT_EQ(*seen, (std::vector<int>{3, 2}));
    const auto& s = loadedOf(*cubit);
    // A save makes the saved values the new baseline, so the flag is down although the terms have
    // just changed.
    EXPECT_FALSE(s.hasChanges.value(kind));
    EXPECT_EQ(s.selectedTemplateId.value_or(QString()).toStdString(), "quotation");
    const auto stored = repo<TemplateSettingsRepository>()->getTemplateSettings(kCompany, TemplateType::quotation);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ((*stored)["terms_and_conditions"], "Valid for 15 days");
    EXPECT_EQ(requestsTo(QStringLiteral("/settings/sync")), 1);
    EXPECT_EQ(queued(QStringLiteral("settings")), 0);
    // 7 is the stored number of the quotation type, and the sent body must carry the same one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM template_settings WHERE type = 7 AND is_synced = 1")), 1);
    QByteArray body;
    for (const auto& r : server->requests())
        if (r.path.endsWith(QStringLiteral("/settings/sync")))
            body = r.body;
    const auto sent = OrderedJson::parse(body.toStdString());
    // An exact count: adding or dropping a key in the sent settings means changing this number
    // too.
    EXPECT_EQ(sent["settings"].size(), 30u);
    EXPECT_EQ(sent["type"], 7);
    EXPECT_TRUE(QString::fromStdString(sent["created_at"].get<std::string>()).endsWith(QLatin1Char('Z')));
}

TEST_F(PdfTemplateCubitTest, OfflineSaveIsQueuedAndStillLoaded)
{
    auto cubit = make(); // offline: the fixture's connectivity is off
    waitForTask(cubit->loadTemplateSettings());
    waitForTask(cubit->saveTemplateSettingsToStorage(QStringLiteral("sale_bill")));
    // Being offline is not an error for the caller: the save ends in the loaded state, with the
    // row left unsynced and one entry in the queue.
    EXPECT_TRUE(std::holds_alternative<PdfTemplateSettingsLoaded>(cubit->state()));
    EXPECT_EQ(queued(QStringLiteral("settings")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM template_settings WHERE is_synced = 1")), 0);
}

TEST_F(PdfTemplateCubitTest, NoCompanyAndResetOnCompanySwitch)
{
    auto cubit = make();
    waitForTask(cubit->loadTemplateSettings());
    // The company name size comes first and the invoice text size second; the latter is also
    // written to the session.
    cubit->updateTextSizes(QStringLiteral("18"), QStringLiteral("10"));
    EXPECT_EQ(SessionManager::getInvoiceTextSize().value_or(QString()).toStdString(), "10");
    EXPECT_EQ(cubit->getCompanyNameSize().toStdString(), "18");
    cubit->reset();
    EXPECT_TRUE(std::holds_alternative<PdfTemplateInitial>(cubit->state()));
    EXPECT_EQ(cubit->getCompanyNameSize().toStdString(), "14");
    // Cleared after reset(), while the state is initial, so the next load is not skipped as a
    // repeat and gets as far as the company check.
    SessionManager::setCompanyId(QString());
    waitForTask(cubit->loadTemplateSettings());
    EXPECT_EQ(std::get<PdfTemplateError>(cubit->state()).message.toStdString(), "Company ID not found");
}

TEST_F(PdfTemplateCubitTest, StoredSaleBillWithDefaultsForTheRest)
{
    // Starts from the full default record, so only the two fields set below differ from what an
    // unsaved kind would get.
    auto rec = PdfTemplateSettingsData::fromJson(TemplateSettingsRepository::createDefaultTemplateSettings(TemplateType::saleBill));
    rec.invoiceTextSize = QStringLiteral("12");
    rec.termsAndConditions = QStringLiteral("Stored terms");
    repo<TemplateSettingsRepository>()->saveTemplateSettings(kCompany, QStringLiteral("sale_bill"), rec.toJson());
    auto cubit = make();
    waitForTask(cubit->loadTemplateSettings());
    const auto& s = loadedOf(*cubit);
    EXPECT_EQ(s.templateSettings.find(QStringLiteral("sale_bill"))->termsAndConditions.toStdString(), "Stored terms");
    // Only the sale bill has a stored row, yet its text size of 12 reaches the kinds filled from
    // defaults as well.
    for (const auto& [id, r] : s.templateSettings)
        EXPECT_EQ(r.invoiceTextSize.toStdString(), "12") << id.toStdString();
}

} // namespace
