/*
 * Carries out what the dashboard's rows and calendar ask for. Bills open through
 * WorkspaceLauncher, while preview, print and download are coroutines that check that the bill
 * still exists, fetch the installed opener, await it and report through a snackbar. Item actions
 * go through DashboardRowActionHooks::openItemPanel and reload the dashboard when something
 * changed. Each coroutine catches std::exception itself, because the handlers in the constructor
 * drop the tasks and nobody else would see the error.
 */
#include "screens/dashboard/desktop_dashboard.h"

#include "cubit/dashboard/dashboard_core.h"
#include "cubit/dashboard/dashboard_records.h"
#include "composition/service_locator.h"
#include "models/item_with_available_quantity.h"
#include "generated/app_localizations.h"
#include "screens/dashboard/dashboard_row_action_hooks.h"
#include "platform/logger/logger.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/workspace/workspace_launcher.h"

#include <QPointer>

#include <exception>

// The tables, the calendar and the preview's "Edit" all arrive here, so the right is tested in
// this one place. Without it nothing opens and no message is shown.
void DesktopDashboard::navigateToSaleScreen(const QString& saleId)
{
    if (!hasPermissionFor(AppModule{QStringLiteral("edit_sale_bill"), QStringLiteral("Edit Sale Bill")}))
        return;
    WorkspaceLauncher::openSaleBill(this, saleId, false);
}

void DesktopDashboard::navigateToPurchaseScreen(const QString& purchaseId)
{
    if (!hasPermissionFor(AppModule{QStringLiteral("edit_purchase_bill"), QStringLiteral("Edit Purchase Bill")}))
        return;
    WorkspaceLauncher::openPurchaseBill(this, purchaseId, false);
}

void DesktopDashboard::handleDuplicateInvoice(const QString& saleId)
{
    // The last argument true asks for a copy; navigateToSaleScreen() passes false to open the bill
    // itself.
    WorkspaceLauncher::openSaleBill(this, saleId, true);
}

void DesktopDashboard::handleDuplicatePurchase(const QString& purchaseId)
{
    WorkspaceLauncher::openPurchaseBill(this, purchaseId, true);
}

QCoro::Task<void> DesktopDashboard::showPreview(bool sale, QString id)
{
    // The dashboard can be destroyed while the preview is open. QPointer then turns null, and
    // after the await the code goes through self instead of this.
    QPointer<DesktopDashboard> self(this);
    const QString failure = loc(sale ? "dashErrorPreviewingInvoice" : "dashErrorPreviewingPurchase");
    try {
        // The row was drawn earlier and its bill may have been deleted since, so the records are
        // asked again before a dialog opens.
        if (!getIt().get<DashboardRecords>()->billExists(sale, id)) {
            CommonSnackbar::showError(loc(sale ? "dashInvoiceNotFound" : "dashPurchaseNotFound"));
            co_return;
        }
        // An opener may be empty; calling an empty std::function would throw, so the user is told
        // that the PDF part is not available. The reference is used only up to the call, not after
        // the wait.
        const auto& preview = DashboardRowActionHooks::openers().preview;
        if (!preview) {
            CommonSnackbar::showError(failure + QStringLiteral(": ") + loc("dashPdfNotAvailable"));
            co_return;
        }
        // The right is asked before the dialog opens: it decides whether "Edit" is offered.
        const bool canEdit = sale ? hasPermissionFor(AppModule{QStringLiteral("edit_sale_bill"), QStringLiteral("Edit Sale Bill")})
                                  : hasPermissionFor(AppModule{QStringLiteral("edit_purchase_bill"), QStringLiteral("Edit Purchase Bill")});
        QCoro::Task<bool> shown = preview(this, sale, id, canEdit);
        const bool edit = co_await std::move(shown);
        // A true result means "Edit" was chosen. The navigate methods ask the right once more, so
        // one withdrawn while the preview was open still stops the editor.
        if (edit && self)
            sale ? self->navigateToSaleScreen(id) : self->navigateToPurchaseScreen(id);
    } catch (const std::exception& e) {
        if (!sale)
            loggerDavuveZaz().error(QStringLiteral("[DesktopDashboard] Error previewing purchase: ") + QString::fromUtf8(e.what()));
        CommonSnackbar::showError(failure);
    }
}

