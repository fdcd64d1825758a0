#include "models/batch_rule.h"

#include "utils/amounts/amount_text.h"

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

std::vector<WriteRefusal> shortfalls(const std::vector<Pick>& picks, const std::map<QString, double>& held)
{
    std::vector<Take> takes;
    takes.reserve(picks.size());
    for (const Pick& p : picks)
        takes.push_back({p.batchId, p.base});
    const auto shown = [](double q) { return amounts::fmtQty(double(milli(q)) / 1000.0); };
    std::vector<WriteRefusal> out;
    for (const QString& id : shortOf(takes, held)) {
        const auto first = std::find_if(picks.begin(), picks.end(), [&](const Pick& p) { return p.batchId == id; });
        double taken = 0.0;
        for (const Pick& p : picks)
            if (p.batchId == id && milli(p.base) > 0)
                taken += p.base;
        const auto it = held.find(id);
        const double available = it == held.end() ? 0.0 : it->second;
        out.push_back(WriteRefusal{"batchShortRefused",
                                   {first->itemName, first->batchNumber, shown(available * first->perBase), shown(taken * first->perBase)}});
    }
    return out;
}

} // namespace batch_rule
