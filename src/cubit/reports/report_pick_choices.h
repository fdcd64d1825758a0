#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AppDatabase;

// The choices of the report frame's pickers, read when a picker is first used: the company's
// parties, items and terminals by id and shown name. Each read throws what the database throws.
class ReportPickChoices {
public:
    // One id and the name the picker shows for it.
    using Choice = std::pair<QString, QString>;

    explicit ReportPickChoices(std::shared_ptr<AppDatabase> database);

    // Every live party of the company (of `type` when given: 1 customers, 2 suppliers) with the
    // business name, else the name, in the order of their names.
    std::vector<Choice> parties(const QString& companyId, std::optional<qint64> type = std::nullopt) const;
    // Every live item of the company with its name, in storage order.
    std::vector<Choice> items(const QString& companyId) const;
    // The active point-of-sale terminals of the company by name.
    std::vector<Choice> activeTerminals(const QString& companyId) const;

private:
    const std::shared_ptr<AppDatabase> m_database;
};
