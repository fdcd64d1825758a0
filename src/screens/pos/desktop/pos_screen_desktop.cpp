#include "screens/pos/desktop/pos_screen_desktop.h"

#include "composition/holders_from_registry.h"
#include "screens/pos/pos_holder_texts.h"
#include "cubit/pos/pos_cubit.h"
#include "cubit/pos_terminal/pos_terminal_cubit.h"
#include "cubit/warehouse/warehouse_cubit.h"
#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "generated/app_localizations.h"
#include "platform/connectivity.h"
#include "routes/navigator.h"
#include "screens/items/items_support.h"
#include "screens/pos/desktop/widgets/pos_cart_panel.h"
#include "screens/pos/desktop/widgets/pos_customer_selector.h"
#include "screens/pos/desktop/widgets/pos_product_grid.h"
#include "screens/pos/desktop/widgets/pos_session_dialogs.h"
#include "screens/pos/desktop/widgets/pos_ui.h"
#include "session/session_manager.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/document_editor/document_editor_leave.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

PosScreenDesktop::PosScreenDesktop(std::shared_ptr<PosCubit> cubit, std::optional<QString> terminalId, Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_cubit(std::move(cubit))
    , m_warehouseCubit(makeShared<WarehouseCubit>())
    , m_terminalCubit(makeShared<PosTerminalCubit>())
    , m_terminalId(std::move(terminalId))
    , m_cb(std::move(callbacks))
{
    setObjectName(QStringLiteral("posScreenDesktop"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::scafflodBackground);
    setPalette(pal);
    auto* row = bareLayout<QHBoxLayout>(this, 0);

    auto* left = new QWidget(this);
    auto* lc = bareLayout<QVBoxLayout>(left, 0);
    auto* bar = new QWidget(left);
    bar->setObjectName(QStringLiteral("posTopBar"));
    bar->setAttribute(Qt::WA_StyledBackground, true);
    bar->setStyleSheet(QStringLiteral("#posTopBar { background: white; border-bottom: 1px solid #E3E8F0; }"));
    auto* b = new QHBoxLayout(bar);
    b->setContentsMargins(8, 8, 10, 8);
    b->setSpacing(8);
    auto* back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("posBack"));
    back->setIcon(AppIcons::icon(AppIcons::Icon::back, 20, AppColors::textDark));
    back->setIconSize(QSize(20, 20));
    back->setAutoRaise(true);
    back->setFocusPolicy(Qt::NoFocus);
    back->setToolTip(pos_ui::withKey(loc("posBack"), QStringLiteral("Ctrl+W")));
    b->addWidget(back);
    m_terminalName = pos_ui::label(QString(), 10, AppColors::textDark, true, bar);
    m_terminalName->setObjectName(QStringLiteral("posTerminalName"));
    m_terminalName->hide();
    b->addWidget(m_terminalName);
    m_sessionBlock = new QWidget(bar);
    m_sessionBlock->setObjectName(QStringLiteral("posSessionBlock"));
    auto* sb = bareLayout<QHBoxLayout>(m_sessionBlock, 4);
    auto* active = pos_ui::badge(loc("posSessionActive"), AppColors::successGreen, false, m_sessionBlock);
    active->setObjectName(QStringLiteral("posSessionActive"));
    sb->addWidget(active);
    auto* closeSession = new QToolButton(m_sessionBlock);
    closeSession->setObjectName(QStringLiteral("posCloseSession"));
    closeSession->setText(QStringLiteral("⏻"));
    closeSession->setToolTip(loc("posUiCloseSession"));
    closeSession->setFocusPolicy(Qt::NoFocus);
    closeSession->setCursor(Qt::PointingHandCursor);
    closeSession->setStyleSheet(QStringLiteral("QToolButton { color: #D32F2F; font-size: 16px; border: 1px solid rgba(211,47,47,0.4); border-radius: 6px;"
                                               " padding: 2px 6px; background: rgba(211,47,47,0.06); }"));
    sb->addWidget(closeSession);
    m_sessionBlock->hide();
    b->addWidget(m_sessionBlock);
    m_search = new QLineEdit(bar);
    m_search->setObjectName(QStringLiteral("posScanField"));
    m_search->setPlaceholderText(loc("posUiSearchProducts"));
    m_search->setToolTip(loc("posUiKeyScanField"));
    m_search->setClearButtonEnabled(false);
    m_search->setMinimumHeight(38);
    m_search->addAction(AppIcons::icon(AppIcons::Icon::search, 18, AppColors::textGrey), QLineEdit::LeadingPosition);
    m_search->addAction(FrameIcons::icon(FrameIcons::Icon::list, 18, AppColors::textGrey), QLineEdit::TrailingPosition);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #E3E8F0; border-radius: 8px; padding: 0 8px; font-size: 14px; background: white; }"
                                           "QLineEdit:focus { border: 1.5px solid ") + AppColors::primaryBlue.name() + QStringLiteral("; }"));
    m_search->installEventFilter(this);
    b->addWidget(m_search, 1);
    lc->addWidget(bar);
    m_filter = new PosCategoryFilter(m_cubit, left);
    m_filter->hide();
    lc->addWidget(m_filter);
    m_products = new QStackedWidget(left);
    m_grid = new PosProductGrid(m_cubit, m_products);
    m_products->addWidget(m_grid);
    auto* noWarehouse = pos_ui::label(loc("posUiSelectWarehouseFirst"), 11, AppColors::textGrey, false, m_products);
    noWarehouse->setObjectName(QStringLiteral("posNoWarehouse"));
    noWarehouse->setAlignment(Qt::AlignCenter);
    m_products->addWidget(noWarehouse);
    lc->addWidget(m_products, 1);
    row->addWidget(left, 7);

    auto* right = new QWidget(this);
    right->setObjectName(QStringLiteral("posRightColumn"));
    right->setAttribute(Qt::WA_StyledBackground, true);
    right->setStyleSheet(QStringLiteral("#posRightColumn { background: white; border-left: 1px solid #E3E8F0; }"));
    auto* rc = bareLayout<QVBoxLayout>(right, 0);
    m_customer = new PosCustomerSelector(m_cubit, right);
    rc->addWidget(m_customer);
    m_cart = new PosCartPanel(m_cubit, right);
    rc->addWidget(m_cart, 1);
    row->addWidget(right, 3);

    m_debounce = new QTimer(this);
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(kSearchDelayMs);
    connect(m_debounce, &QTimer::timeout, this, [this] {
        if (m_warehouseId)
            m_cubit->searchProducts(*m_warehouseId, m_search->text());
    });
    connect(m_search, &QLineEdit::textEdited, this, [this] {
        if (m_warehouseId)
            m_debounce->start();
    });
    connect(back, &QToolButton::clicked, this, [this] { requestClose(); });
    connect(closeSession, &QToolButton::clicked, this, [this] { promptCloseSession(); });
    connect(m_grid, &PosProductGrid::productTapped, this, &PosScreenDesktop::focusScan);
    connect(m_filter, &PosCategoryFilter::categoryChosen, this, &PosScreenDesktop::focusScan);
    connect(m_cart, &PosCartPanel::actionDone, this, &PosScreenDesktop::focusScan);
    connect(m_customer, &PosCustomerSelector::pickerClosed, this, &PosScreenDesktop::focusScan);

    auto key = [this](const QKeySequence& keys, std::function<void()> action) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, action);
        connect(s, &QShortcut::activatedAmbiguously, this, action);
    };
    key(QKeySequence(Qt::Key_F2), [this] {
        ++m_focusSerial;
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->selectAll();
    });
    key(QKeySequence(Qt::Key_F3), [this] { m_customer->showCustomerSelectionDialog(); });
    key(QKeySequence(Qt::Key_F6), [this] {
        ++m_focusSerial;
        m_cart->focusSelected(PosCartPanel::Field::quantity);
    });
    key(QKeySequence(Qt::Key_F7), [this] {
        ++m_focusSerial;
        m_cart->focusSelected(PosCartPanel::Field::price);
    });
    key(QKeySequence(Qt::Key_F8), [this] {
        ++m_focusSerial;
        m_cart->focusSelected(PosCartPanel::Field::discount);
    });
    key(QKeySequence(Qt::Key_F12), [this] { m_cart->payNow(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_W), [this] { requestClose(); });

    connect(m_cubit.get(), &CubitBase::changed, this, [this] { onState(); });
    pushContext();
    m_products->setCurrentIndex(0);
    // The terminal first: its warehouse is the one the counter sells from.
    if (m_terminalId) {
        m_terminal = m_terminalCubit->getTerminalById(*m_terminalId);
        if (m_terminal) {
            m_terminalName->setText(m_terminal->name);
            m_terminalName->show();
        }
    }
    loadActiveSession();
    initializePos();
}

