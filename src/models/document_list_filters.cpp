#include "models/document_list_filters.h"

#include <QTime>

std::optional<QDateTime> DocumentListFilters::startOfDay(const std::optional<QDate>& day)
{
    if (!day || !day->isValid())
        return std::nullopt;
    return day->startOfDay(Qt::LocalTime);
}

std::optional<QDateTime> DocumentListFilters::lastSecondOfDay(const std::optional<QDate>& day)
{
    if (!day || !day->isValid())
        return std::nullopt;
    return day->addDays(1).startOfDay(Qt::LocalTime).addSecs(-1);
}

std::optional<QDateTime> DocumentListFilters::fromBound() const
{
    return startOfDay(fromDay);
}

std::optional<QDateTime> DocumentListFilters::toBound() const
{
    return lastSecondOfDay(toDay);
}
