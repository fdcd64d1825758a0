#include "widgets/common/custom_searchable_dropdown_mobile.h"

#include "widgets/common/bare_layout.h"
#include "widgets/common/searchable_dropdown_rules.h"

#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/drop_shadow.h"
#include "widgets/common/on_screen_keyboard.h"
#include "widgets/common/styled_frame.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The full-window layer under the open list: a tap outside the list closes it and still reaches
// what lies below.
class TapCatcher : public QWidget {
public:
    TapCatcher(QWidget* window, std::function<void(QPoint)> onTap)
        : QWidget(window)
        , m_onTap(std::move(onTap))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(window->rect());
        window->installEventFilter(this);
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w->window() == parentWidget() && m_onTap) {
                auto tap = m_onTap;
                tap(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()); // the press goes on to its widget
            }
        } else if (watched == parentWidget() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
        }
        return false;
    }

private:
    std::function<void(QPoint)> m_onTap;
};

} // namespace

SearchableDropdownMobileCore::Placement SearchableDropdownMobileCore::placementFor(int screenHeight, int top, int controlHeight, int rows)
{
    rows = std::clamp(rows, 1, 7);
    const int wanted = rows * kRowHeight + 4;
    const int below = screenHeight - (top + controlHeight + 4);
    const int above = top - 8;
    Placement p;
    if (below >= wanted) {
        p.height = wanted;
    } else if (above >= wanted) {
        p.height = wanted;
        p.above = true;
    } else if (below >= above) {
        p.height = below;
    } else {
        p.height = above;
        p.above = true;
    }
    // The list shows whole rows, never part of one at its edge: a finger aims at what it sees.
    const auto wholeRows = [](int height) { return std::max(1, (height - 4) / kRowHeight) * kRowHeight + 4; };
    p.height = wholeRows(p.height);
    p.maxHeight = wholeRows(std::clamp(p.height, 100, 350));
    return p;
}

SearchableDropdownMobileCore::SearchableDropdownMobileCore(Config config, QWidget* parent)
    : QWidget(parent)
    , m_c(std::move(config))
{
    setObjectName(QStringLiteral("searchableDropdownMobile"));
    auto* col = bareLayout<QVBoxLayout>(this, 3);
    m_caption = new QLabel(m_c.labelText, this);
    m_caption->setFont(AppTheme::baseFont(12, QFont::Medium));
    m_caption->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    m_caption->setVisible(!m_c.labelText.isEmpty());
    col->addWidget(m_caption);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("searchableDropdownMobileField"));
    m_edit->setPlaceholderText(m_c.hintText);
    m_edit->setMinimumHeight(48);
    m_edit->setEnabled(m_c.enabled);
    if (!m_c.prefixIcon.isNull())
        m_edit->addAction(m_c.prefixIcon, QLineEdit::LeadingPosition);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit{background:white;border:1px solid %1;border-radius:6px;padding:0 10px;font-size:15px;}"
                                         "QLineEdit:focus{border:2px solid %2;}")
                              .arg(cssColor(AppColors::border), cssColor(AppColors::primaryBlue)));
    m_edit->installEventFilter(this);
    col->addWidget(m_edit);
    m_errorLabel = new QLabel(this);
    m_errorLabel->setObjectName(QStringLiteral("searchableDropdownMobileError"));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setFont(AppTheme::baseFont(12));
    m_errorLabel->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::errorRed)));
    m_errorLabel->hide();
    col->addWidget(m_errorLabel);
    connect(m_edit, &QLineEdit::textEdited, this, &SearchableDropdownMobileCore::onTextEdited);
    connect(m_edit, &QLineEdit::returnPressed, this, &SearchableDropdownMobileCore::submit);
    m_scrollEnd.setSingleShot(true);
    m_scrollEnd.setInterval(120);
    connect(&m_scrollEnd, &QTimer::timeout, this, [this] {
        if (!m_list || !m_c.onLoadMore)
            return;
        QScrollBar* bar = m_list->verticalScrollBar();
        if (bar->value() >= bar->maximum() - 20)
            m_c.onLoadMore();
    });
    if (!m_c.initialText.isEmpty())
        setFieldText(m_c.initialText);
}

