/*
 * Turns an InvoiceContext into the blocks of an A4 invoice page, with dataContain as the entry
 * that calls the builders and sets the page order. The builders are static and share no state:
 * what they print comes from ctx, whose switches turn parts on and off. Column keys, headings,
 * weights and cell texts of the item table come from PurchaseSaleThemeUiDefault, so a change there
 * shows up here too. Optional builders answer with null or an empty vector, and dataContain then
 * leaves out the gap as well. The item table builder returns several blocks by position, which
 * dataContain places separately.
 */
#include "pdf_designs/bill_ui/purchase_sale_theme_ui_modern.h"

#include "models/reports_model/party_shown_name.h"
#include "pdf_designs/bill_ui/purchase_sale_theme_ui_default.h"

#include <cmath>
#include <map>

using namespace pdfkit;
using invoice_blocks::row;

namespace {

const QColor kGrey(0x1F, 0x29, 0x37);
// Marks out title boxes, table heads, group and total rows, and the highlighted balance row.
const QColor kFill(0xF9, 0xFA, 0xFB);
const QColor kDescGrey(0x61, 0x61, 0x61);

// Overwrites whatever colour scaledText sets, so a text that needs another colour has to pass it
// here.
TextStyle st(const InvoiceContext& ctx, double size, bool bold = false, QColor color = kGrey)
{
    TextStyle s = invoice_blocks::scaledText(ctx, size, bold);
    s.color = color;
    return s;
}

// Used for the notes, terms and bank texts and the signing company name; the other blocks take
// st(), which leaves scriptFirst as scaledText gave it.
TextStyle script(const InvoiceContext& ctx, double size, bool bold = false)
{
    TextStyle s = st(ctx, size, bold);
    s.scriptFirst = true;
    return s;
}

// An empty text is replaced by one blank, so the text block is never built from an empty string.
// The text is held to maxLines, two unless the caller says otherwise.
BlockPtr cell(const InvoiceContext& ctx, const QString& t, Align a = Align::Right, bool bold = false, int maxLines = 2)
{
    auto b = box(text(t.isEmpty() ? QStringLiteral(" ") : t, st(ctx, 8, bold), a, maxLines));
    b->padding(3, 4, 3, 4);
    return b;
}

BlockPtr titleBox(const InvoiceContext& ctx, const QString& t, Align a = Align::Left, Borders b = {0.5, 0.5, 0.5, 0})
{
    auto x = box(text(t, st(ctx, 8, true), a));
    x->padding(6).fill(kFill).border(b);
    return x;
}

QString plainAmount(double v) { return QStringLiteral("\u20B9 ") + QString::number(v, 'f', 2); }

} // namespace

BlockPtr PurchaseSaleThemeUiModern::buildHeader(const InvoiceContext& ctx)
{
    const auto& d = ctx.data;
    // The size 1 passed to st() has no effect, because the next line replaces it with
    // ctx.companyNameSize. Scaling done by scaledText therefore does not reach the company name.
    TextStyle nameStyle = st(ctx, 1, true, Qt::black);
    nameStyle.size = ctx.companyNameSize;
    std::vector<BlockPtr> left{text(d.companyName.toUpper(), nameStyle)};
    if (ctx.on(&PdfTemplateSettingsData::showCompanyAddress)) {
        QString addr = d.companyAddress;
        if (!d.companyState.isEmpty())
            addr += QStringLiteral(" - ") + d.companyState;
        left.push_back(text(addr, st(ctx, 8), Align::Left, 3));
    }
    // An item is a block, its flex share and its fixed width. The name column and the contact
    // column both have flex 1, so they split what the fixed items leave: at a width of 500 with
    // contact and logo, 10 + 8 + 50 are fixed and each column gets 216. Without the contact column
    // the name takes that whole remainder.
    std::vector<RowBlock::Item> band{{column(left), 1}, {space(0, 10), 0, 10}};
    if (ctx.on(&PdfTemplateSettingsData::showContactInfo)) {
        std::vector<BlockPtr> contact;
        if (!d.companyPhone.isEmpty())
            contact.push_back(text(QStringLiteral("Phone : ") + d.companyPhone, st(ctx, 8), Align::Right));
        if (!d.companyGstin.isEmpty())
            contact.push_back(text(QStringLiteral("GSTIN : ") + d.companyGstin, st(ctx, 8), Align::Right));
        if (!d.companyEmail.isEmpty())
            contact.push_back(text(QStringLiteral("Email : ") + d.companyEmail, st(ctx, 8), Align::Right));
        band.push_back({column(contact), 1});
    }
    // The logo text in the data and the loaded image are tested separately. A logo that is set but
    // has no usable image thus leaves no 58 wide hole (8 gap plus 50 picture) at the right edge.
    if (ctx.on(&PdfTemplateSettingsData::showCompanyLogo) && !d.companyLogo.isEmpty() && !ctx.logo.isNull()) {
        band.push_back({space(0, 8), 0, 8});
        band.push_back({named(std::make_shared<ImageBlock>(ctx.logo, 50, 50, 8), QStringLiteral("logo")), 0, 50});
    }
    auto bandBox = box(std::make_shared<RowBlock>(band, 0, VAlign::Bottom));
    bandBox->padding(12, 0, 12, 0);
    auto title = box(text(BillCommonUsage::headerTitle(ctx.kind), st(ctx, 14, true), Align::Center));
    title->padding(5).border(Borders::all(0.5));
    return named(column({bandBox, space(5), title}), QStringLiteral("header"));
}

