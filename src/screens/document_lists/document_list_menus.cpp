#include "screens/document_lists/document_list_menus.h"

#include "generated/app_localizations.h"

using K = DocumentKind;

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
    if (kind == K::saleBill || kind == K::saleReturn)
        return QStringLiteral("Print (Thermal Receipt)");
    return loc("docListPrintThermal");
}
const char* thermalKey(K kind)
{
    return kind == K::saleBill || kind == K::saleReturn ? "thermal_print_receipt" : "print_thermal_receipt";
}
double outstanding(const DocumentListRow& row)
{
    return row.transaction() ? row.transaction()->balanceAmount : row.documentBalance();
}

// The entries both row menus offer under the same keys and labels.
struct CommonActions {
    DocumentAction preview, print, thermal, del, dup, history, downloadPdf;
};
CommonActions common(K kind)
{
    return {act("preview", loc("docListPreview"), DocIcon::preview),
            act("print", loc("txnActionPrint"), DocIcon::print),
            act(thermalKey(kind), thermalLabel(kind), DocIcon::print),
            act("delete", loc("delete"), DocIcon::del, true),
            act("duplicate", loc("docListDuplicate"), DocIcon::copy),
            act("payment_history", loc("docListPaymentHistory"), DocIcon::history),
            act("download_pdf", loc("txnActionDownloadPdf"), DocIcon::download)};
}

// A bill's return and payment entries: return, receive or make payment (a purchase bill only
// while it still owes), payment history.
void billPaymentEntries(std::vector<DocumentAction>& out, K kind, const DocumentListPermissions& p, const DocumentListRow& row,
                        const DocumentAction& history)
{
    if (p.canReturn)
        out.push_back(act("convert_to_return", kind == K::saleBill ? loc("docListReturn") : loc("docListConvertToReturn"),
                          DocIcon::returnArrow));
    if (p.canMakePayment && (kind == K::saleBill || outstanding(row) > 0))
        out.push_back(act("make_payment", kind == K::saleBill ? loc("docListReceivePayment") : loc("docListMakePayment"),
                          DocIcon::payment));
    if (p.canMakePayment)
        out.push_back(history);
}

// Delete and duplicate as the rights allow; `dividerBefore` sets them apart when either is there.
void deleteAndDuplicate(std::vector<DocumentAction>& out, const DocumentListPermissions& p, const CommonActions& c, bool dividerBefore)
{
    if (dividerBefore && (p.canDelete || p.canCreate))
        out.push_back(divider());
    if (p.canDelete)
        out.push_back(c.del);
    if (p.canCreate)
        out.push_back(c.dup);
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
    case K::saleOrder:
    case K::purchaseOrder:
        if (p.canConvertToBill && row.status() == DocumentStatus::active)
            out.push_back(act("convert", kind == K::saleOrder ? loc("docListConvertToSale") : loc("docListConvertToPurchase"),
                              DocIcon::transform));
        if (p.canEdit)
            out.push_back(act("view_edit", loc("docListViewEdit"), DocIcon::edit));
        if (p.canDelete)
            out.push_back(act("delete", loc("delete"), DocIcon::del, true));
        break;
    case K::quotation:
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
            out.push_back(act("view_edit", kind == K::purchaseBill ? loc("docListViewEdit") : loc("docListEditView"), DocIcon::edit));
        break;
    }
    return out;
}

