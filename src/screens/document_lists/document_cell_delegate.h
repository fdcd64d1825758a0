#pragma once

#include <QStyledItemDelegate>

// Paints the party cell of a document list (avatar, name, second line, conflict badge) and the
// status chips; other cells as the style draws them.
class DocumentCellDelegate : public QStyledItemDelegate {
public:
    DocumentCellDelegate(bool orderStyle, QObject* parent);

    // A row's action buttons keep the style's inset while they fit in it; a strip that needs
    // more (a phone's finger-sized buttons) takes the whole cell its column was widened to.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintParty(QPainter* p, const QRect& r, const QModelIndex& index, const QStyleOptionViewItem& option) const;
    void paintChip(QPainter* p, const QRect& r, const QModelIndex& index) const;

    bool m_orderStyle;
};
