#include "pdf_designs/bill_ui/purchase_sale_theme_ui_default.h"

#include "models/reports_model/party_shown_name.h"
#include "models/stored_codes.h"

#include <algorithm>
#include <map>

using namespace pdfkit;
using invoice_blocks::row;
using invoice_blocks::scaledText;

namespace {

const QColor kLight(0xEE, 0xEE, 0xEE);
const QColor kBankFrame(0x42, 0x42, 0x42);
const QColor kQrFrame(0x75, 0x75, 0x75);

TextStyle script(const InvoiceContext& ctx, double size, bool bold = false)
{
    TextStyle s = scaledText(ctx, size, bold);
    s.scriptFirst = true;
    return s;
}

// A table cell: 8 pt, at most two lines, 4 pt left/right and 6 pt top/bottom margin.
BlockPtr cell(const InvoiceContext& ctx, const QString& t, Align a = Align::Center, bool header = false)
{
    auto b = box(text(t.isEmpty() ? QStringLiteral(" ") : t, scaledText(ctx, 8, header), a, 2));
    b->padding(4, 3, 4, 3);
    return b;
}

BlockPtr titleBox(const InvoiceContext& ctx, const QString& t, QColor fill)
{
    auto b = box(text(t, scaledText(ctx, 8, true)));
    b->padding(8, 4, 8, 4).fill(fill).border({0.5, 0.5, 0.5, 0});
    return b;
}

bool hasCgst(const PdfDocumentData& d) { return invoice_text::anyItem(d, &PdfOrderItem::cgstAmount); }
bool hasSgst(const PdfDocumentData& d) { return invoice_text::anyItem(d, &PdfOrderItem::sgstAmount); }
bool hasIgst(const PdfDocumentData& d) { return invoice_text::anyItem(d, &PdfOrderItem::igstAmount); }

} // namespace

// --- header and details ------------------------------------------------------------------------

BlockPtr PurchaseSaleThemeUiDefault::buildHeader(const InvoiceContext& ctx)
{
    const auto& d = ctx.data;
    std::vector<BlockPtr> company;
    TextStyle nameStyle;
    nameStyle.size = ctx.companyNameSize;
    nameStyle.bold = true;
    company.push_back(text(d.companyName, nameStyle));
    company.push_back(space(2));
    if (ctx.on(&PdfTemplateSettingsData::showContactInfo))
        company.push_back(text(QStringLiteral("Phone: ") + d.companyPhone, scaledText(ctx, 8)));
    if (ctx.on(&PdfTemplateSettingsData::showCompanyAddress)) {
        QString addr = QStringLiteral("Address: ") + d.companyAddress;
        if (!d.companyState.isEmpty())
            addr += QStringLiteral(" - ") + d.companyState;
        company.push_back(text(addr, scaledText(ctx, 8), Align::Left, 3));
    }
    std::vector<RowBlock::Item> left;
    if (ctx.on(&PdfTemplateSettingsData::showCompanyLogo) && !d.companyLogo.isEmpty()) {
        left.push_back({named(std::make_shared<ImageBlock>(ctx.logo, 40, 40), QStringLiteral("logo")), 0, 40});
        left.push_back({space(0, 8), 0, 8});
    }
    left.push_back({column(company), 1});

    std::vector<BlockPtr> right{text(QStringLiteral("Date: ") + d.orderDate, scaledText(ctx, 8), Align::Right)};
    if (!d.companyEmail.isEmpty())
        right.push_back(text(QStringLiteral("Email: ") + d.companyEmail, scaledText(ctx, 8), Align::Right));
    if (!d.companyGstin.isEmpty())
        right.push_back(text(QStringLiteral("GSTIN: ") + d.companyGstin, scaledText(ctx, 8), Align::Right));
    double rightW = 0;
    for (const auto& r : right)
        rightW = std::max(rightW, r->naturalWidth());

    auto content = box(std::make_shared<RowBlock>(
        std::vector<RowBlock::Item>{{std::make_shared<RowBlock>(left, 0, VAlign::Center), 1}, {space(0, 5), 0, 5},
                                    {column(right), 0, std::min(rightW, 220.0)}},
        0, VAlign::Center));
    content->padding(8, 6, 8, 6);
    auto title = box(text(BillCommonUsage::headerTitle(ctx.kind), scaledText(ctx, 14, true), Align::Center));
    title->padding(4).fill(kLight).border({0, 0, 0, 0.5});
    auto frame = box(column({title, content}));
    frame->border(Borders::all(0.5));
    return named(frame, QStringLiteral("header"));
}

