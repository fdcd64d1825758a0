#pragma once

#include "cubit/workspace_tabs/workspace_tabs_state.h"
#include "routes/navigator.h"

#include <QHash>
#include <QWidget>

#include <memory>

class QStackedWidget;
class WorkspaceTabBar;
class WorkspaceTabHost;
class WorkspaceTabsCubit;

// The page of one workspace route: the strip of the kind's tabs over the content of the active
// tab. Every tab's editor stays alive while other tabs are shown; when the last tab of the kind
// closes the page leaves its route (when there is a page below it). Going elsewhere drops the
// editors of the tabs, so with unsaved input in any tab the user is asked first.
class WorkspaceScreen : public QWidget, public PageLeaveGuard {
    Q_OBJECT
public:
    explicit WorkspaceScreen(WorkspaceTabType type, QWidget* parent = nullptr);

    WorkspaceTabType type() const { return m_type; }
    WorkspaceTabBar* tabBar() const { return m_bar; }
    QStackedWidget* contentStack() const { return m_stack; }
    WorkspaceTabHost* hostOf(const QString& tabId) const { return m_hosts.value(tabId); }
    // True when no tab of the kind holds unsaved input, or the user chose to leave it; the first
    // such tab is shown while the question stands.
    QCoro::Task<bool> onWillPop() override;

private:
    void render(bool fromPublish);
    void onAddTab();
    WorkspaceTabHost* buildHost(const WorkspaceTab& tab);

    WorkspaceTabType m_type;
    std::shared_ptr<WorkspaceTabsCubit> m_cubit;
    WorkspaceTabBar* m_bar;
    QStackedWidget* m_stack;
    QWidget* m_empty;
    QHash<QString, WorkspaceTabHost*> m_hosts;
};
