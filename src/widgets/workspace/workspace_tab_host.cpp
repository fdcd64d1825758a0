/*
 * Puts a tab's editor widget inside a host that carries the tab id, and picks that editor from a
 * table of builders indexed by tab type. install() fills a slot of the shared table and build()
 * reads it, so a builder has to be installed before a tab of its kind is built. An empty slot, or
 * a builder that returns nullptr, gives the placeholder page instead, so build() does not return
 * nullptr itself.
 */
#include "widgets/workspace/workspace_tab_host.h"

#include "widgets/common/not_available_screen.h"

#include <QVBoxLayout>

#include <array>

WorkspaceTabHost::WorkspaceTabHost(QString tabId, WorkspaceTabContent* content, QWidget* parent)
    : QWidget(parent)
    , m_tabId(std::move(tabId))
    , m_content(content)
{
    // Uses the member because the parameter has already been moved from.
    setObjectName(QStringLiteral("host_") + m_tabId);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    content->setParent(this);
    col->addWidget(content);
}

WorkspaceTabHost* WorkspaceTabHost::of(const QWidget* widget)
{
    // Starts at the parent, so a host passed in finds the host around it, not itself.
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* host = qobject_cast<WorkspaceTabHost*>(w))
            return host;
    }
    return nullptr;
}

namespace {

std::array<WorkspaceContentFactory::Builder, 3>& workspaceBuilders()
{
    // Created on first use, so install() also works during static initialisation.
    static std::array<WorkspaceContentFactory::Builder, 3> builders;
    return builders;
}

QString editorRouteOf(WorkspaceTabType type)
{
    switch (type) {
    case WorkspaceTabType::purchase: return QStringLiteral("/purchase-bills-workspace");
    case WorkspaceTabType::pos: return QStringLiteral("/pos-workspace");
    case WorkspaceTabType::sale: break;
    }
    return QStringLiteral("/sale-bills-workspace");
}

// A tab whose editor is not in this build: the "not available yet" page inside the tab.
class UnavailableTabContent : public WorkspaceTabContent {
public:
    explicit UnavailableTabContent(WorkspaceTabType type)
    {
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(0, 0, 0, 0);
        col->addWidget(new NotAvailableScreen(editorRouteOf(type), this));
    }
};

} // namespace

void WorkspaceContentFactory::install(WorkspaceTabType type, Builder builder)
{
    // The enum value is the index and must stay below 3; a second install replaces the first.
    workspaceBuilders()[size_t(type)] = std::move(builder);
}

WorkspaceTabContent* WorkspaceContentFactory::build(const WorkspaceTab& tab)
{
    if (const Builder& b = workspaceBuilders()[size_t(tab.type)]) {
        if (WorkspaceTabContent* content = b(tab))
            return content;
    }
    return new UnavailableTabContent(tab.type);
}
