#pragma once

#include "widgets/line_items/batch_pick_rows.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "Select Batches" on the phone: the desktop dialog's rules (BatchPickTally) in a bottom sheet
// with touch-sized steppers. One row per offered batch: its number, expiry and stock line, and
// "−", the quantity field and "+". "Confirm Selection" works once something is picked; the
// sheet closes with the picks, or with none when cancelled or dismissed. Reads and writes nothing.
class BatchSelectionSheet : public QWidget {
    Q_OBJECT
public:
    BatchSelectionSheet(std::vector<BatchModel> available, std::optional<std::vector<BatchModel>> preselected, bool allowExceed,
                        QWidget* parent = nullptr);
    ~BatchSelectionSheet() override;

    // Opens the sheet over the window of `context`; the picks, or none when the user backed out.
    static QCoro::Task<std::optional<std::vector<BatchModel>>> pick(QWidget* context, std::vector<BatchModel> available,
                                                                    std::optional<std::vector<BatchModel>> preselected, bool allowExceed);

    const BatchPickTally& tally() const { return m_tally; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    // The sheet's answer (also when it is not in a bottom sheet).
    void finished(const std::optional<std::vector<BatchModel>>& picks);

private:
    using Row = BatchRowControls;

    void refresh();
    void finish(const std::optional<std::vector<BatchModel>>& picks);

    BatchPickTally m_tally;
    std::vector<Row> m_rows;
    QLabel* m_selected = nullptr;
    QLabel* m_available = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_done = false;
};

// "Create Batch" / "Edit Batch" on the phone: the desktop form and its checks (BatchCreationDialog)
// laid into a bottom sheet of the phone's width with touch-sized buttons. Completes with the
// batch, or none when cancelled or dismissed; stores nothing.
QCoro::Task<std::optional<BatchModel>> draftBatchInSheet(QWidget* context, std::optional<double> initialQuantity,
                                                         std::optional<double> initialCostPrice, std::optional<BatchModel> existingBatch);
