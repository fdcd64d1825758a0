#pragma once

#include "widgets/line_items/batch_pick_tally.h"

#include <QString>

class QLabel;
class QLineEdit;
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
