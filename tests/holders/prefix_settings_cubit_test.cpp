/*
 * Checks PrefixSettingsCubit against the fixture's database: prefixes are saved through the cubit,
 * then its state, its loaded list and the sync queue are compared. Every task is waited for before
 * the state is read, because the next call may replace that state.
 */
#include "holder_fixture.h"

#include "cubit/prefix_settings/prefix_settings_cubit.h"
#include "repositories/financial_year_repository.h"
#include "repositories/prefix_settings_repository.h"

namespace {

class PrefixSettingsCubitTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        // The capture copies `database` as it stands at this line, so the base SetUp has to run
        // first.
        getIt().registerLazySingleton<FinancialYearRepository>([db = database] { return std::make_shared<FinancialYearRepository>(db); });
        addYear(QStringLiteral("fy-1"), true);
    }
    void addYear(const QString& id, bool current)
    {
        FinancialYearModel y{.id = id, .year = id, .isCurrentYear = current, .createdAt = QDateTime::currentDateTimeUtc()};
        repo<FinancialYearRepository>()->insert(y);
    }
};

TEST_F(PrefixSettingsCubitTest, OneTextPerTypeAndYear)
{
    auto cubit = std::make_shared<PrefixSettingsCubit>(repo<PrefixSettingsRepository>(), repo<FinancialYearRepository>(), repo<AppDatabase>());
    struct Case {
        QString prefix;
        qint64 type;
        bool added;
    };
    // The rows run in order against one database. The second INV for type 5 is refused because the
    // first is stored, while the same text passes for type 4; two spaces count as no prefix. Three
    // rows are added, which the list size and queue count below rely on.
    const std::vector<Case> cases = {
        {QStringLiteral("INV"), 5, true},
        {QStringLiteral("INV"), 5, false},
        {QStringLiteral("INV/B"), 5, true},
        {QStringLiteral("INV"), 4, true},
        {QStringLiteral("  "), 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.prefix + QString::number(c.type)).toStdString());
        const auto id = waitForTask(cubit->addPrefixSettings(c.prefix, codeOf<ModuleType>(c.type)));
        EXPECT_EQ(id.has_value(), c.added);
        if (!c.added)
            EXPECT_TRUE(std::holds_alternative<PrefixSettingsFailure>(cubit->state()));
    }
    // The blank prefix is the last case, so its failure is still the current state here.
    EXPECT_EQ(std::get<PrefixSettingsFailure>(cubit->state()).errorMessage, QStringLiteral("The prefix is required"));
    waitForTask(cubit->getPrefixSettings());
    EXPECT_EQ(std::get<PrefixSettingsLoaded>(cubit->state()).prefixList.size(), 3u);
    EXPECT_EQ(queued(QStringLiteral("prefix_settings")), 3);

    // The flag is cleared before fy-2 is added, leaving fy-2 as the one current year. The three
    // prefixes were saved while fy-1 was current, so the list must now be empty.
    database->customStatement(QStringLiteral("UPDATE financial_years SET is_current_year = 0"), {});
    addYear(QStringLiteral("fy-2"), true);
    waitForTask(cubit->getPrefixSettings());
    EXPECT_TRUE(std::get<PrefixSettingsLoaded>(cubit->state()).prefixList.empty());
    cubit->close();
}

} // namespace