PosScreenDesktop::~PosScreenDesktop()
{
    *m_alive = false;
    m_warehouseCubit->close();
    m_terminalCubit->close();
}

QCoro::Task<void> PosScreenDesktop::initializePos()
{
    QPointer<PosScreenDesktop> self(this);
    std::shared_ptr<WarehouseCubit> warehouses = m_warehouseCubit;
    QCoro::Task<void> loading = warehouses->getWarehouses();
    co_await std::move(loading);
    if (!self)
        co_return;
    std::vector<WarehouseModel> list;
    if (const auto* loaded = std::get_if<WarehouseLoaded>(&warehouses->state()))
        list = loaded->warehouses;
    if (!list.empty()) {
        // The terminal sells from its own warehouse; the default one only when that is gone.
        const WarehouseModel* chosen = nullptr;
        if (m_terminal) {
            for (const WarehouseModel& w : list) {
                if (w.id == m_terminal->warehouseId)
                    chosen = &w;
            }
        }
        for (const WarehouseModel& w : list) {
            if (!chosen && w.isDefault)
                chosen = &w;
        }
        if (!chosen)
            chosen = &list.front();
        m_warehouseId = chosen->id;
        m_filter->show();
        m_products->setCurrentIndex(0);
        m_cubit->initialize(*m_warehouseId);
    } else {
        CommonSnackbar::showError(loc("posNoWarehouses"), true);
        m_products->setCurrentIndex(1);
    }
    if (const auto company = SessionManager::getCompanyId()) {
        try {
            m_bank = m_cubit->defaultBank(*company);
            m_cash = m_cubit->cashAccount(*company);
        } catch (const std::exception& e) {
            loggerDavuveZaz().error(QStringLiteral("[PosScreen] Error loading accounts: ") + QString::fromUtf8(e.what()));
        }
    }
    pushContext();
}

