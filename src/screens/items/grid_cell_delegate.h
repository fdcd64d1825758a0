#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

#include <optional>
#include <utility>
#include <vector>

class QAbstractItemView;

namespace gridcells {

// How a cell of a keyboard grid is edited.
enum class EditorKind {
    text,      // free text
    number,    // text held to `pattern`
    menu,      // a pick list that opens as the cell is reached; only its entries
    typeAhead, // free text with a list of matching choices under it
    comboText, // a pick list that also takes typed text
};

struct CellEditor {
    EditorKind kind = EditorKind::text;
    // (shown text, stored text), in menu order.
    std::vector<std::pair<QString, QString>> choices;
    QString pattern; // for number cells
};

// What a grid tells its editors: the editor of a cell, and where Enter goes after a cell was
// stored.
class GridHost {
public:
    virtual ~GridHost() = default;
    virtual CellEditor cellEditor(const QModelIndex& index) const = 0;
    // Called on the next turn of the event loop after the cell at (row, column) was stored.
    virtual void moveOnFrom(int row, int column) = 0;
};

} // namespace gridcells

// The editors of a keyboard grid (no widget per cell: one editor while a cell is edited). Enter
// stores the cell, closes its editor and moves on, and on a cell without an editor just moves on;
// in an open menu the arrow keys choose and Enter takes the highlighted entry; a typed text that
// names a type-ahead choice becomes it.
class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Becomes the delegate of `view`. `hostObject` is the QObject behind `host`: a move on is
    // dropped once it is gone.
    GridCellDelegate(gridcells::GridHost& host, QObject* hostObject, QAbstractItemView* view);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The cell (row, column) a widget of this delegate edits; none for any other widget.
    static std::optional<std::pair<int, int>> cellOf(const QWidget* editor);
    // The open (not yet stored) editor of `index` among the view's editors, if any.
    static QWidget* openEditorOf(const QAbstractItemView& view, const QModelIndex& index);
    // The stored text of a typed type-ahead text: the choice it names (shown or stored text, any
    // case), else the first choice whose shown text holds it, else the text as typed.
    static QString resolveTypeAhead(const QString& text, const std::vector<std::pair<QString, QString>>& choices);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // Stores the editor's value, closes it and moves on.
    void commitAndMoveOn(QWidget* editor);

    gridcells::GridHost& m_host;
    QPointer<QObject> m_hostObject;
    QAbstractItemView* m_view;
};
