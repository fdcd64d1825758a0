#include "pdf_designs/bill_ui/invoice_context.h"

#include "models/json_rules.h"
#include "utils/utills.h"

#include <QLocale>

QString BillCommonUsage::headerTitle(PurchaseTypeEnum k)
{
    switch (k) {
    case PurchaseTypeEnum::purchaseOrder: return QStringLiteral("Purchase Order");
    case PurchaseTypeEnum::purchaseBill: return QStringLiteral("Purchase Bill");
    case PurchaseTypeEnum::purchaseReturn: return QStringLiteral("Purchase Return");
    case PurchaseTypeEnum::saleOrder: return QStringLiteral("Sale Order");
    case PurchaseTypeEnum::saleBill: return QStringLiteral("Bill");
    case PurchaseTypeEnum::saleReturn: return QStringLiteral("Sale Return");
    case PurchaseTypeEnum::quotation: return QStringLiteral("Quotation");
    }
    return {};
}

QString BillCommonUsage::billNoTitle(PurchaseTypeEnum k)
{
    switch (k) {
    case PurchaseTypeEnum::purchaseOrder: return QStringLiteral("PO Number:");
    case PurchaseTypeEnum::purchaseBill: return QStringLiteral("Bill Number:");
    case PurchaseTypeEnum::purchaseReturn: return QStringLiteral("PR Number:");
    case PurchaseTypeEnum::saleOrder: return QStringLiteral("SO Number:");
    case PurchaseTypeEnum::saleBill: return QStringLiteral("Bill Number:");
    case PurchaseTypeEnum::saleReturn: return QStringLiteral("SR Number:");
    case PurchaseTypeEnum::quotation: return QStringLiteral("Quotation Number:");
    }
    return {};
}

QString BillCommonUsage::orderDetailTitle(PurchaseTypeEnum k)
{
    switch (k) {
    case PurchaseTypeEnum::purchaseOrder: return QStringLiteral("Order Details");
    case PurchaseTypeEnum::purchaseBill: return QStringLiteral("Bill Details");
    case PurchaseTypeEnum::purchaseReturn: return QStringLiteral("Purchase Return Details");
    case PurchaseTypeEnum::saleOrder: return QStringLiteral("Sale Order Details");
    case PurchaseTypeEnum::saleBill: return QStringLiteral("Bill Details");
    case PurchaseTypeEnum::saleReturn: return QStringLiteral("Sale Return Details");
    case PurchaseTypeEnum::quotation: return QStringLiteral("Quotation Details");
    }
    return {};
}

QString BillCommonUsage::customerLable(PurchaseTypeEnum k)
{
    switch (k) {
    case PurchaseTypeEnum::purchaseOrder: return QStringLiteral("Order To:");
    case PurchaseTypeEnum::purchaseBill: return QStringLiteral("Bill From:");
    case PurchaseTypeEnum::purchaseReturn: return QStringLiteral("Return To:");
    case PurchaseTypeEnum::saleOrder: return QStringLiteral("Order To:");
    case PurchaseTypeEnum::saleBill: return QStringLiteral("Bill To:");
    case PurchaseTypeEnum::saleReturn: return QStringLiteral("Return To:");
    case PurchaseTypeEnum::quotation: return QStringLiteral("Quotation To:");
    }
    return {};
}

QString BillCommonUsage::cutomerOrSupplierTitle(PurchaseTypeEnum k)
{
    return purchase_type::isSale(k) ? QStringLiteral("Customer Details") : QStringLiteral("Supplier Details");
}

namespace invoice_text {

QString amount(double v) { return Utils::formatAmount(v); }

QString percent(double v) { return QString::number(v, 'f', 2) + QLatin1Char('%'); }

QString placeOfSupply(const InvoiceContext& ctx)
{
    if (purchase_type::isSale(ctx.kind))
        return ctx.data.printedPlaceOfSupply();
    return ctx.data.placeOfSupply;
}

QString billingLine(const PdfDocumentData& d)
{
    if (!d.billingAddress || d.billingAddress->isEmpty())
        return {};
    QStringList kept;
    for (const auto& part : d.billingAddress->split(QLatin1Char('\n'))) {
        if (part.isEmpty() || part == d.partyName || part == d.partyMobile.value_or(QString()))
            continue;
        if (part.startsWith(QLatin1String("GSTIN:")))
            continue;
        kept << part;
    }
    return kept.join(QStringLiteral(", "));
}

QString upiLink(const QString& upiId, const QString& payeeName, double amount)
{
    return Utils::buildUpiUrl(payeeName, QString(), upiId.trimmed(), amount);
}

QString referenceNotes(const InvoiceContext& ctx)
{
    if (!ctx.data.referenceNotes.isEmpty())
        return ctx.data.referenceNotes;
    return ctx.settings() ? ctx.settings()->referenceNotes : QString();
}

QString advancePaymentNote(const InvoiceContext& ctx)
{
    if (!ctx.data.advancePaymentNote.isEmpty())
        return ctx.data.advancePaymentNote;
    return ctx.settings() ? ctx.settings()->advancePaymentNote : QString();
}

QString terms(const InvoiceContext& ctx)
{
    if (!ctx.data.termsAndConditions.isEmpty())
        return ctx.data.termsAndConditions;
    return ctx.settings() ? ctx.settings()->termsAndConditions : QString();
}

QString groupDateText(const QString& iso)
{
    const auto parsed = json_rules::parseIsoDateTime(iso.trimmed());
    if (!parsed || !parsed->isValid())
        return iso;
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(parsed->date(), QStringLiteral("MMM d, yyyy"));
}

} // namespace invoice_text
