/*
 * Applies patches to a copy of the state and picks the strip or active id that belongs to a kind.
 * The two pickers return references into this object, so a caller that edits a strip or outlives
 * the state must take a copy.
 */
#include "cubit/workspace_tabs/workspace_tabs_state.h"

#include "cubit/state_patch.h"

WorkspaceTabsState WorkspaceTabsState::copyWith(const Changes& c) const
{
    WorkspaceTabsState s = *this;
    applyPatch(s.saleTabs, c.saleTabs);
    applyPatch(s.purchaseTabs, c.purchaseTabs);
    applyPatch(s.posTabs, c.posTabs);
    applyPatch(s.billsChangedTick, c.billsChangedTick);
    // Active ids need the extra flag because an empty id in the patch already means "not given".
    patchOrClear(s.activeSaleTabId, c.activeSaleTabId, c.clearActiveSale);
    patchOrClear(s.activePurchaseTabId, c.activePurchaseTabId, c.clearActivePurchase);
    patchOrClear(s.activePosTabId, c.activePosTabId, c.clearActivePos);
    return s;
}

const std::vector<WorkspaceTab>& WorkspaceTabsState::tabsOf(WorkspaceTabType type) const
{
    switch (type) {
    case WorkspaceTabType::purchase: return purchaseTabs;
    case WorkspaceTabType::pos: return posTabs;
    // Sale leaves the switch for the final return, which gives the function a result on every
    // path.
    case WorkspaceTabType::sale: break;
    }
    return saleTabs;
}

const std::optional<QString>& WorkspaceTabsState::activeIdOf(WorkspaceTabType type) const
{
    switch (type) {
    case WorkspaceTabType::purchase: return activePurchaseTabId;
    case WorkspaceTabType::pos: return activePosTabId;
    case WorkspaceTabType::sale: break;
    }
    return activeSaleTabId;
}

int WorkspaceTabsState::activeIndexOf(WorkspaceTabType type) const
{
    const auto& tabs = tabsOf(type);
    if (tabs.empty())
        return -1;
    const auto& active = activeIdOf(type);
    if (!active)
        return 0;
    // For tabs A, B, C with C active this returns 2.
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i].id == *active)
            return int(i);
    }
    return 0;
}
