#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AppDatabase;

// The choices of the report pickers: the company's parties, items and terminals by id and shown
// name. Only the names are read: a picker needs nothing else, and a company may hold thousands of
// parties. Database errors reach the caller as db::DatabaseException.
class ReportPickListRepository {
public:
    // One id and the name the picker shows for it.
    using Choice = std::pair<QString, QString>;

    explicit ReportPickListRepository(std::shared_ptr<AppDatabase> database);

    // Every live party of the company (of `type` when given: 1 customers, 2 suppliers) with the
    // business name, else the name, in the order of their names (then ids).
    std::vector<Choice> parties(const QString& companyId, std::optional<qint64> type = std::nullopt);
    // Every live item of the company with its name, in storage order (the picker sorts them in
    // the language on screen).
    std::vector<Choice> items(const QString& companyId);
    // The active point-of-sale terminals of the company by name, case left aside (then ids); a
    // removed terminal still names its past bills.
    std::vector<Choice> activeTerminals(const QString& companyId);

private:
    std::shared_ptr<AppDatabase> m_db;
};