void PosScreenDesktop::loadActiveSession()
{
    if (!m_terminalId)
        return;
    try {
        m_session = m_cubit->activeSession(*m_terminalId);
        if (m_session)
            loggerDavuveZaz().info(QStringLiteral("[PosScreen] Active session loaded: ") + m_session->id);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[PosScreen] Error loading active session: ") + QString::fromUtf8(e.what()));
    }
    refreshSessionBlock();
}

void PosScreenDesktop::refreshSessionBlock()
{
    m_sessionBlock->setVisible(m_session.has_value());
}

void PosScreenDesktop::pushContext()
{
    m_grid->setWarehouseId(m_warehouseId);
    m_filter->setWarehouseId(m_warehouseId);
    m_cart->setPaymentContext(m_warehouseId, m_terminalId, m_bank, m_cash);
}

void PosScreenDesktop::onState()
{
    if (const auto* e = std::get_if<PosError>(&m_cubit->state())) {
        // The payment dialog tells its own failures.
        if (!m_cart->isPaymentOpen())
            CommonSnackbar::showError(posErrorText(*e), true);
    }
    pushContext();
    emitTabSignals();
}

void PosScreenDesktop::emitTabSignals()
{
    if (!hosted())
        return;
    QPointer<PosScreenDesktop> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        const auto& st = self->m_cubit->state();
        bool dirty = false;
        if (const auto* loaded = std::get_if<PosLoaded>(&st))
            dirty = !loaded->cartItems.empty();
        else if (std::holds_alternative<PosLoading>(st) || std::holds_alternative<PosError>(st))
            return; // a search keeps the bill; the next loaded state tells
        if (self->m_lastDirty == dirty)
            return;
        self->m_lastDirty = dirty;
        if (self->m_cb.onDirtyChanged)
            self->m_cb.onDirtyChanged(dirty);
    });
}