// Builds two equal halves in one frame: the party with its addresses on the left, the document
// numbers and dates on the right. Party lines without a value are skipped, so the left side
// shrinks to what is known.
BlockPtr PurchaseSaleThemeUiModern::buildOrderDetails(const InvoiceContext& ctx)
{
    const auto& d = ctx.data;
    std::vector<BlockPtr> party{text(BillCommonUsage::customerLable(ctx.kind), st(ctx, 8, true)), space(2)};
    // The value is dereferenced right after this test, so hasBusinessName() must be false whenever
    // partyBusinessName is unset.
    if (ctx.on(&PdfTemplateSettingsData::showBusinessName) && hasBusinessName(d.partyBusinessName))
        party.push_back(text(*d.partyBusinessName, st(ctx, 8, true)));
    if (!d.partyName.isEmpty())
        party.push_back(text(d.partyName, st(ctx, 8)));
    if (d.partyMobile && !d.partyMobile->isEmpty())
        party.push_back(text(*d.partyMobile, st(ctx, 8)));
    if (ctx.on(&PdfTemplateSettingsData::showEmailAddress) && d.partyEmail && !d.partyEmail->isEmpty())
        party.push_back(text(*d.partyEmail, st(ctx, 8)));
    if (d.partyGstin && !d.partyGstin->isEmpty())
        party.push_back(text(QStringLiteral("GSTIN: ") + *d.partyGstin, st(ctx, 8)));
    if (const QString line = invoice_text::billingLine(d); !line.isEmpty())
        party.push_back(text(line, st(ctx, 8)));
    std::vector<RowBlock::Item> partyRow{{column(party), 1}};
    // The shipping address becomes a second column beside the party, both with flex 1 and 8
    // between them. Without it the party column has the full width of the box.
    if (d.shippingAddress && !d.shippingAddress->isEmpty()) {
        partyRow.push_back({space(0, 8), 0, 8});
        partyRow.push_back({column({text(QStringLiteral("Ship To:"), st(ctx, 8, true)), space(2), text(*d.shippingAddress, st(ctx, 8))}), 1});
    }
    auto partyBox = box(std::make_shared<RowBlock>(partyRow));
    partyBox->padding(6);
    auto left = column({titleBox(ctx, BillCommonUsage::cutomerOrSupplierTitle(ctx.kind), Align::Center, {0, 0, 0, 0.5}), partyBox});

    // Lays out two label and value pairs in equal halves with a gap of 8. Within a half the label
    // keeps its natural width and the value takes the rest, aligned right, so a long label narrows
    // its own value and not the other half.
    auto detailRow = [&](const QString& l1, const QString& v1, const QString& l2, const QString& v2) {
        auto half = [&](const QString& l, const QString& v) {
            return std::make_shared<RowBlock>(std::vector<RowBlock::Item>{{text(l, st(ctx, 8, true)), 0}, {space(0, 4), 0, 4},
                                                                          {text(v, st(ctx, 8), Align::Right), 1}});
        };
        auto r = std::make_shared<RowBlock>(std::vector<RowBlock::Item>{{half(l1, v1), 1}, {half(l2, v2), 1}}, 8);
        auto b = box(r);
        b->padding(6, 4, 6, 4).border({0, 0, 0, 0.5});
        return b;
    };
    std::vector<BlockPtr> right{titleBox(ctx, BillCommonUsage::orderDetailTitle(ctx.kind), Align::Center, {0, 0, 0, 0.5}),
                                detailRow(BillCommonUsage::billNoTitle(ctx.kind), d.orderNo, QStringLiteral("Invoice Date:"), d.orderDate)};
    // The second pair is passed empty instead of being left out, so the PO number stays in the
    // left half, in line with the rows above and below it.
    if (d.poNo && !d.poNo->isEmpty())
        right.push_back(detailRow(QStringLiteral("PO No:"), *d.poNo, QString(), QString()));
    right.push_back(detailRow(QStringLiteral("Due Date:"), d.dueDate, QStringLiteral("Place Of Supply:"), invoice_text::placeOfSupply(ctx)));
    auto halves = std::make_shared<RowBlock>(std::vector<RowBlock::Item>{{left, 1}, {column(right), 1}}, 0, VAlign::Top);
    // Dividers are painted over the full row height even though the halves are aligned to the top,
    // so the line reaches the bottom of the taller side.
    halves->dividers(0.5);
    auto frame = box(halves);
    frame->border(Borders::all(0.5));
    return named(frame, QStringLiteral("orderDetails"));
}

