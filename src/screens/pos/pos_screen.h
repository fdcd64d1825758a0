#pragma once

#include "widgets/workspace/workspace_tab_host.h"

#include <memory>
#include <optional>

class PosCubit;
class PosScreenDesktop;

// The content of one POS workspace tab (or of the plain "/pos_screen" route, without a terminal
// and without a tab): its own PosCubit, closed with it, and the counter screen. The tab hears
// through the content's signals that the bill holds lines, that the tab closes, or that the
// session ended and every POS tab closes.
class PosScreen : public WorkspaceTabContent {
    Q_OBJECT
public:
    PosScreen(std::optional<QString> terminalId, bool hosted, QWidget* parent = nullptr);
    ~PosScreen() override;

    PosScreenDesktop* desktop() const { return m_desktop; }
    std::shared_ptr<PosCubit> cubit() const { return m_cubit; }

    // Lets the POS workspace build its tabs with this screen.
    static void installWorkspaceContent();

private:
    std::shared_ptr<PosCubit> m_cubit;
    PosScreenDesktop* m_desktop;
};
