/*
 * Builds the phone dashboard as a single column, fills it from its own DashboardCore through
 * m_face, and carries out the row actions. Core signals lead to render() and showContent(); taps
 * lead to coroutines that check rights or the bill's existence, await an opener and report through
 * a snackbar. A saved bill or a changed item calls refreshDashboard(), which makes the core load
 * again. Separately, an event filter on the surrounding MobilePage turns Back into the question
 * whether to leave the program.
 */
#include "screens/dashboard/mobile/mobile_dashboard.h"

#include "cubit/dashboard/dashboard_core.h"
#include "cubit/dashboard/dashboard_records.h"
#include "composition/service_locator.h"
#include "cubit/dashboard/dashboard_statistics_cubit.h"
#include "models/item_with_available_quantity.h"
#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "routes/navigator.h"
#include "screens/dashboard/dashboard_row_action_hooks.h"
#include "screens/dashboard/dashboard_row_action_openers.h"
#include "screens/dashboard/mobile/mobile_dashboard_blocks.h"
#include "screens/dashboard/widgets/dashboard_card.h"
#include "screens/dashboard/widgets/dashboard_charts.h"
#include "screens/dashboard/widgets/due_date_calendar.h"
#include "widgets/document_editor/document_editor_pages.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/layouts/mobile/mobile_page.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

// Asks for the right at the moment of the call and keeps no copy, so a change of rights takes
// effect at the next tap.
bool granted(const char* key)
{
    return PermissionMixin::hasRightFor(QString::fromLatin1(key));
}

} // namespace

