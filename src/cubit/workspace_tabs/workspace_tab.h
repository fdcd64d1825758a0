#pragma once

#include <QString>

#include <optional>

// The three kinds of workspace: each has its own route, strip of tabs, active tab and counter.
enum class WorkspaceTabType { sale, purchase, pos };

// "WorkspaceTabType.sale" and so on.
QString workspaceTabTypeText(WorkspaceTabType type);

// One open bill in a workspace strip. Only the title and the unsaved-input flag change during
// the tab's life (copyWith); everything else is fixed when the tab opens.
struct WorkspaceTab {
    QString id;
    WorkspaceTabType type = WorkspaceTabType::sale;
    std::optional<QString> documentId;
    bool isDuplicate = false;
    std::optional<QString> terminalId;
    QString title;
    bool isDirty = false;

    WorkspaceTab copyWith(std::optional<bool> isDirty = std::nullopt, std::optional<QString> title = std::nullopt) const;
    // The trimmed title, or the kind's fallback ("Bill", "Purchase Bill", "Duplicate Sale Bill", ...)
    // when the title is blank.
    QString displayTitle() const;

    bool operator==(const WorkspaceTab&) const = default;
};
