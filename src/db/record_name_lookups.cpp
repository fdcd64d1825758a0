/*
 * Turns a foreign key column's name into a ready SELECT, and runs such a SELECT for one value. The
 * first call of lookupFor builds the statements for the whole list; later calls only search them.
 * Every statement gives its result column the same alias, which is how read can fetch it without
 * knowing the table.
 */
#include "db/record_name_lookups.h"

#include "db/app_database.h"

#include <unordered_map>
#include <utility>

namespace record_name_lookups {

namespace {

struct Target {
    const char* table;
    const char* keyColumn;
    const char* nameColumn;
};

} // namespace

const QString* lookupFor(const std::string& key)
{
    // Table and column names are program constants.
    static const std::unordered_map<std::string, QString> lookups = [] {
        const std::pair<const char*, Target> keys[] = {
            {"category_id", {"categories", "id", "name"}},
            {"item_id", {"items", "id", "name"}},
            {"unit_id", {"units", "id", "name"}},
            {"warehouse_id", {"warehouses", "id", "name"}},
            {"from_warehouse_id", {"warehouses", "id", "name"}},
            {"to_warehouse_id", {"warehouses", "id", "name"}},
            {"party_id", {"parties", "id", "name"}},
            {"customer_id", {"parties", "id", "name"}},
            {"vendor_id", {"parties", "id", "name"}},
            {"user_id", {"users", "id", "name"}},
            {"created_by", {"users", "id", "name"}},
            {"role_id", {"roles", "role_id", "name"}},
            {"account_id", {"accounts", "id", "name"}},
            {"party_group_id", {"party_groups", "id", "name"}},
            {"sale_id", {"sales", "id", "order_no"}},
            {"purchase_id", {"purchases", "id", "order_no"}},
            {"financial_year_id", {"financial_years", "id", "year"}},
            {"prefix_id", {"prefix_settings", "id", "prefix"}},
            {"transaction_type_id", {"transaction_types", "id", "name"}},
        };
        std::unordered_map<std::string, QString> out;
        // SQL cannot bind identifiers, so they are written into the text, while the key's value
        // stays a bound parameter. For sale_id this gives SELECT "order_no" AS name FROM "sales"
        // WHERE "id" = ? LIMIT 1.
        for (const auto& [key, t] : keys)
            out.emplace(key, QStringLiteral("SELECT \"%1\" AS name FROM \"%2\" WHERE \"%3\" = ? LIMIT 1")
                                 .arg(QLatin1String(t.nameColumn), QLatin1String(t.table), QLatin1String(t.keyColumn)));
        return out;
    }();
    const auto it = lookups.find(key);
    // The map is static and const, so the pointer into it stays valid and callers must not delete
    // it.
    return it == lookups.end() ? nullptr : &it->second;
}

std::optional<QString> read(AppDatabase& database, const QString& lookup, const QString& value)
{
    const auto rows = database.customSelect(lookup, {value});
    if (rows.empty() || rows.front().isNull(QStringLiteral("name")))
        return std::nullopt;
    return rows.front().readText(QStringLiteral("name"));
}

} // namespace record_name_lookups