MobileDashboard::MobileDashboard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mobileDashboard"));
    // A phone screen: it takes the phone's width (its blocks wrap and shrink) and scrolls only
    // up and down.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    DashboardRowActionOpeners::installDefault();
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(16);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("dashboardHeading"));
    m_heading->setFont(AppTheme::baseFont(22, QFont::Bold));
    col->addWidget(m_heading);

    // Creates body and errorPage, which the following lines already use.
    m_face.buildStatePages(this);
    // An unwrapped label demands the width of its whole text, and a long error would push the page
    // wider than the phone.
    m_face.errorPage->setWordWrap(true);

    m_face.content = new QWidget(m_face.body);
    m_face.content->setObjectName(QStringLiteral("dashboardContent"));
    auto* ccol = new QVBoxLayout(m_face.content);
    ccol->setContentsMargins(0, 0, 0, 0);
    ccol->setSpacing(24);
    m_face.revenue = new MobileRevenueOverviewCards(m_face.content);
    // The lambda needs m_core, which is set only near the end of the constructor; the cards may
    // emit periodChanged only after that.
    connect(m_face.revenue, &MobileRevenueOverviewCards::periodChanged, this, [this](RevenueFilterPeriod p) { cubit()->changePeriod(p); });
    ccol->addWidget(m_face.revenue);
    m_face.charts = new DashboardCharts(m_face.content, true);
    ccol->addWidget(m_face.charts);

    // openBill() takes sale, id and duplicate: copying a purchase is openBill(false, id, true),
    // editing an invoice openBill(true, id, false). The returned tasks are dropped on
    // purpose-built ground rules of QCoro: a task starts at the call and finishes without its Task
    // object.
    MobileTabbedDashboardTables::Handlers h;
    h.onInvoiceEdit = [this](const QString& id) { openBill(true, id, false); };
    h.onInvoiceDuplicate = [this](const QString& id) { openBill(true, id, true); };
    h.onInvoicePrint = [this](const QString& id) { printBill(true, id); };
    h.onInvoiceDownload = [this](const QString& id) { downloadBill(true, id); };
    h.onPurchaseEdit = [this](const QString& id) { openBill(false, id, false); };
    h.onPurchaseDuplicate = [this](const QString& id) { openBill(false, id, true); };
    h.onPurchasePrint = [this](const QString& id) { printBill(false, id); };
    h.onPurchaseDownload = [this](const QString& id) { downloadBill(false, id); };
    h.onItemDetail = [this](const QString& id) { itemAction(ItemAction::detail, id); };
    h.onItemEdit = [this](const QString& id) { itemAction(ItemAction::edit, id); };
    h.onItemAdjustStock = [this](const QString& id) { itemAction(ItemAction::adjustStock, id); };
    // The handlers are moved into the tables, so h is spent after this call, and tablesStack can
    // be used only from here on.
    m_face.buildTablesStack(m_face.content, std::move(h));
    ccol->addWidget(m_face.tablesStack);

    // The comparison gives true for a sale and false for a purchase; the closing false opens the
    // bill itself, not a copy.
    m_face.calendar = new DueDateCalendar(true, [this](const DueBill& bill) { openBill(bill.side == DocumentSide::sale, bill.id, false); }, m_face.content);
    ccol->addWidget(m_face.calendar);

    auto* counters = new QGridLayout;
    counters->setSpacing(12);
    const FrameIcons::Icon icons[3] = {FrameIcons::Icon::person, FrameIcons::Icon::business, FrameIcons::Icon::list};
    const QColor colors[3] = {AppColors::primaryBlue, QColor::fromRgb(0x43A047), AppColors::accentOrange};
    const char* names[3] = {"totalCustomersCard", "totalSuppliersCard", "totalItemsCard"};
    for (int i = 0; i < 3; ++i) {
        m_face.counters[i] = new DashboardFigureCard(icons[i], colors[i], m_face.content);
        m_face.counters[i]->setObjectName(QString::fromLatin1(names[i]));
    }
    // Two cards share the first row; the third starts at row 1, column 0 and spans one row and two
    // columns, so it fills the full width below them.
    counters->addWidget(m_face.counters[0], 0, 0);
    counters->addWidget(m_face.counters[1], 0, 1);
    counters->addWidget(m_face.counters[2], 1, 0, 1, 2);
    ccol->addLayout(counters);
    m_face.body->addWidget(m_face.content);
    col->addWidget(m_face.body, 1);

    // Touches only the heading and m_face, so it can run before the core exists. The connection
    // below names this as its context, which ends it together with the widget.
    auto retranslate = [this] {
        m_heading->setText(loc("dashHeading"));
        m_face.retranslate();
    };
    retranslate();
    connect(&LocalizationX::instance(), &LocalizationX::languageChanged, this, retranslate);

    // The core comes after the widgets because its signals draw into them, and the connections
    // come before start() so that its first signals are not lost.
    m_core = std::make_unique<DashboardCore>(QStringLiteral("[MobileDashboard]"), std::move(*getIt().create<DashboardCore::Parts>()));
    connect(m_core.get(), &DashboardCore::stateChanged, this, &MobileDashboard::render);
    connect(m_core.get(), &DashboardCore::contentChanged, this, &MobileDashboard::showContent);
    m_core->start();
}

// Placed where DashboardCore is a complete type, as unique_ptr needs to delete it.
MobileDashboard::~MobileDashboard() = default;

// Dereferences m_core without a test, so it must not be called before the constructor has created
// the core.
DashboardStatisticsCubit* MobileDashboard::cubit() const
{
    return m_core->cubit();
}

int MobileDashboard::contentLoads() const
{
    return m_core->contentLoads();
}

void MobileDashboard::render()
{
    m_face.render(*m_core);
}

// Called after a saved bill or a changed item; the new lists come back through the core's signals,
// not from this call.
void MobileDashboard::refreshDashboard()
{
    m_core->refresh();
}

void MobileDashboard::showContent()
{
    m_face.showContent(*m_core);
}

