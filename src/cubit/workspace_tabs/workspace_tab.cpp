/*
 * Gives a tab kind its fixed text, and derives from a tab either a changed copy or the title to
 * show, leaving the tab itself untouched.
 */
#include "cubit/workspace_tabs/workspace_tab.h"
#include "generated/app_localizations.h"

QString workspaceTabTypeText(WorkspaceTabType type)
{
    switch (type) {
    case WorkspaceTabType::sale: return QStringLiteral("WorkspaceTabType.sale");
    case WorkspaceTabType::purchase: return QStringLiteral("WorkspaceTabType.purchase");
    case WorkspaceTabType::pos: return QStringLiteral("WorkspaceTabType.pos");
    }
    return {};
}

WorkspaceTab WorkspaceTab::copyWith(std::optional<bool> dirty, std::optional<QString> newTitle) const
{
    // An absent argument keeps the field: copyWith(true) sets the flag alone,
    // copyWith(std::nullopt, "A") the title alone. A given empty title does replace the old one.
    WorkspaceTab t = *this;
    if (dirty)
        t.isDirty = *dirty;
    if (newTitle)
        t.title = *newTitle;
    return t;
}

QString WorkspaceTab::displayTitle() const
{
    const QString trimmed = title.trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    // A title of spaces alone also lands here. The duplicate flag matters for sale and purchase,
    // not for pos.
    switch (type) {
    case WorkspaceTabType::pos: return loc("workspaceTabPosBill");
    case WorkspaceTabType::purchase:
        return isDuplicate ? loc("purchaseEditorTabDuplicate") : loc("workspaceTabPurchaseBill");
    case WorkspaceTabType::sale:
        return isDuplicate ? loc("saleEditorTabDuplicate") : loc("workspaceTabSaleBill");
    }
    return {};
}
