#pragma once

#include "cubit/cubit.h"
#include "cubit/workspace_tabs/workspace_tabs_state.h"

#include <array>
#include <functional>
#include <memory>

class TerminalSessionService;

// The register of the bills open in workspace tabs, one instance for the process (the
// registry's). Every operation is synchronous and publishes at most one state; an operation that
// changes nothing (an unknown tab id, the same flag or title again) publishes nothing.
class WorkspaceTabsCubit : public Cubit<WorkspaceTabsState> {
    Q_OBJECT
public:
    // The POS sessions of this device, asked for at each check (the store may be registered after
    // the register is built; none: no session).
    using SessionSource = std::function<std::shared_ptr<TerminalSessionService>()>;

    explicit WorkspaceTabsCubit(SessionSource sessions = {}, QObject* parent = nullptr);

    // Focuses the tab that already edits `saleId` (not a duplicate), else opens a new sale tab.
    void openSaleBill(std::optional<QString> saleId = std::nullopt, bool isDuplicate = false);
    void openPurchaseBill(std::optional<QString> purchaseId = std::nullopt, bool isDuplicate = false);
    // Always a new POS tab on the terminal, titled "Bill <n>".
    void openPos(const QString& terminalId);
    // Whether this device holds a session on the terminal that the server accepted (a POS tab
    // may open on it); false without a session store.
    bool hasAcceptedSession(const QString& terminalId) const;
    // Removes the tab; a closed active tab hands over to its right neighbour, else its left one.
    void closeTab(const QString& tabId);
    void markDirty(const QString& tabId, bool isDirty);
    // Blank titles and the title already held are ignored.
    void renameTab(const QString& tabId, const QString& title);
    void setActive(const QString& tabId);
    void notifyBillsChanged();
    void closeAllPosTabs();

    // The tab with this id, of any kind.
    std::optional<WorkspaceTab> tabById(const QString& tabId) const;

private:
    std::optional<WorkspaceTabType> typeOf(const QString& tabId) const;
    void replaceList(WorkspaceTabType type, std::vector<WorkspaceTab> tabs, std::optional<QString> activeId);
    void replaceActive(WorkspaceTabType type, const QString& tabId);
    void openDocument(WorkspaceTabType type, std::optional<QString> documentId, bool isDuplicate);
    int& counter(WorkspaceTabType type) { return m_counters[size_t(type)]; }

    const SessionSource m_sessions;
    std::array<int, 3> m_counters{0, 0, 0};
};