// The id is taken by value because the coroutine outlives the tap that started it, and with it the
// caller's reference.
QCoro::Task<void> MobileDashboard::openBill(bool sale, QString id, bool duplicate)
{
    // The editor may stay open for long, and the dashboard can be destroyed meanwhile; self is
    // then null and the reload is skipped.
    QPointer<MobileDashboard> self(this);
    // Opening asks the edit right now; a copy asks the create right (the menu was drawn earlier).
    const char* key = duplicate ? (sale ? "create_sale_bill" : "create_purchase_bill") : (sale ? "edit_sale_bill" : "edit_purchase_bill");
    // Copying a purchase asks for create_purchase_bill, editing an invoice for edit_sale_bill.
    // Without the right the tap ends here without a message.
    if (!granted(key))
        co_return;
    const QString failure = duplicate ? (sale ? QStringLiteral("Error duplicating invoice: ") : QStringLiteral("Error duplicating purchase: "))
                                      : (sale ? QStringLiteral("Error opening invoice: ") : QStringLiteral("Error opening purchase: "));
    try {
        // The request lives in the coroutine's frame, so it stays valid for as long as the editor
        // is awaited. Its purchase flag is the opposite of sale.
        DocumentEditorRequest request;
        request.purchase = !sale;
        request.documentId = id;
        request.isDuplicate = duplicate;
        request.type = DocumentType::bill;
        auto opening = DocumentEditorPages::open(this, request);
        const bool saved = co_await std::move(opening);
        // Closing the editor without saving gives false and leaves the lists alone. After a save
        // the dashboard reloads, and the message is shown only for a copied invoice.
        if (saved && self) {
            self->refreshDashboard();
            if (duplicate && sale)
                CommonSnackbar::showSuccess(QStringLiteral("Invoice duplicated successfully"));
        }
    } catch (const std::exception& e) {
        CommonSnackbar::showError(failure + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> MobileDashboard::printBill(bool sale, QString id)
{
    QPointer<MobileDashboard> self(this);
    const QString failure = sale ? QStringLiteral("Error printing invoice: ") : QStringLiteral("Error printing purchase: ");
    try {
        // The list may be older than the records: a bill deleted since it was drawn is reported
        // here and never reaches the printer.
        if (!getIt().get<DashboardRecords>()->billExists(sale, id)) {
            CommonSnackbar::showError(sale ? QStringLiteral("Invoice not found") : QStringLiteral("Purchase not found"));
            co_return;
        }
        const auto& print = DashboardRowActionHooks::openers().print;
        // The opener can be empty when no PDF module has been installed; that is reported here
        // instead of being called.
        if (!print) {
            CommonSnackbar::showError(failure + loc("dashPdfNotAvailable"));
            co_return;
        }
        // Each print renders its own file and reports its own outcome; nothing is said before the
        // print has been handed over.
        QCoro::Task<BillOutputResult> printing = print(this, sale, id);
        const BillOutputResult r = co_await std::move(printing);
        // A failure is reported for both kinds of bill, a completed print only for a purchase, and
        // a cancelled print not at all.
        if (r.kind == BillOutputResult::Kind::failed)
            CommonSnackbar::showError(failure + r.error);
        else if (r.kind == BillOutputResult::Kind::done && !sale)
            CommonSnackbar::showSuccess(QStringLiteral("Purchase printed successfully"));
    } catch (const std::exception& e) {
        CommonSnackbar::showError(failure + QString::fromUtf8(e.what()));
    }
}

// After the await only the result and the prepared text are used, no member, so the coroutine can
// finish even when the dashboard is gone.
QCoro::Task<void> MobileDashboard::downloadBill(bool sale, QString id)
{
    const QString failure = sale ? QStringLiteral("Error downloading invoice: ") : QStringLiteral("Error downloading purchase: ");
    try {
        if (!getIt().get<DashboardRecords>()->billExists(sale, id)) {
            CommonSnackbar::showError(sale ? QStringLiteral("Invoice not found") : QStringLiteral("Purchase not found"));
            co_return;
        }
        const auto& download = DashboardRowActionHooks::openers().download;
        if (!download) {
            CommonSnackbar::showError(failure + loc("dashPdfNotAvailable"));
            co_return;
        }
        QCoro::Task<BillOutputResult> saving = download(this, sale, id);
        const BillOutputResult r = co_await std::move(saving);
        // Failed gives the reason and done the path of the saved file; cancelled matches neither
        // branch and ends silently.
        if (r.kind == BillOutputResult::Kind::failed)
            CommonSnackbar::showError(failure + r.error);
        else if (r.kind == BillOutputResult::Kind::done)
            CommonSnackbar::showSuccess(locFormat("dashPdfSavedTo", {r.path}));
    } catch (const std::exception& e) {
        CommonSnackbar::showError(failure + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> MobileDashboard::itemAction(ItemAction action, QString itemId)
{
    QPointer<MobileDashboard> self(this);
    const QString failure = action == ItemAction::detail ? QStringLiteral("Error opening item detail: ")
                            : action == ItemAction::edit ? QStringLiteral("Error opening item edit: ")
                                                         : QStringLiteral("Error opening adjust stock dialog: ");
    try {
        // The rights are asked at the tap, since they may have changed after the menu was drawn.
        // Opening the detail asks for none here; editing needs edit_item and adjusting needs
        // stock_adjustment.
        if (action == ItemAction::edit && !granted("edit_item"))
            co_return;
        if (action == ItemAction::adjustStock && !granted("stock_adjustment"))
            co_return;
        // itemId is moved into the call and is empty or unspecified afterwards; the failure text
        // was chosen earlier and does not depend on it.
        QCoro::Task<std::optional<bool>> opening = DashboardRowActionHooks::openItemPanel(this, action, std::move(itemId));
        const std::optional<bool> changed = co_await std::move(opening);
        // No value means that no panel exists for the action, which differs from false, where the
        // panel was shown and nothing changed.
        if (!changed) {
            CommonSnackbar::showError(failure + loc("dashScreenNotAvailable"));
            co_return;
        }
        // Reloads only after a real change, and only if the dashboard outlived the panel.
        if (*changed && self)
            self->refreshDashboard();
    } catch (const std::exception& e) {
        CommonSnackbar::showError(failure + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> MobileDashboard::askToExit()
{
    // A second Back while the question is open returns here, so two questions are never stacked.
    // The flag has to be set before the await, because other key events are handled during the
    // wait.
    if (m_asking)
        co_return;
    m_asking = true;
    QPointer<MobileDashboard> self(this);
    // The options stay in the coroutine's frame and so remain valid until the answer arrives.
    const DeleteAlertDialog::Options o{.title = loc("phlExitApp"), .message = loc("phlExitQuestion"), .confirmText = loc("phlExit"),
                                       .cancelText = loc("cancel")};
    QCoro::Task<bool> asking = DeleteAlertDialog::confirmed(this, o);
    const bool answer = co_await std::move(asking);
    // m_asking belongs to the dashboard, so self must be tested before the flag is written.
    if (!self)
        co_return;
    // Cleared for either answer; otherwise a user who declined once could not be asked again.
    self->m_asking = false;
    // The window closes as when the user closes it: pages are asked to go, the database and the
    // stores are closed by the program's own end, not cut off.
    if (answer) {
        // close() sends a close event that the window may refuse, so the program can still be
        // running after this.
        if (QWidget* w = self->window())
            w->close();
    }
}

// Done on showing and not in the constructor, because the dashboard may be placed inside its page
// only after it is built.
void MobileDashboard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The phone page around the dashboard handles the Back key; with nothing to go back to, the
    // dashboard asks whether to leave the program.
    for (QWidget* p = parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<MobilePage*>(p)) {
            // A widget can be shown many times. Removing before installing leaves a single
            // registration and puts this filter last, and Qt calls the filter installed last
            // first, ahead of the page's own key handling.
            p->removeEventFilter(this);
            p->installEventFilter(this);
            break;
        }
    }
}

// Sees the events sent to the MobilePage. Whatever is not handled here goes to the base class,
// which lets it pass on to the page.
bool MobileDashboard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Back) {
            const Navigator* nav = Navigator::of(this);
            // Asks only when Back has nothing else to do: an open overlay or a page to return to
            // leaves the key to others. A missing navigator counts as having nothing to go back
            // to.
            if (!ModalOverlay::of(this) && (!nav || !nav->canPop())) {
                // Returns at its first wait, so the filter does not block. Returning true then
                // uses up the key, and the page does not act on it as well.
                askToExit();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
