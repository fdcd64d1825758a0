#pragma once

// The master records a test's shop is made of, written one at a time through the repositories
// the program writes them with: companies and their firms, godowns, units, the financial year,
// the document kinds, bank and cash accounts, parties, and items (a bare row, or saved as the
// item form saves them). Each seed names only what differs from shop to shop; the company is
// "company-1" unless a seed says otherwise.

#include "utils/startup_wait.h"
#include "cubit/item/item_cubit.h"
#include "cubit/unit/unit_cubit.h"
#include "db/app_database.h"
#include "repositories/account_repository.h"
#include "repositories/category_repository.h"
#include "repositories/company_repository.h"
#include "repositories/expense_category_repository.h"
#include "repositories/financial_year_repository.h"
#include "repositories/item_repository.h"
#include "repositories/party_repository.h"
#include "repositories/tax_group_repository.h"
#include "repositories/tax_rate_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "repositories/unit_repository.h"
#include "repositories/warehouse_repository.h"
#include "db/tables/transaction_types_table.h"
#include "models/batch_model.h"
#include "composition/service_locator.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>

#include <initializer_list>
#include <optional>
#include <variant>

namespace test_support {

inline const QString kShopCompany = QStringLiteral("company-1");

// Writes one record through the repository the program writes it with; a record that names no
// company is the shop's.
template <typename Repository, typename Model>
void seedRecord(void (Repository::*insert)(const Model&), Model record)
{
    if constexpr (requires { record.companyId; }) {
        if (record.companyId.isEmpty())
            record.companyId = kShopCompany;
    }
    ((*getIt().get<Repository>()).*insert)(record);
}

// A company, or a firm of the company its parentCompanyId names.
inline void seedCompany(const CompanyModel& c) { getIt().get<CompanyRepository>()->insertCompany(c); }

// A godown, last changed when it was made.
inline void seedWarehouse(WarehouseModel w)
{
    w.updatedAt = w.createdAt;
    seedRecord(&WarehouseRepository::insertWarehouse, std::move(w));
}

inline void seedUnit(const UnitModel& u) { seedRecord(&UnitRepository::insertUnit, u); }

// An item as a pull from the server stores it: the row alone, without stock or batches.
inline void seedItem(const ItemModel& i) { seedRecord(&ItemRepository::insertItem, i); }

// So many (conversationRate) of the secondary unit make one of the primary; last changed when made.
inline void seedUnitConversion(UnitConversationModel c)
{
    c.updatedAt = c.createdAt;
    seedRecord(&UnitConversationRepository::insertConversation, std::move(c));
}

// The current year "2026-27" (fy-1).
inline void seedFinancialYear(const QDateTime& at)
{
    seedRecord(&FinancialYearRepository::insert,
               FinancialYearModel{.id = QStringLiteral("fy-1"), .year = QStringLiteral("2026-27"), .isCurrentYear = true, .createdAt = at});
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

// An account (type 1 bank, 2 cash) whose opening balance dates from its making.
inline void seedAccount(AccountModel a)
{
    a.initialBalanceDate = a.createdAt;
    seedRecord(&AccountRepository::insert, std::move(a));
}

// A party (type 1 customer, 2 supplier), in the group "g" unless it names one.
inline void seedParty(PartyModel p)
{
    if (p.partyGroupId.isEmpty())
        p.partyGroupId = QStringLiteral("g");
    seedRecord(&PartyRepository::insert, std::move(p));
}

// One rate of a tax group (`type` 1 IGST, 2 SGST, 3 CGST, 4 other).
inline void seedTaxRate(const TaxRateModel& r) { seedRecord(&TaxRateRepository::insert, r); }

// A tax group; one made at no time takes the repository's own stamp.
inline void seedTaxGroup(const TaxGroupModel& g) { seedRecord(&TaxGroupRepository::insert, g); }

// An item category, made and last changed now.
inline void seedCategory(CategoryModel c)
{
    c.createdAt = c.updatedAt = QDateTime::currentDateTime();
    seedRecord(&CategoryRepository::insertCategory, std::move(c));
}

// An active expense category, made now, by "user-1" unless it names its maker.
inline void seedExpenseCategory(ExpenseCategoryModel c)
{
    c.isActive = true;
    if (c.createdBy.isEmpty())
        c.createdBy = QStringLiteral("user-1");
    c.createdAt = QDateTime::currentDateTimeUtc();
    seedRecord(&ExpenseCategoryRepository::insertCategory, std::move(c));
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

// A batch as the item form keeps one: numbered `number`, `quantity` of the item at `mrp`, sold at
// `sellingPrice`, made on 1 January 2026 and good until `expires`.
inline BatchModel formBatch(const QString& id, const QString& number, double quantity, double mrp, double sellingPrice,
                            const QDate& expires)
{
    BatchModel b{.id = id, .batchNumber = number, .manufacturingDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
                 .expiryDate = QDateTime(expires, QTime(0, 0)), .quantity = quantity, .mrp = mrp, .sellingPrice = sellingPrice};
    return b;
}

// A batch the item form lists under the number `number` (its id too): `quantity` of the item,
// sold at `sellingPrice`.
inline BatchModel numberedBatch(const QString& number, double quantity, double sellingPrice)
{
    BatchModel b{.id = number, .batchNumber = number, .quantity = quantity, .sellingPrice = sellingPrice};
    return b;
}

// The item screens' shop: the godowns "Main Godown Surat" (default) and "Ring Road Shop" (or the
// first alone) and the units Box and Pieces, the unit holder reading them afresh.
inline void seedItemShop(const QDateTime& at, bool oneWarehouse = false)
{
    seedWarehouse({.id = QStringLiteral("wh-main"), .name = QStringLiteral("Main Godown Surat"), .type = 1, .isDefault = true, .createdAt = at});
    if (!oneWarehouse)
        seedWarehouse({.id = QStringLiteral("wh-shop"), .name = QStringLiteral("Ring Road Shop"), .type = 2, .createdAt = at});
    seedUnit({.id = QStringLiteral("u-box"), .name = QStringLiteral("Box"), .shortName = QStringLiteral("box"), .createdAt = at, .updatedAt = at});
    seedUnit({.id = QStringLiteral("u-pcs"), .name = QStringLiteral("Pieces"), .shortName = QStringLiteral("pcs"), .createdAt = at, .updatedAt = at});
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
    seedFinancialYear(s.at);
    seedUnit({.id = QStringLiteral("u-kg"), .name = QStringLiteral("Kilogram"), .shortName = QStringLiteral("KG"), .createdAt = s.at});
    seedWarehouse({.id = QStringLiteral("wh-1"), .name = QStringLiteral("Main Godown"), .isDefault = s.defaultWarehouse, .createdAt = s.at});
    seedAccount({.id = QStringLiteral("acc-cash"), .type = 2, .name = QStringLiteral("Cash"), .createdAt = s.at});
    seedAccount({.id = QStringLiteral("acc-bank"), .type = 1, .name = QStringLiteral("HDFC Bank"), .details = s.bankDetails,
                 .isDefault = s.bankDetails.has_value(), .createdAt = s.at});
    seedParty({.id = QStringLiteral("cust-asha"), .name = QStringLiteral("Asha Traders"), .type = 1, .mobileNo = s.customerMobile,
               .totalBalance = 0, .typeOfBalance = 1, .createdAt = s.at});
}

} // namespace test_support