BlockPtr PurchaseSaleThemeUiDefault::buildOrderDetails(const InvoiceContext& ctx)
{
    const auto& d = ctx.data;
    std::vector<BlockPtr> party{text(BillCommonUsage::customerLable(ctx.kind), scaledText(ctx, 8, true)), space(2)};
    if (ctx.on(&PdfTemplateSettingsData::showBusinessName) && hasBusinessName(d.partyBusinessName))
        party.push_back(text(*d.partyBusinessName, scaledText(ctx, 8)));
    if (!d.partyName.isEmpty())
        party.push_back(text(d.partyName, scaledText(ctx, 8)));
    if (d.partyMobile && !d.partyMobile->isEmpty())
        party.push_back(text(*d.partyMobile, scaledText(ctx, 8)));
    if (d.partyGstin && !d.partyGstin->isEmpty())
        party.push_back(text(QStringLiteral("GSTIN: ") + *d.partyGstin, scaledText(ctx, 8)));
    if (ctx.on(&PdfTemplateSettingsData::showEmailAddress) && d.partyEmail && !d.partyEmail->isEmpty())
        party.push_back(text(*d.partyEmail, scaledText(ctx, 8)));
    if (const QString line = invoice_text::billingLine(d); !line.isEmpty())
        party.push_back(text(line, scaledText(ctx, 8), Align::Left, 2));

    std::vector<RowBlock::Item> leftItems{{column(party), 1}};
    if (d.shippingAddress && !d.shippingAddress->isEmpty()) {
        leftItems.push_back({space(0, 8), 0, 8});
        leftItems.push_back({column({text(QStringLiteral("Ship To:"), scaledText(ctx, 8, true)), space(2), text(*d.shippingAddress, scaledText(ctx, 8))}), 1});
    }
    QString title;
    switch (ctx.kind) {
    case DocumentKind::purchaseOrder:
    case DocumentKind::saleOrder: title = QStringLiteral("Order Details:"); break;
    case DocumentKind::purchaseBill:
    case DocumentKind::saleBill: title = QStringLiteral("Bill Details:"); break;
    case DocumentKind::purchaseReturn:
    case DocumentKind::saleReturn: title = QStringLiteral("Return Details:"); break;
    case DocumentKind::quotation: title = QStringLiteral("Quotation Details:"); break;
    }
    std::vector<BlockPtr> right{text(title, scaledText(ctx, 9, true)), space(5), text(QStringLiteral("No: ") + d.orderNo, scaledText(ctx, 8))};
    if (d.poNo && !d.poNo->isEmpty()) {
        right.push_back(space(2));
        right.push_back(text(QStringLiteral("PO No: ") + *d.poNo, scaledText(ctx, 8)));
    }
    right.push_back(space(2));
    right.push_back(text(QStringLiteral("Due Date: ") + d.dueDate, scaledText(ctx, 8)));
    right.push_back(space(2));
    right.push_back(text(QStringLiteral("Place Of Supply: ") + invoice_text::placeOfSupply(ctx), scaledText(ctx, 8)));

    auto leftBox = box(std::make_shared<RowBlock>(leftItems));
    leftBox->padding(8, 6, 8, 6);
    auto rightBox = box(column(right));
    rightBox->padding(8, 6, 8, 6);
    auto rowBlock = std::make_shared<RowBlock>(std::vector<RowBlock::Item>{{leftBox, 1}, {rightBox, 1}}, 0, VAlign::Stretch);
    rowBlock->dividers(0.5);
    auto frame = box(rowBlock);
    frame->border(Borders::all(0.5));
    return named(frame, QStringLiteral("orderDetails"));
}

// --- item table --------------------------------------------------------------------------------

QStringList PurchaseSaleThemeUiDefault::itemTableKeys(const ItemTableConfig& config)
{
    QStringList keys;
    for (const auto& c : config.enabledColumns())
        if (c.key != QLatin1String("item_description") && c.key != QLatin1String("taxable_value"))
            keys << c.key;
    const int pct = int(keys.indexOf(QStringLiteral("discount_pct")));
    const int amt = int(keys.indexOf(QStringLiteral("discount_amt")));
    if (pct >= 0 && amt >= 0) {
        keys[std::min(pct, amt)] = QStringLiteral("discount_combined");
        keys.removeAt(std::max(pct, amt));
    }
    return keys;
}

