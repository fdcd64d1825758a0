/*
 * Keeps one live editor per open tab of a single kind and shows the active one. The cubit holds
 * the tab list: editor signals and the add button change it there, and its changed signal brings
 * render() round to match the hosts to the list. Closing a tab therefore never touches m_hosts
 * directly. Once a published change leaves the list empty, the page takes itself off the
 * navigator.
 */
#include "screens/workspace/workspace_screen.h"

#include "widgets/common/bare_layout.h"
#include "widgets/workspace/workspace_launcher.h"

#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "routes/navigator.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "widgets/document_editor/document_editor_leave.h"
#include "widgets/workspace/workspace_tab_bar.h"
#include "widgets/workspace/workspace_tab_host.h"

#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

WorkspaceScreen::WorkspaceScreen(WorkspaceTabType type, QWidget* parent)
    : QWidget(parent)
    , m_type(type)
    , m_cubit(getIt().get<WorkspaceTabsCubit>())
{
    setObjectName(QStringLiteral("workspaceScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(0xFFF6F8FA));
    setPalette(pal);
    auto* col = bareLayout<QVBoxLayout>(this, 0);
    m_bar = new WorkspaceTabBar(type, m_cubit, [this] { onAddTab(); }, this);
    col->addWidget(m_bar);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("workspaceContent"));
    m_empty = new QWidget(m_stack);
    m_stack->addWidget(m_empty);
    col->addWidget(m_stack, 1);
    connect(m_cubit.get(), &CubitBase::changed, this, [this] { render(true); });
    render(false);
}

// Looks only at tabs of this page's kind. Activating the first dirty one puts its editor on screen
// before the question is asked.
QCoro::Task<bool> WorkspaceScreen::onWillPop()
{
    const auto& tabs = m_cubit->state().tabsOf(m_type);
    const auto dirty = std::find_if(tabs.begin(), tabs.end(), [](const WorkspaceTab& t) { return t.isDirty; });
    if (dirty == tabs.end())
        co_return true;
    m_cubit->setActive(dirty->id);
    QCoro::Task<bool> asking = askToLeaveUnsavedInput(this);
    co_return co_await std::move(asking);
}

WorkspaceTabHost* WorkspaceScreen::buildHost(const WorkspaceTab& tab)
{
    WorkspaceTabContent* content = WorkspaceContentFactory::build(tab);
    auto* host = new WorkspaceTabHost(tab.id, content, m_stack);
    // The handlers capture copies of the id and the cubit pointer, not the tab, which belongs to
    // state that changes while the editor lives.
    const QString id = tab.id;
    const std::shared_ptr<WorkspaceTabsCubit> cubit = m_cubit;
    connect(content, &WorkspaceTabContent::titleChanged, this, [cubit, id](const QString& t) { cubit->renameTab(id, t); });
    connect(content, &WorkspaceTabContent::dirtyChanged, this, [cubit, id](bool d) { cubit->markDirty(id, d); });
    connect(content, &WorkspaceTabContent::closeRequested, this, [cubit, id] { cubit->closeTab(id); });
    connect(content, &WorkspaceTabContent::saved, this, [cubit, id] {
        cubit->notifyBillsChanged();
        cubit->closeTab(id);
    });
    connect(content, &WorkspaceTabContent::allPosTabsClosed, this, [cubit] { cubit->closeAllPosTabs(); });
    m_stack->addWidget(host);
    return host;
}

// Builds hosts for new tabs, drops those whose tab is gone, then selects. With hosts a and b and
// tabs b and c, c is built, a is removed, and b keeps its editor and input.
void WorkspaceScreen::render(bool fromPublish)
{
    const WorkspaceTabsState& s = m_cubit->state();
    const auto& tabs = s.tabsOf(m_type);
    QSet<QString> open;
    for (const WorkspaceTab& t : tabs) {
        open.insert(t.id);
        if (!m_hosts.contains(t.id))
            m_hosts.insert(t.id, buildHost(t));
    }
    for (auto it = m_hosts.begin(); it != m_hosts.end();) {
        if (!open.contains(it.key())) {
            m_stack->removeWidget(it.value());
            // Deferred, because the removal can start in a signal of the editor inside this host,
            // such as closeRequested.
            it.value()->deleteLater();
            it = m_hosts.erase(it);
        } else {
            ++it;
        }
    }
    if (tabs.empty()) {
        m_stack->setCurrentWidget(m_empty);
    } else {
        // A negative active index falls back to the first tab, which exists in this branch.
        const int index = std::max(0, s.activeIndexOf(m_type));
        m_stack->setCurrentWidget(m_hosts.value(tabs[size_t(index)].id));
    }
    // Only a state published while the page is open can take it away, never the one found at opening.
    if (fromPublish && tabs.empty()) {
        // The pop waits for the event loop, so the page is not removed in the middle of the
        // cubit's signal. By then a tab may have opened or another page may be on top, so both are
        // checked again.
        QPointer<WorkspaceScreen> self(this);
        QTimer::singleShot(0, this, [self] {
            if (!self || !self->m_cubit->state().tabsOf(self->m_type).empty())
                return;
            Navigator* nav = Navigator::of(self);
            if (nav && nav->canPop() && nav->currentPage() == self.data())
                nav->pop();
        });
    }
}

void WorkspaceScreen::onAddTab()
{
    switch (m_type) {
    case WorkspaceTabType::sale: m_cubit->openSaleBill(); return;
    case WorkspaceTabType::purchase: m_cubit->openPurchaseBill(); return;
    case WorkspaceTabType::pos: {
        const WorkspaceTabsState& s = m_cubit->state();
        if (!s.posTabs.empty()) {
            // A new POS tab reuses the active tab's terminal; the selection page is reached only
            // when no POS tab is open.
            const WorkspaceTab& t = s.posTabs[size_t(std::max(0, s.activeIndexOf(WorkspaceTabType::pos)))];
            if (t.terminalId)
                WorkspaceLauncher::openPos(this, *t.terminalId);
            return;
        }
        if (Navigator* nav = Navigator::of(this))
            nav->pushNamed(QStringLiteral("/pos_terminal_selection"));
        return;
    }
    }
}
