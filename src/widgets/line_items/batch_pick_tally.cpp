#include "widgets/line_items/batch_pick_tally.h"

#include "utils/amounts/amount_text.h"

#include <algorithm>
#include <cmath>

BatchPickTally::BatchPickTally(std::vector<BatchModel> offered, const std::optional<std::vector<BatchModel>>& preselected, bool allowExceed)
    : m_batches(std::move(offered))
    , m_preselected(preselected)
    , m_allowExceed(allowExceed)
{
    for (const auto& b : m_batches)
        m_quantities.emplace_back(b.id, 0.0);
    if (!m_preselected)
        return;
    for (const auto& b : *m_preselected) {
        auto it = std::find_if(m_quantities.begin(), m_quantities.end(), [&](const auto& e) { return e.first == b.id; });
        if (it == m_quantities.end())
            m_quantities.emplace_back(b.id, b.quantity);
        else
            it->second = b.quantity;
        m_total += b.quantity;
    }
}

const BatchModel* BatchPickTally::find(const QString& id) const
{
    for (const auto& b : m_batches)
        if (b.id == id)
            return &b;
    return nullptr;
}

double BatchPickTally::stockOf(const QString& id) const
{
    const BatchModel* b = find(id);
    return b ? b->quantity : 0.0;
}

QString BatchPickTally::batchNumberFor(const QString& id) const
{
    if (const BatchModel* b = find(id))
        return b->batchNumber;
    if (m_preselected)
        for (const auto& b : *m_preselected)
            if (b.id == id)
                return b.batchNumber;
    return id;
}

double BatchPickTally::quantityOf(const QString& batchId) const
{
    for (const auto& [id, q] : m_quantities)
        if (id == batchId)
            return q;
    return 0.0;
}

double BatchPickTally::remaining() const
{
    double left = 0;
    for (const auto& b : m_batches)
        left += b.quantity - quantityOf(b.id);
    return left;
}

double BatchPickTally::setQuantity(const QString& batchId, double typed)
{
    double v = std::isfinite(typed) && typed >= 0 ? typed : 0.0;
    if (!m_allowExceed)
        v = std::min(v, stockOf(batchId));
    auto it = std::find_if(m_quantities.begin(), m_quantities.end(), [&](const auto& e) { return e.first == batchId; });
    const double old = it == m_quantities.end() ? 0.0 : it->second;
    m_total = m_total - old + v;
    if (it == m_quantities.end())
        m_quantities.emplace_back(batchId, v);
    else
        it->second = v;
    return v;
}

std::vector<BatchModel> BatchPickTally::selectedBatches() const
{
    std::vector<BatchModel> out;
    for (const auto& b : m_batches) {
        const double q = quantityOf(b.id);
        if (q > 0) {
            BatchModel::Patch p;
            p.quantity = q;
            out.push_back(b.copyWith(p));
        }
    }
    return out;
}

QString BatchPickTally::statusOf(const QString& batchId) const
{
    const double stock = stockOf(batchId);
    const double picked = quantityOf(batchId);
    if (m_allowExceed)
        return QStringLiteral("In stock ") + amounts::shortestReal(stock);
    if (stock <= 0)
        return QStringLiteral("Out of stock");
    if (picked > 0)
        return QStringLiteral("Available ") + amounts::shortestReal(stock) + QStringLiteral(" · Remaining ") + amounts::shortestReal(stock - picked);
    return QStringLiteral("Available ") + amounts::shortestReal(stock);
}