// Returns exactly three blocks in a fixed order: the table, the totals box and the summary rows.
// dataContain reads them by index, so a block added or moved here has to be matched there.
std::vector<BlockPtr> PurchaseSaleThemeUiModern::buildItemTable(const InvoiceContext& ctx)
{
    const auto& d = ctx.data;
    // The columns, the head row and the cells of each item all loop over this one list. It has to
    // stay the same for all three, or cells would land under the wrong heading.
    const QStringList keys = PurchaseSaleThemeUiDefault::itemTableKeys(ctx.itemTableConfig);
    std::vector<TableBlock::Column> cols;
    for (const auto& k : keys)
        cols.push_back(k == QLatin1String("sr_no") ? TableBlock::Column{1, 35} : TableBlock::Column{PurchaseSaleThemeUiDefault::columnWeight(k)});
    std::vector<TableBlock::Row> rows;
    {
        std::vector<BlockPtr> head;
        for (const auto& k : keys)
            head.push_back(cell(ctx, PurchaseSaleThemeUiDefault::columnHeader(k), Align::Center, true));
        rows.push_back(row(head, kFill, true));
    }
    const invoice_blocks::ItemGroupRows groups(d, keys);
    const auto groupCell = [&](const QString& t, Align a, bool bold) { return cell(ctx, t, a, bold); };
    QString lastGroup;
    double qty = 0;
    for (size_t n = 0; n < d.items.size(); ++n) {
        const auto& it = d.items[n];
        qty += it.quantity;
        // A heading row is added when the date differs from the last one seen. Items are not
        // sorted here, so dates have to arrive grouped: A, A, B, A gives the headings A, B and A
        // again. An item without a date leaves lastGroup alone and stays under the current
        // heading.
        if (it.groupDate && !it.groupDate->isEmpty() && *it.groupDate != lastGroup) {
            lastGroup = *it.groupDate;
            rows.push_back(row(groups.cells(lastGroup, groupCell), kFill));
        }
        std::vector<BlockPtr> cells;
        for (const auto& k : keys) {
            // The name cell is built here and not through getItemCellValue, because that gives
            // only the plain name and this layout stacks a smaller description of up to three
            // lines under it.
            if (k == QLatin1String("item_name")) {
                std::vector<BlockPtr> parts{text(it.itemName, st(ctx, 8, true), Align::Left, 2)};
                if (!it.description.isEmpty()) {
                    parts.push_back(space(2));
                    parts.push_back(text(it.description, st(ctx, 6, false, kDescGrey), Align::Left, 3));
                }
                auto b = box(column(parts));
                b->padding(5);
                cells.push_back(b);
            } else {
                cells.push_back(cell(ctx, PurchaseSaleThemeUiDefault::getItemCellValue(k, it, int(n))));
            }
        }
        rows.push_back(row(cells));
    }
    std::vector<BlockPtr> out{named(std::make_shared<TableBlock>(cols, rows), QStringLiteral("itemTable"))};

    // Totals box and summary rows: they stand in the right part of the block under the table
    // (the page assembly puts the tax summary beside them).
    std::vector<BlockPtr> totals;
    {
        auto qtyCell = box(text(QString::number(qty, 'f', 2) + QStringLiteral(" NOS"), st(ctx, 8), Align::Center));
        // The width of 60 is set on the box and again on its row item, and the two must match:
        // BoxBlock measures its height with its own fixed width but paints no wider than the
        // item's rectangle. The same holds for the 90 of the totals values and the 70 of the bank
        // labels.
        qtyCell->padding(4).fixedWidth(60);
        auto sub = box(std::make_shared<RowBlock>(std::vector<RowBlock::Item>{
            {text(QStringLiteral("Sub Total:"), st(ctx, 8)), 1}, {text(plainAmount(d.taxSummary.subTotal), st(ctx, 8), Align::Right), 0}}));
        sub->padding(6, 4, 6, 4).border({0.5, 0, 0, 0});
        totals.push_back(std::make_shared<RowBlock>(std::vector<RowBlock::Item>{{qtyCell, 0, 60}, {sub, 1}}, 0, VAlign::Stretch));
    }
    // Appends one line to the totals box: the label takes the free width, the value a column of
    // 90. Stretch gives both boxes the full row height, so the value's border stays unbroken when
    // the label wraps to more lines.
    auto totalRow = [&](const QString& label, const QString& value, bool bold) {
        TextStyle s = st(ctx, bold ? 9 : 8, bold);
        auto v = box(text(value, s, Align::Right));
        v->padding(6, 4, 6, 4).border({0.5, 0, 0, 0}).fixedWidth(90);
        auto l = box(text(label, s, Align::Right));
        l->padding(6, 4, 6, 4);
        auto r = box(std::make_shared<RowBlock>(std::vector<RowBlock::Item>{{l, 1}, {v, 0, 90}}, 0, VAlign::Stretch));
        r->border({0, 0.5, 0, 0});
        totals.push_back(r);
    };
    const auto [chargeSum, chargeTax] = invoice_text::chargeSums(d);
    // Both charge rows depend on the list having entries and not on the sums, so charges without
    // tax still print their tax row.
    if (!d.additionalCharges.empty()) {
        totalRow(QStringLiteral("Additional Charges"), invoice_text::amount(chargeSum), false);
        totalRow(QStringLiteral("Additional Tax"), invoice_text::amount(chargeTax), false);
    }
    // Amounts under 0.005 would round to zero at two decimals, so they get no row. The absolute
    // value lets negative rounding through: -0.30 is printed, 0.004 is not.
    if (std::abs(d.roundOff) >= 0.005)
        totalRow(QStringLiteral("Round Off"), invoice_text::amount(d.roundOff), false);
    // Taken from the data as it stands; it is not added up from the rows above.
    totalRow(QStringLiteral("Grand Total"), invoice_text::amount(d.totalAmount), true);
    auto totalsBox = box(column(totals));
    totalsBox->border({0.5, 0, 0.5, 0.5});
    out.push_back(named(totalsBox, QStringLiteral("totalsBox")));

    std::vector<BlockPtr> summary;
    // Appends one bordered line under the totals box, formatted by plainAmount with two decimals.
    // The highlighted form adds the fill and the border side that the other rows leave out, which
    // sets the final balance apart.
    auto srow = [&](const QString& label, double value, bool bold, bool highlighted) {
        auto inner = box(std::make_shared<RowBlock>(std::vector<RowBlock::Item>{
            {text(label + QLatin1Char(':'), st(ctx, 8, bold)), 1}, {text(plainAmount(value), st(ctx, 8, bold), Align::Right), 0}}));
        inner->padding(6, 4, 6, 4).border({0.5, highlighted ? 0.5 : 0, 0.5, 0.5});
        if (highlighted)
            inner->fill(kFill);
        summary.push_back(inner);
    };
    srow(QStringLiteral("Total"), d.taxSummary.totalAmount, true, false);
    double disc = 0;
    bool anyDisc = false;
    // The sum takes in every item, while the row itself needs at least one discount above zero.
    // Discounts of 10, 0 and 5 print 15; a bill without any prints no discount row.
    for (const auto& i : d.items) {
        disc += i.discountAmount;
        anyDisc = anyDisc || i.discountAmount > 0;
    }
    if (anyDisc)
        srow(QStringLiteral("Discount"), disc, false, false);
    srow(QStringLiteral("Advance"), d.advanceAmount, false, false);
    // One flag controls both the row and the sum below it, so the balance includes the previous
    // balance only when the reader can see it. With a balance of 500 and a previous balance of
    // 200, the rows show 200 and 700; with the switch off, only 500.
    const bool showPrev = ctx.on(&PdfTemplateSettingsData::showPreviousBalance) && d.previousBalance != 0;
    if (showPrev)
        srow(QStringLiteral("Previous Balance"), d.previousBalance, false, false);
    srow(QStringLiteral("Balance"), d.balanceAmount + (showPrev ? d.previousBalance : 0), true, true);
    out.push_back(named(column(summary), QStringLiteral("summaryRows")));
    return out;
}

