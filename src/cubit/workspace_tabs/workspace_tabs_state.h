#pragma once

#include "cubit/workspace_tabs/workspace_tab.h"

#include <optional>
#include <vector>

// The open tabs of the three kinds, the shown tab of each kind and the counter that the bill
// lists watch (raised once per save in a hosted editor). Compared by value.
struct WorkspaceTabsState {
    std::vector<WorkspaceTab> saleTabs;
    std::vector<WorkspaceTab> purchaseTabs;
    std::vector<WorkspaceTab> posTabs;
    std::optional<QString> activeSaleTabId;
    std::optional<QString> activePurchaseTabId;
    std::optional<QString> activePosTabId;
    int billsChangedTick = 0;

    struct Changes {
        std::optional<std::vector<WorkspaceTab>> saleTabs;
        std::optional<std::vector<WorkspaceTab>> purchaseTabs;
        std::optional<std::vector<WorkspaceTab>> posTabs;
        std::optional<QString> activeSaleTabId;
        std::optional<QString> activePurchaseTabId;
        std::optional<QString> activePosTabId;
        std::optional<int> billsChangedTick;
        bool clearActiveSale = false;
        bool clearActivePurchase = false;
        bool clearActivePos = false;
    };
    // A copy with the given fields replaced; a kind's clear flag wins over a given active id.
    WorkspaceTabsState copyWith(const Changes& changes) const;

    const std::vector<WorkspaceTab>& tabsOf(WorkspaceTabType type) const;
    const std::optional<QString>& activeIdOf(WorkspaceTabType type) const;
    // -1 for an empty strip; 0 without an active id or when no tab has it; else its position.
    int activeIndexOf(WorkspaceTabType type) const;

    bool operator==(const WorkspaceTabsState&) const = default;
};
