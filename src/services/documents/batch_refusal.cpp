#include "services/documents/batch_refusal.h"

#include "repositories/batch_repository.h"

#include <map>

namespace batch_refusal {

batch_rule::Pick pickOf(const BatchModel& batch, const ItemModel* item, double inLineUnit, double base)
{
    return {batch.id, base, batch.batchNumber, item && !item->name.isEmpty() ? item->name : QStringLiteral("Item"),
            base > 0 ? inLineUnit / base : 1.0};
}

DocumentWriteRefused shortOf(const std::vector<batch_rule::Pick>& picks, BatchRepository& batches)
{
    std::vector<QString> ids;
    for (const batch_rule::Pick& p : picks)
        ids.push_back(p.batchId);
    std::map<QString, double> held;
    for (const BatchModel& b : batches.getByIds(ids))
        held[b.id] = b.quantity;
    std::vector<WriteRefusal> refusals = batch_rule::shortfalls(picks, held);
    // The store refused what the rule would take: every batch is named short of all it is asked.
    if (refusals.empty())
        refusals = batch_rule::shortfalls(picks, {});
    if (refusals.empty())
        return DocumentWriteRefused("batchShortRefused", {QStringLiteral("Item"), QString(), QStringLiteral("0"), QStringLiteral("0")});
    return DocumentWriteRefused(refusals.front());
}

} // namespace batch_refusal
