/*
 * Tests the holder of the thermal printer settings against a database: what it loads, when it
 * reports unsaved changes, and what a save writes to the stored row and the sync queue. Thermal
 * and invoice settings of a template kind share one row, so several tests save from both sides and
 * check that neither overwrites the other's fields. The usual path is to make a cubit, wait for
 * its load, edit, wait for the save, and then read the state, the row or the queued payload. Edits
 * need a finished load, because before it they have no effect.
 */
#include "holders/holder_fixture.h"

#include "cubit/pdf_template/pdf_template_cubit.h"
#include "cubit/printer_settings/thermal_printer_settings_cubit.h"
#include "repositories/account_repository.h"
#include "repositories/template_settings_repository.h"
#include "repositories/thermal_printer_settings_repository.h"
#include "db/tables/template_settings_table.h"
#include "services/printing/print_jobs.h"

namespace {

class ThermalSettingsTest : public HolderTest {
protected:
    // Each call gives a new cubit that has loaded nothing yet, working on the fixture's repository
    // and database.
    std::unique_ptr<ThermalPrinterSettingsCubit> make()
    {
        return std::make_unique<ThermalPrinterSettingsCubit>(repo<ThermalPrinterSettingsRepository>(), repo<AppDatabase>());
    }
    // The reference points into the cubit's current state, so the tests call this again after an
    // edit or save. In any other state the test is marked as failed but goes on with an empty
    // value, which is static because a reference to it is returned.
    const ThermalPrinterSettingsLoaded& loaded(ThermalPrinterSettingsCubit& c)
    {
        const auto* l = std::get_if<ThermalPrinterSettingsLoaded>(&c.state());
        EXPECT_NE(l, nullptr) << "state " << c.state().index();
        static const ThermalPrinterSettingsLoaded empty;
        return l ? *l : empty;
    }
    // The highest rowid is the settings entry queued last. With no such entry the result is a null
    // JSON value.
    OrderedJson lastQueued()
    {
        const auto rows = database->customSelect(QStringLiteral("SELECT payload FROM sync_queue WHERE type = 'settings' ORDER BY rowid DESC LIMIT 1"));
        return rows.empty() ? OrderedJson() : OrderedJson::parse(rows.front().readText(QStringLiteral("payload")).toStdString());
    }
};

} // namespace

TEST_F(ThermalSettingsTest, LoadsDefaultsForEveryKindAndSavingOneCreatesOnlyItsRow)
{
    auto cubit = make();
    waitForTask(cubit->loadThermalPrinterSettings());
    const auto& l = loaded(*cubit);
    ASSERT_EQ(l.templateSettings.size(), 7u);
    EXPECT_FALSE(l.hasUnsavedChanges);
    EXPECT_FALSE(l.selectedTemplateId);
    // Defaults differ by kind: the QR code starts switched on for a sale bill and off for a
    // quotation.
    EXPECT_TRUE(ThermalPrinterSettingsCubit::flag(l.templateSettings.at("sale_bill"), "th_show_bank_qr_code"));
    EXPECT_FALSE(ThermalPrinterSettingsCubit::flag(l.templateSettings.at("quotation"), "th_show_bank_qr_code"));

    cubit->selectThermalTemplate("quotation");
    cubit->checkForThermalThankYouChanges("quotation", "Thank you, visit again");
    EXPECT_TRUE(loaded(*cubit).hasUnsavedChanges);
    EXPECT_TRUE(waitForTask(cubit->saveThermalPrinterSettings("quotation")));
    EXPECT_FALSE(loaded(*cubit).hasUnsavedChanges);
    EXPECT_EQ(loaded(*cubit).selectedTemplateId.value_or(""), "quotation") << "a save keeps the selection";
    // Seven kinds are held in the state, but only the saved one gets a row; the others remain
    // defaults in memory.
    EXPECT_EQ(live("template_settings"), 1);
    EXPECT_EQ(queued("settings"), 1) << "offline: the row waits in the queue";

    const OrderedJson body = lastQueued();
    EXPECT_EQ(body["type"], 7);
    EXPECT_EQ(body["company_id"], kCompany.toStdString());
    // The settings are sent as a list of key and value pairs, so the flag is needed to notice a
    // message that is not in the list at all.
    bool found = false;
    for (const auto& kv : body["settings"]) {
        ASSERT_TRUE(kv["value"].is_string() || kv["value"].is_null()) << kv.dump();
        if (kv["key"] == "th_thank_you_message") {
            EXPECT_EQ(kv["value"], "Thank you, visit again");
            found = true;
        }
    }
    EXPECT_TRUE(found);

    // A receipt reads what is stored, with defaults for kinds without a row.
    PrintJobs jobs(repo<ThermalPrinterSettingsRepository>(), repo<AccountRepository>());
    // Read through PrintJobs instead of the cubit, which shows that the save reached the storage
    // that printing uses.
    const auto quotation = waitForTask(jobs.thermalSettingsFor("quotation"));
    ASSERT_TRUE(quotation);
    EXPECT_EQ(quotation->thThankYouMessage, "Thank you, visit again");
    const auto bill = waitForTask(jobs.thermalSettingsFor("sale_bill"));
    ASSERT_TRUE(bill);
    EXPECT_TRUE(bill->thShowBankQRCode);
}

