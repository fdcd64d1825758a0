#include "cubit/document_list/document_list_kind.h"

#include <array>

namespace {

using K = DocumentListKind;

const std::array<DocumentListProfile, 7>& profiles()
{
    static const std::array<DocumentListProfile, 7> all = {{
        {K::saleOrders, false, 1, true, false, false, false, true, 9, QStringLiteral("/bills"), QStringLiteral("sale_order")},
        {K::saleBills, false, 2, false, true, true, true, false, 10, QStringLiteral("/sale-bills"), QStringLiteral("sale_bill")},
        {K::saleReturns, false, 3, false, false, true, true, false, 11, QStringLiteral("/sale-returns"), QStringLiteral("sale_return")},
        {K::quotations, false, 4, true, false, true, true, true, 19, QStringLiteral("/quotations"), QStringLiteral("quotation")},
        {K::purchaseOrders, true, 1, true, false, false, true, true, 5, QStringLiteral("/purchases"), QStringLiteral("purchase_order")},
        {K::purchaseBills, true, 2, false, true, true, true, false, 6, QStringLiteral("/purchase-bills"), QStringLiteral("purchase_bill")},
        {K::purchaseReturns, true, 3, false, false, true, true, false, 7, QStringLiteral("/purchase-returns"),
         QStringLiteral("purchase_return")},
    }};
    return all;
}

} // namespace

const DocumentListProfile& DocumentListProfile::of(DocumentListKind kind)
{
    return profiles()[size_t(kind)];
}

std::optional<DocumentListKind> DocumentListProfile::forRoute(const QString& route)
{
    for (const DocumentListProfile& s : profiles())
        if (s.route == route)
            return s.kind;
    return std::nullopt;
}

DocumentListPermissions DocumentListPermissions::compute(DocumentListKind kind, const std::function<bool(const QStringList&)>& anyOf)
{
    DocumentListPermissions p;
    auto one = [&](const char* key) { return anyOf({QString::fromLatin1(key)}); };
    switch (kind) {
    case K::saleOrders:
        p.canCreate = one("create_sale_order");
        p.canEdit = one("edit_sale_order");
        p.canDelete = one("delete_sale_order");
        p.canConvertToBill = anyOf({QStringLiteral("edit_sale_bill"), QStringLiteral("create_sale_bill")});
        break;
    case K::saleBills:
        p.canCreate = one("create_sale_bill");
        p.canEdit = one("edit_sale_bill");
        p.canDelete = one("delete_sale_bill");
        p.canReturn = anyOf({QStringLiteral("edit_sale_return"), QStringLiteral("create_sale_return")});
        p.canMakePayment = one("payments_in");
        break;
    case K::saleReturns:
        p.canCreate = one("create_sale_return");
        p.canEdit = one("edit_sale_return");
        p.canDelete = one("delete_sale_return");
        p.canMakePayment = one("payments_in");
        break;
    case K::quotations:
        p.canCreate = one("create_quotations");
        p.canEdit = one("edit_quotations");
        p.canDelete = one("delete_quotations");
        p.canConvertToBill = one("create_sale_bill");
        p.canConvertToOrder = one("create_sale_order");
        break;
    case K::purchaseOrders:
        p.canCreate = one("create_purchase_order");
        p.canEdit = one("edit_purchase_order");
        p.canDelete = one("delete_purchase_order");
        p.canConvertToBill = anyOf({QStringLiteral("edit_purchase_bill"), QStringLiteral("create_purchase_bill")});
        break;
    case K::purchaseBills:
        p.canCreate = one("create_purchase_bill");
        p.canEdit = one("edit_purchase_bill");
        p.canDelete = one("delete_purchase_bill");
        p.canReturn = anyOf({QStringLiteral("edit_purchase_return"), QStringLiteral("create_purchase_return")});
        p.canMakePayment = one("payments_out");
        break;
    case K::purchaseReturns:
        p.canCreate = one("create_purchase_return");
        p.canEdit = one("edit_purchase_return");
        p.canDelete = one("delete_purchase_return");
        p.canMakePayment = one("payments_out");
        break;
    }
    return p;
}
