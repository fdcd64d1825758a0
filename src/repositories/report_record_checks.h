#pragma once

#include <QString>

#include <optional>

class AppDatabase;

// The small reads the stock reports make about the item or category they are asked for.
// Database errors reach the caller.
namespace report_record_checks {

// Whether `table` ("items", or else "categories") holds a live row with this id of the company.
bool isLiveOfCompany(AppDatabase& database, const QString& table, const QString& id, const QString& companyId);

struct ItemName {
    QString name;
    QString serialNo;
};
// The name and serial number of the item with this id, deleted or not; none when no row has it.
std::optional<ItemName> itemName(AppDatabase& database, const QString& itemId);

} // namespace report_record_checks
