#pragma once

#include <QListView>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

#include <vector>

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

// A report in a phone window: each row of the report's table a card the window's width, its
// columns as a caption over the value, two to a line where both fit half the card, else one
// whole line (a long text wraps); the totals row is such a card too, its "Total" as the card's
// title. Nothing is cut or scrolled sideways, and every row is a finger's height or more.
namespace report_phone {

// One caption and value of a card, where they stand in the card.
struct CardCell {
    int column = -1; // of the model
    QString caption;
    QString value;
    QRect captionAt;
    QRect valueAt;
    bool bold = false; // the value in semi-bold
};

// A card of `width` for row `row` of the list's model: its title (the totals' label, or empty),
// where the title stands, its cells, and its height.
struct CardLayout {
    QString title;
    QRect titleAt;
    std::vector<CardCell> cells;
    int height = 0;
};

// The list that shows the rows of a report model as cards, as high as they are; `totals` for the
// one totals row.
class ReportCardList : public QListView {
    Q_OBJECT
public:
    explicit ReportCardList(bool totals, QWidget* parent = nullptr);

    bool showsTotals() const { return m_totals; }
    // The card of `row` at the list's width, as it is drawn.
    CardLayout cardOf(int row) const;
    // The height the list needs to show every row at once: the list is that high.
    int wholeHeight() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void setModel(QAbstractItemModel* model) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_totals;
};

// Draws each row of a ReportCardList as its card (a class of its own, so that the phone's rule
// that gives plain lists a finger's row height leaves it alone).
class ReportCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ReportCardDelegate(ReportCardList* list);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ReportCardList* m_list;
};

// The filters of a report's header, laid out for a phone window: the widgets of `row` (in their
// order) one to a line the window's width, but the `pairs` (the period's two ends, the two
// months) and a picker with its clear button, which share a line. Widths the desktop fixed are
// released; `row` is left empty.
QVBoxLayout* phoneFilterLines(QHBoxLayout* row, const std::vector<std::pair<QWidget*, QWidget*>>& pairs);

} // namespace report_phone
