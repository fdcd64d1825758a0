/*
 * Supplies the default openers behind the dashboard's row actions, three for bills and three for
 * items. installDefault() puts them into the empty places of the shared set in
 * DashboardRowActionHooks. The bill openers load a record by its id, convert it to printable data
 * and pass that to DocumentPdfSteps. The item openers choose between a phone page and a desktop
 * panel where both exist, wait until it is closed and answer whether the dashboard should reload.
 */
#include "screens/dashboard/dashboard_row_action_openers.h"

#include "composition/holders_from_registry.h"
#include "cubit/dashboard/dashboard_core.h"
#include "cubit/dashboard/dashboard_records.h"
#include "generated/app_localizations.h"
#include "platform/layout_mode.h"
#include "screens/document_lists/document_list_pdf_service.h"
#include "screens/inventory/adjustment/adjust_stock_desktop.h"
#include "screens/items/item_detail_screen_desktop.h"
#include "screens/items/item_form_desktop.h"
#include "screens/items/mobile/item_detail_screen_mobile.h"
#include "screens/items/mobile/item_form_mobile.h"
#include "models/item_with_available_quantity.h"
#include "models/purchase_model.h"
#include "models/sale_model.h"
#include "composition/service_locator.h"
#include "services/pdf/pdf_data_converter.h"
#include "services/pdf/pdf_repository.h"
#include "widgets/common/right_side_modal.h"

#include <QPointer>

#include <stdexcept>

