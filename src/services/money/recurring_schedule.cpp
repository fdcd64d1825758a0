#include "services/money/recurring_schedule.h"

#include "models/stored_codes.h"

namespace recurring_schedule {

namespace {
bool repeats(qint64 frequency)
{
    return frequency >= code(RecurringFrequency::daily) && frequency <= code(RecurringFrequency::yearly);
}

// A rough lower bound of the occurrence index that lies near `day`, so long schedules are not
// walked from the start.
int indexNear(const QDate& start, qint64 frequency, const QDate& day)
{
    if (day <= start)
        return 0;
    const qint64 days = start.daysTo(day);
    const qint64 months = (day.year() - start.year()) * 12 + (day.month() - start.month());
    qint64 n = 0;
    switch (codeOf<RecurringFrequency>(frequency)) {
    case RecurringFrequency::daily: n = days; break;
    case RecurringFrequency::weekly: n = days / 7; break;
    case RecurringFrequency::monthly: n = months; break;
    case RecurringFrequency::quarterly: n = months / 3; break;
    case RecurringFrequency::yearly: n = day.year() - start.year(); break;
    default: n = 0;
    }
    return int(std::max<qint64>(0, n - 1));
}
} // namespace

QDate occurrence(const QDate& start, qint64 frequency, int n)
{
    switch (codeOf<RecurringFrequency>(frequency)) {
    case RecurringFrequency::daily: return start.addDays(n);
    case RecurringFrequency::weekly: return start.addDays(qint64(n) * 7);
    case RecurringFrequency::monthly: return start.addMonths(n); // QDate clamps the day to the month's end
    case RecurringFrequency::quarterly: return start.addMonths(n * 3);
    case RecurringFrequency::yearly: return start.addYears(n);
    default: return start;
    }
}

std::optional<QDate> firstAfter(const QDate& start, qint64 frequency, const QDate& day)
{
    if (start > day)
        return start;
    if (!repeats(frequency))
        return std::nullopt;
    for (int n = indexNear(start, frequency, day);; ++n) {
        const QDate d = occurrence(start, frequency, n);
        if (d > day)
            return d;
    }
}

std::vector<QDate> due(const QDate& start, qint64 frequency, const std::optional<QDate>& after, const QDate& today, int limit)
{
    std::vector<QDate> out;
    if (!start.isValid() || start > today)
        return out;
    if (!repeats(frequency)) {
        if (!after || start > *after)
            out.push_back(start);
        return out;
    }
    for (int n = after ? indexNear(start, frequency, *after) : 0; int(out.size()) < limit; ++n) {
        const QDate d = occurrence(start, frequency, n);
        if (d > today)
            break;
        if (!after || d > *after)
            out.push_back(d);
    }
    return out;
}

} // namespace recurring_schedule