TEST_F(ThermalSettingsTest, EditsAreComparedOnlyOnThermalFields)
{
    auto cubit = make();
    // Records the states the cubit publishes, so that an edit without effect shows up as an
    // unchanged count.
    auto seen = record(*cubit);
    cubit->updateTemplateSettingValue("sale_bill", "showCompanyLogo", false);
    EXPECT_TRUE(seen->empty()) << "edits before the load do nothing";
    waitForTask(cubit->loadThermalPrinterSettings());
    const std::size_t afterLoad = seen->size();

    cubit->updateTemplateSettingValue("sale_bill", "showBusinessName", false);
    cubit->updateTemplateSettingValue("no_such_kind", "showCompanyLogo", false);
    EXPECT_EQ(seen->size(), afterLoad) << "unknown keys and kinds publish nothing";

    // The flag comes from comparing values with the loaded ones, not from counting edits: the logo
    // is on by default, so off and on again ends without changes.
    cubit->updateTemplateSettingValue("sale_bill", "showCompanyLogo", false);
    EXPECT_TRUE(loaded(*cubit).hasUnsavedChanges);
    cubit->updateTemplateSettingValue("sale_bill", "showCompanyLogo", true);
    EXPECT_FALSE(loaded(*cubit).hasUnsavedChanges) << "switching back leaves nothing to save";

    // Two kinds are edited and one is saved. The flag is then cleared although the sale_return
    // text still differs from its stored value.
    cubit->checkForThermalChanges("sale_order", "No returns");
    cubit->checkForThermalChanges("sale_return", "Within 7 days");
    ASSERT_TRUE(waitForTask(cubit->saveThermalPrinterSettings("sale_order")));
    EXPECT_FALSE(loaded(*cubit).hasUnsavedChanges);
    EXPECT_EQ(ThermalPrinterSettingsCubit::text(loaded(*cubit).templateSettings.at("sale_return"), "th_terms_and_conditions"), "Within 7 days")
        << "the other kind's edit stays, unsaved";
    // This repeats the text just saved, so sale_order itself has no change; the flag comes back
    // because of sale_return.
    cubit->checkForThermalChanges("sale_order", "No returns");
    EXPECT_TRUE(loaded(*cubit).hasUnsavedChanges) << "the next edit recomputes over all kinds";
}

// The invoice settings of a kind saved after this holder loaded are kept by a thermal save.
TEST_F(ThermalSettingsTest, SavingWritesOnlyTheThermalFieldsIntoTheStoredRow)
{
    auto cubit = make();
    waitForTask(cubit->loadThermalPrinterSettings());
    // A separate repository on the same database changes the row behind the cubit's back, so the
    // cubit's copy is now out of date.
    TemplateSettingsRepository templates(*database);
    OrderedJson invoice = TemplateSettingsRepository::createDefaultTemplateSettings(TemplateType::saleBill);
    invoice["show_business_name"] = "false";
    invoice["terms_and_conditions"] = "Invoice terms";
    templates.saveTemplateSettings(kCompany, "sale_bill", invoice);

    // The save has to read the row again and change only the thermal fields in it. Writing the
    // cubit's whole copy would bring back the old business name switch and terms.
    cubit->updateTemplateSettingValue("sale_bill", "showPreviousBalance", false);
    ASSERT_TRUE(waitForTask(cubit->saveThermalPrinterSettings("sale_bill")));
    const auto stored = templates.getTemplateSettings(kCompany, TemplateType::saleBill);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["show_business_name"], "false");
    EXPECT_EQ((*stored)["terms_and_conditions"], "Invoice terms");
    EXPECT_EQ((*stored)["th_show_previous_balance"], "false");
    // Still one row: the thermal save updates the invoice row of that kind instead of adding a
    // second.
    EXPECT_EQ(live("template_settings"), 1);
    EXPECT_EQ(loaded(*cubit).templateSettings.at("sale_bill")["show_business_name"], "false") << "the state holds the stored record";
}

