#include "widgets/common/custom_searchable_dropdown_desktop.h"

#include "platform/layout_mode.h"

#include "widgets/common/bare_layout.h"
#include "widgets/common/searchable_dropdown_rules.h"

#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/drop_shadow.h"
#include "widgets/common/frame_icons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

SearchableDropdownCore::SearchableDropdownCore(Config config, QWidget* parent)
    : QWidget(parent)
    , m_c(std::move(config))
{
    setObjectName(QStringLiteral("searchableDropdown"));
    auto* col = bareLayout<QVBoxLayout>(this, 3);
    m_label = new QLabel(m_c.labelText, this);
    m_label->setObjectName(QStringLiteral("searchableDropdownLabel"));
    m_label->setFont(AppTheme::baseFont(12, QFont::Medium));
    m_label->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    m_label->setVisible(!m_c.labelText.isEmpty());
    col->addWidget(m_label);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("searchableDropdownField"));
    m_edit->setPlaceholderText(m_c.hintText);
    m_edit->setFont(AppTheme::baseFont(14));
    m_edit->setMinimumHeight(36);
    m_edit->setTextMargins(0, 0, 24, 0);
    m_edit->installEventFilter(this);
    col->addWidget(m_edit);
    m_arrow = new QToolButton(m_edit);
    m_arrow->setObjectName(QStringLiteral("searchableDropdownArrow"));
    m_arrow->setAutoRaise(true);
    m_arrow->setCursor(Qt::PointingHandCursor);
    m_arrow->setFocusPolicy(Qt::NoFocus);
    m_arrow->setStyleSheet(QStringLiteral("QToolButton{border:none;background:transparent;}"));
    connect(m_arrow, &QToolButton::clicked, this, [this] {
        if (!m_c.enabled)
            return;
        if (m_open)
            closeDropdown();
        else {
            m_edit->setFocus();
            openDropdown();
        }
    });
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("searchableDropdownError"));
    m_error->setFont(AppTheme::baseFont(12));
    m_error->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::errorRed)));
    col->addWidget(m_error);
    connect(m_edit, &QLineEdit::textEdited, this, &SearchableDropdownCore::onTextEdited);
    m_focusLossTimer.setSingleShot(true);
    m_focusLossTimer.setInterval(300);
    connect(&m_focusLossTimer, &QTimer::timeout, this, [this] {
        if (m_pointerDown)
            return;
        if (!m_edit->hasFocus() && m_open && !m_selecting)
            closeDropdown();
        if (!m_selecting)
            validateAndClearIfInvalid();
    });
    setErrorText(m_c.errorText);
    setEnabledState(m_c.enabled);
    updateText();
}

SearchableDropdownCore::~SearchableDropdownCore()
{
    // The list's viewport reports to eventFilter while it goes: it must not look at the list then.
    m_list = nullptr;
    if (m_popup)
        delete m_popup.data();
}

void SearchableDropdownCore::refreshField()
{
    const bool focused = m_edit->hasFocus();
    // A focused field shows the focus in the primary colour, as every text field does.
    const QColor border = (focused && m_c.enabled) || !m_c.enabled || !m_c.errorText.isEmpty() ? AppColors::primaryBlue : AppColors::border;
    m_edit->setStyleSheet(QStringLiteral("QLineEdit{background:white;border:%1px solid %2;border-radius:4px;padding:0 8px;color:%3;}")
                              .arg(focused && m_c.enabled ? 2 : 1)
                              .arg(cssColor(border), cssColor(m_c.enabled ? AppColors::textDark : AppColors::textGrey)));
    m_arrow->setIcon(FrameIcons::icon(m_open ? FrameIcons::Icon::arrowUp : FrameIcons::Icon::arrowDown, 18, AppColors::textGrey));
    // In a phone window the arrow is a finger's square at the field's end, not a 22 px icon.
    if (LayoutMode::instance().isPhone()) {
        const int side = std::min(48, m_edit->height());
        m_arrow->setGeometry(m_edit->width() - side, (m_edit->height() - side) / 2, side, side);
        if (m_edit->textMargins().right() != side - 2)
            m_edit->setTextMargins(0, 0, side - 2, 0);
        return;
    }
    m_arrow->setGeometry(m_edit->width() - 26, (m_edit->height() - 22) / 2, 22, 22);
}

void SearchableDropdownCore::setEnabledState(bool enabled)
{
    m_c.enabled = enabled;
    m_edit->setReadOnly(!enabled);
    if (!enabled && m_open)
        closeDropdown();
    refreshField();
}

void SearchableDropdownCore::setErrorText(const QString& text)
{
    m_c.errorText = text;
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
    refreshField();
}

