#include "db/repositories/transaction_repository_support.h"

#include "db/tables/companies_table.h"

#include <stdexcept>

namespace txn_support {

CompanyIdsFn companyAndChildIdsFrom(std::shared_ptr<AppDatabase> database)
{
    return [database](const QString& companyId) {
        std::vector<QString> ids{companyId};
        auto& companies = database->companies();
        for (const Company& firm : database->select(companies)
                                       .where(companies.parentCompanyId().equals(companyId) && companies.deletedAt().isNull())
                                       .get())
            ids.push_back(firm.id);
        return ids;
    };
}

db::Expr likeContains(const QString& termSql, const QString& text)
{
    return db::Expr{termSql + QStringLiteral(" LIKE ? ESCAPE '\\'"),
                    {QStringLiteral("%") + db::escapeLike(text) + QStringLiteral("%")}};
}

db::Expr raw(const QString& sql, std::vector<db::SqlValue> args)
{
    return db::Expr{sql, std::move(args)};
}

QDateTime startOfDay(const QDateTime& value)
{
    return QDateTime(value.toLocalTime().date(), QTime(0, 0, 0, 0));
}

QDateTime endOfDay(const QDateTime& value)
{
    return QDateTime(value.toLocalTime().date(), QTime(23, 59, 59, 999));
}

QString requireId(const std::optional<QString>& id, const char* record)
{
    if (!id || id->isEmpty())
        throw std::invalid_argument(std::string(record) + " needs an id");
    return *id;
}

}  // namespace txn_support