QString PurchaseSaleThemeUiDefault::columnHeader(const QString& key)
{
    static const std::map<QString, QString> headers = {
        {QStringLiteral("sr_no"), QStringLiteral("S.No")},
        {QStringLiteral("item_name"), QStringLiteral("Item Description")},
        {QStringLiteral("hsn_sac"), QStringLiteral("HSN/SAC")},
        {QStringLiteral("quantity"), QStringLiteral("Qty")},
        {QStringLiteral("unit"), QStringLiteral("Unit")},
        {QStringLiteral("unit_price"), QStringLiteral("Rate")},
        {QStringLiteral("discount_pct"), QStringLiteral("Disc %")},
        {QStringLiteral("discount_amt"), QStringLiteral("Discount")},
        {QStringLiteral("discount_combined"), QStringLiteral("Discount")},
        {QStringLiteral("line_total"), QStringLiteral("Amount")},
        {QStringLiteral("item_code_barcode"), QStringLiteral("SKU / Item Code")},
        {QStringLiteral("batch_number"), QStringLiteral("Batch No.")},
        {QStringLiteral("warehouse"), QStringLiteral("Warehouse")},
        {QStringLiteral("cess_pct"), QStringLiteral("CESS %")},
        {QStringLiteral("cess_amt"), QStringLiteral("CESS Amount (\u20B9)")},
        {QStringLiteral("mrp"), QStringLiteral("MRP")},
        {QStringLiteral("purchase_price"), QStringLiteral("Purchase Price")},
        {QStringLiteral("margin_pct"), QStringLiteral("Margin %")},
        {QStringLiteral("price_type"), QStringLiteral("Price Type (Inclusive / Exclusive GST)")},
        {QStringLiteral("gst_rate"), QStringLiteral("GST")},
        {QStringLiteral("cgst_pct"), QStringLiteral("CGST %")},
        {QStringLiteral("cgst_amt"), QStringLiteral("CGST Amount (\u20B9)")},
        {QStringLiteral("sgst_pct"), QStringLiteral("SGST %")},
        {QStringLiteral("sgst_amt"), QStringLiteral("SGST Amount (\u20B9)")},
        {QStringLiteral("igst_pct"), QStringLiteral("IGST %")},
        {QStringLiteral("igst_amt"), QStringLiteral("IGST Amount (\u20B9)")},
    };
    const auto it = headers.find(key);
    return it == headers.end() ? key : it->second;
}

double PurchaseSaleThemeUiDefault::columnWeight(const QString& key)
{
    static const std::map<QString, double> weights = {
        {QStringLiteral("sr_no"), 0.5},         {QStringLiteral("item_name"), 2.5},      {QStringLiteral("hsn_sac"), 1.0},
        {QStringLiteral("quantity"), 0.8},      {QStringLiteral("unit"), 0.8},           {QStringLiteral("unit_price"), 1.2},
        {QStringLiteral("discount_pct"), 0.8},  {QStringLiteral("discount_amt"), 1.2},   {QStringLiteral("discount_combined"), 1.6},
        {QStringLiteral("line_total"), 1.2},    {QStringLiteral("item_code_barcode"), 1.2}, {QStringLiteral("batch_number"), 1.0},
        {QStringLiteral("warehouse"), 1.0},     {QStringLiteral("cess_pct"), 0.8},       {QStringLiteral("cess_amt"), 1.0},
        {QStringLiteral("mrp"), 1.0},           {QStringLiteral("purchase_price"), 1.0}, {QStringLiteral("margin_pct"), 0.8},
        {QStringLiteral("price_type"), 1.2},    {QStringLiteral("gst_rate"), 0.8},       {QStringLiteral("cgst_pct"), 0.8},
        {QStringLiteral("cgst_amt"), 1.0},      {QStringLiteral("sgst_pct"), 0.8},       {QStringLiteral("sgst_amt"), 1.0},
        {QStringLiteral("igst_pct"), 0.8},      {QStringLiteral("igst_amt"), 1.0},
    };
    const auto it = weights.find(key);
    return it == weights.end() ? 1.0 : it->second;
}

