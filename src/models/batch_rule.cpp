#include "models/batch_rule.h"

#include <algorithm>
#include <cmath>

namespace batch_rule {

qint64 milli(double quantity)
{
    if (!std::isfinite(quantity))
        return 0;
    return qint64(std::llround(quantity * 1000.0));
}

std::vector<QString> shortOf(const std::vector<Take>& takes, const std::map<QString, double>& held)
{
    std::vector<QString> order;
    std::map<QString, qint64> taken;
    for (const Take& t : takes) {
        const qint64 m = milli(t.base);
        if (m <= 0)
            continue;
        if (!taken.count(t.batchId))
            order.push_back(t.batchId);
        taken[t.batchId] += m;
    }
    std::vector<QString> out;
    for (const QString& id : order) {
        const auto it = held.find(id);
        const qint64 holds = it == held.end() ? 0 : milli(it->second);
        if (taken[id] > holds)
            out.push_back(id);
    }
    return out;
}

double toBase(double quantity, double rate)
{
    return rate > 0 ? quantity / rate : quantity;
}

} // namespace batch_rule