// Needs no QPointer: after the await it uses only values kept in the coroutine's frame and static
// calls, no member of the dashboard.
QCoro::Task<void> DesktopDashboard::printBill(bool sale, QString id)
{
    const QString failure = loc(sale ? "dashErrorPrintingInvoice" : "dashErrorPrintingPurchase");
    try {
        if (!getIt().get<DashboardRecords>()->billExists(sale, id)) {
            CommonSnackbar::showError(loc(sale ? "dashInvoiceNotFound" : "dashPurchaseNotFound"));
            co_return;
        }
        const auto& print = DashboardRowActionHooks::openers().print;
        if (!print) {
            CommonSnackbar::showError(failure + QStringLiteral(": ") + loc("dashPdfNotAvailable"));
            co_return;
        }
        QCoro::Task<BillOutputResult> printing = print(this, sale, id);
        const BillOutputResult r = co_await std::move(printing);
        // A PDF that could not be made or printed is reported, never passed over in silence.
        if (r.kind == BillOutputResult::Kind::failed) {
            loggerDavuveZaz().error(QStringLiteral("[DesktopDashboard] Error printing bill: ") + r.error);
            // The reason is added only when there is one, so an empty error does not leave a
            // dangling colon after the general text.
            CommonSnackbar::showError(r.error.isEmpty() ? failure : failure + QStringLiteral(": ") + r.error);
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[DesktopDashboard] Error printing %1: ").arg(sale ? QStringLiteral("invoice") : QStringLiteral("purchase"))
                                + QString::fromUtf8(e.what()));
        CommonSnackbar::showError(failure);
    }
}

QCoro::Task<void> DesktopDashboard::downloadBill(bool sale, QString id)
{
    const QString failure = loc("dashFailedToDownloadPdf");
    try {
        if (!getIt().get<DashboardRecords>()->billExists(sale, id)) {
            CommonSnackbar::showError(loc(sale ? "dashInvoiceNotFound" : "dashPurchaseNotFound"));
            co_return;
        }
        const auto& download = DashboardRowActionHooks::openers().download;
        if (!download) {
            CommonSnackbar::showError(failure + QLatin1Char(' ') + loc("dashPdfNotAvailable"));
            co_return;
        }
        QCoro::Task<BillOutputResult> saving = download(this, sale, id);
        const BillOutputResult r = co_await std::move(saving);
        // A cancelled download stays silent, since the user ended it; the other two outcomes each
        // get a message, success with the path of the saved file.
        switch (r.kind) {
        case BillOutputResult::Kind::done:
            CommonSnackbar::showSuccess(locFormat("dashPdfSavedTo", {r.path}));
            break;
        case BillOutputResult::Kind::cancelled:
            break;
        case BillOutputResult::Kind::failed:
            CommonSnackbar::showError(failure + QLatin1Char(' ') + r.error);
            break;
        }
    } catch (const std::exception& e) {
        CommonSnackbar::showError(failure + QLatin1Char(' ') + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> DesktopDashboard::itemAction(ItemAction action, QString itemId)
{
    QPointer<DesktopDashboard> self(this);
    // These point to string literals, which outlive the wait. The key is translated only when a
    // message is shown, so it appears in the language in use at that moment.
    const char* failureKey = action == ItemAction::detail ? "dashErrorOpeningItemDetail"
                             : action == ItemAction::edit ? "dashErrorOpeningItemEdit"
                                                          : "dashErrorOpeningAdjustStock";
    const char* logText = action == ItemAction::detail ? "[DesktopDashboard] Error opening item detail: "
                          : action == ItemAction::edit ? "[DesktopDashboard] Error opening item edit: "
                                                       : "[DesktopDashboard] Error opening adjust stock dialog: ";
    try {
        // The id is moved away here and must not be read below this line.
        QCoro::Task<std::optional<bool>> opening = DashboardRowActionHooks::openItemPanel(this, action, std::move(itemId));
        const std::optional<bool> changed = co_await std::move(opening);
        // The result has three cases: empty means no panel is available for this action, false
        // means it closed without a change, and true means the lists are out of date and must be
        // reloaded.
        if (!changed) {
            CommonSnackbar::showError(loc(failureKey) + QStringLiteral(": ") + loc("dashScreenNotAvailable"));
            co_return;
        }
        if (*changed && self)
            self->refreshDashboard();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QString::fromLatin1(logText) + QString::fromUtf8(e.what()));
        CommonSnackbar::showError(loc(failureKey));
    }
}