SearchableDropdownMobileCore::~SearchableDropdownMobileCore()
{
    m_goingAway = true;
    closeDropdown();
    m_edit->removeEventFilter(this);
}

QString SearchableDropdownMobileCore::currentText() const
{
    return m_edit->text().trimmed();
}

bool SearchableDropdownMobileCore::hasNewItemToCreate() const
{
    return m_c.allowNewItem && !m_selectedLabel && searchable_dropdown::namesNoOption(m_labels, currentText());
}

std::optional<QString> SearchableDropdownMobileCore::getNewItemText() const
{
    if (hasNewItemToCreate())
        return currentText();
    return std::nullopt;
}

QStringList SearchableDropdownMobileCore::shownLabels() const
{
    QStringList out;
    for (int i : m_shown)
        out << m_labels.value(i);
    return out;
}

void SearchableDropdownMobileCore::setFieldText(const QString& text)
{
    m_settingText = true;
    m_edit->setText(text);
    m_edit->setCursorPosition(int(text.size()));
    m_settingText = false;
}

void SearchableDropdownMobileCore::setErrorMessage(const QString& message)
{
    m_error = message;
    m_errorLabel->setText(message);
    m_errorLabel->setVisible(!message.isEmpty());
}

void SearchableDropdownMobileCore::setOptionLabels(QStringList labels)
{
    m_labels = std::move(labels);
    if (m_open) {
        // A new list while open: shown after the next frame, keeping the filter typed so far.
        QPointer<SearchableDropdownMobileCore> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && self->m_open) {
                self->m_shown.clear();
                for (int i = 0; i < self->m_labels.size(); ++i)
                    self->m_shown.push_back(i);
                self->rebuildRows();
            }
        });
        return;
    }
    m_shown.clear();
    for (int i = 0; i < m_labels.size(); ++i)
        m_shown.push_back(i);
}

void SearchableDropdownMobileCore::setSelection(std::optional<QString> label, int itemIndex, bool callerChanged)
{
    m_selectedLabel = std::move(label);
    m_selectedIndex = itemIndex;
    if (callerChanged && m_selectedLabel) {
        if (m_edit->text() != *m_selectedLabel)
            setFieldText(*m_selectedLabel);
        QPointer<SearchableDropdownMobileCore> self(this);
        QTimer::singleShot(0, this, [self] {
            if (!self)
                return;
            self->closeDropdown();
            if (self->m_edit->hasFocus())
                self->m_edit->clearFocus();
        });
        return;
    }
    if (!m_open) {
        if (m_selectedLabel)
            setFieldText(*m_selectedLabel);
        else if (!m_c.initialText.isEmpty())
            setFieldText(m_c.initialText);
        else if (m_c.allowNewItem)
            setFieldText(m_edit->text().trimmed().isEmpty() ? QString() : m_edit->text());
        else
            setFieldText(QString());
    }
}

bool SearchableDropdownMobileCore::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::FocusIn)
            onFocusChanged(true);
        else if (event->type() == QEvent::FocusOut)
            onFocusChanged(false);
        else if (event->type() == QEvent::MouseButtonPress && !m_open && m_c.enabled)
            QTimer::singleShot(0, this, [this] { openDropdown(); });
    }
    return QWidget::eventFilter(watched, event);
}

void SearchableDropdownMobileCore::onFocusChanged(bool gained)
{
    if (gained && !m_open) {
        openDropdown();
        return;
    }
    if (!gained && m_open) {
        closeDropdown();
        if (m_c.enabled && !m_goingAway)
            validateAndClearIfInvalid();
    }
}

