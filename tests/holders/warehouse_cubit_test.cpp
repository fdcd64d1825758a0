/*
 * Adds, searches, changes and deletes warehouses through WarehouseCubit while watching that a
 * single default remains. Each step runs on the rows of the one before, so the expected totals are
 * cumulative. Results are read from the repository and the sync queue as well as from the cubit's
 * state.
 */
#include "holder_fixture.h"

#include "cubit/warehouse/warehouse_cubit.h"
#include "repositories/warehouse_repository.h"

namespace {

class WarehouseCubitTest : public HolderTest {
protected:
    std::vector<WarehouseModel> stored() { return repo<WarehouseRepository>()->getWarehousesByCompany(kCompany); }
    // Counts in the stored rows, not in the cubit's state, so two defaults left in the table would
    // be noticed.
    int defaults()
    {
        int n = 0;
        for (const auto& w : stored())
            n += w.isDefault ? 1 : 0;
        return n;
    }
};

TEST_F(WarehouseCubitTest, OneDefaultSearchAndDelete)
{
    auto cubit = std::make_shared<WarehouseCubit>(repo<WarehouseRepository>(), repo<AppDatabase>());
    auto seen = record(*cubit);
    struct Step {
        WarehouseForm form;
        int defaults;
        // Total in the queue after the step, not the number the step adds.
        qint64 queuedRows;
    };
    const std::vector<Step> steps = {
        {{QStringLiteral("Main Store"), 1, QStringLiteral("98250 11111"), {}, QStringLiteral("MG Road"), true}, 1, 1},
        {{QStringLiteral("Back Godown"), 2, {}, {}, {}, false}, 1, 2},
        // The old default is sent too; its new body replaces its unsent one.
        {{QStringLiteral("New Main"), 1, {}, {}, QStringLiteral("Ring Road"), true}, 1, 3},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.form.name.toStdString());
        // Emptied for each step, so every add has to pass through the same two states on its own.
        seen->clear();
        waitForTask(cubit->addWarehouse(s.form));
        EXPECT_EQ(*seen, (std::vector<int>{1, 3}));
        EXPECT_EQ(defaults(), s.defaults);
        EXPECT_EQ(queued(QStringLiteral("warehouse")), s.queuedRows);
    }
    EXPECT_EQ(logged(QStringLiteral("warehouse"), QStringLiteral("create")), 3);

    waitForTask(cubit->getWarehouses());
    struct Search {
        QString text;
        size_t found;
    };
    // The text is trimmed and compared without case against name, phone and address: "MAIN" finds
    // Main Store and New Main, "11111" a phone number, "ring" the address Ring Road. Empty text
    // gives all three.
    for (const auto& s : std::vector<Search>{{QStringLiteral("  MAIN "), 2}, {QStringLiteral("11111"), 1}, {QStringLiteral("ring"), 1}, {QString(), 3}}) {
        SCOPED_TRACE(s.text.toStdString());
        cubit->searchWarehouses(s.text);
        EXPECT_EQ(std::get<WarehouseLoaded>(cubit->state()).warehouses.size(), s.found);
    }

    // Saving the current default as default keeps it and sends no "previous" default.
    const auto all = stored();
    auto current = *std::find_if(all.begin(), all.end(), [](const WarehouseModel& w) { return w.isDefault; });
    current.phoneNo = QStringLiteral("0261 222");
    // Measured before the change, as the queue already holds a body for each of the three
    // warehouses.
    const qint64 before = queued(QStringLiteral("warehouse"));
    waitForTask(cubit->updateWarehouse(current));
    EXPECT_EQ(defaults(), 1);
    EXPECT_EQ(queued(QStringLiteral("warehouse")), before) << "the change replaces the unsent body of the warehouse";

    waitForTask(cubit->softDeleteWarehouse(current.id));
    EXPECT_TRUE(std::holds_alternative<WarehouseSuccess>(cubit->state()));
    EXPECT_EQ(stored().size(), 2u);
    EXPECT_EQ(logged(QStringLiteral("warehouse"), QStringLiteral("delete")), 1);

    // A blank name is refused even with the default flag set, and the two stored warehouses
    // remain.
    waitForTask(cubit->addWarehouse({QStringLiteral(" "), 1, {}, {}, {}, true}));
    EXPECT_TRUE(std::holds_alternative<WarehouseFailure>(cubit->state()));
    EXPECT_EQ(stored().size(), 2u);
    cubit->close();
}

} // namespace
