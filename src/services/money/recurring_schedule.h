#pragma once

#include <QDate>

#include <optional>
#include <vector>

// The dates of a recurring expense: 0 daily, 1 weekly, 2 monthly, 3 quarterly, 4 yearly, counted
// from the start date. A day past the end of a month falls on that month's last day (a monthly
// schedule from 31 January runs 28 or 29 February, 31 March, 30 April, ...); any other frequency
// has the start date as its only occurrence.
namespace recurring_schedule {

// The n-th occurrence (0 is the start date).
QDate occurrence(const QDate& start, qint64 frequency, int n);
// The first occurrence strictly after `day`; none when the schedule has no later date.
std::optional<QDate> firstAfter(const QDate& start, qint64 frequency, const QDate& day);
// The occurrences strictly after `after` (all from the start when absent) up to `today`
// inclusive, in order, at most `limit` of them.
std::vector<QDate> due(const QDate& start, qint64 frequency, const std::optional<QDate>& after, const QDate& today,
                       int limit = 1000);

} // namespace recurring_schedule
