#pragma once

#include "models/batch_model.h"
#include "widgets/line_items/batch_pick_rows.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// "Select Batches": takes a line's quantity out of one or more stock batches. Each offered batch's
// quantity is what may be taken from it; the result holds the batches with a quantity above 0, in
// the offered order, each carrying the chosen quantity. Reads and writes nothing itself.
class BatchSelectionDialog : public QDialog {
    Q_OBJECT
public:
    BatchSelectionDialog(std::vector<BatchModel> availableBatches, std::function<void(const std::vector<BatchModel>&)> onBatchesSelected,
                         std::optional<std::vector<BatchModel>> preselectedBatches = std::nullopt, bool allowExceedAvailable = false,
                         QWidget* parent = nullptr);

    // Runs the dialog modally; the picks, or none when cancelled or dismissed.
    static std::optional<std::vector<BatchModel>> pick(QWidget* parent, std::vector<BatchModel> available,
                                                       std::optional<std::vector<BatchModel>> preselected, bool allowExceed,
                                                       std::function<void(const std::vector<BatchModel>&)> onSelected = {});

    const std::optional<std::vector<BatchModel>>& result() const { return m_result; }
    double totalSelected() const { return m_tally.totalSelected(); }
    double quantityOf(const QString& batchId) const { return m_tally.quantityOf(batchId); }
    // A typed quantity for a batch, bounded to 0..stock (no upper bound when exceeding is allowed); the accepted value.
    double handleQuantityInput(const QString& batchId, double typed);
    void increment(const QString& batchId);
    void decrement(const QString& batchId);
    bool isSelectionValid() const { return m_tally.isSelectionValid(); }
    std::vector<BatchModel> selectedBatches() const { return m_tally.selectedBatches(); }

private:
    struct Row : BatchRowControls {
        QLabel* number = nullptr;
        QLabel* check = nullptr;
    };

    void refresh();
    void refreshRow(Row& row);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    BatchPickTally m_tally;
    std::function<void(const std::vector<BatchModel>&)> m_onSelected;
    std::vector<Row> m_rows;
    QLabel* m_selectedLabel = nullptr;
    QLabel* m_availableLabel = nullptr;
    QWidget* m_chips = nullptr;
    QPushButton* m_confirm = nullptr;
    std::optional<std::vector<BatchModel>> m_result;
};
