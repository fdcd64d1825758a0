#pragma once

#include "widgets/line_items/batch_pick_tally.h"

#include <QString>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMargins;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The controls of one offered batch's row, the desktop dialog's and the phone sheet's alike.
struct BatchRowControls {
    QString id;
    QWidget* frame = nullptr;
    QLabel* status = nullptr;
    QToolButton* minus = nullptr;
    QToolButton* plus = nullptr;
    QLineEdit* field = nullptr;
};

// Shows the tally in a batch's row: `status` under the batch (red while it is out of stock), the
// steppers, the quantity box (its text left alone while it is typed into) and the row's frame,
// picked or out of stock, with corners of `radius`.
void showBatchRow(const BatchPickTally& tally, const BatchRowControls& row, const QString& status, int radius);

// The totals line over the rows: the selected total on the left, what is left on the right.
void addBatchTotals(QVBoxLayout* column, QWidget* parent, QLabel*& selected, QLabel*& available);
// Fills the totals line: the selected total green while the selection is valid, else red.
void showBatchTotals(const BatchPickTally& tally, QLabel* selected, const QString& selectedText, QLabel* available,
                     const QString& availableText);

// The column of the offered batches' rows in `list`, rows `spacing` apart. With no batch offered
// it says `emptyText` instead, in the middle of the list when `centreEmpty`, else at its top.
QVBoxLayout* addBatchList(const BatchPickTally& tally, QWidget* list, int spacing, const QString& emptyText, bool centreEmpty);
// The layouts of a batch's row: the frame's, and the text column at its left.
struct BatchRowLayouts {
    QHBoxLayout* row = nullptr;
    QVBoxLayout* texts = nullptr;
};
// Starts the row of batch `id` in `list`: its frame (inner margins `margins`) and the text column
// the caller fills from the top, not yet in the frame's layout.
BatchRowLayouts startBatchRow(BatchRowControls& row, const QString& id, QWidget* list, const QMargins& margins);
// Ends the text column of a batch's row: `expiry` (when not empty) and the status line under it.
void endBatchRowTexts(BatchRowControls& row, QVBoxLayout* texts, const QString& expiry, bool wrapStatus);
