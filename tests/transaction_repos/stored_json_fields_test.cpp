#include "txn_fixture.h"

#include "repositories/account_repository.h"
#include "repositories/tax_group_repository.h"
#include "repositories/template_settings_repository.h"
#include "db/tables/template_settings_table.h"
#include "models/json_rules.h"

#include <functional>
#include <string>

namespace {

// A JSON text nested `depth` levels deep below one member of an object.
QString deepObject(const char* member, int depth)
{
    return QStringLiteral("{\"%1\":").arg(QLatin1String(member)) + QString(depth, QLatin1Char('['))
        + QString(depth, QLatin1Char(']')) + QLatin1Char('}');
}

class StoredJsonFieldsTest : public TxnTest {
protected:
    AccountModel account(const QString& id)
    {
        AccountModel a;
        a.id = id;
        a.companyId = kCompany;
        a.name = QStringLiteral("State Bank of India");
        a.initialBalanceDate = QDateTime(QDate(2026, 4, 1), QTime(10, 0));
        a.createdAt = a.initialBalanceDate;
        a.details = OrderedJson{{"bank_name", "State Bank of India"}, {"ifsc", "SBIN0000001"}};
        return a;
    }

    void overwrite(const QString& sql, const QString& text) { database->customStatement(sql, {text}); }
};

} // namespace

// JSON texts kept in the file are read with the limits of a server answer: a text nested far too
// deep (left by an old build, a damaged file or an earlier pull) is an unreadable field, never a
// stack overflow when the value is copied later.
TEST_F(StoredJsonFieldsTest, ADeeplyNestedStoredTextIsAnUnreadableField)
{
    AccountRepository accounts(database);
    TemplateSettingsRepository templates(*database);
    TaxGroupRepository taxGroups(*database);
    struct Case {
        const char* name;
        std::function<void()> store;
        QString sql;
        QString text;
        std::function<bool()> refused;
    };
    const Case cases[] = {
        {"account details", [&] { accounts.insert(account(QStringLiteral("acc-1"))); },
         QStringLiteral("UPDATE accounts SET details = ?"), deepObject("bank_name", 12000),
         [&] {
             try {
                 accounts.getById(QStringLiteral("acc-1"));
             } catch (const std::exception&) {
                 return true;
             }
             return false;
         }},
        {"template settings", [&] { templates.saveTemplateSettings(kCompany, QStringLiteral("sale_bill"), OrderedJson{{"theme", 1}}); },
         QStringLiteral("UPDATE template_settings SET details = ?"), deepObject("item_table_config", 12000),
         [&] { return !templates.getTemplateSettings(kCompany, TemplateType::saleBill).has_value(); }},
        {"template settings with a NUL and more after them", [] {}, QStringLiteral("UPDATE template_settings SET details = ?"),
         QStringLiteral("{\"theme\":2}") + QChar(0) + QStringLiteral("{\"theme\":3}"),
         [&] { return !templates.getTemplateSettings(kCompany, TemplateType::saleBill).has_value(); }},
        {"tax-rate ids of a tax group",
         [&] {
             TaxGroupModel g{.id = QStringLiteral("tg-1"), .name = QStringLiteral("GST 18%"), .rate = 18,
                             .taxRates = {QStringLiteral("r-9"), QStringLiteral("r-9b")},
                             .createdAt = QDateTime(QDate(2026, 4, 1), QTime(10, 0))};
             taxGroups.insert(g);
         },
         QStringLiteral("UPDATE tax_groups SET tax_rates = ?"), QString(12000, QLatin1Char('[')) + QString(12000, QLatin1Char(']')),
         [&] {
             try {
                 taxGroups.getById(QStringLiteral("tg-1"));
             } catch (const JsonReadError&) {
                 return true;
             }
             return false;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.store();
        overwrite(c.sql, c.text);
        EXPECT_TRUE(c.refused());
    }
}

// The pulled copy of template settings keeps the stored item-table set-up it lacks; a stored text
// nested far too deep is not merged (it would be copied level by level) but replaced.
TEST_F(StoredJsonFieldsTest, APulledTemplateReplacesADeeplyNestedStoredOne)
{
    TemplateSettingsRepository templates(*database);
    const TemplateSetting saved = templates.saveTemplateSettings(kCompany, QStringLiteral("sale_bill"), OrderedJson{{"theme", 1}});
    overwrite(QStringLiteral("UPDATE template_settings SET details = ?"), deepObject("item_table_config", 12000));

    TemplateSettingsSyncValues pulled{.companyId = kCompany, .id = saved.id, .type = TemplateType::saleBill, .settings = OrderedJson{{"theme", 2}},
                                      .createdAt = QDateTime(QDate(2026, 4, 1), QTime(10, 0))};
    templates.upsertFromSync(pulled);

    const auto stored = templates.getTemplateSettings(kCompany, TemplateType::saleBill);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ((*stored)["theme"], 2);
    EXPECT_FALSE(stored->contains("item_table_config"));
}
