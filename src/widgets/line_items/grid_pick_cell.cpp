#include "widgets/line_items/grid_pick_cell.h"

#include "generated/app_localizations.h"
#include "utils/app_colors.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

GridPickCell::GridPickCell(Config config, QWidget* parent)
    : QWidget(parent)
    , m_c(std::move(config))
    , m_edit(new QLineEdit(this))
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_edit);
    m_edit->setObjectName(QStringLiteral("gridPickEdit"));
    m_edit->setPlaceholderText(m_c.hintText);
    m_edit->setMinimumHeight(26);
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_setting)
            return;
        if (m_c.onSearchChanged)
            m_c.onSearchChanged(text.trimmed());
        filter(text);
        if (!m_list)
            openDropdown();
    });
}

GridPickCell::~GridPickCell()
{
    delete m_list;
}

void GridPickCell::setLabels(QStringList labels)
{
    m_labels = std::move(labels);
    if (m_selected >= m_labels.size())
        m_selected = -1;
    // An owner search keeps the typed text: show every option it returned.
    filter(m_c.filterLocally ? m_edit->text() : QString());
    showSelectionText();
}

void GridPickCell::setSelectedIndex(int index)
{
    if (index >= m_labels.size())
        index = -1;
    if (index == m_selected)
        return;
    m_selected = index;
    showSelectionText();
}

void GridPickCell::showSelectionText()
{
    if (m_edit->hasFocus() && m_list)
        return; // never under the user's typing
    m_setting = true;
    const QString want = m_selected >= 0 ? m_labels[m_selected] : m_initialText;
    if (m_edit->text() != want && (m_selected >= 0 || !m_edit->hasFocus()))
        m_edit->setText(want);
    m_setting = false;
}

void GridPickCell::setInitialText(const QString& text)
{
    m_initialText = text;
    showSelectionText();
}

QString GridPickCell::currentText() const
{
    return m_edit->text().trimmed();
}

void GridPickCell::setAddNew(QString text, std::function<void()> onAddNew)
{
    m_c.addNewText = std::move(text);
    m_c.onAddNew = std::move(onAddNew);
}

QStringList GridPickCell::shownLabels() const
{
    QStringList out;
    for (int i : m_shown)
        out << m_labels[i];
    return out;
}

int GridPickCell::rowCount() const
{
    return int(m_shown.size()) + (m_c.onAddNew ? 1 : 0);
}

void GridPickCell::filter(const QString& text)
{
    m_shown.clear();
    const QString needle = m_c.filterLocally ? text.trimmed().toLower() : QString();
    for (int i = 0; i < m_labels.size(); ++i)
        if (needle.isEmpty() || (m_selected == i && m_labels[i].toLower() == needle) || m_labels[i].toLower().contains(needle))
            m_shown.push_back(i);
    m_highlight = -1;
    if (m_list)
        rebuildList();
}

void GridPickCell::openDropdown()
{
    if (m_list || !isEnabled())
        return;
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("gridPickList"));
    m_list->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setAttribute(Qt::WA_ShowWithoutActivating);
    m_list->setStyleSheet(QStringLiteral("QListWidget{background:white;border:1px solid #E3E8F0;}"
                                         "QListWidget::item:selected{background:#F5F8FF;color:#222B45;}"));
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(m_list->row(item)); });
    filter(m_c.filterLocally && m_selected < 0 ? m_edit->text() : QString());
    rebuildList();
}

void GridPickCell::rebuildList()
{
    if (!m_list)
        return;
    m_list->clear();
    if (m_c.onAddNew) {
        auto* add = new QListWidgetItem(QStringLiteral("+ ") + m_c.addNewText, m_list);
        add->setForeground(AppColors::primaryBlue);
    }
    const int rowHeight = m_c.rowBuilder ? 48 : 28;
    for (int i : m_shown) {
        auto* item = new QListWidgetItem(m_c.rowBuilder ? QString() : m_labels[i], m_list);
        item->setSizeHint(QSize(0, rowHeight));
        if (m_c.rowBuilder)
            if (QWidget* w = m_c.rowBuilder(i))
                m_list->setItemWidget(item, w);
    }
    if (m_list->count() == 0) {
        // An empty pop-up says why: nothing matches, or the typed name becomes a new item.
        const QString typed = m_edit->text().trimmed();
        auto* hint = new QListWidgetItem(m_c.allowNewItem && !typed.isEmpty() ? locFormat("gridNewItemOnSave", {typed})
                                                                             : loc("gridNoMatches"),
                                         m_list);
        hint->setFlags(Qt::NoItemFlags);
        hint->setForeground(QColor(0x8F9BB3));
        hint->setSizeHint(QSize(0, rowHeight));
    }
    if (m_highlight >= 0 && m_highlight < m_list->count())
        m_list->setCurrentRow(m_highlight);
    placeList(rowHeight);
    m_list->show();
}