QString PurchaseSaleThemeUiDefault::getItemCellValue(const QString& key, const PdfOrderItem& i, int index)
{
    using namespace invoice_text;
    const QString dash = QStringLiteral("-");
    if (key == QLatin1String("sr_no")) return QString::number(index + 1);
    if (key == QLatin1String("item_name")) return i.itemName;
    if (key == QLatin1String("hsn_sac")) return i.hsnSac.isEmpty() ? dash : i.hsnSac;
    if (key == QLatin1String("quantity")) return QString::number(i.quantity, 'f', 2);
    if (key == QLatin1String("unit")) return i.unitName;
    if (key == QLatin1String("unit_price")) return amount(i.pricePerUnit);
    if (key == QLatin1String("discount_pct")) return i.discountPercentage > 0 ? percent(i.discountPercentage) : dash;
    if (key == QLatin1String("discount_amt")) return i.discountAmount > 0 ? amount(i.discountAmount) : dash;
    if (key == QLatin1String("discount_combined")) {
        if (i.discountPercentage > 0 && i.discountAmount > 0)
            return percent(i.discountPercentage) + QStringLiteral(" (") + amount(i.discountAmount) + QLatin1Char(')');
        if (i.discountPercentage > 0) return percent(i.discountPercentage);
        if (i.discountAmount > 0) return amount(i.discountAmount);
        return dash;
    }
    if (key == QLatin1String("line_total")) return amount(i.totalAmount);
    if (key == QLatin1String("item_code_barcode")) return i.itemCode && !i.itemCode->isEmpty() ? *i.itemCode : dash;
    if (key == QLatin1String("batch_number")) return i.batchNo && !i.batchNo->isEmpty() ? *i.batchNo : dash;
    if (key == QLatin1String("warehouse")) return i.warehouseName;
    if (key == QLatin1String("mrp")) return i.mrp ? amount(*i.mrp) : dash;
    if (key == QLatin1String("price_type")) return i.priceTaxType == PriceTaxType::inclusive ? QStringLiteral("Inclusive GST") : QStringLiteral("Exclusive GST");
    if (key == QLatin1String("gst_rate")) return i.taxPercentage > 0 ? percent(i.taxPercentage) : dash;
    if (key == QLatin1String("cgst_pct")) return i.cgstRate > 0 ? percent(i.cgstRate) : dash;
    if (key == QLatin1String("cgst_amt")) return i.cgstAmount > 0 ? amount(i.cgstAmount) : dash;
    if (key == QLatin1String("sgst_pct")) return i.sgstRate > 0 ? percent(i.sgstRate) : dash;
    if (key == QLatin1String("sgst_amt")) return i.sgstAmount > 0 ? amount(i.sgstAmount) : dash;
    if (key == QLatin1String("igst_pct")) return i.igstRate > 0 ? percent(i.igstRate) : dash;
    if (key == QLatin1String("igst_amt")) return i.igstAmount > 0 ? amount(i.igstAmount) : dash;
    return dash;
}

QString PurchaseSaleThemeUiDefault::getTotalsCellValue(const QString& key, const PdfDocumentData& d)
{
    using namespace invoice_text;
    double qty = 0, disc = 0, cgst = 0, sgst = 0, igst = 0;
    for (const auto& i : d.items) {
        qty += i.quantity;
        disc += i.discountAmount;
        cgst += i.cgstAmount;
        sgst += i.sgstAmount;
        igst += i.igstAmount;
    }
    if (key == QLatin1String("item_name")) return QStringLiteral("Total");
    if (key == QLatin1String("quantity")) return QString::number(qty, 'f', 2);
    if (key == QLatin1String("discount_amt") || key == QLatin1String("discount_combined")) return amount(disc);
    if (key == QLatin1String("line_total")) return amount(d.taxSummary.totalAmount);
    if (key == QLatin1String("gst_rate")) return amount(d.taxSummary.totalTax);
    if (key == QLatin1String("cgst_amt")) return amount(cgst);
    if (key == QLatin1String("sgst_amt")) return amount(sgst);
    if (key == QLatin1String("igst_amt")) return amount(igst);
    return {};
}

