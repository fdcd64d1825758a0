#include "cubit/document_list/document_list_kind.h"

#include <array>

namespace {

using K = DocumentKind;

// In the order of the desktop menu: the sale lists, then the purchase lists.
const std::array<DocumentListProfile, 7>& profiles()
{
    static const std::array<DocumentListProfile, 7> all = {{
        {K::saleOrder, true, false, false, false, true, 9, QStringLiteral("/bills")},
        {K::saleBill, false, true, true, true, false, 10, QStringLiteral("/sale-bills")},
        {K::saleReturn, false, false, true, true, false, 11, QStringLiteral("/sale-returns")},
        {K::quotation, true, false, true, true, true, 19, QStringLiteral("/quotations")},
        {K::purchaseOrder, true, false, false, true, true, 5, QStringLiteral("/purchases")},
        {K::purchaseBill, false, true, true, true, false, 6, QStringLiteral("/purchase-bills")},
        {K::purchaseReturn, false, false, true, true, false, 7, QStringLiteral("/purchase-returns")},
    }};
    return all;
}

} // namespace

const DocumentListProfile& DocumentListProfile::of(DocumentKind kind)
{
    for (const DocumentListProfile& p : profiles())
        if (p.kind == kind)
            return p;
    return profiles().front(); // every kind has a list
}

std::optional<DocumentKind> DocumentListProfile::forRoute(const QString& route)
{
    for (const DocumentListProfile& s : profiles())
        if (s.route == route)
            return s.kind;
    return std::nullopt;
}

DocumentListPermissions DocumentListPermissions::compute(DocumentKind kind, const std::function<bool(const QStringList&)>& anyOf)
{
    DocumentListPermissions p;
    auto one = [&](const QString& key) { return anyOf({key}); };
    // A list's own rights are the kind's create, edit and delete rights.
    p.canCreate = one(kind.right(DocumentRight::create));
    p.canEdit = one(kind.right(DocumentRight::edit));
    p.canDelete = one(kind.right(DocumentRight::remove));
    const DocumentKind bill = kind.isPurchase() ? K::purchaseBill : K::saleBill;
    const DocumentKind returnNote = kind.isPurchase() ? K::purchaseReturn : K::saleReturn;
    const QString payments = kind.isPurchase() ? QStringLiteral("payments_out") : QStringLiteral("payments_in");
    switch (kind) {
    case K::saleOrder:
    case K::purchaseOrder:
        p.canConvertToBill = anyOf({bill.right(DocumentRight::edit), bill.right(DocumentRight::create)});
        break;
    case K::saleBill:
    case K::purchaseBill:
        p.canReturn = anyOf({returnNote.right(DocumentRight::edit), returnNote.right(DocumentRight::create)});
        p.canMakePayment = one(payments);
        break;
    case K::saleReturn:
    case K::purchaseReturn:
        p.canMakePayment = one(payments);
        break;
    case K::quotation:
        p.canConvertToBill = one(K::saleBill.right(DocumentRight::create));
        p.canConvertToOrder = one(K::saleOrder.right(DocumentRight::create));
        break;
    }
    return p;
}