void SearchableDropdownCore::setInitialText(const QString& text)
{
    const bool changed = text != m_c.initialText;
    m_c.initialText = text;
    if (changed && !m_open)
        updateText();
}

void SearchableDropdownCore::setOptionLabels(QStringList labels)
{
    m_labels = std::move(labels);
    m_shown.clear();
    for (int i = 0; i < m_labels.size(); ++i)
        m_shown.push_back(i);
    if (m_open) {
        QPointer<SearchableDropdownCore> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && self->m_open)
                self->rebuildList();
        });
    }
}

void SearchableDropdownCore::setSelection(std::optional<QString> label, int itemIndex, bool /*callerChanged*/)
{
    const bool relabelled = label != m_selectedLabel;
    const bool moved = itemIndex != m_selectedIndex;
    m_selectedLabel = std::move(label);
    m_selectedIndex = itemIndex;
    // The same choice at another place of a list that a search replaced leaves what is being
    // typed alone.
    if (relabelled || (moved && !m_edit->hasFocus()))
        updateText();
}

void SearchableDropdownCore::updateText()
{
    m_settingText = true;
    if (!m_selectedLabel)
        m_edit->setText(m_c.initialText);
    else
        m_edit->setText(*m_selectedLabel);
    if (!m_edit->hasFocus())
        m_edit->setCursorPosition(0);
    m_settingText = false;
}

QString SearchableDropdownCore::currentText() const
{
    return m_edit->text().trimmed();
}

bool SearchableDropdownCore::hasNewItemToCreate() const
{
    return m_c.allowNewItem && !m_selectedLabel && searchable_dropdown::namesNoOption(m_labels, currentText());
}

std::optional<QString> SearchableDropdownCore::getNewItemText() const
{
    if (hasNewItemToCreate())
        return currentText();
    return std::nullopt;
}

int SearchableDropdownCore::rowCount() const
{
    return int(m_shown.size()) + (m_c.onAddNew ? 1 : 0);
}

QStringList SearchableDropdownCore::shownLabels() const
{
    QStringList out;
    for (int i : m_shown)
        out << m_labels[i];
    return out;
}

void SearchableDropdownCore::onTextEdited(const QString& text)
{
    if (!m_c.enabled || m_settingText)
        return;
    const QString t = text.trimmed();
    if (m_selectedLabel && m_selectedLabel->toLower() == t.toLower()) {
        m_settingText = true;
        m_edit->setText(*m_selectedLabel);
        m_edit->setCursorPosition(int(m_selectedLabel->size()));
        m_settingText = false;
        if (m_c.onSearchChanged)
            m_c.onSearchChanged(t);
        return;
    }
    // A highlight belongs to the rows it was made on: new text starts with none, so that Down
    // takes the first row of the new answer (a searched answer that comes later keeps what the
    // keys do meanwhile).
    m_highlight = -1;
    if (m_list)
        m_list->setCurrentRow(-1);
    if (m_c.onSearchChanged)
        m_c.onSearchChanged(t);
    if (!m_c.filterLocally)
        return;
    m_shown.clear();
    const QString needle = t.toLower();
    for (int i = 0; i < m_labels.size(); ++i) {
        if (needle.isEmpty() || m_labels[i].toLower().contains(needle))
            m_shown.push_back(i);
    }
    m_highlight = -1;
    if (m_open)
        rebuildList();
}

void SearchableDropdownCore::selectShown(int shownIndex)
{
    if (m_selecting || shownIndex < 0 || shownIndex >= int(m_shown.size()))
        return;
    const int itemIndex = m_shown[size_t(shownIndex)];
    m_selecting = true;
    m_settingText = true;
    m_edit->setText(m_labels[itemIndex]);
    // The field gives up its focus next: show a long choice from its first letter, not its end.
    m_edit->setCursorPosition(0);
    m_settingText = false;
    closeDropdown();
    QPointer<SearchableDropdownCore> self(this);
    QTimer::singleShot(0, this, [self, itemIndex] {
        if (!self)
            return;
        self->m_edit->clearFocus();
        self->optionChosen(itemIndex);
        QTimer::singleShot(0, self, [self] {
            if (self)
                self->m_selecting = false;
        });
    });
}

void SearchableDropdownCore::runAddNew(bool deferred)
{
    if (m_selecting)
        return;
    const QString typed = currentText();
    m_typedAtAddNew = m_selectedLabel && typed == *m_selectedLabel ? QString() : typed;
    m_selecting = true;
    closeDropdown();
    QPointer<SearchableDropdownCore> self(this);
    if (!deferred && m_c.onAddNew)
        m_c.onAddNew();
    QTimer::singleShot(0, this, [self, deferred] {
        if (!self)
            return;
        if (deferred && self->m_c.onAddNew)
            self->m_c.onAddNew();
        self->m_selecting = false;
    });
}

