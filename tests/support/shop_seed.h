#pragma once

// The master records a test's shop is made of, written one at a time through the repositories
// the program writes them with: godowns, units, the financial year, the document kinds, bank and
// cash accounts, parties, and items saved as the item form saves them. Each seed names only what
// differs from shop to shop; the company is "company-1" unless a seed says otherwise.

#include "app_startup/startup_wait.h"
#include "cubit/item/item_cubit.h"
#include "cubit/unit/unit_cubit.h"
#include "db/app_database.h"
#include "db/repositories/account_repository.h"
#include "db/repositories/expense_category_repository.h"
#include "db/repositories/financial_year_repository.h"
#include "db/repositories/party_repository.h"
#include "db/repositories/tax_group_repository.h"
#include "db/repositories/tax_rate_repository.h"
#include "db/repositories/unit_conversation_repository.h"
#include "db/repositories/unit_repository.h"
#include "db/repositories/warehouse_repository.h"
#include "db/tables/transaction_types_table.h"
#include "service_locator.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>

#include <initializer_list>
#include <optional>
#include <variant>

namespace test_support {

inline const QString kShopCompany = QStringLiteral("company-1");

struct WarehouseSeed {
    QString id;
    QString name;
    QDateTime at;
    bool isDefault = false;
    qint64 type = 1;
    QString company = kShopCompany;
};

inline void seedWarehouse(const WarehouseSeed& s)
{
    WarehouseModel w;
    w.id = s.id;
    w.companyId = s.company;
    w.name = s.name;
    w.type = s.type;
    w.isDefault = s.isDefault;
    w.createdAt = w.updatedAt = s.at;
    getIt().get<WarehouseRepository>()->insertWarehouse(w);
}

struct UnitSeed {
    QString id;
    QString name;
    QString shortName;
    QDateTime at;
    std::optional<QDateTime> updatedAt;
    QString company = kShopCompany;
};

inline void seedUnit(const UnitSeed& s)
{
    UnitModel u;
    u.id = s.id;
    u.companyId = s.company;
    u.name = s.name;
    u.shortName = s.shortName;
    u.createdAt = s.at;
    u.updatedAt = s.updatedAt;
    getIt().get<UnitRepository>()->insertUnit(u);
}

// So many of the secondary unit make one of the primary.
struct UnitConversionSeed {
    QString id;
    QString primary;
    QString secondary;
    double rate;
    QDateTime at;
};

inline void seedUnitConversion(const UnitConversionSeed& s)
{
    UnitConversationModel c;
    c.id = s.id;
    c.primaryUnitId = s.primary;
    c.secondaryUnitId = s.secondary;
    c.conversationRate = s.rate;
    c.createdAt = c.updatedAt = s.at;
    getIt().get<UnitConversationRepository>()->insertConversation(c);
}

struct FinancialYearSeed {
    QDateTime at;
    QString id = QStringLiteral("fy-1");
    QString year = QStringLiteral("2026-27");
    bool current = true;
};

inline void seedFinancialYear(const FinancialYearSeed& s)
{
    FinancialYearModel y;
    y.id = s.id;
    y.year = s.year;
    y.isCurrentYear = s.current;
    y.createdAt = s.at;
    getIt().get<FinancialYearRepository>()->insert(y);
}

// A document kind as a pull from the server brings it: its module (1..3 purchase order, bill,
// return; 4..6 sale order, bill, return; 9 and 10 payment in and out) and its direction.
struct TransactionTypeSeed {
    const char* id;
    qint64 module;
    qint64 direction;
    const char* name = nullptr; // none: "type <module>"
};

inline void seedTransactionType(AppDatabase& db, const QString& id, qint64 module, qint64 direction, const QString& name)
{
    auto c = TransactionTypesCompanion::insert(name, direction, module);
    c.id = id;
    db.insert(db.transactionTypes(), c);
}

inline void seedTransactionTypes(AppDatabase& db, std::initializer_list<TransactionTypeSeed> types)
{
    for (const TransactionTypeSeed& t : types)
        seedTransactionType(db, QString::fromLatin1(t.id), t.module, t.direction,
                            t.name ? QString::fromLatin1(t.name) : QStringLiteral("type %1").arg(t.module));
}

// The eight kinds the documents and payments need, each named "type <module>".
inline void seedDocumentTypes(AppDatabase& db)
{
    seedTransactionTypes(db, {{"tt-po", 1, 2}, {"tt-pb", 2, 2}, {"tt-pr", 3, 1}, {"tt-so", 4, 1}, {"tt-sb", 5, 1}, {"tt-sr", 6, 2}, {"tt-pin", 9, 1},
                              {"tt-pout", 10, 2}});
}

struct AccountSeed {
    QString id;
    QString name;
    qint64 type; // 1 bank, 2 cash
    QDateTime at;
    bool isDefault = false;
    std::optional<OrderedJson> details;
    QString company = kShopCompany;
};

inline void seedAccount(const AccountSeed& s)
{
    AccountModel a;
    a.id = s.id;
    a.companyId = s.company;
    a.type = s.type;
    a.name = s.name;
    a.initialBalanceDate = s.at;
    a.createdAt = s.at;
    a.isDefault = s.isDefault;
    a.details = s.details;
    getIt().get<AccountRepository>()->insert(a);
}

struct PartySeed {
    QString id;
    QString name;
    qint64 type; // 1 customer, 2 supplier
    QDateTime at;
    std::optional<QString> mobile;
    std::optional<double> totalBalance;
    std::optional<qint64> typeOfBalance;
    QString group = QStringLiteral("g");
    QString company = kShopCompany;
};

inline void seedParty(const PartySeed& s)
{
    PartyModel p;
    p.id = s.id;
    p.companyId = s.company;
    p.partyGroupId = s.group;
    p.name = s.name;
    p.mobileNo = s.mobile;
    p.type = s.type;
    p.totalBalance = s.totalBalance;
    p.typeOfBalance = s.typeOfBalance;
    p.createdAt = s.at;
    getIt().get<PartyRepository>()->insert(p);
}

// One rate of a tax group (`type` 1 IGST, 2 SGST, 3 CGST, 4 other).
struct TaxRateSeed {
    QString id;
    QString name;
    qint64 type;
    double rate;
    QDateTime at;
};

inline void seedTaxRate(const TaxRateSeed& s)
{
    TaxRateModel r;
    r.id = s.id;
    r.name = s.name;
    r.type = s.type;
    r.rate = s.rate;
    r.createdAt = s.at;
    getIt().get<TaxRateRepository>()->insert(r);
}

struct TaxGroupSeed {
    QString id;
    QString name;
    double rate;
    QDateTime at; // none: the repository's own stamp
    QStringList taxRates;
};

inline void seedTaxGroup(const TaxGroupSeed& s)
{
    TaxGroupModel g;
    g.id = s.id;
    g.name = s.name;
    g.rate = s.rate;
    g.taxRates = s.taxRates;
    g.createdAt = s.at;
    getIt().get<TaxGroupRepository>()->insert(g);
}

struct ExpenseCategorySeed {
    QString id;
    QString name;
    std::optional<QString> parent;
    bool system = false;
    QString createdBy = QStringLiteral("user-1");
    QString company = kShopCompany;
};

// An active expense category, made now.
inline void seedExpenseCategory(const ExpenseCategorySeed& s)
{
    ExpenseCategoryModel c;
    c.id = s.id;
    c.companyId = s.company;
    c.name = s.name;
    c.parentCategoryId = s.parent;
    c.isSystem = s.system;
    c.isActive = true;
    c.createdBy = s.createdBy;
    c.createdAt = QDateTime::currentDateTimeUtc();
    getIt().get<ExpenseCategoryRepository>()->insertCategory(c);
}

// Saves the item as its form does (opening stock, batches and all); the new item's id.
inline QString saveItemForm(const ItemForm& form)
{
    auto items = getIt().get<ItemCubit>();
    waitForTask(items->saveItem(form));
    const auto state = items->state();
    EXPECT_TRUE(std::holds_alternative<ItemSaved>(state));
    const auto* saved = std::get_if<ItemSaved>(&state);
    return saved ? saved->itemId.value_or(QString()) : QString();
}

// The item screens' shop: the godowns "Main Godown Surat" (default) and "Ring Road Shop" (or the
// first alone) and the units Box and Pieces, the unit holder reading them afresh.
inline void seedItemShop(const QDateTime& at, bool oneWarehouse = false)
{
    seedWarehouse({.id = QStringLiteral("wh-main"), .name = QStringLiteral("Main Godown Surat"), .at = at, .isDefault = true, .type = 1});
    if (!oneWarehouse)
        seedWarehouse({.id = QStringLiteral("wh-shop"), .name = QStringLiteral("Ring Road Shop"), .at = at, .type = 2});
    seedUnit({.id = QStringLiteral("u-box"), .name = QStringLiteral("Box"), .shortName = QStringLiteral("box"), .at = at, .updatedAt = at});
    seedUnit({.id = QStringLiteral("u-pcs"), .name = QStringLiteral("Pieces"), .shortName = QStringLiteral("pcs"), .at = at, .updatedAt = at});
    getIt().get<UnitCubit>()->resetUnitState();
}

// The counter's shop: the eight document kinds, the year "2026-27", the unit Kilogram (KG), the
// godown "Main Godown" (wh-1), the accounts "Cash" and "HDFC Bank" and the customer
// "Asha Traders" (cust-asha) who owes nothing.
struct CounterShop {
    QDateTime at;
    bool defaultWarehouse = false;
    std::optional<OrderedJson> bankDetails; // set: the bank is the default account with these details
    std::optional<QString> customerMobile;
};

inline void seedCounterShop(const CounterShop& s)
{
    seedDocumentTypes(*getIt().get<AppDatabase>());
    seedFinancialYear({.at = s.at});
    seedUnit({.id = QStringLiteral("u-kg"), .name = QStringLiteral("Kilogram"), .shortName = QStringLiteral("KG"), .at = s.at});
    seedWarehouse({.id = QStringLiteral("wh-1"), .name = QStringLiteral("Main Godown"), .at = s.at, .isDefault = s.defaultWarehouse});
    seedAccount({.id = QStringLiteral("acc-cash"), .name = QStringLiteral("Cash"), .type = 2, .at = s.at});
    seedAccount({.id = QStringLiteral("acc-bank"), .name = QStringLiteral("HDFC Bank"), .type = 1, .at = s.at, .isDefault = s.bankDetails.has_value(),
                 .details = s.bankDetails});
    seedParty({.id = QStringLiteral("cust-asha"), .name = QStringLiteral("Asha Traders"), .type = 1, .at = s.at, .mobile = s.customerMobile,
               .totalBalance = 0, .typeOfBalance = 1});
}

} // namespace test_support