std::vector<DocumentAction> DocumentListMenus::moreActions(K kind, const DocumentListPermissions& p, const DocumentListRow& row)
{
    std::vector<DocumentAction> out;
    const CommonActions c = common(kind);
    switch (kind) {
    case K::saleOrder:
    case K::purchaseOrder:
        if (p.canCreate)
            out.push_back(c.dup);
        out.insert(out.end(), {c.preview, c.print, c.thermal});
        break;
    case K::quotation:
        if (p.canCreate)
            out.push_back(c.dup);
        out.push_back(c.preview);
        if (p.canEdit && row.status() == DocumentStatus::draft)
            out.push_back(act("mark_sent", loc("docListMarkSent"), DocIcon::send));
        if (p.canEdit && row.status() == DocumentStatus::sent) {
            out.push_back(act("mark_accepted", loc("docListMarkAccepted"), DocIcon::check));
            out.push_back(act("mark_rejected", loc("docListMarkRejected"), DocIcon::cancel, true));
        }
        out.push_back(c.print);
        out.push_back(act("download", loc("txnActionDownloadPdf"), DocIcon::download));
        break;
    case K::saleBill:
    case K::purchaseBill:
        billPaymentEntries(out, kind, p, row, c.history);
        deleteAndDuplicate(out, p, c, true);
        out.push_back(divider());
        out.insert(out.end(), {c.preview, c.print, c.thermal, c.downloadPdf});
        break;
    case K::saleReturn:
    case K::purchaseReturn:
        if (p.canMakePayment) {
            out.push_back(c.history);
            out.push_back(divider());
        }
        deleteAndDuplicate(out, p, c, false);
        if (p.canDelete || p.canCreate)
            out.push_back(divider());
        out.insert(out.end(), {c.preview, c.print, c.thermal, c.downloadPdf});
        break;
    }
    return out;
}

std::vector<DocumentAction> DocumentListMenus::contextMenu(K kind, const DocumentListPermissions& p, const DocumentListRow& row)
{
    std::vector<DocumentAction> out;
    const CommonActions c = common(kind);
    const auto editView = act("view_edit", loc("docListEditView"), DocIcon::edit);
    switch (kind) {
    case K::saleOrder:
    case K::purchaseOrder:
        if (p.canConvertToBill && row.status() == DocumentStatus::active) {
            out.push_back(act("convert", kind == K::saleOrder ? loc("docListConvertToSale") : loc("docListConvertToPurchase"),
                              DocIcon::transform));
            out.push_back(divider());
        }
        if (p.canEdit)
            out.push_back(act("view_edit", loc("docListViewEdit"), DocIcon::edit));
        deleteAndDuplicate(out, p, c, false);
        out.insert(out.end(), {c.preview, c.print, c.thermal, act("download", loc("txnActionDownloadPdf"), DocIcon::download)});
        break;
    case K::quotation:
        if (quotationConvertible(row.status()) && p.canConvertToBill)
            out.push_back(act("convert_to_invoice", loc("docListConvertToSaleBill"), DocIcon::receipt));
        if (quotationConvertible(row.status()) && p.canConvertToOrder)
            out.push_back(act("convert_to_sale_order", loc("docListConvertToSaleOrder"), DocIcon::cart));
        if (p.canEdit && quotationEditable(row.status()))
            out.push_back(act("view_edit", loc("docListViewEdit"), DocIcon::edit));
        if (p.canDelete && quotationDeletable(row.status()))
            out.push_back(c.del);
        if (p.canCreate)
            out.push_back(c.dup);
        out.push_back(c.print);
        out.push_back(act("download", loc("txnActionDownloadPdf"), DocIcon::download));
        break;
    case K::saleBill:
    case K::purchaseBill:
        if (p.canEdit)
            out.push_back(editView);
        out.insert(out.end(), {c.print, c.thermal});
        if (p.canReturn || p.canMakePayment)
            out.push_back(divider());
        billPaymentEntries(out, kind, p, row, c.history);
        deleteAndDuplicate(out, p, c, true);
        out.push_back(divider());
        out.insert(out.end(), {c.preview, c.downloadPdf});
        break;
    case K::saleReturn:
    case K::purchaseReturn:
        if (p.canEdit)
            out.push_back(editView);
        out.insert(out.end(), {c.print, c.thermal});
        // The sale returns set the payment group apart below, the purchase returns above.
        if (kind == K::saleReturn) {
            out.push_back(divider());
            if (p.canMakePayment)
                out.insert(out.end(), {c.history, divider()});
            deleteAndDuplicate(out, p, c, false);
        } else {
            if (p.canMakePayment)
                out.insert(out.end(), {divider(), c.history});
            deleteAndDuplicate(out, p, c, true);
        }
        if (p.canDelete || p.canCreate)
            out.push_back(divider());
        out.insert(out.end(), {c.preview, c.downloadPdf});
        break;
    }
    return out;
}