TEST_F(ThermalSettingsTest, WithoutACompanyTheLoadStaysLoading)
{
    // The session is cleared before the cubit is made, so the load finds no company to read
    // settings for. The task still finishes, without reaching the loaded state.
    SessionManager::clearSession();
    auto cubit = make();
    waitForTask(cubit->loadThermalPrinterSettings());
    EXPECT_TRUE(std::holds_alternative<ThermalPrinterSettingsLoading>(cubit->state()));
}

// Both holders load the same rows, then save in turn from their own (older) copies: neither save
// may write back the other's fields as they were at load time.
TEST_F(ThermalSettingsTest, ThermalAndInvoiceSavesInterleavedKeepEachOthersFields)
{
    auto thermal = make();
    auto invoice = std::make_shared<PdfTemplateCubit>(repo<TemplateSettingsRepository>(), repo<AppDatabase>());
    waitForTask(thermal->loadThermalPrinterSettings());
    invoice->loadTemplateSettingsNow(true);
    ASSERT_TRUE(std::holds_alternative<PdfTemplateSettingsLoaded>(invoice->state()));

    // Four saves alternate between the two holders, each with a field of its own. From the second
    // save on, the row holds values the saving holder did not set itself, so a save of its whole
    // old copy would lose one of the fields checked below.
    thermal->checkForThermalThankYouChanges("sale_bill", "Visit again");
    ASSERT_TRUE(waitForTask(thermal->saveThermalPrinterSettings("sale_bill")));

    invoice->updateTemplateSettingValue("sale_bill", "showBusinessName", false);
    waitForTask(invoice->saveTemplateSettingsToStorage("sale_bill", QStringLiteral("Goods once sold")));
    ASSERT_TRUE(std::holds_alternative<PdfTemplateSettingsLoaded>(invoice->state()));

    thermal->updateTemplateSettingValue("sale_bill", "showCompanyLogo", false);
    ASSERT_TRUE(waitForTask(thermal->saveThermalPrinterSettings("sale_bill")));

    invoice->updateTemplateSettingValue("sale_bill", "showEmailAddress", false);
    // No terms are passed this time, and the text stored by the previous invoice save must
    // survive.
    waitForTask(invoice->saveTemplateSettingsToStorage("sale_bill"));

    TemplateSettingsRepository templates(*database);
    const auto stored = templates.getTemplateSettings(kCompany, TemplateType::saleBill);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["th_thank_you_message"], "Visit again");
    EXPECT_EQ((*stored)["th_show_company_logo"], "false");
    EXPECT_EQ((*stored)["show_business_name"], "false");
    EXPECT_EQ((*stored)["show_email_address"], "false");
    EXPECT_EQ((*stored)["terms_and_conditions"], "Goods once sold");
    EXPECT_EQ(live("template_settings"), 1);

    // The payload sent to the server is the merged record too.
    const OrderedJson body = lastQueued();
    // Turned into a map to look values up by key. A key that was not sent gives a null value,
    // which fails the comparison.
    std::map<std::string, OrderedJson> sent;
    for (const auto& kv : body["settings"])
        sent[kv["key"].get<std::string>()] = kv["value"];
    EXPECT_EQ(sent["th_thank_you_message"], "Visit again");
    EXPECT_EQ(sent["show_email_address"], "false");
    const auto* l = std::get_if<PdfTemplateSettingsLoaded>(&invoice->state());
    ASSERT_TRUE(l);
    EXPECT_FALSE(l->hasChanges.value("sale_bill"));
    // The thermal message was never edited through the invoice holder, so it can only have come
    // from the row merged during the save.
    EXPECT_EQ(l->templateSettings.find("sale_bill")->thThankYouMessage, "Visit again") << "the state holds the stored record";
}
