#include "models/document_kind.h"

#include "generated/app_localizations.h"

#include <string_view>

namespace {

// Everything a kind is known by, one row a kind, in the order of DocumentKind::Id.
struct KindRow {
    DocumentKind kind;
    DocumentType type;
    ModuleType module;
    ModuleType series;
    TemplateType templateType;
    const char* textId;
    const char* name;
    const char* rightsName;
    std::string_view titleKey;
    std::string_view numberKey;
    std::string_view wordKey;
};

using K = DocumentKind;
using T = DocumentType;
using M = ModuleType;
using P = TemplateType;

constexpr KindRow kRows[] = {
    {K::purchaseOrder, T::order, M::purchaseOrder, M::purchaseOrder, P::purchaseOrder, "purchase_order", "purchaseOrder",
     "purchase_order", "menuPurchaseOrder", "orderNo", "saleEdKindOrder"},
    {K::purchaseBill, T::bill, M::purchaseBill, M::purchaseBill, P::purchaseBill, "purchase_bill", "purchaseBill",
     "purchase_bill", "menuPurchaseBill", "saleEdBillNo", "saleEdKindBill"},
    {K::purchaseReturn, T::returnNote, M::purchaseReturn, M::purchaseReturn, P::purchaseReturn, "purchase_return",
     "purchaseReturn", "purchase_return", "menuPurchaseReturn", "saleEdReturnNo", "purchaseEditorKindReturn"},
    {K::saleOrder, T::order, M::saleOrder, M::saleOrder, P::saleOrder, "sale_order", "saleOrder", "sale_order",
     "menuSaleOrder", "orderNo", "saleEdKindOrder"},
    {K::saleBill, T::bill, M::saleBill, M::saleBill, P::saleBill, "sale_bill", "saleBill", "sale_bill", "menuSaleBill",
     "saleEdBillNo", "saleEdKindBill"},
    {K::saleReturn, T::returnNote, M::saleReturn, M::saleReturn, P::saleReturn, "sale_return", "saleReturn",
     "sale_return", "menuSaleReturn", "saleEdReturnNo", "purchaseEditorKindReturn"},
    // A quotation is numbered in the sale-order series, and its rights are named in the plural.
    {K::quotation, T::quotation, M::quotation, M::saleOrder, P::quotation, "quotation", "quotation", "quotations",
     "saleEdQuotation", "quotationNo", "saleEdQuotation"},
};

static_assert(std::size(kRows) == 7);

constexpr const KindRow& rowOf(DocumentKind kind)
{
    return kRows[static_cast<std::size_t>(DocumentKind::Id(kind))];
}

template <class Match>
std::optional<DocumentKind> findKind(Match match)
{
    for (const KindRow& r : kRows)
        if (match(r))
            return r.kind;
    return std::nullopt;
}

} // namespace

const std::array<DocumentKind, 7>& DocumentKind::all()
{
    static const std::array<DocumentKind, 7> kinds = {purchaseOrder, purchaseBill, purchaseReturn, saleOrder,
                                                      saleBill,      saleReturn,   quotation};
    return kinds;
}

std::optional<DocumentKind> DocumentKind::of(DocumentSide side, DocumentType type)
{
    return findKind([&](const KindRow& r) { return r.kind.side() == side && r.type == type; });
}

std::optional<DocumentKind> DocumentKind::fromModuleType(ModuleType code)
{
    return findKind([&](const KindRow& r) { return r.module == code; });
}

std::optional<DocumentKind> DocumentKind::fromTemplateType(TemplateType code)
{
    return findKind([&](const KindRow& r) { return r.templateType == code; });
}

std::optional<DocumentKind> DocumentKind::fromTextId(const QString& id)
{
    return findKind([&](const KindRow& r) { return id == QLatin1String(r.textId); });
}

DocumentType DocumentKind::type() const { return rowOf(*this).type; }

ModuleType DocumentKind::moduleType() const { return rowOf(*this).module; }

ModuleType DocumentKind::seriesType() const { return rowOf(*this).series; }

TemplateType DocumentKind::templateType() const { return rowOf(*this).templateType; }

QString DocumentKind::textId() const { return QString::fromLatin1(rowOf(*this).textId); }

QString DocumentKind::name() const { return QString::fromLatin1(rowOf(*this).name); }

QString DocumentKind::rightsName() const { return QString::fromLatin1(rowOf(*this).rightsName); }

QString DocumentKind::right(DocumentRight which) const
{
    switch (which) {
    case DocumentRight::view: return QStringLiteral("view_") + rightsName();
    case DocumentRight::create: return QStringLiteral("create_") + rightsName();
    case DocumentRight::edit: return QStringLiteral("edit_") + rightsName();
    case DocumentRight::remove: break;
    }
    return QStringLiteral("delete_") + rightsName();
}

QString DocumentKind::title() const { return loc(rowOf(*this).titleKey); }

QString DocumentKind::numberTitle() const { return loc(rowOf(*this).numberKey); }

QString DocumentKind::word() const { return loc(rowOf(*this).wordKey); }
