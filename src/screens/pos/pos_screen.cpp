#include "screens/pos/pos_screen.h"

#include "composition/holders_from_registry.h"
#include "cubit/pos/pos_cubit.h"
#include "cubit/pos_terminal/pos_terminal_cubit.h"
#include "widgets/layouts/desktop/desktop_menu.h"
#include "screens/items/items_support.h"
#include "screens/pos/desktop/pos_screen_desktop.h"

#include <QPointer>
#include <QVBoxLayout>

PosScreen::PosScreen(std::optional<QString> terminalId, bool hosted, QWidget* parent)
    : WorkspaceTabContent(parent)
    , m_cubit(makeShared<PosCubit>())
{
    setObjectName(QStringLiteral("posScreen"));
    PosScreenDesktop::Callbacks cb;
    if (hosted) {
        QPointer<PosScreen> self(this);
        cb.onSaved = [self] {
            if (self)
                emit self->saved();
        };
        cb.onCloseRequested = [self] {
            if (self)
                emit self->closeRequested();
        };
        cb.onCloseAllPosTabs = [self] {
            if (self)
                emit self->allPosTabsClosed();
        };
        cb.onDirtyChanged = [self](bool dirty) {
            if (self)
                emit self->dirtyChanged(dirty);
        };
    }
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_desktop = new PosScreenDesktop(m_cubit, std::move(terminalId), std::move(cb), this);
    col->addWidget(m_desktop);
}

PosScreen::~PosScreen()
{
    m_cubit->close();
}

void PosScreen::installWorkspaceContent()
{
    WorkspaceContentFactory::install(WorkspaceTabType::pos, [](const WorkspaceTab& tab) -> WorkspaceTabContent* {
        return new PosScreen(tab.terminalId, true);
    });
    // Only a session the server accepted opens the POS straight away; one still waiting goes
    // through the selection screen, which offers Retry and Discard.
    DesktopMenu::setOccupiedTerminalLookup([]() -> QCoro::Task<std::optional<QString>> {
        std::optional<QString> id;
        try {
            auto pos = makeShared<PosCubit>();
            const auto session = pos->deviceSession();
            pos->close();
            if (session && session->isSynced) {
                auto terminals = makeShared<PosTerminalCubit>();
                if (terminals->getTerminalById(session->terminalId))
                    id = session->terminalId;
                terminals->close();
            }
        } catch (const std::exception&) {
            id.reset();
        }
        co_return id;
    });
}
