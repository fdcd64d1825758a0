#include "screens/sale_editor/sale_editor_services.h"

#include "cubit/sale/sale_cubit.h"
#include "generated/app_localizations.h"
#include "widgets/document_editor/document_editor_pages.h"
#include "screens/parties/party_form_desktop.h"
#include "screens/payments/payment_history_dialog_desktop.h"
#include "screens/payments/payment_link_dialog_desktop.h"
#include "screens/payments/mobile/payment_link_dialog_mobile.h"
#include "platform/layout_mode.h"
#include "screens/sale_editor/create_sale_order_screen_desktop.h"
#include "composition/service_locator.h"
#include "services/pdf/pdf_data_converter.h"
#include "services/pdf/pdf_repository.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/document_editor/document_editor_hooks.h"

namespace sale_editor_services {

namespace {

std::optional<QString> textAt(const OrderedJson& m, const char* key)
{
    const auto it = m.find(key);
    if (it == m.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

std::optional<double> numberAt(const OrderedJson& m, const char* key)
{
    const auto it = m.find(key);
    if (it == m.end() || !it->is_number())
        return std::nullopt;
    return it->get<double>();
}

// Print after save: the stored document found by the id the save returned, made into its invoice
// PDF and handed to the print dialog. A failure is shown, never taken for a print.
QCoro::Task<void> printSavedSale(QWidget*, QString saleId, DocumentType type)
{
    try {
        const auto sale = getIt().create<SaleCubit>()->storedSale(saleId);
        if (!sale)
            throw std::runtime_error("the saved document was not found");
        QCoro::Task<PdfOutput> making = savedSaleInvoicePdf(*sale, saleId, type);
        const PdfOutput out = co_await std::move(making);
        if (!out.saved() || out.path.isEmpty())
            co_return;
        QCoro::Task<void> printing = getIt().get<PdfRepository>()->printPdf(out.path);
        co_await std::move(printing);
    } catch (const std::exception& e) {
        CommonSnackbar::showError(loc("printingFailedToPrint") + QString::fromUtf8(e.what()));
    }
}

// The phone layout links on the phone page, pushed like every other page of the phone.
QCoro::Task<std::optional<std::vector<PaymentLinkEntry>>> showLinkChooser(QWidget* context, PaymentLinkArgs args)
{
    if (LayoutMode::instance().isPhone())
        return showPaymentLinkDialogMobile(context, std::move(args));
    return showPaymentLinkDialogDesktop(context, std::move(args));
}

QCoro::Task<std::optional<OrderedJson>> openLinkDialog(PaymentLinkRequest request)
{
    PaymentLinkArgs args;
    args.party = request.party;
    args.paidAmount = request.paidAmount;
    args.paymentType = request.direction == 2 ? 2 : 1;
    args.existingLinks = linkEntriesOf(request.existingLinks);
    args.exceptionTransactionId = request.exceptionTransactionId;
    args.avoidTransactionId = request.avoidTransactionId;
    QCoro::Task<std::optional<std::vector<PaymentLinkEntry>>> choosing = showLinkChooser(request.context, std::move(args));
    const auto chosen = co_await std::move(choosing);
    if (!chosen)
        co_return std::nullopt;
    co_return linkMapsOf(*chosen);
}

QCoro::Task<void> openHistory(QWidget* context, QString partyName, OrderedJson linked, std::optional<QString> purchaseId,
                              std::optional<QString> saleId)
{
    PaymentHistoryArgs args;
    args.partyName = std::move(partyName);
    if (auto entries = linkEntriesOf(linked); !entries.empty())
        args.linkedPaymentData = std::move(entries);
    args.purchaseId = std::move(purchaseId);
    args.saleId = std::move(saleId);
    QCoro::Task<void> showing = showPaymentHistoryDialog(context, std::move(args));
    co_await std::move(showing);
}

QCoro::Task<std::optional<PartyModel>> openAddParty(QWidget* context, qint64 partyType, QString typedName)
{
    QCoro::Task<std::optional<PartyModel>> adding = showAddPartyDialog(context, partyType, std::move(typedName));
    co_return co_await std::move(adding);
}

} // namespace

OrderedJson linkMapsOf(const std::vector<PaymentLinkEntry>& entries)
{
    OrderedJson out = OrderedJson::array();
    for (const auto& e : entries) {
        if (e.transactionId.isEmpty())
            continue;
        OrderedJson m;
        m["transactionObj"] = e.transaction.toJson();
        m["transactionId"] = e.transactionId.toStdString();
        m["amount"] = e.amount;
        m["typeName"] = e.transaction.typeName ? OrderedJson(e.transaction.typeName->toStdString()) : OrderedJson(nullptr);
        m["remainingBalance"] = e.remainingBalance;
        if (e.balance)
            m["balance"] = *e.balance;
        out.push_back(std::move(m));
    }
    return out;
}

std::vector<PaymentLinkEntry> linkEntriesOf(const OrderedJson& maps)
{
    std::vector<PaymentLinkEntry> out;
    if (!maps.is_array())
        return out;
    for (const auto& m : maps) {
        if (!m.is_object())
            continue;
        const auto id = textAt(m, "transactionId");
        if (!id || id->isEmpty())
            continue;
        PaymentLinkEntry e;
        e.transactionId = *id;
        if (const auto obj = m.find("transactionObj"); obj != m.end() && obj->is_object()) {
            try {
                e.transaction = TransactionModel::fromJson(*obj);
            } catch (const std::exception&) {
                // An unreadable copy of the linked transaction: the link itself still counts.
            }
        }
        if (!e.transaction.id)
            e.transaction.id = *id;
        if (!e.transaction.typeName)
            e.transaction.typeName = textAt(m, "typeName");
        e.amount = numberAt(m, "amount").value_or(0.0);
        e.balance = numberAt(m, "balance");
        e.remainingBalance = numberAt(m, "remainingBalance").value_or(e.balance.value_or(e.amount) - e.amount);
        out.push_back(std::move(e));
    }
    return out;
}

SaleEditorOpening openingFor(const DocumentEditorRequest& request)
{
    auto text = [&](const char* key) -> std::optional<QString> {
        const QVariant v = request.routeArguments.value(QString::fromLatin1(key));
        if (v.typeId() != QMetaType::QString || v.toString().isEmpty())
            return std::nullopt;
        return v.toString();
    };
    SaleEditorOpening o;
    o.type = request.type;
    o.saleId = request.documentId;
    o.isDuplicate = request.isDuplicate;
    if (request.consolidatedSourceOrderIds)
        o.consolidatedSourceOrderIds = *request.consolidatedSourceOrderIds;
    o.convertFromSaleOrder = request.flag("convertFromSaleOrder");
    o.convertFromQuotation = request.flag("convertFromQuotation");
    o.convertFromSaleBill = request.flag("convertFromSaleBill");
    o.originalQuotationId = text("originalQuotationId");
    o.originalSaleId = text("originalSaleId");
    o.hosted = false;
    return o;
}

void install()
{
    if (!DocumentEditorHooks::printSale() && getIt().isRegistered<PdfRepository>())
        DocumentEditorHooks::printSale() = printSavedSale;
    if (!DocumentEditorHooks::linkDialog())
        DocumentEditorHooks::linkDialog() = openLinkDialog;
    if (!DocumentEditorHooks::historyPanel())
        DocumentEditorHooks::historyPanel() = openHistory;
    if (!DocumentEditorHooks::addParty())
        DocumentEditorHooks::addParty() = openAddParty;
    if (!DocumentEditorPages::isInstalled(false))
        DocumentEditorPages::install(false, [](const DocumentEditorRequest& request) -> QWidget* {
            return new CreateSaleOrderScreenDesktop(openingFor(request));
        });
}

QCoro::Task<PdfOutput> savedSaleInvoicePdf(SaleModel sale, QString saleId, DocumentType type)
{
    const PdfDocumentData data = getIt().get<PdfDataConverter>()->convertSaleOrderToPdfWithFetch(sale, saleId);
    const DocumentKind kind = DocumentKind::ofSale(type).value_or(DocumentKind::saleBill);
    auto repository = getIt().get<PdfRepository>();
    QCoro::Task<PdfOutput> making = repository->generateSaleOrderPdf(data, true, kind);
    PdfOutput out = co_await std::move(making);
    co_return out;
}

} // namespace sale_editor_services
