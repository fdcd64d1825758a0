#include "batch_rows_command.h"

#include "db/app_database.h"
#include "db/sql_value.h"
#include "composition/service_locator.h"

namespace batch_rows_command {

using Json = nlohmann::ordered_json;

bool handles(const QString& name)
{
    return name == QLatin1String("list-batches");
}

Json run(const DeviceCommand& command)
{
    const QString item = command.arguments.value(0);
    if (item.isEmpty())
        throw DeviceCommandError("list-batches needs an item id");
    auto database = getIt().get<AppDatabase>();
    Json batches = Json::array();
    for (const auto& row : database->customSelect(
             QStringLiteral("SELECT id, batch_number, quantity, deleted_at, is_synced FROM batches WHERE item_id = ? ORDER BY batch_number"),
             {db::toSql(item)}))
        batches.push_back(Json{{"id", row.readText(QStringLiteral("id")).toStdString()},
                               {"batch_number", row.readText(QStringLiteral("batch_number")).toStdString()},
                               {"quantity", row.readReal(QStringLiteral("quantity"))},
                               {"deleted", !row.isNull(QStringLiteral("deleted_at"))},
                               {"is_synced", row.readBool(QStringLiteral("is_synced"))}});
    Json stock = Json::array();
    for (const auto& row : database->customSelect(
             QStringLiteral("SELECT warehouse_id, available_quantity FROM warehouses_items WHERE item_id = ? AND deleted_at IS NULL"),
             {db::toSql(item)}))
        stock.push_back(Json{{"warehouse_id", row.readText(QStringLiteral("warehouse_id")).toStdString()},
                             {"quantity", row.readReal(QStringLiteral("available_quantity"))}});
    return Json{{"ok", true}, {"batches", batches}, {"stock", stock}};
}

} // namespace batch_rows_command
