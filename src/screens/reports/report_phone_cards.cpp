#include "screens/reports/report_phone_cards.h"

#include "screens/reports/report_table_model.h"
#include "theme/app_theme.h"
#include "utils/app_colors.h"

#include <QAbstractItemModel>
#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollBar>
#include <QResizeEvent>
#include <QStyledItemDelegate>

#include <algorithm>

namespace report_phone {

namespace {

constexpr int kPadding = 12; // inside the card
constexpr int kGap = 12;     // between the two cells of a line
constexpr int kLineGap = 8;  // between lines
constexpr int kOuter = 4;    // above and below each card

QFont captionFont() { return AppTheme::baseFont(12); }
QFont valueFont(bool bold) { return AppTheme::baseFont(14, bold ? QFont::DemiBold : QFont::Normal); }
QFont titleFont() { return AppTheme::baseFont(15, QFont::Bold); }

QColor foregroundOf(const QModelIndex& index)
{
    const QVariant v = index.data(Qt::ForegroundRole);
    if (v.canConvert<QBrush>())
        return v.value<QBrush>().color();
    if (v.canConvert<QColor>())
        return v.value<QColor>();
    return AppColors::textDark;
}

bool boldAt(const QModelIndex& index)
{
    const QVariant f = index.data(Qt::FontRole);
    return f.isValid() && f.value<QFont>().weight() >= QFont::DemiBold;
}

// A text of `font` in `width`: its height when it wraps between words (a word longer than the
// line is broken anywhere).
int wrappedHeight(const QString& text, const QFont& font, int width)
{
    const QFontMetrics fm(font);
    return fm.boundingRect(QRect(0, 0, std::max(1, width), 10000), int(Qt::TextWrapAnywhere | Qt::TextWordWrap), text).height();
}

// The card of `row` of `model` in a list `width` wide.
CardLayout layoutCard(const QAbstractItemModel* model, int row, int width, bool totals)
{
    CardLayout card;
    const auto* reportModel = qobject_cast<const ReportTableModel*>(model);
    const int inner = std::max(40, width - 2 * kPadding);
    const int half = (inner - kGap) / 2;
    const QFontMetrics captions(captionFont());
    int y = kOuter + kPadding;
    // The line being filled with two half cells: its top and how high its taller cell is.
    bool openHalf = false;
    int lineTop = y;
    int lineHeight = 0;
    const auto closeLine = [&] {
        if (lineHeight > 0)
            y = lineTop + lineHeight + kLineGap;
        openHalf = false;
        lineHeight = 0;
        lineTop = y;
    };
    for (int c = 0; c < model->columnCount(); ++c) {
        const QModelIndex index = model->index(row, c);
        const QString value = index.data(Qt::DisplayRole).toString().trimmed();
        if (value.isEmpty())
            continue;
        const bool numeric = reportModel && reportModel->isNumeric(c);
        // The totals' label ("Total" under a figure's column) is the card's title.
        static const QRegularExpression figure(QStringLiteral("\\d"));
        if (totals && numeric && !value.contains(figure)) {
            card.title = value;
            continue;
        }
        QString caption = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        caption.replace(QLatin1Char('\n'), QLatin1Char(' '));
        const bool bold = boldAt(index) || totals;
        const QFont font = valueFont(bold);
        const QFontMetrics values(font);
        const bool fitsHalf = values.horizontalAdvance(value) <= half && captions.horizontalAdvance(caption) <= half;
        CardCell cell{c, caption, value, {}, {}, bold};
        if (fitsHalf) {
            if (!openHalf) {
                closeLine();
                openHalf = true;
                cell.captionAt = QRect(kPadding, lineTop, half, captions.height());
            } else {
                cell.captionAt = QRect(kPadding + half + kGap, lineTop, half, captions.height());
                openHalf = false;
            }
            // Measured as it is drawn (a line's box, not the font's height alone).
            const int captionHeight = std::max(captions.height(), wrappedHeight(caption, captionFont(), half));
            const int valueHeight = std::max(values.height(), wrappedHeight(value, font, half));
            cell.captionAt.setHeight(captionHeight);
            cell.valueAt = QRect(cell.captionAt.left(), lineTop + captionHeight + 2, half, valueHeight);
            lineHeight = std::max(lineHeight, captionHeight + 2 + valueHeight);
            if (!openHalf) {
                // The line is full.
                y = lineTop + lineHeight + kLineGap;
                lineTop = y;
                lineHeight = 0;
            }
        } else {
            closeLine();
            const int captionHeight = wrappedHeight(caption, captionFont(), inner);
            const int valueHeight = wrappedHeight(value, font, inner);
            cell.captionAt = QRect(kPadding, lineTop, inner, captionHeight);
            cell.valueAt = QRect(kPadding, lineTop + captionHeight + 2, inner, valueHeight);
            lineHeight = captionHeight + 2 + valueHeight;
            closeLine();
        }
        card.cells.push_back(std::move(cell));
    }
    closeLine();
    // The title, when there is one, stands first: every cell moves down under it.
    if (!card.title.isEmpty()) {
        const int titleHeight = wrappedHeight(card.title, titleFont(), inner);
        card.titleAt = QRect(kPadding, kOuter + kPadding, inner, titleHeight);
        for (CardCell& cell : card.cells) {
            cell.captionAt.translate(0, titleHeight + kLineGap);
            cell.valueAt.translate(0, titleHeight + kLineGap);
        }
        y += titleHeight + kLineGap;
    }
    // `y` stands a line gap under the last line.
    card.height = std::max(48 + 2 * kOuter, y - kLineGap + kPadding + kOuter);
    return card;
}

// Releases a width the desktop fixed (a box of 140 or 380 px) on `w` and the boxes inside it.
void releaseWidth(QWidget* w)
{
    const auto release = [](QWidget* x) {
        if (x->minimumWidth() == x->maximumWidth() || x->minimumWidth() > 0) {
            x->setMinimumWidth(0);
            x->setMaximumWidth(QWIDGETSIZE_MAX);
        }
        QSizePolicy policy = x->sizePolicy();
        if (policy.horizontalPolicy() == QSizePolicy::Fixed) {
            policy.setHorizontalPolicy(QSizePolicy::Preferred);
            x->setSizePolicy(policy);
        }
    };
    release(w);
    for (QComboBox* box : w->findChildren<QComboBox*>())
        release(box);
    for (QLineEdit* edit : w->findChildren<QLineEdit*>())
        release(edit);
}

} // namespace

ReportCardDelegate::ReportCardDelegate(ReportCardList* list)
    : QStyledItemDelegate(list)
    , m_list(list)
{
}

QSize ReportCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    return {m_list->viewport()->width(), m_list->cardOf(index.row()).height};
}

void ReportCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CardLayout card = m_list->cardOf(index.row());
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(option.rect).adjusted(0.5, kOuter + 0.5, -0.5, -kOuter - 0.5);
    QPainterPath path;
    path.addRoundedRect(box, 8, 8);
    p->fillPath(path, m_list->showsTotals() ? QColor(0xF5, 0xF8, 0xFF) : QColor(Qt::white));
    p->setPen(QPen(AppColors::border, 1));
    p->drawPath(path);
    const QPoint at = option.rect.topLeft();
    if (!card.title.isEmpty()) {
        p->setFont(titleFont());
        p->setPen(AppColors::textDark);
        p->drawText(card.titleAt.translated(at), int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), card.title);
    }
    for (const CardCell& cell : card.cells) {
        const QModelIndex cellIndex = index.model()->index(index.row(), cell.column);
        p->setFont(captionFont());
        p->setPen(AppColors::textGrey);
        p->drawText(cell.captionAt.translated(at), int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), cell.caption);
        p->setFont(valueFont(cell.bold));
        p->setPen(foregroundOf(cellIndex));
        p->drawText(cell.valueAt.translated(at), int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere), cell.value);
    }
    p->restore();
}

ReportCardList::ReportCardList(bool totals, QWidget* parent)
    : QListView(parent)
    , m_totals(totals)
{
    setItemDelegate(new ReportCardDelegate(this));
    setUniformItemSizes(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list is as high as its cards: the phone page around the report scrolls them with the
    // filters and cards above, as one page, instead of a strip of rows between them.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("QListView{background:transparent;}"));
}

void ReportCardList::setModel(QAbstractItemModel* model)
{
    QListView::setModel(model);
    if (!model)
        return;
    connect(model, &QAbstractItemModel::modelReset, this, [this] { updateGeometry(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { updateGeometry(); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { updateGeometry(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { updateGeometry(); });
}

CardLayout ReportCardList::cardOf(int row) const
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return {};
    return layoutCard(model(), row, viewport()->width(), m_totals);
}

int ReportCardList::wholeHeight() const
{
    int height = 0;
    if (model())
        for (int r = 0; r < model()->rowCount(); ++r)
            height += cardOf(r).height;
    return height + 2 * frameWidth();
}

QSize ReportCardList::sizeHint() const
{
    return {QListView::sizeHint().width(), wholeHeight()};
}

QSize ReportCardList::minimumSizeHint() const
{
    return {0, wholeHeight()};
}

void ReportCardList::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // The cards are as wide as the list: their heights follow its width.
    scheduleDelayedItemsLayout();
    if (event->oldSize().width() != width())
        updateGeometry();
}

QVBoxLayout* phoneFilterLines(QHBoxLayout* row, const std::vector<std::pair<QWidget*, QWidget*>>& pairs)
{
    std::vector<QWidget*> widgets;
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QWidget* w = item->widget())
            widgets.push_back(w);
        delete item;
    }
    auto* lines = new QVBoxLayout;
    lines->setSpacing(8);
    for (size_t i = 0; i < widgets.size(); ++i) {
        QWidget* w = widgets[i];
        releaseWidth(w);
        QWidget* partner = nullptr;
        for (const auto& [first, second] : pairs)
            if (first == w)
                partner = second;
        // A picker's clear button stays beside it.
        if (!partner && i + 1 < widgets.size() && widgets[i + 1]->objectName() == QLatin1String("reportPickClear"))
            partner = widgets[i + 1];
        if (partner && i + 1 < widgets.size() && widgets[i + 1] == partner) {
            auto* line = new QHBoxLayout;
            line->setSpacing(8);
            releaseWidth(partner);
            line->addWidget(w, 1);
            // A clear button keeps its own size beside its picker; a second field shares the line.
            line->addWidget(partner, partner->inherits("QToolButton") ? 0 : 1, partner->inherits("QToolButton") ? Qt::AlignBottom : Qt::Alignment());
            lines->addLayout(line);
            ++i;
            continue;
        }
        lines->addWidget(w);
    }
    return lines;
}

} // namespace report_phone
