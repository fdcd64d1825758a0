#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The choices of the report frame's pickers, read when a picker is first used: the company's
// parties, items and terminals by id and shown name. Each read throws what the database throws.
class ReportPickChoices {
public:
    // One id and the name the picker shows for it.
    using Choice = std::pair<QString, QString>;

    // Every live party of the company (of `type` when given: 1 customers, 2 suppliers) with the
    // business name, else the name, in the order of their names.
    static std::vector<Choice> parties(const QString& companyId, std::optional<qint64> type = std::nullopt);
    // Every live item of the company with its name, in storage order.
    static std::vector<Choice> items(const QString& companyId);
    // The active point-of-sale terminals of the company by name.
    static std::vector<Choice> activeTerminals(const QString& companyId);
};
