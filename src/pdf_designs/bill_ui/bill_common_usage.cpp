#include "pdf_designs/bill_ui/invoice_context.h"

#include "models/json_rules.h"
#include "models/stored_codes.h"
#include "utils/utills.h"

#include <QLocale>

QString BillCommonUsage::headerTitle(DocumentKind k)
{
    switch (k) {
    case DocumentKind::purchaseOrder: return QStringLiteral("Purchase Order");
    case DocumentKind::purchaseBill: return QStringLiteral("Purchase Bill");
    case DocumentKind::purchaseReturn: return QStringLiteral("Purchase Return");
    case DocumentKind::saleOrder: return QStringLiteral("Sale Order");
    case DocumentKind::saleBill: return QStringLiteral("Bill");
    case DocumentKind::saleReturn: return QStringLiteral("Sale Return");
    case DocumentKind::quotation: return QStringLiteral("Quotation");
    }
    return {};
}

QString BillCommonUsage::billNoTitle(DocumentKind k)
{
    switch (k) {
    case DocumentKind::purchaseOrder: return QStringLiteral("PO Number:");
    case DocumentKind::purchaseBill: return QStringLiteral("Bill Number:");
    case DocumentKind::purchaseReturn: return QStringLiteral("PR Number:");
    case DocumentKind::saleOrder: return QStringLiteral("SO Number:");
    case DocumentKind::saleBill: return QStringLiteral("Bill Number:");
    case DocumentKind::saleReturn: return QStringLiteral("SR Number:");
    case DocumentKind::quotation: return QStringLiteral("Quotation Number:");
    }
    return {};
}

QString BillCommonUsage::orderDetailTitle(DocumentKind k)
{
    switch (k) {
    case DocumentKind::purchaseOrder: return QStringLiteral("Order Details");
    case DocumentKind::purchaseBill: return QStringLiteral("Bill Details");
    case DocumentKind::purchaseReturn: return QStringLiteral("Purchase Return Details");
    case DocumentKind::saleOrder: return QStringLiteral("Sale Order Details");
    case DocumentKind::saleBill: return QStringLiteral("Bill Details");
    case DocumentKind::saleReturn: return QStringLiteral("Sale Return Details");
    case DocumentKind::quotation: return QStringLiteral("Quotation Details");
    }
    return {};
}

QString BillCommonUsage::customerLable(DocumentKind k)
{
    switch (k) {
    case DocumentKind::purchaseOrder: return QStringLiteral("Order To:");
    case DocumentKind::purchaseBill: return QStringLiteral("Bill From:");
    case DocumentKind::purchaseReturn: return QStringLiteral("Return To:");
    case DocumentKind::saleOrder: return QStringLiteral("Order To:");
    case DocumentKind::saleBill: return QStringLiteral("Bill To:");
    case DocumentKind::saleReturn: return QStringLiteral("Return To:");
    case DocumentKind::quotation: return QStringLiteral("Quotation To:");
    }
    return {};
}

QString BillCommonUsage::cutomerOrSupplierTitle(DocumentKind k)
{
    return k.isSale() ? QStringLiteral("Customer Details") : QStringLiteral("Supplier Details");
}

namespace invoice_text {

QString amount(double v) { return Utils::formatAmount(v); }

QString percent(double v) { return QString::number(v, 'f', 2) + QLatin1Char('%'); }

QString placeOfSupply(const InvoiceContext& ctx)
{
    if (ctx.kind.isSale())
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

bool anyItem(const PdfDocumentData& d, double PdfOrderItem::*field)
{
    for (const auto& i : d.items)
        if (i.*field > 0)
            return true;
    return false;
}

QuotationNotes quotationNotes(const InvoiceContext& ctx)
{
    QuotationNotes n;
    n.advance = advancePaymentNote(ctx);
    n.reference = referenceNotes(ctx);
    n.showAdvance = ctx.data.type == DocumentType::quotation && ctx.kind == DocumentKind::quotation && ctx.on(&PdfTemplateSettingsData::showAdvancePaymentNote)
                    && !n.advance.isEmpty();
    n.showReference = ctx.on(&PdfTemplateSettingsData::showReferenceNotes) && !n.reference.isEmpty();
    return n;
}

ChargeSums chargeSums(const PdfDocumentData& d)
{
    ChargeSums sums;
    for (const auto& c : d.additionalCharges) {
        sums.amount += c.amount;
        sums.tax += c.taxAmount;
    }
    return sums;
}

} // namespace invoice_text

namespace invoice_blocks {

using namespace pdfkit;

TableBlock::Row row(std::vector<BlockPtr> cells, QColor fill, bool header)
{
    TableBlock::Row r;
    for (auto& c : cells)
        r.cells.push_back({std::move(c)});
    r.fill = fill;
    r.header = header;
    return r;
}

BlockPtr paymentTransactionsTable(const InvoiceContext& ctx, BlockPtr title, const std::function<BlockPtr(const QString&, Align, bool)>& cell,
                                  QColor fill)
{
    using invoice_text::amount;
    auto c = [&](const QString& t, Align a = Align::Center, bool bold = false) { return cell(t, a, bold); };
    std::vector<TableBlock::Row> rows;
    rows.push_back(row({std::move(title), c(QString()), c(QString()), c(QString()), c(QString())}, fill, true));
    rows.push_back(row({c(QStringLiteral("Date"), Align::Center, true), c(QStringLiteral("Mode"), Align::Center, true),
                        c(QStringLiteral("Reference No."), Align::Center, true), c(QStringLiteral("Amount (\u20B9)"), Align::Center, true),
                        c(QStringLiteral("Balance (\u20B9)"), Align::Center, true)},
                       fill, true));
    double total = 0;
    for (const auto& p : ctx.data.paymentTransactions) {
        total += p.amount;
        rows.push_back(row({c(p.date), c(p.mode), c(p.refNo), c(amount(p.amount), Align::Right), c(amount(p.balance), Align::Right)}));
    }
    rows.push_back(row({c(QString()), c(QString()), c(QStringLiteral("Total"), Align::Center, true), c(amount(total), Align::Right, true), c(QString())},
                       fill));
    return named(std::make_shared<TableBlock>(std::vector<TableBlock::Column>{{1.5}, {1.2}, {1.5}, {1.5}, {1}}, rows),
                 QStringLiteral("paymentsTable"));
}

ItemGroupRows::ItemGroupRows(const PdfDocumentData& d, const QStringList& keys)
    : m_columns(int(keys.size()))
    , m_nameColumn(keys.contains(QStringLiteral("item_name")) ? int(keys.indexOf(QStringLiteral("item_name"))) : 0)
    , m_amountColumn(keys.contains(QStringLiteral("line_total")) ? int(keys.indexOf(QStringLiteral("line_total"))) : int(keys.size()) - 1)
{
    for (const auto& i : d.items)
        if (i.groupDate && !i.groupDate->isEmpty())
            m_sums[*i.groupDate] += i.totalAmount;
}

std::vector<BlockPtr> ItemGroupRows::cells(const QString& group, const std::function<BlockPtr(const QString&, Align, bool)>& cell) const
{
    const auto sum = m_sums.find(group);
    std::vector<BlockPtr> out;
    for (int c = 0; c < m_columns; ++c) {
        if (c == m_nameColumn)
            out.push_back(cell(invoice_text::groupDateText(group), Align::Left, true));
        else if (c == m_amountColumn)
            out.push_back(cell(invoice_text::amount(sum != m_sums.end() ? sum->second : 0.0), Align::Right, true));
        else
            out.push_back(cell(QString(), Align::Center, false));
    }
    return out;
}

} // namespace invoice_blocks
