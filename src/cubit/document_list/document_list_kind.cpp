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
    auto one = [&](const QString& key) { return anyOf({key}); };
    // A list's own rights are "create_", "edit_" and "delete_" with the name of its documents.
    const DocumentListProfile& profile = DocumentListProfile::of(kind);
    const QString documents = kind == K::quotations ? QStringLiteral("quotations") : profile.kindText;
    p.canCreate = one(QStringLiteral("create_") + documents);
    p.canEdit = one(QStringLiteral("edit_") + documents);
    p.canDelete = one(QStringLiteral("delete_") + documents);
    const QString side = profile.purchase ? QStringLiteral("purchase") : QStringLiteral("sale");
    const QString payments = profile.purchase ? QStringLiteral("payments_out") : QStringLiteral("payments_in");
    switch (kind) {
    case K::saleOrders:
    case K::purchaseOrders:
        p.canConvertToBill = anyOf({QStringLiteral("edit_%1_bill").arg(side), QStringLiteral("create_%1_bill").arg(side)});
        break;
    case K::saleBills:
    case K::purchaseBills:
        p.canReturn = anyOf({QStringLiteral("edit_%1_return").arg(side), QStringLiteral("create_%1_return").arg(side)});
        p.canMakePayment = one(payments);
        break;
    case K::saleReturns:
    case K::purchaseReturns:
        p.canMakePayment = one(payments);
        break;
    case K::quotations:
        p.canConvertToBill = one(QStringLiteral("create_sale_bill"));
        p.canConvertToOrder = one(QStringLiteral("create_sale_order"));
        break;
    }
    return p;
}