// Returns the amount in words, then the charges table, then the tax table, the last two only when
// there is something to list. With no item tax and no charges the result is empty, which leaves
// out the amount in words too.
std::vector<BlockPtr> PurchaseSaleThemeUiModern::buildTaxSummary(const InvoiceContext& ctx)
{
    using namespace invoice_text;
    const auto& d = ctx.data;
    const bool cg = invoice_text::anyItem(d, &PdfOrderItem::cgstAmount), sg = invoice_text::anyItem(d, &PdfOrderItem::sgstAmount), ig = invoice_text::anyItem(d, &PdfOrderItem::igstAmount);
    if (!cg && !sg && !ig && d.additionalCharges.empty())
        return {};
    std::vector<BlockPtr> out;
    TextStyle wordsStyle = st(ctx, 9, true);
    auto words = box(std::make_shared<RowBlock>(std::vector<RowBlock::Item>{{text(QStringLiteral("Total in words:"), wordsStyle), 0},
                                                                            {space(0, 6), 0, 6},
                                                                            {text(d.amountInWords, wordsStyle), 1}}));
    words->padding(6).border(Borders::all(0.5));
    out.push_back(named(words, QStringLiteral("amountInWords")));
    out.push_back(space(5));
    if (!d.additionalCharges.empty()) {
        std::vector<TableBlock::Row> rows;
        auto c = [&](const QString& t, bool bold = false) { return cell(ctx, t, Align::Center, bold); };
        rows.push_back(row({c(QStringLiteral("Charge Name"), true), c(QStringLiteral("Amount"), true), c(QStringLiteral("Tax Rate"), true),
                            c(QStringLiteral("Tax Amount"), true), c(QStringLiteral("Total"), true)},
                           kFill, true));
        // The closing row is summed from the lines as they are printed. A charge of 100 with 18
        // tax and an untaxed one of 50 give 150, 18 and 168.
        double sum = 0, tax = 0;
        for (const auto& ch : d.additionalCharges) {
            sum += ch.amount;
            tax += ch.taxAmount;
            rows.push_back(row({c(ch.name), c(amount(ch.amount)), c(ch.isTaxable ? percent(ch.taxRate) : QStringLiteral("-")),
                                c(ch.isTaxable ? amount(ch.taxAmount) : QStringLiteral("-")), c(amount(ch.amount + ch.taxAmount))}));
        }
        rows.push_back(row({c(QStringLiteral("TOTAL"), true), c(amount(sum), true), c(QString()), c(amount(tax), true), c(amount(sum + tax), true)}, kFill));
        out.push_back(titleBox(ctx, QStringLiteral("Additional Charges:")));
        out.push_back(named(std::make_shared<TableBlock>(std::vector<TableBlock::Column>{{2}, {1.5}, {1}, {1.5}, {1.5}}, rows),
                            QStringLiteral("chargesTable")));
        out.push_back(space(5));
    }
    if (cg || sg || ig) {
        // One row of the tax table. In the two-letter fields the first letter is the kind of tax
        // and the second tells rate from amount: cr holds the cgstRate, ca the sum of the
        // cgstAmount values.
        struct Group {
            QString hsn;
            double taxable = 0, cr = 0, ca = 0, sr = 0, sa = 0, ir = 0, ia = 0, total = 0;
        };
        // A vector with a linear search keeps the rows in the order in which the items first bring
        // them up; a map would sort them by key.
        std::vector<std::pair<QString, Group>> groups;
        for (const auto& i : d.items) {
            // The rate is part of the key, so one code sold at two rates gives two rows: "1234_12"
            // and "1234_18".
            const QString key = i.hsnSac + QLatin1Char('_') + QString::number(i.taxPercentage);
            auto g = std::find_if(groups.begin(), groups.end(), [&](const auto& e) { return e.first == key; });
            if (g == groups.end()) {
                // The values are positional and must follow the field order of Group. The rates
                // are those of the first item in the group and are not touched by later items; the
                // sums start at zero and are filled below, for this first item too.
                groups.push_back({key, Group{i.hsnSac, 0, i.cgstRate, 0, i.sgstRate, 0, i.igstRate, 0, 0}});
                // push_back may move the storage, which makes the old iterator invalid, so it is
                // taken anew.
                g = groups.end() - 1;
            }
            g->second.taxable += i.taxableAmount;
            g->second.ca += i.cgstAmount;
            g->second.sa += i.sgstAmount;
            g->second.ia += i.igstAmount;
            g->second.total += i.totalTax;
        }
        auto c = [&](const QString& t, Align a = Align::Center, bool bold = false) {
            auto b = box(text(t.isEmpty() ? QStringLiteral(" ") : t, st(ctx, 8, bold), a));
            b->padding(6);
            return b;
        };
        std::vector<TableBlock::Column> cols{{1.2}, {1.5}};
        std::vector<BlockPtr> head{c(QStringLiteral("HSN / SAC"), Align::Center, true), c(QStringLiteral("Taxable Value"), Align::Center, true)};
        struct Kind {
            bool on;
            const char* name;
        };
        // The order here decides the column order. The arrays parts and sums below are read with
        // the same index, so all three have to list IGST, CGST, SGST alike.
        const Kind kinds[] = {{ig, "IGST"}, {cg, "CGST"}, {sg, "SGST"}};
        for (const auto& k : kinds)
            if (k.on) {
                cols.push_back({1.0});
                cols.push_back({1.2});
                head.push_back(c(QString::fromLatin1(k.name) + QStringLiteral(" %"), Align::Center, true));
                head.push_back(c(QString::fromLatin1(k.name) + QStringLiteral("\nAmount"), Align::Center, true));
            }
        cols.push_back({1.5});
        head.push_back(c(QStringLiteral("Total"), Align::Center, true));
        std::vector<TableBlock::Row> rows{row(head, kFill, true)};
        for (const auto& [key, g] : groups) {
            std::vector<BlockPtr> cells{c(g.hsn), c(amount(g.taxable), Align::Right)};
            const std::pair<double, double> parts[] = {{g.ir, g.ia}, {g.cr, g.ca}, {g.sr, g.sa}};
            for (int k = 0; k < 3; ++k)
                if (kinds[k].on) {
                    // A kind that is on for the table can still be zero in one group, as when only
                    // some items carry IGST; such cells show a dash.
                    cells.push_back(c(parts[k].first > 0 ? QString::number(parts[k].first, 'f', 2) : QStringLiteral("-")));
                    cells.push_back(c(parts[k].second > 0 ? amount(parts[k].second) : QStringLiteral("-"), Align::Right));
                }
            cells.push_back(c(amount(g.total), Align::Right));
            rows.push_back(row(cells));
        }
        // The total row prints the figures of taxSummary and does not add up the groups above.
        std::vector<BlockPtr> total{c(QStringLiteral("TOTAL"), Align::Center, true), c(amount(d.taxSummary.taxableAmount), Align::Right, true)};
        const double sums[] = {d.taxSummary.igstAmount, d.taxSummary.cgstAmount, d.taxSummary.sgstAmount};
        for (int k = 0; k < 3; ++k)
            if (kinds[k].on) {
                // Rates cannot be summed, but the blank cell is needed to keep the amount under
                // its own column.
                total.push_back(c(QString()));
                total.push_back(c(amount(sums[k]), Align::Right, true));
            }
        total.push_back(c(amount(d.taxSummary.totalTax), Align::Right, true));
        rows.push_back(row(total, kFill));
        out.push_back(named(std::make_shared<TableBlock>(cols, rows), QStringLiteral("taxTable")));
    }
    return out;
}

