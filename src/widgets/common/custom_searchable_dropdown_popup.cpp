#include "widgets/common/custom_searchable_dropdown_desktop.h"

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
#include <QPointer>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

// The open list of the searchable pick list: its rows, where it stands, and its closing when the
// user presses outside it.

namespace {

// Watches the whole application while a list is open, for presses outside the field and list.
class DropdownOutsideFilter : public QObject {
public:
    DropdownOutsideFilter(QObject* parent, std::function<void(QWidget*)> onPress)
        : QObject(parent)
        , m_onPress(std::move(onPress))
    {
        qApp->installEventFilter(this);
    }
    ~DropdownOutsideFilter() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            if (auto* w = qobject_cast<QWidget*>(watched))
                m_onPress(w);
        }
        return false;
    }

private:
    std::function<void(QWidget*)> m_onPress;
};

} // namespace

int SearchableDropdownCore::rowHeight() const
{
    if (m_rowHeight == 0)
        m_rowHeight = m_c.itemBuilder && !m_shown.empty() ? 56 : 36;
    return m_rowHeight;
}

void SearchableDropdownCore::openDropdown()
{
    if (m_open)
        return;
    m_shown.clear();
    for (int i = 0; i < m_labels.size(); ++i)
        m_shown.push_back(i);
    m_highlight = -1;
    if (m_selectedLabel) {
        for (size_t r = 0; r < m_shown.size(); ++r) {
            if (m_shown[r] == m_selectedIndex || m_labels[m_shown[r]] == *m_selectedLabel) {
                m_highlight = int(r) + (m_c.onAddNew ? 1 : 0);
                break;
            }
        }
    }
    QWidget* win = window();
    m_popup = new QFrame(win);
    m_popup->setObjectName(QStringLiteral("searchableDropdownPopup"));
    m_popup->setStyleSheet(QStringLiteral("#searchableDropdownPopup{background:white;border:1px solid %1;border-radius:8px;}")
                               .arg(cssColor(AppColors::border)));
    addDropShadow(m_popup, 12, QPointF(0, 3), 50);
    auto* col = new QVBoxLayout(m_popup);
    col->setContentsMargins(1, 4, 1, 4);
    m_list = new QListWidget(m_popup);
    m_list->setObjectName(QStringLiteral("searchableDropdownList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setStyleSheet(QStringLiteral("QListWidget{background:white;outline:none;}"
                                         "QListWidget::item{color:%1;padding:0 10px;}"
                                         "QListWidget::item:hover{background:rgba(245,248,255,255);}"
                                         "QListWidget::item:selected{background:%2;color:%1;}")
                              .arg(cssColor(AppColors::textDark), cssColor(AppColors::secondaryBlue.darker(103))));
    m_listViewport = m_list->viewport();
    m_listViewport->installEventFilter(this);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!m_open || m_selecting)
            return;
        const int row = m_list->row(item);
        if (m_c.onAddNew && row == 0) {
            runAddNew(false);
            return;
        }
        selectShown(row - (m_c.onAddNew ? 1 : 0));
    });
    col->addWidget(m_list);
    m_open = true;
    // The filter lives with the list's frame, which a closed list lets go on a later turn: by
    // then this field may be gone (its form closed), and a press in between must not reach it.
    QPointer<SearchableDropdownCore> self(this);
    auto* outside = new DropdownOutsideFilter(m_popup, [self](QWidget* w) {
        if (!self || !self->m_open || self->m_selecting)
            return;
        const bool inside = w == self->m_edit || self->m_edit->isAncestorOf(w) || w == self->m_arrow
            || (self->m_popup && (w == self->m_popup.data() || self->m_popup->isAncestorOf(w)));
        if (!inside)
            self->closeDropdown();
    });
    (void)outside;
    rebuildList();
    m_popup->show();
    m_popup->raise();
    for (QWidget* around = m_edit->parentWidget(); around && around != win; around = around->parentWidget()) {
        around->installEventFilter(this);
        m_watchedAround.emplace_back(around);
    }
    refreshField();
    if (m_c.onSearchChanged) {
        const QString t = currentText();
        const bool untouched = m_selectedLabel ? t == *m_selectedLabel : t.isEmpty();
        m_c.onSearchChanged(untouched ? QString() : t);
    }
    if (m_selectedLabel && m_highlight >= 0) {
        QPointer<SearchableDropdownCore> self(this);
        QTimer::singleShot(100, this, [self] {
            if (self && self->m_open && self->m_highlight >= 0)
                self->scrollToRow(self->m_highlight, true);
        });
    }
}

