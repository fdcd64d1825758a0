#include "screens/document_lists/document_list_flows.h"

#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "screens/document_lists/combine_sale_orders_dialog.h"
#include "widgets/document_editor/document_editor_pages.h"
#include "screens/document_lists/document_list_menus.h"
#include "screens/document_lists/document_list_model.h"
#include "platform/logger/logger.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/share_bottom_sheet.h"
#include "utils/share_helper.h"
#include "widgets/workspace/workspace_launcher.h"

using K = DocumentKind;

namespace {

std::shared_ptr<DocumentPdfService>& pdfService()
{
    static std::shared_ptr<DocumentPdfService> service;
    return service;
}

DocumentPaymentPanels& paymentPanels()
{
    static DocumentPaymentPanels panels;
    return panels;
}

QString number(const DocumentListRow& row)
{
    return row.orderNo().value_or(QString());
}

QString fmt(const char* key, const QString& arg)
{
    return locFormat(key, {arg});
}

} // namespace

void DocumentPdfService::install(std::shared_ptr<DocumentPdfService> service)
{
    pdfService() = std::move(service);
}

std::shared_ptr<DocumentPdfService> DocumentPdfService::current()
{
    return pdfService();
}

void DocumentPaymentPanels::install(DocumentPaymentPanels panels)
{
    paymentPanels() = std::move(panels);
}

const DocumentPaymentPanels& DocumentPaymentPanels::current()
{
    return paymentPanels();
}

QCoro::Task<DocumentPdfResult> DocumentPdfService::shareFile(QWidget*, DocumentKind, DocumentListRow)
{
    co_return DocumentPdfResult{false, loc("docListPdfUnavailable"), {}};
}

DocumentListFlows::DocumentListFlows(QWidget* screen, DocumentListController* controller, bool fullPages)
    : m_screen(screen)
    , m_controller(controller)
    , m_kind(controller->kind())
    , m_fullPages(fullPages)
{
}

// --- texts ---------------------------------------------------------------------------------------

QString DocumentListFlows::deleteTitle(K kind)
{
    switch (kind) {
    case K::saleOrder: return loc("docListDeleteSaleOrderTitle");
    case K::saleBill: return loc("docListDeleteSaleBillTitle");
    case K::saleReturn: return loc("docListDeleteSaleReturnTitle");
    case K::quotation: return loc("docListDeleteQuotationTitle");
    case K::purchaseOrder: return loc("docListDeletePurchaseOrderTitle");
    case K::purchaseBill: return loc("docListDeletePurchaseBillTitle");
    case K::purchaseReturn: return loc("docListDeletePurchaseReturnTitle");
    }
    return {};
}

QString DocumentListFlows::deleteMessage(K kind, const DocumentListRow& row)
{
    switch (kind) {
    case K::saleOrder: return fmt("docListDeleteSaleOrderMessage", number(row));
    case K::saleBill: return fmt("docListDeleteSaleBillMessage", row.formattedNumber());
    case K::saleReturn: return fmt("docListDeleteSaleReturnMessage", number(row));
    case K::quotation: return fmt("docListDeleteQuotationMessage", number(row));
    case K::purchaseOrder: return fmt("docListDeletePurchaseOrderMessage", number(row));
    case K::purchaseBill: return fmt("docListDeletePurchaseBillMessage", number(row));
    case K::purchaseReturn: return fmt("docListDeletePurchaseReturnMessage", number(row));
    }
    return {};
}

QString DocumentListFlows::deletedToast(K kind, const DocumentListRow& row, const std::optional<QString>& deleted)
{
    const QString n = deleted.value_or(QString());
    switch (kind) {
    case K::saleOrder: return fmt("docListDeletedSaleOrder", n);
    case K::saleBill: return fmt("docListDeletedSaleBill", row.formattedNumber());
    case K::saleReturn: return QStringLiteral("Sale return / credit note %1 has been successfully deleted.").arg(n);
    case K::quotation: return fmt("docListDeletedQuotation", n);
    case K::purchaseOrder: return fmt("docListDeletedPurchaseOrder", n);
    case K::purchaseBill: return fmt("docListDeletedPurchaseBill", n);
    case K::purchaseReturn: return fmt("docListDeletedPurchaseReturn", n);
    }
    return {};
}

