#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The filter values of a desktop document list as its filter bar shows them. Days are calendar
// days in local time; every bound sent to the queries comes from here.
struct DocumentListFilters {
    int page = 0;
    std::optional<QString> searchText; // none for an empty box
    std::optional<qint64> status;
    std::optional<QString> firm;      // company id of one firm
    std::optional<QString> warehouse; // warehouse id; none for all warehouses
    std::optional<QDate> fromDay;
    std::optional<QDate> toDay;

    // The first moment of the "From" day.
    std::optional<QDateTime> fromBound() const;
    // The last stored moment of the "To" day: order dates are kept in whole seconds, so "at most
    // 23:59:59" is the same as "before the next day's start" and the whole day is included.
    std::optional<QDateTime> toBound() const;

    static std::optional<QDateTime> startOfDay(const std::optional<QDate>& day);
    static std::optional<QDateTime> lastSecondOfDay(const std::optional<QDate>& day);

    bool operator==(const DocumentListFilters&) const = default;
};
