#pragma once

#include "models/batch_model.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The rules of taking a line's quantity out of stock batches, shared by the desktop dialog and
// the phone sheet: each offered batch's quantity is what may be taken from it (no upper bound
// when exceeding is allowed, as on a sale return); typed quantities below 0 or unreadable count
// 0. The picks are the batches with a quantity above 0, in the offered order, each carrying the
// chosen quantity.
class BatchPickTally {
public:
    BatchPickTally(std::vector<BatchModel> offered, const std::optional<std::vector<BatchModel>>& preselected, bool allowExceed);

    const std::vector<BatchModel>& offered() const { return m_batches; }
    bool allowExceed() const { return m_allowExceed; }
    double quantityOf(const QString& batchId) const;
    double stockOf(const QString& batchId) const;
    QString batchNumberFor(const QString& batchId) const;
    double totalSelected() const { return m_total; }
    // What the offered batches still hold after the picks.
    double remaining() const;
    bool isSelectionValid() const { return m_total > 0.001; }
    // Sets a batch's quantity within the rules; the accepted value.
    double setQuantity(const QString& batchId, double typed);
    double increment(const QString& batchId) { return setQuantity(batchId, quantityOf(batchId) + 1); }
    double decrement(const QString& batchId) { return setQuantity(batchId, quantityOf(batchId) - 1); }
    std::vector<BatchModel> selectedBatches() const;
    // (batch id, quantity) of every pick in the order they were made known, preselected first.
    const std::vector<std::pair<QString, double>>& quantities() const { return m_quantities; }
    // The line under a batch: "Available 5 · Remaining 2", "Out of stock", "In stock 3".
    QString statusOf(const QString& batchId) const;

private:
    const BatchModel* find(const QString& id) const;

    std::vector<BatchModel> m_batches;
    std::optional<std::vector<BatchModel>> m_preselected;
    bool m_allowExceed;
    std::vector<std::pair<QString, double>> m_quantities;
    double m_total = 0;
};