// Returns null when neither note is to be shown. A single note takes the full width, two notes
// share it equally with a line between them.
BlockPtr PurchaseSaleThemeUiModern::buildQuotationNotes(const InvoiceContext& ctx)
{
    const invoice_text::QuotationNotes notes = invoice_text::quotationNotes(ctx);
    if (!notes.showAdvance && !notes.showReference)
        return nullptr;
    auto part = [&](const QString& title, const QString& body) {
        auto head = box(text(title, script(ctx, 9, true), Align::Center));
        head->padding(4).border({0, 0, 0, 0.5});
        auto content = box(text(body, script(ctx, 8)));
        content->padding(8);
        return column({head, content});
    };
    std::vector<RowBlock::Item> items;
    if (notes.showAdvance)
        items.push_back({part(QStringLiteral("Advance Payment Note"), notes.advance), 1});
    if (notes.showReference)
        items.push_back({part(QStringLiteral("Reference Notes"), notes.reference), 1});
    auto r = std::make_shared<RowBlock>(items, 0, VAlign::Top);
    r->dividers(0.5);
    auto frame = box(r);
    frame->border(Borders::all(0.5));
    return named(frame, QStringLiteral("notes"));
}

double PurchaseSaleThemeUiModern::calculateTermsTextHeight(const QString& terms)
{
    if (terms.isEmpty())
        return 0;
    // Line breaks in the text are not counted, only its length: 200 characters make 4 lines, which
    // gives 4 * 11.2 + 16 + 24.6 = 85.4. The cap of 20 lines limits the result to 264.6. The value
    // only sets the space above the signature; it does not size the terms box.
    const int lines = std::clamp(int(std::ceil(terms.size() / 65.0)), 1, 20);
    return lines * 11.2 + 16 + 24.6;
}

