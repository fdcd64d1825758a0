/*
 * Covers the cubits for units, unit conversions and tax groups, first built by hand on the
 * fixture's repositories and then taken from the service registry. The unit and conversion tests
 * compare the emitted state with what reached the tables, the sync queue and the activity log. The
 * registry test checks which holders are shared and that a reset acts on the shared instance
 * itself.
 */
#include "holder_fixture.h"

#include "cubit/item/item_cubit.h"
#include "cubit/payment/payment_cubit.h"
#include "cubit/tax_group/tax_group_cubit.h"
#include "cubit/unit/unit_cubit.h"
#include "cubit/unit_conversation/unit_conversation_cubit.h"
#include "repositories/tax_group_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "repositories/unit_repository.h"

namespace {

class UnitCubitTest : public HolderTest {};

TEST_F(UnitCubitTest, AddRenameDeleteAndSearch)
{
    auto cubit = std::make_shared<UnitCubit>(repo<UnitRepository>(), repo<AppDatabase>());
    // Recording starts before the first call, so the list holds the complete run of states, from
    // loading onwards.
    auto seen = record(*cubit);
    waitForTask(cubit->addUnit(QStringLiteral("Kilogram"), QStringLiteral("KG")));
    EXPECT_EQ(*seen, (std::vector<int>{1, 2, 4})); // Loading, Loaded with the unit, Success
    waitForTask(cubit->addUnit(QStringLiteral("Box"), QStringLiteral("BX")));
    EXPECT_EQ(queued(QStringLiteral("unit")), 2);
    EXPECT_EQ(logged(QStringLiteral("unit"), QStringLiteral("create")), 2);

    struct Case {
        QString text;
        size_t found;
    };
    // The search trims and ignores case, and looks at both names: "KILO" is part of Kilogram,
    // while "bx" occurs only in the short name of Box. Blank text lifts the filter and gives both
    // units.
    for (const auto& c : std::vector<Case>{{QStringLiteral("  KILO "), 1}, {QStringLiteral("bx"), 1}, {QStringLiteral(" "), 2}}) {
        SCOPED_TRACE(c.text.toStdString());
        cubit->searchUnits(c.text);
        EXPECT_EQ(std::get<UnitLoaded>(cubit->state()).units.size(), c.found);
    }
    waitForTask(cubit->getUnits());
    // Copied out of the state, because the following calls replace the list it came from.
    const auto kg = *std::find_if(std::get<UnitLoaded>(cubit->state()).units.begin(), std::get<UnitLoaded>(cubit->state()).units.end(),
                                  [](const UnitModel& u) { return u.shortName == QStringLiteral("KG"); });
    waitForTask(cubit->updateUnit(*kg.id, QStringLiteral("Kilo"), QStringLiteral("KGS")));
    EXPECT_TRUE(std::holds_alternative<UnitSuccess>(cubit->state()));
    EXPECT_EQ(repo<UnitRepository>()->getUnitById(*kg.id)->shortName, QStringLiteral("KGS"));
    waitForTask(cubit->deleteUnit(*kg.id));
    EXPECT_EQ(repo<UnitRepository>()->getUnitsByCompany(kCompany).size(), 1u);
    EXPECT_EQ(logged(QStringLiteral("unit"), QStringLiteral("delete")), 1);

    // The count is taken just before the failing update, so an unknown id is shown to add nothing
    // to the queue whatever the earlier steps left there.
    const qint64 before = queued(QStringLiteral("unit"));
    waitForTask(cubit->updateUnit(QStringLiteral("ghost"), QStringLiteral("x"), QStringLiteral("x")));
    EXPECT_EQ(std::get<UnitFailure>(cubit->state()).message, QStringLiteral("Unit not found."));
    EXPECT_EQ(queued(QStringLiteral("unit")), before);
    cubit->close();
}

TEST_F(UnitCubitTest, ConversionsAndTaxGroups)
{
    auto conversions = std::make_shared<UnitConversationCubit>(repo<UnitConversationRepository>(), repo<AppDatabase>());
    // Two refusals come first, equal units and a rate of 0, and the table must still be empty
    // after both. The valid pair then gives exactly one stored conversion and one queue entry.
    waitForTask(conversions->addConversationWithFields(QStringLiteral("u1"), QStringLiteral("u1"), 12));
    EXPECT_EQ(std::get<UnitConversationError>(conversions->state()).message, QStringLiteral("Primary and secondary units must be different."));
    waitForTask(conversions->addConversationWithFields(QStringLiteral("u1"), QStringLiteral("u2"), 0));
    EXPECT_TRUE(std::holds_alternative<UnitConversationError>(conversions->state()));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM unit_conversations")), 0);
    waitForTask(conversions->addConversationWithFields(QStringLiteral("u1"), QStringLiteral("u2"), 12));
    ASSERT_EQ(std::get<UnitConversationLoaded>(conversions->state()).conversions.size(), 1u);
    EXPECT_EQ(queued(QStringLiteral("unit_conversation")), 1);
    conversions->reset();
    EXPECT_TRUE(std::holds_alternative<UnitConversationInitial>(conversions->state()));

    test_support::seedTaxGroup({.id = QStringLiteral("gst-18"), .name = QStringLiteral("GST 18%"), .rate = 18, .createdAt = QDateTime::currentDateTimeUtc()});
    TaxGroupCubit taxes(repo<TaxGroupRepository>(), repo<TaxRateRepository>());
    waitForTask(taxes.fetchTaxGroups());
    EXPECT_EQ(std::get<TaxGroupLoaded>(taxes.state()).taxGroups.size(), 1u);
}

} // namespace

#include "composition/holder_registrations.h"

namespace {

TEST_F(UnitCubitTest, RegistryBuildsTheHoldersAndResetsTheSharedOnes)
{
    // From here the cubits come from the registry, not from constructors called by the test.
    registerHolderServices(getIt());
    auto units = getIt().get<UnitCubit>();
    waitForTask(units->addUnit(QStringLiteral("Piece"), QStringLiteral("PCS")));
    ASSERT_TRUE(std::holds_alternative<UnitSuccess>(units->state()));
    EXPECT_EQ(getIt().get<UnitCubit>(), units);
    // The reset returns the existing object to its initial state instead of replacing it: the
    // pointer taken earlier sees UnitInitial, so a screen holding the cubit follows along.
    SessionManager::resetSingletonCubits();
    EXPECT_TRUE(std::holds_alternative<UnitInitial>(units->state()));
    EXPECT_TRUE(std::holds_alternative<ItemInitial>(getIt().get<ItemCubit>()->state()));
    // create builds a new holder per call, unlike get. Both are kept alive for the comparison, so
    // equal addresses cannot come from reused memory.
    auto a = getIt().create<PaymentCubit>();
    auto b = getIt().create<PaymentCubit>();
    EXPECT_NE(a.get(), b.get());
}

} // namespace