BlockPtr PurchaseSaleThemeUiDefault::buildItemTable(const InvoiceContext& ctx)
{
    const auto& d = ctx.data;
    const QStringList keys = itemTableKeys(ctx.itemTableConfig);
    std::vector<TableBlock::Column> cols;
    for (const auto& k : keys)
        cols.push_back(k == QLatin1String("sr_no") ? TableBlock::Column{1, 30} : TableBlock::Column{columnWeight(k)});
    std::vector<TableBlock::Row> rows;
    {
        std::vector<BlockPtr> cells;
        for (const auto& k : keys)
            cells.push_back(cell(ctx, columnHeader(k), Align::Center, true));
        rows.push_back(row(cells, kLight, true));
    }
    const invoice_blocks::ItemGroupRows groups(d, keys);
    const auto groupCell = [&](const QString& t, Align a, bool bold) { return cell(ctx, t, a, bold); };
    QString lastGroup;
    for (size_t n = 0; n < d.items.size(); ++n) {
        const auto& it = d.items[n];
        if (it.groupDate && !it.groupDate->isEmpty() && *it.groupDate != lastGroup) {
            lastGroup = *it.groupDate;
            rows.push_back(row(groups.cells(lastGroup, groupCell), kLight));
        }
        std::vector<BlockPtr> cells;
        for (const auto& k : keys) {
            if (k == QLatin1String("item_name")) {
                std::vector<BlockPtr> parts{text(it.itemName, scaledText(ctx, 8, true), Align::Left, 1)};
                if (!it.description.isEmpty()) {
                    parts.push_back(space(2));
                    parts.push_back(text(it.description, scaledText(ctx, 6), Align::Left, 5));
                }
                auto b = box(column(parts));
                b->padding(6, 3, 6, 3);
                cells.push_back(b);
            } else {
                cells.push_back(cell(ctx, getItemCellValue(k, it, int(n))));
            }
        }
        rows.push_back(row(cells));
    }
    std::vector<BlockPtr> totals;
    for (const auto& k : keys)
        totals.push_back(cell(ctx, getTotalsCellValue(k, d), Align::Center, true));
    rows.push_back(row(totals, kLight));
    return named(std::make_shared<TableBlock>(cols, rows), QStringLiteral("itemTable"));
}

// --- tax summary -------------------------------------------------------------------------------