bool SearchableDropdownCore::settleTypedText()
{
    m_focusLossTimer.stop();
    if (m_open && !m_edit->hasFocus())
        closeDropdown();
    const bool typed = !currentText().isEmpty();
    validateAndClearIfInvalid();
    return !typed || !currentText().isEmpty();
}

void SearchableDropdownCore::validateAndClearIfInvalid()
{
    if (!m_c.enabled)
        return;
    const QString t = currentText();
    if (t.isEmpty()) {
        if (m_selectedLabel)
            optionChosen(-1);
        return;
    }
    if (m_selectedLabel && m_selectedLabel->toLower() == t.toLower()) {
        m_settingText = true;
        m_edit->setText(*m_selectedLabel);
        m_edit->setCursorPosition(0);
        m_settingText = false;
        return;
    }
    int match = -1;
    for (int i = 0; i < m_labels.size(); ++i) {
        if (m_labels[i].toLower() == t.toLower()) {
            match = i;
            break;
        }
    }
    if (match < 0 && m_freeTextMatch) {
        match = m_freeTextMatch(t);
        if (match >= m_labels.size())
            match = -1;
    }
    if (match < 0) {
        if (!m_c.allowNewItem) {
            m_settingText = true;
            m_edit->clear();
            m_settingText = false;
            const std::function<void(const QString&)> dropped = m_c.onTypedTextDropped;
            if (m_selectedLabel)
                optionChosen(-1);
            if (dropped)
                dropped(t);
        }
        return;
    }
    if (match != m_selectedIndex)
        optionChosen(match);
    m_settingText = true;
    m_edit->setText(m_labels[match]);
    m_edit->setCursorPosition(0);
    m_settingText = false;
}

bool SearchableDropdownCore::handleKey(int key)
{
    const int rows = rowCount();
    switch (key) {
    case Qt::Key_Down:
        // From no highlight Down goes to the first option, past the add-new row, so that Down and
        // Enter take what the search found; the add-new row is one Up away (or Down at the end).
        if (m_highlight < 0 && m_c.onAddNew && !m_shown.empty())
            m_highlight = 1;
        else
            m_highlight = (m_highlight < 0 || m_highlight >= rows - 1) ? 0 : m_highlight + 1;
        break;
    case Qt::Key_Up:
        m_highlight = (m_highlight <= 0) ? rows - 1 : m_highlight - 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_c.onAddNew && m_highlight == 0) {
            runAddNew(true);
        } else if (m_highlight >= 0) {
            const int shown = m_highlight - (m_c.onAddNew ? 1 : 0);
            if (shown >= 0 && shown < int(m_shown.size()))
                selectShown(shown);
        }
        return true;
    case Qt::Key_Escape:
        closeDropdown();
        return true;
    default:
        return false;
    }
    if (m_list) {
        m_list->setCurrentRow(m_highlight >= 0 && m_highlight < m_list->count() ? m_highlight : -1);
        scrollToRow(m_highlight, false);
    }
    return true;
}

bool SearchableDropdownCore::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            if (m_open && !k->isAutoRepeat() && handleKey(k->key()))
                return true;
            // Down brings back a list closed by Escape without leaving the field.
            if (!m_open && k->key() == Qt::Key_Down && k->modifiers() == Qt::NoModifier && m_c.enabled && !m_selecting) {
                openDropdown();
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            m_focusLossTimer.stop();
            if (!m_open && m_c.enabled && !m_selecting)
                openDropdown();
            refreshField();
            break;
        case QEvent::FocusOut:
            refreshField();
            m_focusLossTimer.start();
            break;
        case QEvent::MouseButtonPress:
            if (m_c.enabled && !m_open && !m_selecting)
                openDropdown();
            break;
        case QEvent::Resize:
            refreshField();
            if (m_open)
                positionPopup();
            break;
        default:
            break;
        }
        return false;
    }
    if (m_open && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        for (const QPointer<QWidget>& around : m_watchedAround)
            if (around == watched) {
                positionPopup();
                return false;
            }
    }
    if (m_list && m_listViewport && watched == m_listViewport.data()) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_pointerDown = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_pointerDown = false;
            if (m_open && !m_selecting) {
                QPointer<SearchableDropdownCore> self(this);
                QTimer::singleShot(0, this, [self] {
                    if (self && self->m_open)
                        self->m_edit->setFocus();
                });
            }
        }
        return false;
    }
    return false;
}