void SearchableDropdownMobileCore::submit()
{
    const QString s = m_edit->text().trimmed();
    int match = -1;
    for (int i = 0; i < m_labels.size(); ++i) {
        if (m_labels[i].compare(s, Qt::CaseInsensitive) == 0) {
            match = i;
            break;
        }
    }
    if (match >= 0) {
        setErrorMessage(QString());
        optionChosen(match);
        m_edit->clearFocus();
        closeDropdown();
        return;
    }
    setFieldText(QString());
    setErrorMessage(kInvalidChoice);
}

void SearchableDropdownMobileCore::onTextEdited(const QString& text)
{
    if (m_settingText || m_goingAway)
        return;
    const QString t = text.trimmed();
    if (m_selectedLabel && m_selectedLabel->compare(t, Qt::CaseInsensitive) == 0) {
        QPointer<SearchableDropdownMobileCore> self(this);
        const QString label = *m_selectedLabel;
        QTimer::singleShot(0, this, [self, label] {
            if (self)
                self->setFieldText(label);
        });
        if (m_c.onSearchChanged)
            m_c.onSearchChanged(t);
        return;
    }
    if (m_c.onSearchChanged)
        m_c.onSearchChanged(t);
    if (!m_open)
        openDropdown();
    if (m_c.filterLocally) {
        applyFilter(t);
        setErrorMessage(QString());
        rebuildRows();
    }
}

void SearchableDropdownMobileCore::applyFilter(const QString& text)
{
    m_shown.clear();
    const QString q = text.toLower();
    for (int i = 0; i < m_labels.size(); ++i) {
        if (m_labels[i].toLower().contains(q))
            m_shown.push_back(i);
    }
}

void SearchableDropdownMobileCore::openDropdown()
{
    if (m_open || m_goingAway || !m_c.enabled)
        return;
    QWidget* win = window();
    if (!win || win == this)
        return;
    m_shown.clear();
    for (int i = 0; i < m_labels.size(); ++i)
        m_shown.push_back(i);
    QPointer<SearchableDropdownMobileCore> self(this);
    m_catcher = new TapCatcher(win, [self](QPoint at) {
        if (!self || self->m_selecting)
            return;
        // Taps inside the list or on the field keep it open.
        if (self->m_panel && self->m_panel->rect().contains(self->m_panel->mapFromGlobal(at)))
            return;
        if (self->m_edit->rect().contains(self->m_edit->mapFromGlobal(at)))
            return;
        self->closeDropdown();
    });
    auto* panel = styledFrame(win, QStringLiteral("searchableDropdownMobilePanel"),
                              QStringLiteral("#searchableDropdownMobilePanel{background:white;border-radius:8px;}"));
    addDropShadow(panel, 12, QPointF(0, 2), 70);
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(0, 2, 0, 2);
    m_list = new QListWidget(panel);
    m_list->setObjectName(QStringLiteral("searchableDropdownMobileList"));
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setStyleSheet(QStringLiteral("QListWidget::item{padding-left:12px;}"));
    QScroller::grabGesture(m_list->viewport(), QScroller::TouchGesture);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { selectRow(m_list->row(item)); });
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { m_scrollEnd.start(); });
    col->addWidget(m_list);
    m_panel = panel;
    m_open = true;
    const int rows = int(m_shown.size()) + (m_c.onAddNew ? 1 : 0);
    const QPoint top = mapTo(win, m_edit->geometry().topLeft());
    const int screen = win->height() - OnScreenKeyboard::coveredHeight(win);
    m_placement = placementFor(screen, top.y(), m_edit->height(), rows);
    rebuildRows();
    panel->show();
    panel->raise();
}

void SearchableDropdownMobileCore::layoutPanel()
{
    if (!m_panel)
        return;
    QWidget* win = window();
    const QPoint top = mapTo(win, m_edit->geometry().topLeft());
    const int rows = m_list->count();
    int h = std::min(rows * kRowHeight + 4, m_placement.maxHeight);
    const int y = m_placement.above ? top.y() - (h + 4) : top.y() + m_edit->height() + 4;
    m_panel->setGeometry(top.x(), y, m_edit->width(), h);
}