namespace {

// A bill's printable data with its number; throws when the bill is gone or unreadable.
struct Bill {
    PdfDocumentData data;
    std::optional<QString> number;
};

// Sales and purchases are looked up separately, so the flag has to match the kind of id. The
// exception text becomes the result's error in print() and download(); preview() lets the
// exception pass to its caller.
Bill loadBill(bool sale, const QString& id)
{
    if (sale) {
        const auto s = getIt().get<DashboardRecords>()->findSale(id);
        if (!s)
            throw std::runtime_error("Invoice not found");
        return {getIt().get<PdfDataConverter>()->convertSaleOrderToPdfWithFetch(*s), s->orderNo};
    }
    const auto p = getIt().get<DashboardRecords>()->findPurchase(id);
    if (!p)
        throw std::runtime_error("Purchase not found");
    return {getIt().get<PdfDataConverter>()->convertPurchaseOrderToPdfWithFetch(*p), p->orderNo};
}

bool hasNumber(const Bill& bill)
{
    return bill.number && !bill.number->isEmpty();
}

DocumentKind kindOf(bool sale)
{
    return sale ? DocumentKind::saleBill : DocumentKind::purchaseBill;
}

// A download with no file is a cancelled save dialog; a print has no file of its own.
BillOutputResult outcome(const DocumentPdfResult& r, bool download)
{
    // Failure is tested first, so a failed download, which may have no path either, is not taken
    // for a cancelled one. With ok set and an empty path, a download is cancelled but a print is
    // done.
    if (!r.ok)
        return {BillOutputResult::Kind::failed, {}, r.error};
    if (download && r.filePath.isEmpty())
        return {BillOutputResult::Kind::cancelled, {}, {}};
    return {BillOutputResult::Kind::done, r.filePath, {}};
}

QCoro::Task<bool> preview(QWidget* context, bool sale, QString id, bool canEdit)
{
    const Bill bill = loadBill(sale, id);
    // Without a number, a sale with id 42 is titled with 42, while a purchase shows "N/A".
    const QString number = hasNumber(bill) ? *bill.number : (sale ? id : QStringLiteral("N/A"));
    QCoro::Task<QString> rendering = DocumentPdfSteps::temporaryFile(bill.data, sale ? QStringLiteral("sale_bill") : QStringLiteral("purchase_bill"),
                                                                     kindOf(sale));
    const QString path = co_await std::move(rendering);
    if (!context)
        co_return false;
    std::vector<DocumentPreviewDialog::Button> buttons{{loc("close"), QString()}};
    if (canEdit)
        buttons.push_back({loc("dashMenuEdit"), QStringLiteral("edit")});
    const QString title = loc(sale ? "pdfPreviewTitle" : "dash2PurchasePreview") + QStringLiteral(" - ") + number;
    auto* dialog = new DocumentPreviewDialog(title, path, std::move(buttons), 0.8, context->window());
    dialog->setObjectName(QStringLiteral("dashboardBillPreview"));
    dialog->exec();
    // exec() returns once the dialog is closed. The choice is read before the dialog is given up
    // for deletion, and closing it any way other than "Edit" gives false.
    const bool edit = dialog->chosen() == QLatin1String("edit");
    dialog->deleteLater();
    co_return edit;
}

QCoro::Task<BillOutputResult> print(QWidget*, bool sale, QString id)
{
    PdfDocumentData data;
    // Only the loading is guarded here; a failure of the print step comes back in its result and
    // is translated by outcome().
    try {
        data = loadBill(sale, id).data;
    } catch (const std::exception& e) {
        co_return BillOutputResult{BillOutputResult::Kind::failed, {}, QString::fromUtf8(e.what())};
    }
    QCoro::Task<DocumentPdfResult> printing =
        DocumentPdfSteps::print(std::move(data), sale ? QStringLiteral("sale_bill") : QStringLiteral("purchase_bill"), kindOf(sale));
    const DocumentPdfResult printed = co_await std::move(printing);
    co_return outcome(printed, false);
}

QCoro::Task<BillOutputResult> download(QWidget*, bool sale, QString id)
{
    Bill bill;
    try {
        bill = loadBill(sale, id);
    } catch (const std::exception& e) {
        co_return BillOutputResult{BillOutputResult::Kind::failed, {}, QString::fromUtf8(e.what())};
    }
    // An invoice is saved as "invoice_<number>_<time>.pdf", a purchase under its order number.
    const QString prefix = sale ? QStringLiteral("invoice") : QStringLiteral("purchase_") + (hasNumber(bill) ? *bill.number : id);
    // A purchase numbered PO-7 gets the prefix "purchase_PO-7"; without a number, id 42 gives
    // "purchase_42". The prefix is built before the data is moved out of the bill.
    QCoro::Task<DocumentPdfResult> saving = DocumentPdfSteps::download(std::move(bill.data), prefix, kindOf(sale));
    const DocumentPdfResult saved = co_await std::move(saving);
    co_return outcome(saved, true);
}

QCoro::Task<bool> itemDetail(QWidget* context, ItemWithAvailableQuantity item)
{
    const ItemHolders holders = itemHoldersFromRegistry();
    const ItemWithRelational shown = item.item;
    if (LayoutMode::instance().isPhone()) {
        // The phone layout shows the detail as a page of its own, pushed over the dashboard.
        QCoro::Task<void> page = ItemDetailScreenMobile::open(context, shown, holders);
        co_await std::move(page);
        // The page returns no value, so a change cannot be ruled out and the dashboard is told to
        // reload.
        co_return true;
    }
    QCoro::Task<QVariant> panel = showRightSideModal([holders, shown] { return new ItemDetailScreenDesktop(shown, holders); }, context, 0.8);
    co_await std::move(panel);
    // Stock movements can be changed or deleted from the detail panel.
    co_return true;
}

QCoro::Task<bool> editItem(QWidget* context, ItemWithAvailableQuantity item)
{
    // Without the right no form opens, and false spares the dashboard a reload.
    if (!itemsEnsureRight(QStringLiteral("edit_item")))
        co_return false;
    std::optional<UnitConversationWithUnit> conversion;
    const auto& conversionId = item.item.item.unitConversationId;
    // An absent id and an empty one both mean that the item has no unit conversion; the form then
    // gets an empty optional.
    if (conversionId && !conversionId->isEmpty())
        conversion = getIt().get<DashboardRecords>()->findUnitConversion(*conversionId);
    const ItemHolders holders = itemHoldersFromRegistry();
    const ItemWithRelational edited = item.item;
    if (LayoutMode::instance().isPhone()) {
        auto page = ItemFormMobile::open(context, holders, edited, conversion);
        co_return co_await page;
    }
    // The form's callback and this coroutine both own the flag, so it stays valid whichever of
    // them ends first.
    auto saved = std::make_shared<bool>(false);
    QCoro::Task<QVariant> panel = showRightSideModal(
        [holders, edited, conversion, saved] { return new ItemFormDesktop(holders, edited, conversion, [saved] { *saved = true; }); }, context, 0.82);
    const QVariant result = co_await std::move(panel);
    // Either sign of a save is enough: the callback has run, or the panel closed with a true
    // value. A panel that saved and was then closed without a value still gives true.
    co_return *saved || (result.isValid() && result.toBool());
}

QCoro::Task<bool> adjustStock(QWidget* context, ItemWithAvailableQuantity item)
{
    if (!itemsEnsureRight(QStringLiteral("stock_adjustment")))
        co_return false;
    const ItemHolders holders = itemHoldersFromRegistry();
    AdjustStockData data;
    data.item = item.item.item;
    auto saved = std::make_shared<bool>(false);
    QCoro::Task<void> dialog = AdjustStockDesktop::show(context, std::move(data), holders.warehouses, holders.movements, [saved] { *saved = true; });
    co_await std::move(dialog);
    // The dialog's task carries no result, so the flag set by the callback is the only answer.
    co_return *saved;
}

} // namespace

DashboardRowActionHooks::Openers DashboardRowActionOpeners::openers()
{
    DashboardRowActionHooks::Openers o;
    o.preview = preview;
    o.print = print;
    o.download = download;
    o.itemDetail = itemDetail;
    o.editItem = editItem;
    o.adjustStock = adjustStock;
    return o;
}

void DashboardRowActionOpeners::installDefault()
{
    // This must be a reference: filling a copy would leave the shared set as it was.
    auto& current = DashboardRowActionHooks::openers();
    const auto mine = openers();
    using Openers = DashboardRowActionHooks::Openers;
    // Takes a pointer to a member, so one helper serves places of different function types. A
    // place that is already filled is kept, so an opener installed earlier wins and a second run
    // does not replace it.
    const auto fill = [&current, &mine](auto Openers::*opener) {
        if (!(current.*opener))
            current.*opener = mine.*opener;
    };
    // The bill actions are installed only when the PDF repository is registered, so that
    // registration has to come before this call; otherwise their places stay empty.
    if (getIt().isRegistered<PdfRepository>()) {
        fill(&Openers::preview);
        fill(&Openers::print);
        fill(&Openers::download);
    }
    fill(&Openers::itemDetail);
    fill(&Openers::editItem);
    fill(&Openers::adjustStock);
}