BlockPtr PurchaseSaleThemeUiDefault::buildTaxSummary(const InvoiceContext& ctx, const BlockPtr& bankBlock)
{
    using namespace invoice_text;
    const auto& d = ctx.data;
    const bool cg = hasCgst(d), sg = hasSgst(d), ig = hasIgst(d), gst = cg || sg || ig;
    std::vector<BlockPtr> left;
    const auto [chargeSum, chargeTax] = invoice_text::chargeSums(d);
    if (!d.additionalCharges.empty()) {
        std::vector<TableBlock::Row> rows;
        rows.push_back(row({cell(ctx, QStringLiteral("Charge Name"), Align::Center, true), cell(ctx, QStringLiteral("Amount"), Align::Center, true),
                            cell(ctx, QStringLiteral("Tax Rate"), Align::Center, true), cell(ctx, QStringLiteral("Tax Amount"), Align::Center, true),
                            cell(ctx, QStringLiteral("Total"), Align::Center, true)},
                           kLight, true));
        for (const auto& c : d.additionalCharges)
            rows.push_back(row({cell(ctx, c.name), cell(ctx, amount(c.amount)), cell(ctx, c.isTaxable ? percent(c.taxRate) : QStringLiteral("-")),
                                cell(ctx, c.isTaxable ? amount(c.taxAmount) : QStringLiteral("-")), cell(ctx, amount(c.amount + c.taxAmount))}));
        rows.push_back(row({cell(ctx, QStringLiteral("TOTAL"), Align::Center, true), cell(ctx, amount(chargeSum), Align::Center, true),
                            cell(ctx, QString(), Align::Center, true), cell(ctx, amount(chargeTax), Align::Center, true),
                            cell(ctx, amount(chargeSum + chargeTax), Align::Center, true)},
                           kLight));
        left.push_back(titleBox(ctx, QStringLiteral("Additional Charges:"), Qt::white));
        left.push_back(named(std::make_shared<TableBlock>(std::vector<TableBlock::Column>{{2}, {1.5}, {1}, {1.5}, {1.5}}, rows),
                             QStringLiteral("chargesTable")));
        if (gst)
            left.push_back(space(10));
    }
    if (gst) {
        struct Group {
            QString hsn;
            double taxable = 0, cgstRate = 0, cgst = 0, sgstRate = 0, sgst = 0, igstRate = 0, igst = 0, total = 0;
        };
        std::vector<std::pair<QString, Group>> groups;
        for (const auto& i : d.items) {
            QString rate = QString::number(i.taxPercentage, 'f', 10);
            while (rate.endsWith(QLatin1Char('0')) && !rate.endsWith(QLatin1String(".0")))
                rate.chop(1);
            const QString key = i.hsnSac + QLatin1Char('_') + rate;
            auto found = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == key; });
            if (found == groups.end()) {
                Group g;
                g.hsn = i.hsnSac;
                g.cgstRate = i.cgstRate;
                g.sgstRate = i.sgstRate;
                g.igstRate = i.igstRate;
                groups.emplace_back(key, g);
                found = groups.end() - 1;
            }
            found->second.taxable += i.taxableAmount;
            found->second.cgst += i.cgstAmount;
            found->second.sgst += i.sgstAmount;
            found->second.igst += i.igstAmount;
            found->second.total += i.totalTax;
        }
        auto tcell = [&](const QString& t, bool bold = false) {
            auto b = box(text(t.isEmpty() ? QStringLiteral(" ") : t, scaledText(ctx, 8, bold), Align::Center, 2));
            b->padding(6, 3, 6, 3);
            return b;
        };
        std::vector<BlockPtr> head{tcell(QStringLiteral("HSN/ SAC"), true), tcell(QStringLiteral("Taxable amount (\u20B9)"), true)};
        if (cg) head.push_back(tcell(QStringLiteral("CGST"), true));
        if (sg) head.push_back(tcell(QStringLiteral("SGST"), true));
        if (ig) head.push_back(tcell(QStringLiteral("IGST"), true));
        head.push_back(tcell(QStringLiteral("Total Tax (\u20B9)"), true));
        std::vector<TableBlock::Row> rows{row(head, kLight, true)};
        auto part = [&](double rate, double amt) {
            return amt > 0 ? QString::number(rate, 'f', 2) + QStringLiteral("% \n") + amount(amt) : QStringLiteral("-");
        };
        for (const auto& [key, g] : groups) {
            std::vector<BlockPtr> cells{tcell(key.section(QLatin1Char('_'), 0, 0)), tcell(QString::number(g.taxable, 'f', 2))};
            if (cg) cells.push_back(tcell(part(g.cgstRate, g.cgst)));
            if (sg) cells.push_back(tcell(part(g.sgstRate, g.sgst)));
            if (ig) cells.push_back(tcell(part(g.igstRate, g.igst)));
            cells.push_back(tcell(QString::number(g.total, 'f', 2)));
            rows.push_back(row(cells));
        }
        std::vector<BlockPtr> total{tcell(QStringLiteral("TOTAL"), true), tcell(amount(d.taxSummary.taxableAmount), true)};
        if (cg) total.push_back(tcell(amount(d.taxSummary.cgstAmount), true));
        if (sg) total.push_back(tcell(amount(d.taxSummary.sgstAmount), true));
        if (ig) total.push_back(tcell(amount(d.taxSummary.igstAmount), true));
        total.push_back(tcell(amount(d.taxSummary.totalTax), true));
        rows.push_back(row(total, kLight));
        std::vector<TableBlock::Column> cols(head.size(), TableBlock::Column{1});
        left.push_back(titleBox(ctx, QStringLiteral("Tax Summary:"), kLight));
        left.push_back(named(std::make_shared<TableBlock>(cols, rows), QStringLiteral("taxTable")));
    } else if (bankBlock) {
        left.push_back(bankBlock);
    }

    // Totals box.
    std::vector<BlockPtr> sum;
    auto srow = [&](const QString& label, double value, bool bold = false) {
        auto r = box(std::make_shared<RowBlock>(std::vector<RowBlock::Item>{{text(label + QLatin1Char(':'), scaledText(ctx, 9, bold)), 1},
                                                                            {text(amount(value), scaledText(ctx, 9, bold), Align::Right), 0}},
                                                4, VAlign::Center));
        r->padding(8, 4, 8, 4).border({0, 0, 0, 0.5});
        sum.push_back(r);
    };
    srow(QStringLiteral("Subtotal"), d.taxSummary.subTotal, true);
    if (d.totalDiscount > 0)
        srow(QStringLiteral("Total Discount"), d.totalDiscount);
    if (!d.additionalCharges.empty()) {
        srow(QStringLiteral("Additional Charges"), chargeSum);
        srow(QStringLiteral("Additional Tax"), chargeTax);
    }
    srow(QStringLiteral("Total Tax"), d.totalTax);
    if (std::abs(d.roundOff) >= 0.005)
        srow(QStringLiteral("Round Off"), d.roundOff);
    srow(QStringLiteral("Total Amount"), d.totalAmount, true);
    srow(QStringLiteral("Advance Amount"), d.advanceAmount);
    const bool showPrev = ctx.on(&PdfTemplateSettingsData::showPreviousBalance) && d.previousBalance != 0;
    if (showPrev)
        srow(QStringLiteral("Previous Balance"), d.previousBalance);
    srow(QStringLiteral("Balance Amount"), d.balanceAmount + (showPrev ? d.previousBalance : 0), true);
    auto words = box(column({text(QStringLiteral("Order Amount in Words:"), scaledText(ctx, 8)), space(4), text(d.amountInWords, scaledText(ctx, 8, true))}));
    words->padding(8, 4, 8, 4);
    sum.push_back(words);
    auto totalsBox = box(column(sum));
    totalsBox->border(Borders::all(0.5));

    auto rowBlock = std::make_shared<RowBlock>(
        std::vector<RowBlock::Item>{{column(left), 2}, {space(0, 10), 0, 10}, {named(totalsBox, QStringLiteral("totalsBox")), 1}}, 0, VAlign::Top);
    return named(rowBlock, QStringLiteral("taxSummary"));
}