QString DocumentListFlows::refusalToast(K kind, const DocumentListRow& row)
{
    return kind == K::saleOrder ? fmt("docListSaleOrderCompleted", number(row)) : fmt("docListPurchaseOrderCompleted", number(row));
}

QString DocumentListFlows::previewFailure(K kind, const QString& error)
{
    switch (kind) {
    case K::saleOrder: return fmt("docListErrorPreviewSaleOrder", error);
    case K::quotation: return fmt("docListErrorPreviewQuotation", error);
    case K::purchaseOrder: return fmt("docListErrorPreviewPurchaseOrder", error);
    case K::saleBill:
    case K::saleReturn: return QStringLiteral("Failed to show preview: ") + error;
    default: return fmt("docListFailedPreview", error);
    }
}

QString DocumentListFlows::printFailure(K kind, const QString& error)
{
    switch (kind) {
    case K::saleOrder: return QStringLiteral("Error printing sale order: ") + error;
    case K::saleBill: return QStringLiteral("Failed to print sale bill: ") + error;
    case K::saleReturn: return QStringLiteral("Failed to print sale return / credit note: ") + error;
    case K::quotation: return fmt("docListErrorPrintQuotation", error);
    case K::purchaseOrder: return fmt("docListErrorPrintPurchaseOrder", error);
    case K::purchaseBill: return fmt("docListFailedPrintPurchaseBill", error);
    case K::purchaseReturn: return fmt("docListFailedPrintPurchaseReturn", error);
    }
    return error;
}

QString DocumentListFlows::downloadFailure(K kind, const QString& error)
{
    switch (kind) {
    case K::saleOrder: return QStringLiteral("Failed to download PDF: ") + error;
    case K::saleBill: return QStringLiteral("Failed to download sale bill PDF: ") + error;
    case K::saleReturn: return QStringLiteral("Failed to download sale return / credit note PDF: ") + error;
    case K::quotation: return fmt("docListErrorDownloadQuotation", error);
    case K::purchaseBill: return fmt("docListFailedDownloadPurchaseBill", error);
    default: return fmt("docListFailedDownloadPdf", error);
    }
}

QString DocumentListFlows::downloadSuccess(K kind, const DocumentListRow& row, const QString& path)
{
    switch (kind) {
    case K::saleOrder: return locFormat("docListSaleOrderDownloaded", {number(row), path});
    case K::saleBill: return QStringLiteral("Sale bill PDF downloaded successfully to: ") + path;
    case K::saleReturn: return QStringLiteral("Sale Return / Credit Note PDF downloaded successfully to: ") + path;
    case K::quotation: return fmt("docListQuotationSaved", path);
    case K::purchaseOrder: return locFormat("docListPurchaseOrderDownloaded", {number(row), path});
    case K::purchaseBill: return fmt("docListPurchaseBillDownloaded", path);
    case K::purchaseReturn: return fmt("docListPurchaseReturnDownloaded", path);
    }
    return path;
}

// --- flows ---------------------------------------------------------------------------------------

namespace {

QCoro::Task<void> nothing()
{
    co_return;
}

QVariantMap conversion(const QString& flag, std::optional<QString> quotationId = std::nullopt)
{
    QVariantMap args{{flag, true}};
    if (quotationId)
        args.insert(QStringLiteral("originalQuotationId"), *quotationId);
    return args;
}

} // namespace

