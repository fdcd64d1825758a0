#include "screens/items/grid_cell_delegate.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTimer>

#include <algorithm>

using gridcells::CellEditor;
using gridcells::EditorKind;

namespace {

const char* const kRowProperty = "gridCellRow";
const char* const kColumnProperty = "gridCellColumn";
const char* const kDoneProperty = "gridCellDone";

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

GridCellDelegate::GridCellDelegate(gridcells::GridHost& host, QObject* hostObject, QAbstractItemView* view)
    : QStyledItemDelegate(view)
    , m_host(host)
    , m_hostObject(hostObject)
    , m_view(view)
{
    view->setItemDelegate(this);
    view->installEventFilter(this);
}

QWidget* GridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const CellEditor cell = m_host.cellEditor(index);
    auto* self = const_cast<GridCellDelegate*>(this);
    QWidget* editor = nullptr;
    if (cell.kind == EditorKind::menu || cell.kind == EditorKind::comboText) {
        auto* box = new QComboBox(parent);
        for (const auto& [shown, stored] : cell.choices)
            box->addItem(shown, stored);
        if (cell.kind == EditorKind::comboText) {
            // Type-ahead through the box's own completer; a new text stays allowed.
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
        } else {
            // A chosen entry is stored and the next cell follows.
            connect(box, &QComboBox::activated, this, [self, box](int) { self->commitAndMoveOn(box); });
            // The menu opens as the cell is reached, its current (or first) entry highlighted, so
            // one Enter picks it.
            QPointer<QComboBox> guard(box);
            QTimer::singleShot(0, box, [guard] {
                if (!guard || !guard->isVisible())
                    return;
                guard->showPopup();
                if (guard->view() && guard->count() > 0)
                    guard->view()->setCurrentIndex(guard->model()->index(std::max(0, guard->currentIndex()), 0));
            });
        }
        editor = box;
    } else {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (cell.kind == EditorKind::number && !cell.pattern.isEmpty())
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(cell.pattern), edit));
        if (cell.kind == EditorKind::typeAhead) {
            auto* choices = new QStandardItemModel(edit);
            for (const auto& [shown, stored] : cell.choices) {
                auto* item = new QStandardItem(shown);
                item->setData(stored, Qt::UserRole);
                choices->appendRow(item);
            }
            auto* completer = new QCompleter(choices, edit);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            completer->setFilterMode(Qt::MatchContains);
            completer->setCompletionMode(QCompleter::PopupCompletion);
            completer->setMaxVisibleItems(6);
            edit->setCompleter(completer);
            connect(completer, qOverload<const QModelIndex&>(&QCompleter::activated), this, [self, edit](const QModelIndex& at) {
                edit->setText(at.data(Qt::UserRole).toString());
                self->commitAndMoveOn(edit);
            });
        }
        // The completer may hand Enter to the field itself once it has closed its list.
        connect(edit, &QLineEdit::returnPressed, this, [self, edit] { self->commitAndMoveOn(edit); });
        editor = edit;
    }
    editor->setProperty(kRowProperty, index.row());
    editor->setProperty(kColumnProperty, index.column());
    return editor;
}

void GridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        int at = -1;
        for (int i = 0; i < box->count(); ++i)
            if (sameText(box->itemData(i).toString(), text.trimmed()) || (box->isEditable() && sameText(box->itemText(i), text.trimmed())))
                at = i;
        if (box->isEditable()) {
            if (at >= 0)
                box->setCurrentIndex(at);
            else
                box->setEditText(text);
            // The key that opened the cell replaces its text, as in a plain text cell.
            if (box->lineEdit())
                box->lineEdit()->selectAll();
        } else {
            box->setCurrentIndex(at);
        }
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(text);
}

QString GridCellDelegate::resolveTypeAhead(const QString& text, const std::vector<std::pair<QString, QString>>& choices)
{
    const QString q = text.trimmed();
    if (q.isEmpty())
        return text;
    for (const auto& [shown, stored] : choices)
        if (sameText(stored, q) || sameText(shown, q))
            return stored;
    // The first matching choice is taken, as the highlighted one of the list.
    for (const auto& [shown, stored] : choices)
        if (shown.contains(q, Qt::CaseInsensitive))
            return stored;
    return text;
}

void GridCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        if (box->isEditable()) {
            // A typed text that is one of the entries stores that entry's value.
            const QString typed = box->currentText().trimmed();
            QString stored = typed;
            for (int i = 0; i < box->count(); ++i)
                if (sameText(box->itemText(i), typed)) {
                    stored = box->itemData(i).toString();
                    break;
                }
            model->setData(index, stored, Qt::EditRole);
            return;
        }
        // A menu closed without a choice leaves the value as it was.
        if (box->currentIndex() >= 0)
            model->setData(index, box->currentData().toString(), Qt::EditRole);
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit)
        return;
    const CellEditor cell = m_host.cellEditor(index);
    const QString text = cell.kind == EditorKind::typeAhead ? resolveTypeAhead(edit->text(), cell.choices) : edit->text();
    model->setData(index, text, Qt::EditRole);
}

void GridCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    editor->setGeometry(option.rect.adjusted(2, 2, -2, -2));
}

std::optional<std::pair<int, int>> GridCellDelegate::cellOf(const QWidget* editor)
{
    if (!editor || !editor->property(kRowProperty).isValid())
        return std::nullopt;
    return std::make_pair(editor->property(kRowProperty).toInt(), editor->property(kColumnProperty).toInt());
}

QWidget* GridCellDelegate::openEditorOf(const QAbstractItemView& view, const QModelIndex& index)
{
    if (!index.isValid())
        return nullptr;
    for (QWidget* w : view.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (cellOf(w) == std::make_pair(index.row(), index.column()) && !w->property(kDoneProperty).toBool() && w->isVisible())
            return w;
    return nullptr;
}

bool GridCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (object == m_view) {
        // The view taking the focus back (its window active again after a list closed) hands it
        // to the open editor of the current cell, so typing goes on there.
        if (event->type() == QEvent::FocusIn)
            if (QPointer<QWidget> open = openEditorOf(*m_view, m_view->currentIndex()))
                QTimer::singleShot(0, this, [open] {
                    if (open)
                        open->setFocus();
                });
        // Enter on a cell without an open editor moves on (the cell keeps its value).
        if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event)) && m_view->currentIndex().isValid()) {
            const QModelIndex at = m_view->currentIndex();
            m_host.moveOnFrom(at.row(), at.column());
            return true;
        }
        return false;
    }
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys that reach a pick-list cell while its list shows work the list.
        auto* box = qobject_cast<QComboBox*>(editor);
        if (box && box->view() && box->view()->isVisible()) {
            const int current = box->view()->currentIndex().row();
            if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
                const int next = std::clamp(current + (key->key() == Qt::Key_Down ? 1 : -1), 0, box->count() - 1);
                box->view()->setCurrentIndex(box->model()->index(next, 0));
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                box->hidePopup();
                return true;
            }
            if (isEnter(key) && current >= 0) {
                box->setCurrentIndex(current);
                box->hidePopup();
                commitAndMoveOn(box);
                return true;
            }
        }
        if (isEnter(key) && !key->isAutoRepeat()) {
            if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && edit->completer() && edit->completer()->popup())
                edit->completer()->popup()->hide();
            commitAndMoveOn(editor);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void GridCellDelegate::commitAndMoveOn(QWidget* editor)
{
    if (!editor || editor->property(kDoneProperty).toBool())
        return;
    editor->setProperty(kDoneProperty, true);
    const int row = editor->property(kRowProperty).toInt();
    const int column = editor->property(kColumnProperty).toInt();
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    // The next cell opens after the view has finished with this editor.
    QPointer<QObject> host = m_hostObject;
    gridcells::GridHost* target = &m_host;
    QTimer::singleShot(0, this, [host, target, row, column] {
        if (host)
            target->moveOnFrom(row, column);
    });
}
