#include "screens/pos_terminal/pos_terminal_selection_screen.h"

#include "composition/holders_from_registry.h"
#include "screens/pos/pos_holder_texts.h"
#include "cubit/pos_terminal/pos_terminal_cubit.h"
#include "generated/app_localizations.h"
#include "platform/connectivity.h"
#include "routes/navigator.h"
#include "screens/items/items_support.h"
#include "screens/pos/desktop/widgets/pos_session_dialogs.h"
#include "screens/pos/desktop/widgets/pos_ui.h"
#include "screens/pos_terminal/create_terminal_dialog.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/tap_frame.h"
#include "widgets/empty_state_message.h"
#include "widgets/layouts/desktop/internal_app_bar.h"
#include "widgets/workspace/workspace_launcher.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QPushButton* posTerminalButton(const QString& text, const QColor& color, const QString& name, QWidget* parent)
{
    auto* b = invFilledButton(text, parent, color.name(), 36);
    b->setObjectName(name);
    b->setMinimumWidth(120);
    return b;
}

} // namespace

PosTerminalSelectionScreen::PosTerminalSelectionScreen(QWidget* parent)
    : QWidget(parent)
    , m_cubit(makeShared<PosTerminalCubit>())
{
    setObjectName(QStringLiteral("posTerminalSelectionScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::scafflodBackground);
    setPalette(pal);
    m_mayAdd = itemsHasRight(QStringLiteral("add_terminal"));
    m_mayEdit = itemsHasRight(QStringLiteral("edit_terminal"));
    m_mayDelete = itemsHasRight(QStringLiteral("delete_terminal"));
    auto* col = bareLayout<QVBoxLayout>(this, 0);
    std::vector<QWidget*> actions;
    if (m_mayAdd) {
        auto* add = new QToolButton;
        add->setObjectName(QStringLiteral("addTerminalButton"));
        add->setIcon(invIcon(InvIcon::plus, AppColors::primaryBlue, 22));
        add->setIconSize(QSize(22, 22));
        add->setToolTip(loc("posUiAddTerminal"));
        add->setAutoRaise(true);
        connect(add, &QToolButton::clicked, this, [this] { CreateTerminalDialog::show(this, m_cubit, std::nullopt); });
        actions.push_back(add);
    }
    col->addWidget(new InternalAppBar(loc("posUiTerminalTitle"), actions, true, this));
    m_body = new QStackedWidget(this);
    auto* spinner = progressPage(m_body);
    m_body->addWidget(spinner);
    auto* empty = new EmptyStateMessage(FrameIcons::pixmap(FrameIcons::Icon::pointOfSale, 56, AppColors::textGrey), loc("posUiNoTerminals"),
                                        loc("posUiCreateTerminalHint"), m_body);
    empty->setObjectName(QStringLiteral("posNoTerminals"));
    m_body->addWidget(empty);
    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(QStringLiteral("posTerminalList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_body->addWidget(m_scroll);
    m_body->addWidget(new QWidget(m_body));
    col->addWidget(m_body, 1);
    connect(m_cubit.get(), &CubitBase::changed, this, [this] { onState(); });
    m_body->setCurrentIndex(3);
    m_cubit->loadTerminals();
}

PosTerminalSelectionScreen::~PosTerminalSelectionScreen()
{
    *m_alive = false;
    m_cubit->close();
}

void PosTerminalSelectionScreen::onState()
{
    const auto& st = m_cubit->state();
    if (std::holds_alternative<PosTerminalLoading>(st)) {
        // A reload keeps the list on screen; only the first load spins.
        if (m_body->currentIndex() == 3)
            m_body->setCurrentIndex(0);
    } else if (const auto* loaded = std::get_if<PosTerminalLoaded>(&st)) {
        if (loaded->terminals.empty()) {
            m_body->setCurrentIndex(1);
        } else {
            renderList(*loaded);
            m_body->setCurrentIndex(2);
        }
    } else if (const auto* e = std::get_if<PosTerminalError>(&st)) {
        CommonSnackbar::showError(posHolderText(e->message), true);
        if (m_body->currentIndex() == 0)
            m_body->setCurrentIndex(3);
    } else if (const auto* c = std::get_if<PosTerminalCreated>(&st)) {
        CommonSnackbar::showSuccess(c->message);
    } else if (const auto* u = std::get_if<PosTerminalUpdated>(&st)) {
        CommonSnackbar::showSuccess(u->message);
    }
}

void PosTerminalSelectionScreen::renderList(const PosTerminalLoaded& loaded)
{
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(24, 16, 24, 16);
    col->setSpacing(10);
    if (QWidget* banner = buildCurrentTerminalBanner(loaded, content))
        col->addWidget(banner);
    const std::optional<PosTerminalModel> current = m_cubit->getCurrentOccupiedTerminal();
    const std::optional<QString> currentId = current ? current->id : std::nullopt;
    const bool deviceHoldsSession = loaded.ownSession.has_value();
    for (const PosTerminalModel& t : loaded.terminals)
        col->addWidget(buildTerminalCard(t, loaded, currentId, deviceHoldsSession, content));
    col->addStretch(1);
    m_scroll->setWidget(content);
    // The keyboard starts on the first thing to do: Open POS, Retry, or the first Start Session.
    QTimer::singleShot(0, this, [self = QPointer<PosTerminalSelectionScreen>(this)] {
        if (!self || !self->m_scroll->widget())
            return;
        for (const char* name : {"posOpenPos", "posRetrySession", "posStartSession"}) {
            if (auto* b = self->m_scroll->widget()->findChild<QPushButton*>(QString::fromLatin1(name))) {
                b->setFocus();
                return;
            }
        }
    });
}

QWidget* PosTerminalSelectionScreen::buildCurrentTerminalBanner(const PosTerminalLoaded& loaded, QWidget* parent)
{
    const std::optional<PosTerminalModel> current = m_cubit->getCurrentOccupiedTerminal();
    if (!current || !current->id)
        return nullptr;
    const bool accepted = loaded.ownSession && loaded.ownSession->isSynced;
    auto* banner = new QFrame(parent);
    banner->setObjectName(QStringLiteral("posCurrentTerminalBanner"));
    const QColor tone = accepted ? AppColors::successGreen : AppColors::accentOrange;
    banner->setStyleSheet(QStringLiteral("#posCurrentTerminalBanner { background: rgba(%1,%2,%3,20); border: 1px solid %4; border-radius: 10px; }")
                              .arg(tone.red())
                              .arg(tone.green())
                              .arg(tone.blue())
                              .arg(tone.name()));
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(16, 12, 16, 12);
    auto* icon = new QLabel(banner);
    icon->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::pointOfSale, 30, tone));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* line = pos_ui::label(accepted ? loc("posUiCurrentlyOccupied") : loc("posUiWaitingForServer"), 9,
                               accepted ? AppColors::textGrey : AppColors::accentOrange, !accepted, banner);
    line->setObjectName(QStringLiteral("posBannerLine"));
    texts->addWidget(line);
    texts->addWidget(pos_ui::label(current->name, 13, AppColors::textDark, true, banner));
    if (current->location && !current->location->isEmpty())
        texts->addWidget(pos_ui::label(*current->location, 9, AppColors::textGrey, false, banner));
    if (!accepted) {
        auto* why = pos_ui::label(loc("posUiWaitingForServerLine"), 9, AppColors::textGrey, false, banner);
        why->setWordWrap(true);
        texts->addWidget(why);
    }
    row->addLayout(texts, 1);
    const QString terminalId = *current->id;
    if (accepted) {
        auto* open = posTerminalButton(loc("posUiOpenPos"), AppColors::successGreen, QStringLiteral("posOpenPos"), banner);
        open->setIcon(FrameIcons::icon(FrameIcons::Icon::pointOfSale, 18, Qt::white));
        connect(open, &QPushButton::clicked, this, [this, terminalId] { openPos(terminalId); });
        row->addWidget(open);
    } else if (loaded.ownSession) {
        const QString sessionId = loaded.ownSession->id;
        auto* retry = posTerminalButton(loc("posUiRetry"), AppColors::primaryBlue, QStringLiteral("posRetrySession"), banner);
        auto* discard = posTerminalButton(loc("posUiDiscard"), AppColors::errorRed, QStringLiteral("posDiscardSession"), banner);
        connect(retry, &QPushButton::clicked, this, [this, sessionId, terminalId] { retrySession(sessionId, terminalId); });
        connect(discard, &QPushButton::clicked, this, [this, sessionId] { discardSession(sessionId); });
        row->addWidget(retry);
        row->addWidget(discard);
    }
    return banner;
}

QWidget* PosTerminalSelectionScreen::buildTerminalCard(const PosTerminalModel& t, const PosTerminalLoaded& loaded, const std::optional<QString>& currentId,
                                                       bool deviceHoldsSession, QWidget* parent)
{
    const QString id = t.id.value_or(QString());
    const bool occupied = loaded.isOccupied(id);
    const bool isCurrent = currentId && *currentId == id;
    // A tap beside its buttons reports why the terminal cannot be opened.
    auto* card = new TapFrame([this, t, occupied] { onCardTapped(t, occupied); }, parent);
    card->setObjectName(QStringLiteral("posTerminalCard"));
    card->setProperty("terminalId", id);
    card->setProperty("occupied", occupied);
    card->setStyleSheet(QStringLiteral("#posTerminalCard { background: white; border: 1px solid #E3E8F0; border-radius: 10px; }"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto* tile = new QWidget(card);
    tile->setFixedSize(48, 48);
    const bool live = t.isActive && !occupied;
    const QColor tileColor = live ? AppColors::primaryBlue : AppColors::textGrey;
    tile->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,28); border-radius: 10px;").arg(tileColor.red()).arg(tileColor.green()).arg(tileColor.blue()));
    auto* tg = new QGridLayout(tile);
    tg->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(tile);
    icon->setPixmap(FrameIcons::pixmap(FrameIcons::Icon::pointOfSale, 26, tileColor));
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("background: transparent;"));
    tg->addWidget(icon, 0, 0);
    if (occupied) {
        auto* lock = new QLabel(QStringLiteral("!"), tile);
        lock->setObjectName(QStringLiteral("posTerminalLock"));
        lock->setFixedSize(18, 18);
        lock->setAlignment(Qt::AlignCenter);
        lock->setStyleSheet(QStringLiteral("background: #D32F2F; color: white; border-radius: 9px; font-size: 11px; font-weight: bold;"));
        tg->addWidget(lock, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    }
    row->addWidget(tile);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(3);
    auto* nameRow = new QHBoxLayout();
    nameRow->setSpacing(6);
    auto* name = pos_ui::label(t.name, 11, AppColors::textDark, true, card);
    name->setObjectName(QStringLiteral("posTerminalName"));
    nameRow->addWidget(name);
    if (isCurrent) {
        auto* mark = pos_ui::badge(loc("posUiCurrentSystem"), AppColors::primaryBlue, false, card);
        mark->setObjectName(QStringLiteral("posTerminalCurrentMark"));
        nameRow->addWidget(mark);
    } else if (occupied) {
        auto* mark = pos_ui::badge(loc("posUiOccupied"), AppColors::errorRed, false, card);
        mark->setObjectName(QStringLiteral("posTerminalOccupiedMark"));
        nameRow->addWidget(mark);
    }
    if (t.isDefault) {
        auto* mark = pos_ui::badge(loc("posUiDefault"), AppColors::successGreen, false, card);
        mark->setObjectName(QStringLiteral("posTerminalDefaultMark"));
        nameRow->addWidget(mark);
    }
    nameRow->addStretch(1);
    texts->addLayout(nameRow);
    QString sub;
    if (t.location && !t.location->isEmpty())
        sub = *t.location + QStringLiteral("  •  ");
    auto* subRow = new QHBoxLayout();
    if (!sub.isEmpty())
        subRow->addWidget(pos_ui::label(sub, 9, AppColors::textGrey, false, card));
    auto* status = pos_ui::label(t.isActive ? loc("posUiActive") : loc("posUiInactive"), 9, t.isActive ? AppColors::successGreen : AppColors::textGrey, true, card);
    status->setObjectName(QStringLiteral("posTerminalStatus"));
    subRow->addWidget(status);
    subRow->addStretch(1);
    texts->addLayout(subRow);
    row->addLayout(texts, 1);
    if (t.isActive && !occupied && !isCurrent && !deviceHoldsSession) {
        auto* start = posTerminalButton(loc("posStartSession"), AppColors::primaryBlue, QStringLiteral("posStartSession"), card);
        connect(start, &QPushButton::clicked, this, [this, t] { startSession(t); });
        row->addWidget(start);
    }
    if (m_mayEdit) {
        auto* edit = invIconButton(InvIcon::pencil, AppColors::primaryBlue, loc("posUiEditTerminal"), card);
        edit->setObjectName(QStringLiteral("posEditTerminal"));
        connect(edit, &QToolButton::clicked, this, [this, t] { CreateTerminalDialog::show(this, m_cubit, t); });
        row->addWidget(edit);
    }
    if (m_mayDelete) {
        auto* del = invIconButton(InvIcon::bin, AppColors::errorRed, loc("posDeleteTerminal"), card);
        del->setObjectName(QStringLiteral("posDeleteTerminal"));
        connect(del, &QToolButton::clicked, this, [this, t] { deleteTerminal(t); });
        row->addWidget(del);
    }
    return card;
}

void PosTerminalSelectionScreen::onCardTapped(const PosTerminalModel& t, bool occupied)
{
    if (!t.isActive)
        CommonSnackbar::showError(loc("posUiTerminalNotActive"), true);
    else if (occupied)
        CommonSnackbar::showError(loc("posUiTerminalOccupied"), true);
}

void PosTerminalSelectionScreen::openPos(const QString& terminalId)
{
    Navigator* nav = Navigator::of(this);
    if (nav && nav->canPop() && nav->currentPage() && nav->currentPage()->isAncestorOf(this))
        nav->pop();
    QWidget* context = nav && nav->currentPage() ? nav->currentPage() : this;
    WorkspaceLauncher::openPos(context, terminalId);
}

QCoro::Task<void> PosTerminalSelectionScreen::startSession(PosTerminalModel terminal)
{
    if (m_starting || !terminal.id)
        co_return;
    if (!NetworkHelper::isOnline()) {
        CommonSnackbar::showError(loc("posUiNoInternet"), true);
        co_return;
    }
    QPointer<PosTerminalSelectionScreen> self(this);
    QCoro::Task<std::optional<double>> asking = PosSessionOpenDialog::show(this, terminal.name);
    const std::optional<double> cash = co_await std::move(asking);
    if (!self || !cash)
        co_return;
    m_starting = true;
    const QString terminalId = *terminal.id;
    const double amount = *cash;
    auto onAccepted = [self, terminalId, amount] {
        loggerDavuveZaz().info(QStringLiteral("[TerminalSelection] Session created with opening cash: ") + QString::number(amount));
        if (self)
            self->openPos(terminalId);
    };
    std::shared_ptr<PosTerminalCubit> cubit = m_cubit;
    QCoro::Task<PosTerminalCubit::StartResult> starting = cubit->startSession(terminalId, amount, onAccepted);
    const PosTerminalCubit::StartResult result = co_await std::move(starting);
    if (!self)
        co_return;
    m_starting = false;
    if (!result.started) {
        loggerDavuveZaz().error(QStringLiteral("[TerminalSelection] Error creating session: ") + result.message);
        CommonSnackbar::showError(loc("posCreateSessionFailed") + posHolderText(result.message), true);
        co_return;
    }
    if (result.sync.outcome == SessionSyncOutcome::refused)
        CommonSnackbar::showError(posHolderText(result.sync.message), true);
    else if (result.sync.outcome == SessionSyncOutcome::queued)
        CommonSnackbar::showInfo(loc("posUiWaitingForServer"));
}

QCoro::Task<void> PosTerminalSelectionScreen::retrySession(QString sessionId, QString terminalId)
{
    if (!NetworkHelper::isOnline()) {
        CommonSnackbar::showError(loc("posUiNoInternet"), true);
        co_return;
    }
    QPointer<PosTerminalSelectionScreen> self(this);
    auto onAccepted = [self, terminalId] {
        if (self)
            self->openPos(terminalId);
    };
    std::shared_ptr<PosTerminalCubit> cubit = m_cubit;
    QCoro::Task<SessionSyncResult> retrying = cubit->retrySession(sessionId, onAccepted);
    const SessionSyncResult r = co_await std::move(retrying);
    if (!self)
        co_return;
    if (r.outcome == SessionSyncOutcome::refused)
        CommonSnackbar::showError(posHolderText(r.message), true);
    else if (r.outcome == SessionSyncOutcome::queued)
        CommonSnackbar::showInfo(loc("posUiWaitingForServer"));
}

QCoro::Task<void> PosTerminalSelectionScreen::discardSession(QString sessionId)
{
    QPointer<PosTerminalSelectionScreen> self(this);
    const DeleteAlertDialog::Options o{.title = loc("posUiDiscardSessionTitle"), .message = loc("posUiDiscardSessionMessage"),
                                       .confirmText = loc("posUiDiscard"), .cancelText = loc("posUiCancel")};
    QCoro::Task<bool> asking = DeleteAlertDialog::confirmed(this, o);
    const bool yes = co_await std::move(asking);
    if (!self || !yes)
        co_return;
    std::shared_ptr<PosTerminalCubit> cubit = m_cubit;
    QCoro::Task<void> discarding = cubit->discardSession(sessionId);
    co_await std::move(discarding);
}

QCoro::Task<void> PosTerminalSelectionScreen::deleteTerminal(PosTerminalModel terminal)
{
    if (!NetworkHelper::isOnline()) {
        CommonSnackbar::showError(loc("posUiNoInternet"), true);
        co_return;
    }
    QPointer<PosTerminalSelectionScreen> self(this);
    const DeleteAlertDialog::Options o{.title = loc("posUiDelete"),
                                       .message = loc("posUiDeleteMessage") + QStringLiteral(" ") + terminal.name + QStringLiteral(" ?"),
                                       .confirmText = loc("posUiDelete"), .cancelText = loc("posUiCancel")};
    QCoro::Task<bool> asking = DeleteAlertDialog::confirmed(this, o);
    const bool yes = co_await std::move(asking);
    if (!self || !yes || !terminal.id)
        co_return;
    std::shared_ptr<PosTerminalCubit> cubit = m_cubit;
    QCoro::Task<void> deleting = cubit->deleteTerminal(*terminal.id);
    co_await std::move(deleting);
    if (!self)
        co_return;
    // The holder publishes the deletion before its reload; the list after it tells what happened.
    bool gone = true;
    if (const auto* loaded = std::get_if<PosTerminalLoaded>(&m_cubit->state())) {
        for (const PosTerminalModel& t : loaded->terminals)
            gone = gone && t.id != terminal.id;
    } else {
        gone = false;
    }
    if (gone)
        CommonSnackbar::showSuccess(loc("posTerminalDeleted"));
}
