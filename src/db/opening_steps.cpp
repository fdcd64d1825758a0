/*
 * Times consecutive steps on one process-wide clock: each mark closes the span since the previous
 * one, and the readers see what has gathered since the last begin().
 */
#include "db/opening_steps.h"

#include <QElapsedTimer>
#include <QStringList>

namespace {

struct Clock {
    std::vector<opening_steps::Step> steps;
    QElapsedTimer timer;
    qint64 last = 0;
};

Clock& stepClock()
{
    static Clock c;
    return c;
}

} // namespace

namespace opening_steps {

void begin()
{
    Clock& c = stepClock();
    c.steps.clear();
    c.timer.start();
    c.last = 0;
}

void mark(const QString& name)
{
    Clock& c = stepClock();
    // A mark made before any begin() starts the timer here, so its step records close to zero.
    if (!c.timer.isValid())
        c.timer.start();
    const qint64 now = c.timer.nsecsElapsed();
    // Nanoseconds become milliseconds: marks at 2,000,000 and 5,500,000 record 2.0 and 3.5.
    c.steps.push_back({name, double(now - c.last) / 1e6});
    c.last = now;
}

std::vector<Step> last()
{
    return stepClock().steps;
}

QString summary()
{
    QStringList parts;
    double total = 0;
    for (const Step& step : stepClock().steps) {
        parts << QStringLiteral("%1 %2 ms").arg(step.name).arg(step.milliseconds, 0, 'f', 1);
        total += step.milliseconds;
    }
    return QStringLiteral("%1 ms: ").arg(total, 0, 'f', 1) + parts.join(QStringLiteral(", "));
}

} // namespace opening_steps