// --- notes, bank, terms, payments --------------------------------------------------------------

BlockPtr PurchaseSaleThemeUiDefault::buildQuotationNotes(const InvoiceContext& ctx)
{
    const invoice_text::QuotationNotes notes = invoice_text::quotationNotes(ctx);
    if (!notes.showAdvance && !notes.showReference)
        return nullptr;
    auto note = [&](const QString& title, const QString& body) {
        auto head = box(text(title, script(ctx, 8, true)));
        head->padding(8, 4, 8, 4).fill(kLight).border({0, 0, 0, 0.5});
        auto content = box(text(body, script(ctx, 8)));
        content->padding(8, 4, 8, 4);
        auto frame = box(column({head, content}));
        frame->border(Borders::all(0.5));
        return frame;
    };
    std::vector<RowBlock::Item> items;
    if (notes.showAdvance)
        items.push_back({note(QStringLiteral("Advance Payment Note:"), notes.advance), 1});
    if (notes.showAdvance && notes.showReference)
        items.push_back({space(0, 10), 0, 10});
    if (notes.showReference)
        items.push_back({note(QStringLiteral("Reference Notes:"), notes.reference), 1});
    return named(std::make_shared<RowBlock>(items, 0, VAlign::Top), QStringLiteral("notes"));
}

BlockPtr PurchaseSaleThemeUiDefault::buildBankQRSection(const InvoiceContext& ctx)
{
    if (!ctx.bank || (!ctx.bank->printBankDetails && !ctx.bank->printUpiQrCode))
        return nullptr;
    const auto& b = *ctx.bank;
    std::vector<BlockPtr> bankCol{text(QStringLiteral("Bank Details:"), scaledText(ctx, 9, true)), space(2)};
    if (b.printBankDetails) {
        const QString holder = b.hasAccountHolderName ? b.accountHolderName : ctx.data.companyName;
        const std::pair<QString, QString> lines[] = {{QStringLiteral("Account Name: "), holder},
                                                      {QStringLiteral("Bank Name: "), b.bankName},
                                                      {QStringLiteral("Account Number: "), b.accountNumber},
                                                      {QStringLiteral("IFSC Code: "), b.ifscCode}};
        for (const auto& [label, value] : lines)
            if (!value.isEmpty())
                bankCol.push_back(text(label + value, scaledText(ctx, 7)));
    }
    BlockPtr upiCol = space(0);
    if (b.printUpiQrCode && !b.upiId.isEmpty()) {
        const QString shown = b.upiId.size() > 15 ? b.upiId.left(15) + QStringLiteral("...") : b.upiId;
        auto qr = named(std::make_shared<QrBlock>(invoice_text::upiLink(b.upiId, ctx.data.companyName, ctx.data.balanceAmount), 60),
                        QStringLiteral("upiQr"));
        BlockPtr idLine = named(text(shown, scaledText(ctx, 6), Align::Center), QStringLiteral("upiId"));
        auto frame = box(column({qr, space(2), text(QStringLiteral("UPI QR"), scaledText(ctx, 6, true), Align::Center), idLine}, 0,
                                Align::Center));
        // As wide as the code or the id under it, whichever is wider, so the id is never cut.
        frame->fixedWidth(std::max(60.0, idLine->naturalWidth()) + 12 + 1.6);
        frame->padding(6, 4, 6, 4).fill(Qt::white).border(Borders::all(0.8, kQrFrame));
        named(frame, QStringLiteral("upiFrame"));
        // The code stands beside its caption so the block stays as low as the bank lines.
        upiCol = std::make_shared<RowBlock>(
            std::vector<RowBlock::Item>{{text(QStringLiteral("Scan to Pay:"), scaledText(ctx, 9, true), Align::Right), 1}, {space(0, 6), 0, 6}, {frame, 0}}, 0,
            VAlign::Center);
    }
    auto frame = box(std::make_shared<RowBlock>(std::vector<RowBlock::Item>{{column(bankCol), 1}, {space(0, 10), 0, 10}, {upiCol, 1}}, 0,
                                                VAlign::Center));
    frame->padding(6).border(Borders::all(0.5, kBankFrame));
    return named(frame, QStringLiteral("bankQr"));
}