QCoro::Task<void> DocumentListFlows::run(QString key, DocumentListRow row)
{
    if (!m_controller || !m_screen)
        return nothing();
    // The right is asked now, not taken from when the menu was drawn.
    const DocumentListPermissions p = m_controller->currentPermissions();
    const DocumentStatus status = row.status();
    const bool orders = m_kind == K::saleOrder || m_kind == K::purchaseOrder;
    const bool bills = m_kind == K::saleBill || m_kind == K::purchaseBill;
    if (key == QStringLiteral("view_edit")) {
        if (p.canEdit && (m_kind != K::quotation || DocumentListMenus::quotationEditable(status)))
            return edit(row, false);
    } else if (key == QStringLiteral("duplicate")) {
        if (p.canCreate)
            return edit(row, true);
    } else if (key == QStringLiteral("delete")) {
        if (p.canDelete)
            return remove(row);
    } else if (key == QStringLiteral("convert")) {
        if (orders && p.canConvertToBill && status == DocumentStatus::active)
            return openEditor(DocumentType::bill, row.documentId(), false,
                              conversion(m_kind == K::purchaseOrder ? QStringLiteral("convertFromPurchaseOrder")
                                                                     : QStringLiteral("convertFromSaleOrder")));
    } else if (key == QStringLiteral("to_invoice") || key == QStringLiteral("convert_to_invoice")) {
        if (m_kind == K::quotation && DocumentListMenus::quotationConvertible(status) && p.canConvertToBill)
            return openEditor(DocumentType::bill, row.documentId(), false, conversion(QStringLiteral("convertFromQuotation"), row.documentId()));
    } else if (key == QStringLiteral("to_sale_order") || key == QStringLiteral("convert_to_sale_order")) {
        if (m_kind == K::quotation && DocumentListMenus::quotationConvertible(status) && p.canConvertToOrder)
            return openEditor(DocumentType::order, row.documentId(), false, conversion(QStringLiteral("convertFromQuotation"), row.documentId()));
    } else if (key == QStringLiteral("convert_to_return")) {
        if (bills && p.canReturn)
            return openEditor(DocumentType::returnNote, row.documentId(), false,
                              conversion(m_kind == K::purchaseBill ? QStringLiteral("convertFromPurchaseBill")
                                                                    : QStringLiteral("convertFromSaleBill")));
    } else if (key == QStringLiteral("make_payment")) {
        if (bills && p.canMakePayment)
            return makePayment(row);
    } else if (key == QStringLiteral("payment_history")) {
        if (!DocumentListProfile::of(m_kind).orderStyle && p.canMakePayment)
            return paymentHistory(row);
    } else if (key == QStringLiteral("mark_sent")) {
        if (m_kind == K::quotation && p.canEdit && status == DocumentStatus::draft)
            return setQuotationStatus(row, DocumentStatus::sent);
    } else if (key == QStringLiteral("mark_accepted") || key == QStringLiteral("mark_rejected")) {
        if (m_kind == K::quotation && p.canEdit && status == DocumentStatus::sent)
            return setQuotationStatus(row, key == QStringLiteral("mark_accepted") ? DocumentStatus::accepted : DocumentStatus::rejected);
    } else if (key == QStringLiteral("preview") || key == QStringLiteral("print") || key == QStringLiteral("download")
               || key == QStringLiteral("download_pdf") || key == QStringLiteral("thermal_print_receipt")
               || key == QStringLiteral("print_thermal_receipt")) {
        return pdf(key, row);
    } else if (key == QStringLiteral("share")) {
        return share(row);
    }
    return nothing();
}

QCoro::Task<void> DocumentListFlows::createNew()
{
    if (!m_controller || !m_controller->currentPermissions().canCreate)
        co_return;
    if (m_kind == K::saleBill && !m_fullPages) {
        WorkspaceLauncher::openSaleBill(m_screen);
        co_return;
    }
    if (m_kind == K::purchaseBill && !m_fullPages) {
        WorkspaceLauncher::openPurchaseBill(m_screen);
        co_return;
    }
    QVariantMap routeArgs;
    auto opening = openEditor(m_kind.type(), std::nullopt, false, std::move(routeArgs));
    co_await std::move(opening);
}

QCoro::Task<void> DocumentListFlows::combineOrders()
{
    if (!m_controller || m_kind != K::saleOrder || !m_controller->currentPermissions().canConvertToBill)
        co_return;
    const auto ids = co_await CombineSaleOrdersDialog::show(m_screen);
    if (!ids || ids->empty() || !m_screen)
        co_return;
    QVariantMap routeArgs;
    std::optional<std::vector<QString>> sources = *ids;
    auto opening = openEditor(DocumentType::bill, std::nullopt, false, std::move(routeArgs), std::move(sources));
    co_await std::move(opening);
}

