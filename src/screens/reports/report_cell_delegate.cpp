#include "screens/reports/report_cell_delegate.h"

#include "screens/reports/report_table_model.h"
#include "utils/app_colors.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace {

QFont smallerOf(QFont f)
{
    if (f.pixelSize() > 0)
        f.setPixelSize(std::max(9, f.pixelSize() - 2));
    else
        f.setPointSizeF(std::max(7.0, f.pointSizeF() - 1.5));
    f.setWeight(QFont::Normal);
    return f;
}

} // namespace

void ReportCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString second = index.data(ReportTableModel::kSecondLineRole).toString();
    if (second.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    const QString first = o.text;
    // The cell's background, selection and focus as the style draws them, without its text.
    o.text.clear();
    const QStyle* style = o.widget ? o.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);

    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &o, o.widget).adjusted(2, 0, -2, 0);
    const QFont firstFont = o.font;
    const QFont secondFont = smallerOf(o.font);
    const QFontMetrics fm1(firstFont), fm2(secondFont);
    const int total = fm1.height() + 2 + fm2.height();
    const int top = area.top() + std::max(0, (area.height() - total) / 2);
    const Qt::Alignment horizontal = o.displayAlignment & Qt::AlignHorizontal_Mask;
    painter->save();
    painter->setClipRect(option.rect);
    painter->setFont(firstFont);
    const bool selected = (o.state & QStyle::State_Selected) != 0;
    painter->setPen(selected ? o.palette.color(QPalette::HighlightedText) : o.palette.color(QPalette::Text));
    if (const QVariant fg = index.data(Qt::ForegroundRole); fg.canConvert<QBrush>() && !selected)
        painter->setPen(fg.value<QBrush>().color());
    painter->drawText(QRect(area.left(), top, area.width(), fm1.height()), int(horizontal | Qt::AlignVCenter),
                      fm1.elidedText(first, Qt::ElideRight, area.width()));
    painter->setFont(secondFont);
    painter->setPen(AppColors::textGrey);
    painter->drawText(QRect(area.left(), top + fm1.height() + 2, area.width(), fm2.height()), int(horizontal | Qt::AlignVCenter),
                      fm2.elidedText(second, Qt::ElideRight, area.width()));
    painter->restore();
}

QSize ReportCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString second = index.data(ReportTableModel::kSecondLineRole).toString();
    if (!second.isEmpty()) {
        const int width = QFontMetrics(smallerOf(option.font)).horizontalAdvance(second) + 12;
        size.setWidth(std::max(size.width(), width));
        size.setHeight(std::max(size.height(), kTwoLineRowHeight));
    }
    return size;
}