BlockPtr PurchaseSaleThemeUiModern::buildTermsAndSignature(const InvoiceContext& ctx)
{
    const bool termsOn = ctx.on(&PdfTemplateSettingsData::showTermsConditions);
    const bool bankOn = ctx.on(&PdfTemplateSettingsData::showBankQRCode);
    const bool signOn = ctx.on(&PdfTemplateSettingsData::showSignatureSection);
    // Only the three switches decide about null. With the terms switch on and an empty terms text,
    // the frame is still built.
    if (!termsOn && !bankOn && !signOn)
        return nullptr;
    const QString terms = invoice_text::terms(ctx);
    const double termsH = termsOn && !terms.isEmpty() ? calculateTermsTextHeight(terms) : 0;

    // A zero-height space and not null: RowBlock drops null blocks, and the right half would then
    // spread over the full width.
    BlockPtr left = space(0);
    if (termsOn && !terms.isEmpty()) {
        auto head = box(text(QStringLiteral("Terms and Conditions"), script(ctx, 8), Align::Center));
        head->padding(4).border({0, 0, 0, 0.5});
        auto body = box(text(terms, script(ctx, 8)));
        body->padding(6);
        left = column({head, body});
    }
    std::vector<BlockPtr> right;
    if (bankOn && ctx.bank) {
        const auto& b = *ctx.bank;
        std::vector<BlockPtr> rows;
        auto bankRow = [&](const QString& label, const QString& value) {
            auto l = box(text(label, script(ctx, 8, true)));
            l->fixedWidth(70);
            auto r = box(std::make_shared<RowBlock>(std::vector<RowBlock::Item>{{l, 0, 70}, {text(value, script(ctx, 7)), 1}}));
            r->padding(0, 0, 0, 3);
            rows.push_back(r);
        };
        // Name, bank, account number and IFSC hang on the details switch alone. The UPI ID below
        // is printed with either switch, so it also accompanies a QR code shown without the other
        // details.
        if (b.printBankDetails) {
            if (b.hasAccountHolderName)
                bankRow(QStringLiteral("Name"), b.accountHolderName);
            bankRow(QStringLiteral("Bank"), b.bankName);
            if (!b.accountNumber.isEmpty())
                bankRow(QStringLiteral("Acc. Number"), b.accountNumber);
            if (!b.ifscCode.isEmpty())
                bankRow(QStringLiteral("IFSC"), b.ifscCode);
        }
        if (!b.upiId.isEmpty() && (b.printBankDetails || b.printUpiQrCode))
            bankRow(QStringLiteral("UPI ID"), b.upiId);
        // The space keeps the quarter at the right reserved when no code is drawn, so the detail
        // rows have the same width with and without it.
        BlockPtr qrCol = space(0);
        if (b.printUpiQrCode && !b.upiId.isEmpty()) {
            auto qr = named(std::make_shared<QrBlock>(invoice_text::upiLink(b.upiId, ctx.data.companyName, ctx.data.balanceAmount), 64),
                            QStringLiteral("upiQr"));
            qrCol = column({qr, space(4), text(QStringLiteral("Pay using UPI"), st(ctx, 7), Align::Center)}, 0, Align::Center);
        }
        // With both print switches off no rows exist, and the heading is left out together with
        // the body.
        if (!rows.empty() || b.printUpiQrCode) {
            auto head = box(text(QStringLiteral("Bank Details"), script(ctx, 8), Align::Center));
            head->padding(4).border({0, 0, 0, 0.5});
            auto body = box(std::make_shared<RowBlock>(std::vector<RowBlock::Item>{{column(rows), 3}, {qrCol, 1}}, 4, VAlign::Center));
            body->padding(6);
            auto bankPart = box(column({head, body}));
            // The line parts the bank details from the signature below. Without a signature the
            // outer frame closes the block, and a second line would lie next to it.
            bankPart->border({0, 0, 0, signOn ? 0.5 : 0});
            right.push_back(named(bankPart, QStringLiteral("bankDetails")));
        }
    }
    if (signOn) {
        // The space above the signature grows with the estimated terms height: 85.4 gives about
        // 28.5. Anything under 30, or no terms at all, gives the minimum of 10.
        auto sign = box(column({space(std::max(10.0, termsH / 3)), text(QStringLiteral("This is computer generated invoice."), st(ctx, 7), Align::Center),
                                space(2), text(QStringLiteral("For ") + ctx.data.companyName, script(ctx, 9, true), Align::Center)}));
        sign->padding(6).childVAlign(VAlign::Bottom);
        right.push_back(sign);
    }
    auto rightCol = std::make_shared<ColumnBlock>(right);
    // Spreading places spare height between the bank details and the signature, which moves the
    // signature to the bottom. It relies on the row's Stretch, since only that hands the column
    // more height than it needs. With a single child it has no effect, and only the space above
    // the signature moves it down.
    rightCol->spread(true);
    auto halves = std::make_shared<RowBlock>(std::vector<RowBlock::Item>{{left, 1}, {rightCol, 1}}, 0, VAlign::Stretch);
    halves->dividers(0.5);
    auto frame = box(halves);
    frame->border(Borders::all(0.5));
    return named(frame, QStringLiteral("termsAndSignature"));
}

