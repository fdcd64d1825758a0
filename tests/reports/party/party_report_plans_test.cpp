// The party reports read a busy shop through its indexes: no statement reads a table that grows
// with the trade from end to end.

#include "party_report_fixture.h"

#include "repositories/day_book_report_repository.h"
#include "repositories/party_report_repository.h"
#include "repositories/party_statement_report_repository.h"
#include "support/statement_plans.h"

#include <QRegularExpression>

namespace {

class PartyReportPlans : public PartyReportsTest {
protected:
    using Statement = test_support::SeenStatement;
    std::vector<Statement> statementsOf(const std::function<void()>& work)
    {
        return test_support::statementsRunBy(*database, [](const QString& sql) { return !sql.startsWith(QStringLiteral("EXPLAIN")); }, work);
    }
    QStringList planOf(const Statement& s) { return test_support::queryPlanOf(*database, s); }
};

// Each part of every statement starts from the day asked for, the party asked for or the
// company's parties, and reads the rest by key; nothing is read from end to end.
TEST_F(PartyReportPlans, EveryPartStartsFromTheDayOrTheParty)
{
    const QString party = addParty(QStringLiteral("Ramesh"), 1);
    const std::vector<std::pair<const char*, std::function<void()>>> reads{
        {"day book", [&] { repo<DayBookReportRepository>()->fetchDayBookReport(kCompany, at(4, 5), QString()); }},
        {"statement", [&] { repo<PartyStatementReportRepository>()->getPartyStatementReport(kCompany, party, at(4, 1), at(4, 30)); }},
        {"open statement", [&] { repo<PartyStatementReportRepository>()->getPartyStatementReport(kCompany, party, std::nullopt, std::nullopt); }},
        {"party page", [&] { repo<PartyReportRepository>()->fetchPage({kCompany, std::nullopt, QString()}, 0); }},
        {"suppliers searched", [&] { repo<PartyReportRepository>()->fetchPage({kCompany, 2, QStringLiteral("ram")}, 50); }},
        {"every party", [&] { repo<PartyReportRepository>()->fetchAll({kCompany, 1, QString()}); }},
    };
    static const QRegularExpression part(QStringLiteral("^(LEFT-MOST SUBQUERY|UNION ALL|MATERIALIZE \\S+|CO-ROUTINE \\S+)$"));
    static const QRegularExpression access(QStringLiteral("^(SEARCH|SCAN) (\\S+)"));
    static const QRegularExpression starts(QStringLiteral("date>\\?|party_id=\\?|idx_parties_company_|\\(id=\\?\\)"));
    static const QStringList derived{QStringLiteral("page"), QStringLiteral("stats"), QStringLiteral("events")};
    for (const auto& [name, read] : reads) {
        SCOPED_TRACE(name);
        const auto statements = statementsOf(read);
        ASSERT_FALSE(statements.empty());
        for (const Statement& s : statements) {
            const QStringList plan = planOf(s);
            bool first = true;
            for (const QString& raw : plan) {
                const QString line = raw.trimmed();
                if (part.match(line).hasMatch()) {
                    first = true;
                    continue;
                }
                const auto m = access.match(line);
                if (!m.hasMatch())
                    continue;
                const bool derivedTable = derived.contains(m.captured(2)) || m.captured(2).startsWith(QStringLiteral("(subquery"));
                if (m.captured(1) == QLatin1String("SCAN"))
                    EXPECT_TRUE(derivedTable) << line.toStdString() << "\n" << plan.join(QStringLiteral("\n")).toStdString();
                else if (first && !derivedTable)
                    EXPECT_TRUE(starts.match(line).hasMatch()) << line.toStdString() << "\n" << plan.join(QStringLiteral("\n")).toStdString();
                first = false;
            }
        }
    }
}

} // namespace
