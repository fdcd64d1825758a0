#include "holder_fixture.h"
#include "composition/money_holders.h"

#include "composition/holders_from_registry.h"
#include "cubit/add_bank_account/add_bank_account_cubit.h"
#include "cubit/category/category_cubit.h"
#include "cubit/item/item_cubit.h"
#include "cubit/party/party_cubit.h"
#include "cubit/unit/unit_cubit.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "repositories/category_repository.h"
#include "repositories/unit_repository.h"
#include "repositories/warehouse_repository.h"

namespace {

// A shopkeeper pressing "Save" twice: the second press arrives while the first save waits for the
// server, and must store nothing of its own.
class DoublePressTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        NetworkHelper::setOverrideForTests(true); // the first save stays busy while its send is on the wire
    }
};

struct Press {
    const char* holder;
    QString table;
    // Starts one save on the holder the case keeps; the task runs until its first wait.
    std::function<QCoro::Task<void>()> press;
    std::function<void()> close;
};

TEST_F(DoublePressTest, ASecondSaveWhileOneIsRunningStoresNothing)
{
    auto categories = std::make_shared<CategoryCubit>(repo<CategoryRepository>(), repo<AppDatabase>());
    auto units = std::make_shared<UnitCubit>(repo<UnitRepository>(), repo<AppDatabase>());
    auto warehouses = std::make_shared<WarehouseCubit>(repo<WarehouseRepository>(), repo<AppDatabase>());
    auto parties = std::shared_ptr<PartyCubit>(makePartyCubit(getIt()));
    auto accounts = std::shared_ptr<AddBankAccountCubit>(makeAddBankAccountCubit(getIt()));
    auto items = std::make_shared<ItemCubit>(itemStoresOf(getIt()));

    int n = 0; // every press types a new name, so a name check cannot hide a second save
    auto name = [&n](const char* base) { return QStringLiteral("%1 %2").arg(QLatin1String(base)).arg(++n); };
    const std::vector<Press> cases = {
        {"category", QStringLiteral("categories"), [&] { return categories->addCategory(name("Grocery")); },
         [&] { categories->close(); }},
        {"unit", QStringLiteral("units"), [&] { return units->addUnit(name("Kilogram"), name("kg")); },
         [&] { units->close(); }},
        {"warehouse", QStringLiteral("warehouses"),
         [&] { return warehouses->addWarehouse(WarehouseForm{name("Main Store"), 1, {}, {}, {}, true}); },
         [&] { warehouses->close(); }},
        {"party", QStringLiteral("parties"),
         [&] {
             PartyForm f;
             f.name = name("Ramesh Traders");
             return parties->addParty(f);
         },
         [&] { parties->close(); }},
        {"bank account", QStringLiteral("accounts"),
         [&] {
             BankAccountForm f;
             f.name = name("HDFC Current");
             f.openingBalance = 1000;
             f.asOfDate = QDateTime(QDate(2026, 4, 1), QTime(0, 0));
             return accounts->saveAccount(f);
         },
         [&] { accounts->close(); }},
        {"item", QStringLiteral("items"),
         [&] {
             ItemForm f;
             f.name = name("Basmati Rice");
             f.sellingPrice = 120;
             f.purchasePrice = 90;
             return items->saveItem(f);
         },
         [&] { items->close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holder);
        const qint64 before = live(c.table);
        auto first = c.press();
        auto second = c.press();
        waitForTask(std::move(first));
        waitForTask(std::move(second));
        EXPECT_EQ(live(c.table), before + 1);
        // Once the first save is done, the next press saves again.
        waitForTask(c.press());
        EXPECT_EQ(live(c.table), before + 2);
        c.close();
    }
}

} // namespace