QCoro::Task<void> DocumentListFlows::edit(DocumentListRow row, bool duplicate)
{
    if (m_kind == K::saleBill && !m_fullPages) {
        WorkspaceLauncher::openSaleBill(m_screen, row.documentId(), duplicate);
        co_return;
    }
    if (m_kind == K::purchaseBill && !m_fullPages) {
        WorkspaceLauncher::openPurchaseBill(m_screen, row.documentId(), duplicate);
        co_return;
    }
    std::optional<QString> id = row.documentId();
    QVariantMap routeArgs;
    auto opening = openEditor(m_kind.type(), std::move(id), duplicate, std::move(routeArgs));
    co_await std::move(opening);
}

QCoro::Task<void> DocumentListFlows::openEditor(DocumentType type, std::optional<QString> id, bool duplicate, QVariantMap routeArgs,
                                                std::optional<std::vector<QString>> sources)
{
    if (!m_screen)
        co_return;
    DocumentEditorRequest request;
    request.purchase = m_kind.isPurchase();
    request.documentId = std::move(id);
    request.isDuplicate = duplicate;
    request.type = type;
    request.routeArguments = std::move(routeArgs);
    request.consolidatedSourceOrderIds = std::move(sources);
    const bool saved = co_await DocumentEditorPages::open(m_screen, request);
    // The reload keeps every filter the bar shows.
    if (saved && m_controller)
        m_controller->reloadAfterChange();
}

QCoro::Task<void> DocumentListFlows::remove(DocumentListRow row)
{
    if ((m_kind == K::saleOrder || m_kind == K::purchaseOrder) && row.type() == DocumentType::order && row.status() == DocumentStatus::completed) {
        CommonSnackbar::showError(refusalToast(m_kind, row));
        co_return;
    }
    if (m_kind == K::quotation && !DocumentListMenus::quotationDeletable(row.status()))
        co_return;
    const DeleteAlertDialog::Options o{.title = deleteTitle(m_kind), .message = deleteMessage(m_kind, row)};
    const bool confirmed = co_await DeleteAlertDialog::confirmed(m_screen, o);
    if (!confirmed || !m_controller)
        co_return;
    QPointer<QWidget> screen = m_screen;
    const QString id = row.documentId();
    auto deleting = m_controller->deleteDocument(id);
    const auto deleted = co_await std::move(deleting);
    if (deleted && screen)
        CommonSnackbar::showSuccess(deletedToast(m_kind, row, *deleted));
}

QCoro::Task<void> DocumentListFlows::makePayment(DocumentListRow row)
{
    const bool purchase = m_kind == K::purchaseBill;
    if (row.partyId().isEmpty()) {
        CommonSnackbar::showError(purchase ? loc("docListNoVendorForPayment")
                                           : QString::fromUtf8("Cannot make payment: No customer associated with this sale."));
        co_return;
    }
    const auto& panels = DocumentPaymentPanels::current();
    if (!panels.createPayment) {
        CommonSnackbar::showError(fmt("docListPaymentDialogError", loc("docListPaymentsUnavailable")));
        co_return;
    }
    QPointer<DocumentListController> controller = m_controller;
    try {
        const qint64 direction = code(purchase ? PaymentDirection::paymentOut : PaymentDirection::paymentIn);
        auto creating = panels.createPayment(m_screen, direction, row);
        const bool saved = co_await std::move(creating);
        if (saved && controller)
            controller->reloadAfterChange();
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        loggerDavuveZaz().error((purchase ? QString::fromUtf8("Error opening payment dialog: ")
                                          : QString::fromUtf8("(Desktop)Error opening payment dialog: "))
                                + text);
        CommonSnackbar::showError(fmt("docListPaymentDialogError", text));
    }
}