void GridPickCell::placeList(int rowHeight)
{
    const QPoint top = m_edit->mapToGlobal(QPoint(0, 0));
    const QPoint below = m_edit->mapToGlobal(QPoint(0, m_edit->height()));
    int width = std::max(m_edit->width(), m_c.rowBuilder ? 420 : 160);
    int height = std::min(280, std::max(1, m_list->count()) * rowHeight + 4);
    const QScreen* screen = m_edit->screen();
    if (!screen) {
        m_list->setGeometry(below.x(), below.y(), width, height);
        return;
    }
    // The list stays on the screen: below the cell when it fits there (or there is more room
    // there than above), else above it; what does not fit scrolls inside the list.
    const QRect avail = screen->availableGeometry();
    const int roomBelow = avail.bottom() + 1 - below.y();
    const int roomAbove = top.y() - avail.top();
    int y = below.y();
    if (height > roomBelow && roomAbove > roomBelow) {
        height = std::min(height, roomAbove);
        y = top.y() - height;
    } else {
        height = std::min(height, std::max(roomBelow, rowHeight + 4));
        y = std::min(below.y(), avail.bottom() + 1 - height);
    }
    width = std::min(width, avail.width());
    const int x = std::clamp(below.x(), avail.left(), avail.right() + 1 - width);
    m_list->setGeometry(x, y, width, height);
}

void GridPickCell::closeDropdown()
{
    if (m_list) {
        m_list->hide();
        m_list->deleteLater();
        m_list = nullptr;
    }
    m_highlight = -1;
}

void GridPickCell::choose(int listRow)
{
    const bool addNew = m_c.onAddNew && listRow == 0;
    const int shown = listRow - (m_c.onAddNew ? 1 : 0);
    closeDropdown();
    if (addNew) {
        QTimer::singleShot(0, this, [cb = m_c.onAddNew] { cb(); });
        return;
    }
    if (shown < 0 || shown >= int(m_shown.size()))
        return;
    const int index = m_shown[size_t(shown)];
    m_selected = index;
    m_setting = true;
    m_edit->setText(m_labels[index]);
    m_setting = false;
    if (m_c.onChosen)
        m_c.onChosen(index);
}

void GridPickCell::leave()
{
    closeDropdown();
    const QString t = currentText();
    if (t.isEmpty()) {
        if (m_selected >= 0) {
            m_selected = -1;
            if (m_c.onChosen)
                m_c.onChosen(-1);
        }
        return;
    }
    if (m_selected >= 0 && m_labels[m_selected].compare(t, Qt::CaseInsensitive) == 0) {
        showSelectionText();
        return;
    }
    for (int i = 0; i < m_labels.size(); ++i) {
        if (m_labels[i].compare(t, Qt::CaseInsensitive) == 0) {
            m_selected = i;
            showSelectionText();
            if (m_c.onChosen)
                m_c.onChosen(i);
            return;
        }
    }
    if (m_c.allowNewItem)
        return;
    if (m_c.onUnmatchedText && m_c.onUnmatchedText(t, false))
        return;
    // Text that names no option never looks like a choice: the selection (or nothing) shows again.
    m_setting = true;
    m_edit->setText(m_selected >= 0 ? m_labels[m_selected] : m_initialText);
    m_setting = false;
}

bool GridPickCell::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // The text the cell had is selected, so typing replaces it; what is typed before this
        // runs (a quick typist, a scanner) is not selected away.
        QTimer::singleShot(0, this, [this, had = m_edit->text()] {
            if (m_edit->hasFocus()) {
                if (m_edit->text() == had)
                    m_edit->selectAll();
                openDropdown();
            }
        });
        break;
    case QEvent::FocusOut:
        leave();
        break;
    case QEvent::MouseButtonPress:
        openDropdown();
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        const int rows = rowCount();
        switch (k->key()) {
        case Qt::Key_Down:
            if (!m_list)
                openDropdown();
            // From no highlight Down goes to the first option, past the add-new row: Down and
            // Enter take the option the search found, never "Add New" by surprise.
            if (m_highlight < 0 && m_c.onAddNew && !m_shown.empty())
                m_highlight = 1;
            else
                m_highlight = rows == 0 ? -1 : (m_highlight + 1) % rows;
            if (m_list)
                m_list->setCurrentRow(m_highlight);
            return true;
        case Qt::Key_Up:
            if (!m_list)
                openDropdown();
            m_highlight = rows == 0 ? -1 : (m_highlight <= 0 ? rows - 1 : m_highlight - 1);
            if (m_list)
                m_list->setCurrentRow(m_highlight);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            if (m_list && m_highlight >= 0) {
                choose(m_highlight);
                return true;
            }
            // Enter on text that names an option (or on the shown selection) takes it.
            const QString t = currentText();
            for (int i = 0; i < m_labels.size(); ++i) {
                if (m_labels[i].compare(t, Qt::CaseInsensitive) == 0) {
                    const auto it = std::find(m_shown.begin(), m_shown.end(), i);
                    if (it == m_shown.end())
                        m_shown.push_back(i);
                    choose(int(std::find(m_shown.begin(), m_shown.end(), i) - m_shown.begin()) + (m_c.onAddNew ? 1 : 0));
                    return true;
                }
            }
            if (!t.isEmpty() && !m_c.allowNewItem && m_c.onUnmatchedText && m_c.onUnmatchedText(t, true)) {
                closeDropdown();
                return true;
            }
            // A lone option is taken only for typed text: Enter in an empty cell adds nothing.
            if (m_list && m_shown.size() == 1 && !t.isEmpty()) {
                choose(m_c.onAddNew ? 1 : 0);
                return true;
            }
            return false;
        }
        case Qt::Key_Escape:
            if (m_list) {
                closeDropdown();
                return true;
            }
            break;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