BlockPtr PurchaseSaleThemeUiDefault::buildTermsAndSignature(const InvoiceContext& ctx)
{
    const bool terms = ctx.on(&PdfTemplateSettingsData::showTermsConditions);
    const bool sign = ctx.on(&PdfTemplateSettingsData::showSignatureSection);
    if (!terms && !sign)
        return nullptr;
    auto table = [&](const QString& title, BlockPtr body) {
        auto head = box(text(title, scaledText(ctx, 9, true)));
        head->padding(8, 4, 8, 4).fill(kLight).border({0, 0, 0, 0.5});
        auto content = box(std::move(body));
        content->padding(8, 4, 8, 4).fixedHeight(60);
        auto frame = box(column({head, content}));
        frame->border(Borders::all(0.5));
        return frame;
    };
    std::vector<RowBlock::Item> items;
    if (terms)
        items.push_back({table(QStringLiteral("Terms & Conditions:"), text(invoice_text::terms(ctx), script(ctx, 7), Align::Left, 6)), 3});
    if (terms && sign)
        items.push_back({space(0, 10), 0, 10});
    if (sign) {
        auto signature = box(text(QStringLiteral("Authorized Signatory"), scaledText(ctx, 8), Align::Center));
        signature->childVAlign(VAlign::Bottom).fixedHeight(60 - 8);
        items.push_back({table(QStringLiteral("For ") + ctx.data.companyName + QLatin1Char(':'), signature), 1});
    }
    return named(std::make_shared<RowBlock>(items, 0, VAlign::Top), QStringLiteral("termsAndSignature"));
}

BlockPtr PurchaseSaleThemeUiDefault::buildPaymentTransactionsTable(const InvoiceContext& ctx)
{
    auto title = box(text(QStringLiteral("Payment Transactions:"), scaledText(ctx, 8, true), Align::Left, 1));
    title->padding(6, 3, 6, 3);
    return invoice_blocks::paymentTransactionsTable(
        ctx, title, [&](const QString& t, Align a, bool bold) { return cell(ctx, t, a, bold); }, kLight);
}

// --- page assembly -----------------------------------------------------------------------------

std::vector<BlockPtr> PurchaseSaleThemeUiDefault::pageBlocks(const InvoiceContext& ctx)
{
    const auto& d = ctx.data;
    std::vector<BlockPtr> out;
    auto gap = [&] { out.push_back(space(8)); };
    BlockPtr bank;
    if (ctx.kind == DocumentKind::saleBill && ctx.on(&PdfTemplateSettingsData::showBankQRCode))
        bank = buildBankQRSection(ctx);
    out.push_back(buildHeader(ctx));
    gap();
    out.push_back(buildOrderDetails(ctx));
    gap();
    out.push_back(buildItemTable(ctx));
    gap();
    out.push_back(buildTaxSummary(ctx, bank));
    if (auto notes = buildQuotationNotes(ctx)) {
        gap();
        out.push_back(notes);
    }
    if (bank && (hasCgst(d) || hasSgst(d) || hasIgst(d))) {
        gap();
        out.push_back(bank);
    }
    if (auto terms = buildTermsAndSignature(ctx)) {
        gap();
        out.push_back(terms);
    }
    if (!d.paymentTransactions.empty()) {
        gap();
        out.push_back(buildPaymentTransactionsTable(ctx));
    }
    return out;
}