// Passes its own cell builder and fill to the shared table function, so the table follows this
// layout's padding and text size. The title is a finished cell made by the same builder.
BlockPtr PurchaseSaleThemeUiModern::buildPaymentTransactionsTable(const InvoiceContext& ctx)
{
    auto c = [&](const QString& t, Align a, bool bold) {
        auto b = box(text(t.isEmpty() ? QStringLiteral(" ") : t, st(ctx, 8, bold), a));
        b->padding(6);
        return b;
    };
    return invoice_blocks::paymentTransactionsTable(ctx, c(QStringLiteral("Payment Transactions:"), Align::Left, true), c, kFill);
}

// Puts the page together. Each optional block after the summary brings its own gap of 5, so
// leaving a block out leaves no double spacing.
std::vector<BlockPtr> PurchaseSaleThemeUiModern::dataContain(const InvoiceContext& ctx)
{
    std::vector<BlockPtr> out{buildHeader(ctx), buildOrderDetails(ctx), space(5)};
    auto table = buildItemTable(ctx);
    out.push_back(table[0]);
    // Under the table: the tax summary on the left, the totals and balance rows on the right.
    auto right = column({table[1], table[2]});
    auto tax = buildTaxSummary(ctx);
    // The gap goes inside the left column, so the tax summary starts 5 below the item table while
    // the totals box on the right joins the table directly.
    if (!tax.empty())
        tax.insert(tax.begin(), space(5));
    // An empty tax column still holds its share of 3 to 2, which keeps the totals at the right. At
    // a width of 508 the gap takes 8, the left side 300 and the right side 200.
    out.push_back(named(std::make_shared<RowBlock>(std::vector<RowBlock::Item>{{column(tax), 3}, {space(0, 8), 0, 8}, {right, 2}}, 0, VAlign::Top),
                        QStringLiteral("summaryBlock")));
    if (auto notes = buildQuotationNotes(ctx)) {
        out.push_back(space(5));
        out.push_back(notes);
    }
    if (auto terms = buildTermsAndSignature(ctx)) {
        out.push_back(space(5));
        out.push_back(terms);
    }
    if (!ctx.data.paymentTransactions.empty()) {
        out.push_back(space(5));
        out.push_back(buildPaymentTransactionsTable(ctx));
    }
    return out;
}
