#include "screens/document_lists/document_list_menus.h"

#include "generated/app_localizations.h"

using K = DocumentListKind;

namespace {

DocumentAction act(const char* key, const QString& label, DocIcon icon, bool red = false)
{
    return DocumentAction{QString::fromLatin1(key), label, icon, red, false};
}
DocumentAction divider()
{
    DocumentAction d;
    d.divider = true;
    return d;
}
QString thermalLabel(K kind)
{
    // English in every language on the sale bills and sale returns lists.
    if (kind == K::saleBills || kind == K::saleReturns)
        return QStringLiteral("Print (Thermal Receipt)");
    return loc("docListPrintThermal");
}
const char* thermalKey(K kind)
{
    return kind == K::saleBills || kind == K::saleReturns ? "thermal_print_receipt" : "print_thermal_receipt";
}
double outstanding(const DocumentListRow& row)
{
    return row.transaction() ? row.transaction()->balanceAmount : row.documentBalance();
}

} // namespace

QStringList DocumentListMenus::labels(const std::vector<DocumentAction>& actions)
{
    QStringList out;
    for (const auto& a : actions)
        out << (a.divider ? QStringLiteral("-") : a.label);
    return out;
}

std::vector<DocumentAction> DocumentListMenus::convertMenu(const DocumentListPermissions& p)
{
    std::vector<DocumentAction> out;
    if (p.canConvertToBill)
        out.push_back(act("to_invoice", loc("docListConvertToSaleBill"), DocIcon::receipt));
    if (p.canConvertToOrder)
        out.push_back(act("to_sale_order", loc("docListConvertToSaleOrder"), DocIcon::cart));
    return out;
}

std::vector<DocumentAction> DocumentListMenus::strip(K kind, const DocumentListPermissions& p, const DocumentListRow& row)
{
    std::vector<DocumentAction> out;
    switch (kind) {
    case K::saleOrders:
    case K::purchaseOrders:
        if (p.canConvertToBill && row.status() == 1)
            out.push_back(act("convert", kind == K::saleOrders ? loc("docListConvertToSale") : loc("docListConvertToPurchase"),
                              DocIcon::transform));
        if (p.canEdit)
            out.push_back(act("view_edit", loc("docListViewEdit"), DocIcon::edit));
        if (p.canDelete)
            out.push_back(act("delete", loc("delete"), DocIcon::del, true));
        break;
    case K::quotations:
        if (quotationConvertible(row.status()) && (p.canConvertToBill || p.canConvertToOrder))
            out.push_back(act("convert", loc("docListConvert"), DocIcon::transform));
        if (p.canEdit && quotationEditable(row.status()))
            out.push_back(act("view_edit", loc("docListViewEdit"), DocIcon::edit));
        if (p.canDelete && quotationDeletable(row.status()))
            out.push_back(act("delete", loc("delete"), DocIcon::del, true));
        break;
    default:
        out.push_back(act("print", loc("txnActionPrint"), DocIcon::print));
        if (p.canEdit)
            out.push_back(act("view_edit", kind == K::purchaseBills ? loc("docListViewEdit") : loc("docListEditView"), DocIcon::edit));
        break;
    }
    return out;
}

std::vector<DocumentAction> DocumentListMenus::moreActions(K kind, const DocumentListPermissions& p, const DocumentListRow& row)
{
    std::vector<DocumentAction> out;
    const auto preview = act("preview", loc("docListPreview"), DocIcon::preview);
    const auto print = act("print", loc("txnActionPrint"), DocIcon::print);
    const auto thermal = act(thermalKey(kind), thermalLabel(kind), DocIcon::print);
    const auto download = act("download_pdf", loc("txnActionDownloadPdf"), DocIcon::download);
    const auto del = act("delete", loc("delete"), DocIcon::del, true);
    const auto dup = act("duplicate", loc("docListDuplicate"), DocIcon::copy);
    const auto history = act("payment_history", loc("docListPaymentHistory"), DocIcon::history);
    switch (kind) {
    case K::saleOrders:
    case K::purchaseOrders:
        if (p.canCreate)
            out.push_back(dup);
        out.insert(out.end(), {preview, print, thermal});
        break;
    case K::quotations:
        if (p.canCreate)
            out.push_back(dup);
        out.push_back(preview);
        if (p.canEdit && row.status() == 3)
            out.push_back(act("mark_sent", loc("docListMarkSent"), DocIcon::send));
        if (p.canEdit && row.status() == 4) {
            out.push_back(act("mark_accepted", loc("docListMarkAccepted"), DocIcon::check));
            out.push_back(act("mark_rejected", loc("docListMarkRejected"), DocIcon::cancel, true));
        }
        out.push_back(print);
        out.push_back(act("download", loc("txnActionDownloadPdf"), DocIcon::download));
        break;
    case K::saleBills:
    case K::purchaseBills:
        if (p.canReturn)
            out.push_back(act("convert_to_return", kind == K::saleBills ? loc("docListReturn") : loc("docListConvertToReturn"),
                              DocIcon::returnArrow));
        if (p.canMakePayment && (kind == K::saleBills || outstanding(row) > 0))
            out.push_back(act("make_payment", kind == K::saleBills ? loc("docListReceivePayment") : loc("docListMakePayment"),
                              DocIcon::payment));
        if (p.canMakePayment)
            out.push_back(history);
        if (p.canDelete || p.canCreate)
            out.push_back(divider());
        if (p.canDelete)
            out.push_back(del);
        if (p.canCreate)
            out.push_back(dup);
        out.push_back(divider());
        out.insert(out.end(), {preview, print, thermal, download});
        break;
    case K::saleReturns:
    case K::purchaseReturns:
        if (p.canMakePayment) {
            out.push_back(history);
            out.push_back(divider());
        }
        if (p.canDelete)
            out.push_back(del);
        if (p.canCreate)
            out.push_back(dup);
        if (p.canDelete || p.canCreate)
            out.push_back(divider());
        out.insert(out.end(), {preview, print, thermal, download});
        break;
    }
    return out;
}