void SearchableDropdownMobileCore::rebuildRows()
{
    if (!m_list)
        return;
    m_list->clear();
    if (m_c.onAddNew) {
        auto* item = new QListWidgetItem(AppIcons::icon(AppIcons::Icon::add, 20, AppColors::primaryBlue), m_c.addNewText);
        item->setForeground(AppColors::primaryBlue);
        item->setFont(AppTheme::baseFont(16, QFont::Bold));
        item->setSizeHint(QSize(0, kRowHeight));
        item->setData(Qt::UserRole, -1);
        m_list->addItem(item);
    }
    for (int i : m_shown) {
        auto* item = new QListWidgetItem(m_labels.value(i));
        item->setSizeHint(QSize(0, kRowHeight));
        item->setFont(AppTheme::baseFont(15));
        item->setData(Qt::UserRole, i);
        m_list->addItem(item);
        if (m_c.itemBuilder) {
            if (QWidget* w = m_c.itemBuilder(i)) {
                item->setText(QString());
                m_list->setItemWidget(item, w);
            }
        }
        if (i == m_selectedIndex)
            item->setSelected(true);
    }
    layoutPanel();
}

void SearchableDropdownMobileCore::selectRow(int row)
{
    if (m_selecting || !m_list)
        return;
    QListWidgetItem* item = m_list->item(row);
    if (!item)
        return;
    const int index = item->data(Qt::UserRole).toInt();
    if (index < 0) {
        const QString typed = currentText();
        m_typedAtAddNew = m_selectedLabel && typed == *m_selectedLabel ? QString() : typed;
        closeDropdown();
        if (m_c.onAddNew)
            m_c.onAddNew();
        return;
    }
    m_selecting = true;
    setFieldText(m_labels.value(index));
    closeDropdown();
    QPointer<SearchableDropdownMobileCore> self(this);
    QTimer::singleShot(0, this, [self, index] {
        if (!self)
            return;
        self->setErrorMessage(QString());
        self->optionChosen(index);
        if (!self)
            return;
        if (self->m_c.focusNextOnSelect)
            self->moveFocusOn();
        else
            self->m_edit->clearFocus();
        self->m_selecting = false;
    });
}

void SearchableDropdownMobileCore::moveFocusOn()
{
    for (QWidget* w = m_edit->nextInFocusChain(); w && w != m_edit; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) || w == this)
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && w->window() == window()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    m_edit->clearFocus();
}

void SearchableDropdownMobileCore::closeDropdown()
{
    if (!m_panel && !m_open)
        return;
    if (m_panel) {
        m_panel->hide();
        m_panel->deleteLater();
    }
    if (m_catcher) {
        m_catcher->hide();
        m_catcher->deleteLater();
    }
    m_panel = nullptr;
    m_catcher = nullptr;
    m_list = nullptr;
    if (!m_goingAway)
        m_open = false;
}

void SearchableDropdownMobileCore::validateAndClearIfInvalid()
{
    const QString t = currentText();
    if (t.isEmpty()) {
        if (m_selectedLabel)
            optionChosen(-1);
        return;
    }
    if (m_selectedLabel && m_selectedLabel->compare(t, Qt::CaseInsensitive) == 0) {
        setFieldText(*m_selectedLabel);
        return;
    }
    int match = -1;
    for (int i = 0; i < m_labels.size(); ++i) {
        if (m_labels[i].compare(t, Qt::CaseInsensitive) == 0) {
            match = i;
            break;
        }
    }
    if (match < 0) {
        if (!m_c.allowNewItem) {
            setFieldText(QString());
            if (m_selectedLabel)
                optionChosen(-1);
        }
        return;
    }
    if (match != m_selectedIndex)
        optionChosen(match);
    setFieldText(m_labels[match]);
}
