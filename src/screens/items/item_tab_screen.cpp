/*
 * Shows the item, category and unit screens as tabs, limited to those the user has the right to
 * view. The constructor puts up a spinner and starts waitForPermissions, which calls build once
 * the wait for the rights is over; build then replaces the spinner with the tabs. Labels and stack
 * pages are added together, so one index serves both.
 */
#include "screens/items/item_tab_screen.h"

#include "composition/holders_from_registry.h"
#include "generated/app_localizations.h"
#include "screens/items/items_support.h"
#include "screens/inventory/categories/category_screen.h"
#include "screens/inventory/units/unit_screen.h"
#include "screens/items/item_screen_desktop.h"
#include "services/staff_permission_service.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/tab_switcher.h"

#include <QCoro/QCoroTask>
#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// The page can be destroyed while the service initializes, and then captures it as a plain
// pointer, so it runs just when self is still set. A failed initialization is swallowed and the
// tabs are built from whatever itemsHasRight answers. With the service ready or not registered
// there is no wait, and build runs inside the constructor.
QCoro::Task<void> waitForPermissions(QPointer<ItemTabContent> self, std::function<void()> then)
{
    if (getIt().isRegistered<StaffPermissionService>()) {
        auto service = getIt().get<StaffPermissionService>();
        if (!service->isInitialized()) {
            qDebug() << "[ItemTabContent] Initializing permission service...";
            try {
                co_await service->initialize();
            } catch (const std::exception&) {
            }
        }
    }
    if (self)
        then();
}
} // namespace

ItemTabContent::ItemTabContent(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("itemTabContent"));
    auto* col = invWhitePage(this);
    col->addWidget(new CircularProgressIndicator(this), 0, Qt::AlignCenter);
    waitForPermissions(QPointer<ItemTabContent>(this), [this] { build(); });
}

void ItemTabContent::build()
{
    auto* col = static_cast<QVBoxLayout*>(layout());
    // The constructor's layout is reused, so the spinner and its layout item must be removed from
    // it first.
    while (QLayoutItem* it = col->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    struct Tab {
        const char* key;
        const char* label;
        std::function<QWidget*()> make;
    };
    const std::vector<Tab> table = {
        {"view_item", "menuItems", [] { return new ItemScreenDesktop(itemHoldersFromRegistry()); }},
        {"view_category", "itemsCategoriesTab", [] { return new CategoryScreen(); }},
        {"view_unit", "itemsUnitsTab", [] { return new UnitScreen(); }},
    };
    m_stack = new QStackedWidget(this);
    for (const auto& t : table) {
        // A screen the user may not view is not constructed, and later tabs move up: without
        // view_item, the categories get index 0.
        if (!itemsHasRight(QString::fromLatin1(t.key)))
            continue;
        m_labels << loc(t.label);
        m_stack->addWidget(t.make());
    }
    qDebug() << "[ItemTabContent] Total tabs:" << m_labels.size();
    if (m_labels.isEmpty()) {
        // Without a single tab the stack is deleted and nulled, which selectTab takes as the sign
        // to do nothing.
        delete m_stack;
        m_stack = nullptr;
        auto* none = new QLabel(QStringLiteral("No permissions available"), this);
        none->setAlignment(Qt::AlignCenter);
        col->addWidget(none);
        return;
    }
    fitToShownTab();
    m_tabs = new TabSwitcher(m_labels, 0, [this](int i) { selectTab(i); }, this);
    m_tabs->setObjectName(QStringLiteral("itemTabs"));
    col->addWidget(m_tabs);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: #E3E8F0;"));
    col->addWidget(rule);
    col->addWidget(m_stack, 1);
}

void ItemTabContent::selectTab(int index)
{
    if (!m_stack || index < 0 || index >= m_stack->count())
        return;
    m_selected = index;
    m_stack->setCurrentIndex(index);
    // Must follow setCurrentIndex, as the size policies are set from the stack's current page.
    fitToShownTab();
    if (m_tabs)
        m_tabs->setSelectedIndex(index);
}

void ItemTabContent::fitToShownTab()
{
    // A stack is as wide as its widest page asks, shown or not: the tabs not shown ask for
    // nothing, so a phone-wide window holds the item list though the category panes need more.
    for (int i = 0; i < m_stack->count(); ++i) {
        const QSizePolicy::Policy p = i == m_stack->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        m_stack->widget(i)->setSizePolicy(p, p);
    }
}
