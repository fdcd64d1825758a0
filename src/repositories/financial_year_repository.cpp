#include "repositories/financial_year_repository.h"

#include "db/app_database.h"
#include "repositories/record_rows.h"
#include "db/tables/financial_years_columns.h"
#include "platform/logger/logger.h"

FinancialYearRepository::FinancialYearRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

std::optional<FinancialYearModel> FinancialYearRepository::getCurrentFinancialYear()
{
    auto& t = m_db->financialYears();
    const db::Expr current = t.isCurrentYear().equals(true) && t.deletedAt().isNull();
    // Nearly always one year is marked: it is read without a sort (which the cipher's memory
    // security makes cost more than the read), and only several are read in order.
    const auto marked = m_db->select(t).where(current).limit(2).get();
    if (marked.empty())
        return std::nullopt;
    if (marked.size() == 1)
        return db::namedColumnsOf<FinancialYearModel>(marked.front());
    // The year label begins with its start year ("2024-25"), so the latest start sorts first.
    const auto rows = m_db->select(t).where(current).orderBy({t.year().desc(), t.createdAt().desc(), t.id().asc()}).get();
    if (rows.empty())
        return std::nullopt;
    if (rows.size() > 1)
        loggerDavuveZaz().warning(QStringLiteral("[FinancialYear] %1 financial years are marked current; using %2")
                                      .arg(rows.size())
                                      .arg(rows.front().year));
    return db::namedColumnsOf<FinancialYearModel>(rows.front());
}

void FinancialYearRepository::insert(const FinancialYearModel& year)
{
    m_db->insert(m_db->financialYears(), record_rows::changeSetOf<FinancialYearsCompanion>(year));
}

void FinancialYearRepository::upsert(const FinancialYearModel& year)
{
    auto& t = m_db->financialYears();
    auto c = db::namedColumnsOf<FinancialYearsCompanion>(year);
    c.isSynced = true;
    if (m_db->update(t, c, t.id().equals(year.id.value_or(QString()))) == 0)
        insert(year);
}
