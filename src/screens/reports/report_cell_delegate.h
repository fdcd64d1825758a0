#pragma once

#include <QStyledItemDelegate>

// Draws a report cell that carries a second line (ReportTableModel::kSecondLineRole): its text on
// one line cut with an ellipsis, and under it the second line, smaller and grey. A cell without
// one is drawn as usual.
class ReportCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The height of a row whose cells may carry two lines.
    static constexpr int kTwoLineRowHeight = 48;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