void PosScreenDesktop::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QTimer::singleShot(0, this, [self = QPointer<PosScreenDesktop>(this)] {
        if (self)
            self->focusScan();
    });
}

void PosScreenDesktop::focusScan()
{
    QPointer<PosScreenDesktop> self(this);
    const int serial = ++m_focusSerial;
    auto give = [self, serial] {
        // A later key (F2, F6, F7, F8) put the focus somewhere on purpose: leave it there.
        if (!self || !self->isVisible() || serial != self->m_focusSerial)
            return;
        for (ModalOverlay* o : ModalOverlay::openOverlays(self->window())) {
            if (!o->isClosing())
                return; // a dialog or panel keeps the keyboard
        }
        self->m_search->setFocus(Qt::OtherFocusReason);
    };
    QTimer::singleShot(0, this, give);
    // A closing layer hands the focus back to where it was when it opened; take it after that.
    QTimer::singleShot(60, this, give);
}

bool PosScreenDesktop::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_search || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const bool empty = m_search->text().isEmpty();
    const bool plain = !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_debounce->stop();
        handleBarcodeSubmit(m_search->text());
        return true;
    case Qt::Key_Escape:
        if (!empty) {
            m_debounce->stop();
            m_search->clear();
            if (m_warehouseId) {
                if (const auto* loaded = std::get_if<PosLoaded>(&m_cubit->state()); loaded && loaded->searchQuery)
                    m_cubit->searchProducts(*m_warehouseId, QString());
            }
        }
        return true;
    case Qt::Key_Up:
        m_cart->moveSelection(-1);
        return true;
    case Qt::Key_Down:
        m_cart->moveSelection(1);
        return true;
    case Qt::Key_Plus:
        if (empty && plain) {
            m_cart->changeSelectedQuantity(1);
            return true;
        }
        break;
    case Qt::Key_Minus:
        if (empty && plain) {
            m_cart->changeSelectedQuantity(-1);
            return true;
        }
        break;
    case Qt::Key_Delete:
        if (empty && plain) {
            m_cart->removeSelected();
            return true;
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<void> PosScreenDesktop::handleBarcodeSubmit(QString text)
{
    const QString code = text.trimmed();
    if (code.isEmpty())
        co_return;
    QPointer<PosScreenDesktop> self(this);
    std::shared_ptr<PosCubit> cubit = m_cubit;
    QCoro::Task<bool> scanning = cubit->scanBarcode(code);
    const bool found = co_await std::move(scanning);
    if (!self)
        co_return;
    if (found) {
        if (m_search->text().trimmed() == code)
            m_search->clear();
        const auto* loaded = std::get_if<PosLoaded>(&m_cubit->state());
        if (m_warehouseId && loaded && loaded->searchQuery)
            m_cubit->searchProducts(*m_warehouseId, QString());
    } else {
        switch (cubit->lastScanFailure()) {
        case PosScanFailure::severalItems:
            CommonSnackbar::showError(locFormat("posHtCodeSeveralItems", {code, cubit->lastScanItemNames().join(QStringLiteral(", "))}), true);
            break;
        default:
            CommonSnackbar::showError(loc("posUiNoItemWithBarcode") + QStringLiteral(": ") + code, true);
            break;
        }
        m_search->selectAll();
    }
    m_search->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<void> PosScreenDesktop::requestClose()
{
    QPointer<PosScreenDesktop> self(this);
    const auto* loaded = std::get_if<PosLoaded>(&m_cubit->state());
    if (loaded && !loaded->cartItems.empty()) {
        QCoro::Task<bool> asking = askToLeaveUnsavedInput(this);
        const bool leave = co_await std::move(asking);
        if (!self)
            co_return;
        if (!leave) {
            // The question was a window of its own: without a window manager nothing hands the
            // keyboard back to ours when it closes.
            if (QWidget* w = window(); w && !w->isActiveWindow())
                w->activateWindow();
            focusScan();
            co_return;
        }
    }
    m_search->clearFocus();
    closeOrLeave();
}

void PosScreenDesktop::closeOrLeave()
{
    if (m_cb.onCloseRequested) {
        m_cb.onCloseRequested();
        return;
    }
    if (Navigator* nav = Navigator::of(this))
        nav->pushReplacementNamed(QStringLiteral("/dashboard"));
}

void PosScreenDesktop::closeSessionAndLeave()
{
    if (m_cb.onCloseAllPosTabs) {
        m_cb.onCloseAllPosTabs();
        return;
    }
    closeOrLeave();
}

QCoro::Task<void> PosScreenDesktop::promptCloseSession()
{
    if (!m_session || !m_terminal || !m_terminalId || m_closingSession)
        co_return;
    QPointer<PosScreenDesktop> self(this);
    int dirty = 0;
    bool selfCounted = false;
    if (auto tabs = getIt().get<WorkspaceTabsCubit>()) {
        for (const WorkspaceTab& t : tabs->state().posTabs) {
            if (t.isDirty)
                ++dirty;
        }
        selfCounted = m_lastDirty.value_or(false);
    }
    const auto* loaded = std::get_if<PosLoaded>(&m_cubit->state());
    if (!selfCounted && loaded && !loaded->cartItems.empty())
        ++dirty;
    if (dirty > 0) {
        const QString message = dirty == 1 ? loc("posUnsavedBillOne") : locFormat("posUnsavedBillsMany", {QString::number(dirty)});
        const DeleteAlertDialog::Options o{.title = loc("posUnsavedBillsTitle"), .message = message,
                                           .confirmText = loc("posDiscardAndClose"), .cancelText = loc("posUnsavedBillsCancel")};
        QCoro::Task<bool> asking = DeleteAlertDialog::confirmed(this, o);
        const bool yes = co_await std::move(asking);
        if (!self)
            co_return;
        if (!yes) {
            focusScan();
            co_return;
        }
    }
    if (!NetworkHelper::isOnline()) {
        CommonSnackbar::showError(loc("posUiNoInternet"), true);
        co_return;
    }
    try {
        if (auto fresh = m_cubit->activeSession(*m_terminalId))
            m_session = fresh;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[PosScreen] Error refreshing session: ") + QString::fromUtf8(e.what()));
    }
    QCoro::Task<std::optional<PosSessionClosing>> showing = PosSessionCloseDialog::show(this, *m_session, m_terminal->name);
    const std::optional<PosSessionClosing> closing = co_await std::move(showing);
    if (!self)
        co_return;
    if (!closing) {
        focusScan();
        co_return;
    }
    m_closingSession = true;
    auto closer = makeShared<PosCubit>();
    std::weak_ptr<bool> alive = m_alive;
    auto onAccepted = [self, alive] {
        if (alive.expired() || !self)
            return;
        CommonSnackbar::showSuccess(loc("posSessionClosed"));
        self->closeSessionAndLeave();
    };
    QCoro::Task<PosCubit::CloseResult> closingTask = closer->closeSession(*m_terminalId, closing->closingCash, closing->notes, onAccepted);
    const PosCubit::CloseResult result = co_await std::move(closingTask);
    closer->close();
    if (!self)
        co_return;
    m_closingSession = false;
    if (!result.closed) {
        // The session stays open and so does the screen.
        CommonSnackbar::showError(loc("posCloseSessionFailed") + posHolderText(result.message), true);
        focusScan();
        co_return;
    }
    m_session.reset();
    if (result.sync.outcome == SessionSyncOutcome::queued) {
        CommonSnackbar::showInfo(loc("posUiWaitingForServer"));
    } else if (result.sync.outcome == SessionSyncOutcome::refused) {
        CommonSnackbar::showError(posHolderText(result.sync.message), true);
    }
    refreshSessionBlock();
    focusScan();
}
