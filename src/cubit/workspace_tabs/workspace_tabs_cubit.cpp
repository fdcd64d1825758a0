/*
 * Keeps the open tabs by publishing a new state for each change instead of editing the current
 * one. An operation on an existing tab first finds its strip through typeOf, then copies that
 * strip, changes the copy and hands it to replaceList, or to replaceActive when just the shown tab
 * moves. Both build a patch for one kind, so the other strips carry over unchanged. The numbers
 * for new titles are kept beside the state, one counter per kind, and start again when a strip is
 * emptied.
 */
#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "repositories/pos_terminal_session_repository.h"
#include "generated/app_localizations.h"

#include <QUuid>

namespace {

QString newTabId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

WorkspaceTabsCubit::WorkspaceTabsCubit(SessionSource sessions, QObject* parent)
    : Cubit<WorkspaceTabsState>(WorkspaceTabsState{}, parent)
    , m_sessions(std::move(sessions))
{
}

// Searches the strips one after another, since a tab id does not tell its kind. Ids are fresh
// UUIDs, so the first match is the tab; an empty result is what makes the callers ignore an
// unknown id.
std::optional<WorkspaceTabType> WorkspaceTabsCubit::typeOf(const QString& tabId) const
{
    for (WorkspaceTabType type : {WorkspaceTabType::sale, WorkspaceTabType::purchase, WorkspaceTabType::pos}) {
        for (const WorkspaceTab& t : state().tabsOf(type)) {
            if (t.id == tabId)
                return type;
        }
    }
    return std::nullopt;
}

std::optional<WorkspaceTab> WorkspaceTabsCubit::tabById(const QString& tabId) const
{
    const auto type = typeOf(tabId);
    if (!type)
        return std::nullopt;
    for (const WorkspaceTab& t : state().tabsOf(*type)) {
        if (t.id == tabId)
            return t;
    }
    return std::nullopt;
}

// Publishes the strip and its active id in one state, so listeners never see a closed tab still
// marked active. Callers must pass the active id even when it stays the same: an empty one clears
// it.
void WorkspaceTabsCubit::replaceList(WorkspaceTabType type, std::vector<WorkspaceTab> tabs, std::optional<QString> activeId)
{
    WorkspaceTabsState::Changes c;
    // In a patch an empty id means "leave as it is", so removing the active id needs the separate
    // flag.
    const bool clear = !activeId.has_value();
    switch (type) {
    case WorkspaceTabType::sale:
        c.saleTabs = std::move(tabs);
        c.activeSaleTabId = activeId;
        c.clearActiveSale = clear;
        break;
    case WorkspaceTabType::purchase:
        c.purchaseTabs = std::move(tabs);
        c.activePurchaseTabId = activeId;
        c.clearActivePurchase = clear;
        break;
    case WorkspaceTabType::pos:
        c.posTabs = std::move(tabs);
        c.activePosTabId = activeId;
        c.clearActivePos = clear;
        break;
    }
    emitState(state().copyWith(c), true);
}

// Moves the active mark without copying a strip. It does not check that the tab belongs to the
// kind; callers pass an id they have just found there.
void WorkspaceTabsCubit::replaceActive(WorkspaceTabType type, const QString& tabId)
{
    WorkspaceTabsState::Changes c;
    switch (type) {
    case WorkspaceTabType::sale: c.activeSaleTabId = tabId; break;
    case WorkspaceTabType::purchase: c.activePurchaseTabId = tabId; break;
    case WorkspaceTabType::pos: c.activePosTabId = tabId; break;
    }
    emitState(state().copyWith(c), true);
}

void WorkspaceTabsCubit::openDocument(WorkspaceTabType type, std::optional<QString> documentId, bool isDuplicate)
{
    const auto& tabs = state().tabsOf(type);
    // A bill already open for editing is focused instead of opened twice. A duplicate always gets
    // its own tab, and a tab that is itself a duplicate of the same document does not count as a
    // match.
    if (documentId && !isDuplicate) {
        for (const WorkspaceTab& t : tabs) {
            if (t.documentId == documentId && !t.isDuplicate) {
                replaceActive(type, t.id);
                return;
            }
        }
    }
    const bool sale = type == WorkspaceTabType::sale;
    WorkspaceTab tab;
    tab.id = newTabId();
    tab.type = type;
    tab.documentId = documentId;
    tab.isDuplicate = isDuplicate;
    // Only a new, non-duplicate bill takes a number. With new sale tabs 1 and 2 open, closing 1
    // and opening another gives 3, so a number is not reused while the strip still has tabs.
    if (isDuplicate)
        tab.title = sale ? loc("saleEditorTabDuplicate") : loc("purchaseEditorTabDuplicate");
    else if (!documentId)
        tab.title = (sale ? loc("workspaceTabSaleBill") : loc("workspaceTabPurchaseBill")) + QLatin1Char(' ') + QString::number(++counter(type));
    else
        tab.title = sale ? loc("workspaceTabSaleBill") : loc("workspaceTabPurchaseBill");
    std::vector<WorkspaceTab> next = tabs;
    next.push_back(tab);
    replaceList(type, std::move(next), tab.id);
}

void WorkspaceTabsCubit::openSaleBill(std::optional<QString> saleId, bool isDuplicate)
{
    openDocument(WorkspaceTabType::sale, std::move(saleId), isDuplicate);
}

void WorkspaceTabsCubit::openPurchaseBill(std::optional<QString> purchaseId, bool isDuplicate)
{
    openDocument(WorkspaceTabType::purchase, std::move(purchaseId), isDuplicate);
}

bool WorkspaceTabsCubit::hasAcceptedSession(const QString& terminalId) const
{
    // The source itself may be empty and may also return null; both end as false. The shared_ptr
    // keeps the service alive during the check.
    const std::shared_ptr<TerminalSessionService> sessions = m_sessions ? m_sessions() : nullptr;
    return sessions && sessions->acceptedSession(terminalId);
}

void WorkspaceTabsCubit::openPos(const QString& terminalId)
{
    WorkspaceTab tab;
    tab.id = newTabId();
    tab.type = WorkspaceTabType::pos;
    tab.terminalId = terminalId;
    tab.title = QStringLiteral("Bill ") + QString::number(++counter(WorkspaceTabType::pos));
    std::vector<WorkspaceTab> next = state().posTabs;
    next.push_back(tab);
    replaceList(WorkspaceTabType::pos, std::move(next), tab.id);
}

void WorkspaceTabsCubit::closeTab(const QString& tabId)
{
    const auto type = typeOf(tabId);
    if (!type)
        return;
    std::vector<WorkspaceTab> tabs = state().tabsOf(*type);
    size_t pos = 0;
    // typeOf found the id in this strip, so the loop stops at a real element and the erase below
    // stays in range.
    while (pos < tabs.size() && tabs[pos].id != tabId)
        ++pos;
    tabs.erase(tabs.begin() + qsizetype(pos));
    std::optional<QString> active = state().activeIdOf(*type);
    // The last tab of the strip is gone: the next new bill is number 1 again and no tab is active.
    if (tabs.empty()) {
        counter(*type) = 0;
        active.reset();
    } else if (active == tabId) {
        // After the erase, pos holds the right neighbour. Closing B in A, B, C gives index 1,
        // which is C; closing C gives min(2, 1) = 1, which is B. Closing an inactive tab skips
        // this and keeps the active id.
        active = tabs[std::min(pos, tabs.size() - 1)].id;
    }
    replaceList(*type, std::move(tabs), active);
}

void WorkspaceTabsCubit::markDirty(const QString& tabId, bool isDirty)
{
    const auto type = typeOf(tabId);
    if (!type)
        return;
    std::vector<WorkspaceTab> tabs = state().tabsOf(*type);
    for (WorkspaceTab& t : tabs) {
        if (t.id != tabId)
            continue;
        // Leaving before replaceList is what keeps an unchanged flag from publishing a state.
        if (t.isDirty == isDirty)
            return;
        t = t.copyWith(isDirty);
        break;
    }
    replaceList(*type, std::move(tabs), state().activeIdOf(*type));
}

void WorkspaceTabsCubit::renameTab(const QString& tabId, const QString& title)
{
    const auto type = typeOf(tabId);
    if (!type)
        return;
    // Trimmed before the comparison below, so " A " given to a tab titled "A" changes nothing.
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return;
    std::vector<WorkspaceTab> tabs = state().tabsOf(*type);
    for (WorkspaceTab& t : tabs) {
        if (t.id != tabId)
            continue;
        if (t.title == trimmed)
            return;
        t = t.copyWith(std::nullopt, trimmed);
        break;
    }
    replaceList(*type, std::move(tabs), state().activeIdOf(*type));
}

void WorkspaceTabsCubit::setActive(const QString& tabId)
{
    const auto type = typeOf(tabId);
    if (!type || state().activeIdOf(*type) == tabId)
        return;
    replaceActive(*type, tabId);
}

void WorkspaceTabsCubit::notifyBillsChanged()
{
    // The tick's value has no meaning beyond being different: raising it makes the new state
    // unequal to the old one although no tab changed.
    WorkspaceTabsState::Changes c;
    c.billsChangedTick = state().billsChangedTick + 1;
    emitState(state().copyWith(c), true);
}

void WorkspaceTabsCubit::closeAllPosTabs()
{
    // As when the last tab is closed singly, numbering restarts, so the next openPos is titled
    // "Bill 1".
    counter(WorkspaceTabType::pos) = 0;
    replaceList(WorkspaceTabType::pos, {}, std::nullopt);
}