void SearchableDropdownCore::rebuildList()
{
    if (!m_list)
        return;
    m_list->clear();
    const int h = rowHeight();
    if (m_c.onAddNew) {
        auto* add = new QListWidgetItem(AppIcons::icon(AppIcons::Icon::add, 18, AppColors::primaryBlue), m_c.addNewText, m_list);
        QFont f = AppTheme::baseFont(16, QFont::Bold);
        add->setFont(f);
        add->setForeground(AppColors::primaryBlue);
        add->setSizeHint(QSize(0, 40));
        add->setData(Qt::UserRole, -1);
    }
    for (int idx : m_shown) {
        auto* item = new QListWidgetItem(m_list);
        item->setData(Qt::UserRole, idx);
        item->setSizeHint(QSize(0, h));
        if (m_c.itemBuilder) {
            if (QWidget* w = m_c.itemBuilder(idx)) {
                m_list->setItemWidget(item, w);
                continue;
            }
        }
        item->setText(m_labels[idx]);
        item->setFont(AppTheme::baseFont(14));
    }
    if (m_highlight >= 0 && m_highlight < m_list->count())
        m_list->setCurrentRow(m_highlight);
    else
        m_list->setCurrentRow(-1);
    positionPopup();
}

void SearchableDropdownCore::positionPopup()
{
    if (!m_popup)
        return;
    QWidget* win = window();
    const QPoint fieldTop = m_edit->mapTo(win, QPoint(0, 0));
    // The rows as the list draws them (a phone window gives each a finger's height once the list
    // is polished), not as they were asked for: the list is as high as the whole rows it shows,
    // never half a row more.
    m_list->ensurePolished();
    std::vector<int> rows;
    rows.reserve(size_t(m_list->count()));
    for (int i = 0; i < m_list->count(); ++i)
        rows.push_back(std::max(m_list->sizeHintForRow(i), m_list->item(i)->sizeHint().height()));
    constexpr int kFrame = 10; // the frame's border and the list's margins
    constexpr int kMostContent = 200;
    // The height of the leading rows that fit `room` (one row at least).
    const auto wholeRows = [&rows](int room) {
        int height = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i > 0 && height + rows[i] > room)
                break;
            height += rows[i];
        }
        return height;
    };
    const int wanted = wholeRows(kMostContent);
    const int below = win->height() - (fieldTop.y() + m_edit->height() + 2) - kFrame;
    const int above = fieldTop.y() - 2 - kFrame;
    // Under the field while its rows fit there, else where more of them fit.
    const bool up = wholeRows(std::min(kMostContent, below)) < wanted && wholeRows(std::min(kMostContent, above)) > wholeRows(std::min(kMostContent, below));
    const int content = wholeRows(std::min(kMostContent, up ? above : below));
    const int height = std::max(content, 2) + kFrame;
    const int width = std::min(std::max(m_edit->width(), 250), win->width());
    const int x = std::clamp(fieldTop.x(), 0, std::max(0, win->width() - width));
    const int y = up ? fieldTop.y() - 2 - height : fieldTop.y() + m_edit->height() + 2;
    m_popup->setGeometry(x, y, width, height);
}

void SearchableDropdownCore::scrollToRow(int row, bool centre)
{
    if (!m_list || row < 0 || row >= m_list->count())
        return;
    m_list->scrollToItem(m_list->item(row), centre ? QAbstractItemView::PositionAtCenter : QAbstractItemView::EnsureVisible);
}

void SearchableDropdownCore::closeDropdown()
{
    if (!m_open)
        return;
    if (m_popup) {
        m_popup->hide();
        m_popup->deleteLater();
    }
    m_popup = nullptr;
    m_list = nullptr;
    m_open = false;
    for (const QPointer<QWidget>& around : m_watchedAround)
        if (around)
            around->removeEventFilter(this);
    m_watchedAround.clear();
    m_highlight = -1;
    m_pointerDown = false;
    refreshField();
}