std::vector<DocumentAction> DocumentListMenus::contextMenu(K kind, const DocumentListPermissions& p, const DocumentListRow& row)
{
    std::vector<DocumentAction> out;
    const auto preview = act("preview", loc("docListPreview"), DocIcon::preview);
    const auto print = act("print", loc("txnActionPrint"), DocIcon::print);
    const auto thermal = act(thermalKey(kind), thermalLabel(kind), DocIcon::print);
    const auto editView = act("view_edit", loc("docListEditView"), DocIcon::edit);
    const auto del = act("delete", loc("delete"), DocIcon::del, true);
    const auto dup = act("duplicate", loc("docListDuplicate"), DocIcon::copy);
    const auto history = act("payment_history", loc("docListPaymentHistory"), DocIcon::history);
    switch (kind) {
    case K::saleOrders:
    case K::purchaseOrders:
        if (p.canConvertToBill && row.status() == 1) {
            out.push_back(act("convert", kind == K::saleOrders ? loc("docListConvertToSale") : loc("docListConvertToPurchase"),
                              DocIcon::transform));
            out.push_back(divider());
        }
        if (p.canEdit)
            out.push_back(act("view_edit", loc("docListViewEdit"), DocIcon::edit));
        if (p.canDelete)
            out.push_back(del);
        if (p.canCreate)
            out.push_back(dup);
        out.insert(out.end(), {preview, print, thermal, act("download", loc("txnActionDownloadPdf"), DocIcon::download)});
        break;
    case K::quotations:
        if (quotationConvertible(row.status()) && p.canConvertToBill)
            out.push_back(act("convert_to_invoice", loc("docListConvertToSaleBill"), DocIcon::receipt));
        if (quotationConvertible(row.status()) && p.canConvertToOrder)
            out.push_back(act("convert_to_sale_order", loc("docListConvertToSaleOrder"), DocIcon::cart));
        if (p.canEdit && quotationEditable(row.status()))
            out.push_back(act("view_edit", loc("docListViewEdit"), DocIcon::edit));
        if (p.canDelete && quotationDeletable(row.status()))
            out.push_back(del);
        if (p.canCreate)
            out.push_back(dup);
        out.push_back(print);
        out.push_back(act("download", loc("txnActionDownloadPdf"), DocIcon::download));
        break;
    case K::saleBills:
    case K::purchaseBills:
        if (p.canEdit)
            out.push_back(editView);
        out.insert(out.end(), {print, thermal});
        if (p.canReturn || p.canMakePayment)
            out.push_back(divider());
        if (p.canReturn)
            out.push_back(act("convert_to_return", kind == K::saleBills ? loc("docListReturn") : loc("docListConvertToReturn"),
                              DocIcon::returnArrow));
        if (p.canMakePayment && (kind == K::saleBills || outstanding(row) > 0))
            out.push_back(act("make_payment", kind == K::saleBills ? loc("docListReceivePayment") : loc("docListMakePayment"),
                              DocIcon::payment));
        if (p.canMakePayment)
            out.push_back(history);
        if (p.canDelete || p.canCreate)
            out.push_back(divider());
        if (p.canDelete)
            out.push_back(del);
        if (p.canCreate)
            out.push_back(dup);
        out.push_back(divider());
        out.push_back(preview);
        out.push_back(act("download_pdf", loc("txnActionDownloadPdf"), DocIcon::download));
        break;
    case K::saleReturns:
        if (p.canEdit)
            out.push_back(editView);
        out.insert(out.end(), {print, thermal, divider()});
        if (p.canMakePayment) {
            out.push_back(history);
            out.push_back(divider());
        }
        if (p.canDelete)
            out.push_back(del);
        if (p.canCreate)
            out.push_back(dup);
        if (p.canDelete || p.canCreate)
            out.push_back(divider());
        out.push_back(preview);
        out.push_back(act("download_pdf", loc("txnActionDownloadPdf"), DocIcon::download));
        break;
    case K::purchaseReturns:
        if (p.canEdit)
            out.push_back(editView);
        out.insert(out.end(), {print, thermal});
        if (p.canMakePayment) {
            out.push_back(divider());
            out.push_back(history);
        }
        if (p.canDelete || p.canCreate)
            out.push_back(divider());
        if (p.canDelete)
            out.push_back(del);
        if (p.canCreate)
            out.push_back(dup);
        if (p.canDelete || p.canCreate)
            out.push_back(divider());
        out.push_back(preview);
        out.push_back(act("download_pdf", loc("txnActionDownloadPdf"), DocIcon::download));
        break;
    }
    return out;
}
