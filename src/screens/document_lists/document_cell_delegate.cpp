#include "screens/document_lists/document_cell_delegate.h"

#include "screens/document_lists/document_list_model.h"
#include "utils/app_colors.h"
#include "widgets/common/party_rows.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

DocumentCellDelegate::DocumentCellDelegate(bool orderStyle, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_orderStyle(orderStyle)
{
}

void DocumentCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    if (editor->width() < editor->minimumSizeHint().width())
        editor->setGeometry(option.rect);
}

void DocumentCellDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto column = DocumentListModel::Column(index.data(DocumentListModel::ColumnRole).toInt());
    if (column != DocumentListModel::Column::party && column != DocumentListModel::Column::status) {
        QStyledItemDelegate::paint(p, option, index);
        return;
    }
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    o.text.clear();
    o.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect.adjusted(8, 0, -8, 0);
    if (column == DocumentListModel::Column::party)
        paintParty(p, r, index, option);
    else
        paintChip(p, r, index);
    p->restore();
}

void DocumentCellDelegate::paintParty(QPainter* p, const QRect& r, const QModelIndex& index, const QStyleOptionViewItem& option) const
{
    const QString name = index.data(DocumentListModel::PartyNameRole).toString();
    const QString sub = index.data(DocumentListModel::PartySubtitleRole).toString();
    const int d = 30;
    const QRect avatar(r.left(), r.center().y() - d / 2, d, d);
    p->setPen(Qt::NoPen);
    p->setBrush(PartyTableCell::avatarColorFor(name));
    p->drawEllipse(avatar);
    QFont f = option.font;
    f.setBold(true);
    p->setFont(f);
    p->setPen(Qt::white);
    p->drawText(avatar, Qt::AlignCenter, name.trimmed().isEmpty() ? QStringLiteral("U") : name.trimmed().left(1).toUpper());
    int textLeft = avatar.right() + 10;
    int width = r.right() - textLeft;
    const bool conflict = index.data(DocumentListModel::ConflictRole).toBool();
    if (conflict)
        width -= 64;
    const QFontMetrics fm(f);
    const QString shown = fm.elidedText(name, Qt::ElideRight, std::max(20, width));
    p->setPen(AppColors::textDark);
    if (sub.isEmpty()) {
        p->drawText(QRect(textLeft, r.top(), width, r.height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
    } else {
        p->drawText(QRect(textLeft, r.top() + 6, width, r.height() / 2 - 4), Qt::AlignBottom | Qt::AlignLeft, shown);
        // The subtitle and the badge keep the list's font: it is sized in pixels.
        const QFont& small = option.font;
        p->setFont(small);
        p->setPen(AppColors::textGrey);
        p->drawText(QRect(textLeft, r.center().y() + 2, width, r.height() / 2 - 6), Qt::AlignTop | Qt::AlignLeft,
                    QFontMetrics(small).elidedText(sub, Qt::ElideRight, std::max(20, width)));
    }
    if (conflict) {
        const QRect badge(textLeft + std::min(width, fm.horizontalAdvance(shown)) + 6, r.center().y() - 9, 58, 18);
        p->setPen(QPen(QColor(0xD3, 0x2F, 0x2F), 1));
        p->setBrush(QColor(0xD3, 0x2F, 0x2F, 20));
        p->drawRoundedRect(badge, 4, 4);
        p->setFont(option.font);
        p->drawText(badge, Qt::AlignCenter, QStringLiteral("Conflict"));
    }
}

void DocumentCellDelegate::paintChip(QPainter* p, const QRect& r, const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    QColor c = index.data(DocumentListModel::ChipColorRole).value<QColor>();
    QFont f = p->font();
    f.setPixelSize(12);
    f.setWeight(QFont::Medium);
    p->setFont(f);
    const int w = QFontMetrics(f).horizontalAdvance(text) + 20;
    const QRect chip(r.left(), r.center().y() - 11, std::min(w, r.width()), 22);
    QColor bg = c;
    bg.setAlphaF(m_orderStyle ? 0.2 : 0.1);
    p->setPen(Qt::NoPen);
    p->setBrush(bg);
    p->drawRoundedRect(chip, 11, 11);
    p->setPen(c);
    p->drawText(chip, Qt::AlignCenter, text);
}