QCoro::Task<void> DocumentListFlows::paymentHistory(DocumentListRow row)
{
    const bool purchase = m_kind.isPurchase();
    if (row.partyId().isEmpty()) {
        CommonSnackbar::showError(purchase ? loc("docListNoVendorForHistory")
                                           : QString::fromUtf8("Cannot show payment history: Customer information not available."));
        co_return;
    }
    const auto& panels = DocumentPaymentPanels::current();
    if (!panels.paymentHistory) {
        CommonSnackbar::showError(loc("docListPaymentsUnavailable"));
        co_return;
    }
    const QString partyName = row.partyName();
    auto showing = panels.paymentHistory(m_screen, partyName, row);
    co_await std::move(showing);
}

QCoro::Task<void> DocumentListFlows::setQuotationStatus(DocumentListRow row, DocumentStatus status)
{
    QPointer<DocumentListController> controller = m_controller;
    QPointer<QWidget> screen = m_screen;
    QString error;
    try {
        const QString id = row.documentId();
        auto updating = m_controller->updateQuotationStatus(id, status);
        co_await std::move(updating);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (!screen || !controller)
        co_return;
    if (!error.isEmpty()) {
        CommonSnackbar::showError(fmt("docListFailedUpdateStatus", error));
        co_return;
    }
    const qint64 stored = code(status);
    const QString name = stored >= code(DocumentStatus::active) && stored <= code(DocumentStatus::converted)
                             ? DocumentListModel::statusName(stored) : QString();
    CommonSnackbar::showSuccess(fmt("docListQuotationStatusUpdated", name));
    controller->loadData();
}

QCoro::Task<void> DocumentListFlows::pdf(QString key, DocumentListRow row)
{
    const auto service = DocumentPdfService::current();
    const QString missing = loc("docListPdfUnavailable");
    QPointer<QWidget> screen = m_screen;
    const int flow = key == QLatin1String("preview") ? 0 : key == QLatin1String("print") ? 1
                     : (key == QLatin1String("download") || key == QLatin1String("download_pdf")) ? 2 : 3;
    if (flow == 0) {
        DocumentPdfResult r{false, missing, {}};
        if (service) {
            auto task = service->preview(m_screen, m_kind, row);
            r = co_await std::move(task);
        }
        if (!r.ok)
            CommonSnackbar::showError(previewFailure(m_kind, r.error));
    } else if (flow == 1) {
        DocumentPdfResult r{false, missing, {}};
        if (service) {
            auto task = service->print(m_screen, m_kind, row);
            r = co_await std::move(task);
        }
        if (!r.ok)
            CommonSnackbar::showError(printFailure(m_kind, r.error));
    } else if (flow == 2) {
        DocumentPdfResult r{false, missing, {}};
        if (service) {
            auto task = service->download(m_screen, m_kind, row);
            r = co_await std::move(task);
        }
        if (!r.ok)
            CommonSnackbar::showError(downloadFailure(m_kind, r.error));
        else if (!r.filePath.isEmpty() && screen)
            CommonSnackbar::showSuccess(downloadSuccess(m_kind, row, r.filePath));
    } else {
        DocumentPdfResult r{false, missing, {}};
        if (service) {
            auto task = service->thermalReceipt(m_screen, m_kind, row);
            r = co_await std::move(task);
        }
        if (!r.ok && !r.error.isEmpty())
            CommonSnackbar::showError(printFailure(m_kind, r.error));
    }
}

QCoro::Task<void> DocumentListFlows::share(DocumentListRow row)
{
    const auto service = DocumentPdfService::current();
    QPointer<QWidget> screen = m_screen;
    DocumentPdfResult r{false, loc("docListPdfUnavailable"), {}};
    if (service) {
        auto task = service->shareFile(m_screen, m_kind, row);
        r = co_await std::move(task);
    }
    if (!screen)
        co_return;
    if (!r.ok || r.filePath.isEmpty()) {
        CommonSnackbar::showError(printFailure(m_kind, r.error));
        co_return;
    }
    auto sheet = ShareBottomSheet::share(screen, r.filePath, QString());
    co_await sheet;
}
