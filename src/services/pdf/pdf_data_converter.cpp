/*
 * Turns a stored sale or purchase into the flat data a PDF is drawn from. Both public methods copy
 * their document into the same Header and Line shapes, add batch prices and the linked order
 * number, and pass everything to convert, which fills in the company and party, adds up the tax
 * and groups quantities by day. Items, party, warehouse and charges are required, and a failure
 * there reaches the caller. Company details, batch prices, the previous balance and the linked
 * order are extras whose failure leaves a default in the output. Totals are added in Money, with
 * each figure rounded before it is added.
 */
#include "services/pdf/pdf_data_converter.h"

#include "utils/bounded_json.h"
#include "repositories/batch_repository.h"
#include "repositories/company_repository.h"
#include "repositories/party_repository.h"
#include "repositories/prefix_settings_repository.h"
#include "repositories/purchase_additional_charge_repository.h"
#include "repositories/purchase_item_batch_repository.h"
#include "repositories/purchase_item_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_additional_charge_repository.h"
#include "repositories/sale_item_batch_repository.h"
#include "repositories/sale_item_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/state_repository.h"
#include "repositories/warehouse_repository.h"
#include "models/gst_split.h"
#include "models/stored_codes.h"
#include "services/documents/document_ledger.h"
#include "services/pdf/pdf_party_payments.h"
#include "services/pdf/pdf_store_read.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"

#include <algorithm>
#include <stdexcept>

namespace {

using Stores = PdfDataConverter::Stores;

QString err(const std::exception& e) { return QString::fromUtf8(e.what()); }

// Removes each '#' and the outer spaces, so "#PO-12 " prints as "PO-12".
QString stripHash(const QString& number)
{
    QString n = number;
    n.remove(QLatin1Char('#'));
    return n.trimmed();
}

// The calendar day depends on the local time zone: a time late in the UTC evening can fall on the
// next day. An invalid time gives a null date, which callers test with isValid.
QDate localDate(const QDateTime& t) { return t.isValid() ? t.toLocalTime().date() : QDate(); }

// The returned function keeps its own copy of the store handle, so it does not depend on `s`
// staying alive. A failing read counts as no settings, so a prefix problem does not stop the
// document.
PrefixSettingsLookup prefixLookup(const Stores& s)
{
    return [prefixes = s.prefixSettings](const QString& id) -> std::optional<PrefixSettingsModel> {
        try {
            return requiredStore(prefixes, "prefix settings").getPrefixSettingsById(id);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
}

// The GST split of one line: the parts and rates its tax JSON names, with their stored amounts
// when those make the line's stored tax, else divided from that tax (gst_split::split), so that
// the parts add up to the line tax stored with the document. Reading stops at the first value of the wrong kind (what was read
// before keeps its value, and the stored amounts are shown as they are).
struct GstSplit {
    double v[6] = {0, 0, 0, 0, 0, 0}; // cgst rate, amount, sgst rate, amount, igst rate, amount
    // Set once a part's key holds an object, even one without figures. convert skips parts that
    // are not present, so a line without IGST does not reset the summary's IGST rate to 0.
    bool present[3] = {false, false, false};
    // True when the text parsed to a JSON object; it stays false for absent, blank or unreadable
    // text.
    bool decoded = false;
};

// Works in two passes: the first reads the three printed parts as stored, the second gathers the
// rates of all parts and decides whether the stored amounts can stand. Each early return after
// decoding hands back what the first pass read.
GstSplit readSplit(const std::optional<QString>& taxJson, const QString& lineId, double lineTax, double groupRate)
{
    GstSplit s;
    if (!taxJson || taxJson->trimmed().isEmpty())
        return s;
    const std::optional<OrderedJson> decoded = bounded_json::parse(*taxJson);
    if (!decoded || !decoded->is_object())
        return s;
    const OrderedJson& j = *decoded;
    s.decoded = true;
    static const char* const parts[] = {"cgst", "sgst", "igst"};
    try {
        for (int i = 0; i < 3; ++i) {
            const auto it = j.find(parts[i]);
            // A part that is missing or not an object keeps its zeros and is not marked present.
            if (it == j.end() || !it->is_object())
                continue;
            s.present[i] = true;
            // The order matters when a value has the wrong kind. If "cgst.rate" is text, the CGST
            // amount has been read already and is kept, while SGST and IGST are not reached.
            for (const char* field : {"amount", "rate"}) {
                const auto f = it->find(field);
                double value = 0;
                // A missing or null field counts as 0 and does not stop the reading; another kind
                // of value that is not a number does.
                if (f != it->end() && !f->is_null()) {
                    if (!f->is_number())
                        throw std::runtime_error(std::string("\"") + parts[i] + "." + field + "\" is not a number");
                    value = f->get<double>();
                }
                s.v[i * 2 + (std::string(field) == "rate" ? 0 : 1)] = value;
            }
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error parsing tax rate JSON for item ") + lineId + QStringLiteral(": ") + err(e));
        return s;
    }
    // The parts in their stored order, a cess ("other") included: it has its share of the line tax.
    std::vector<std::pair<gst_split::Part, double>> rates;
    // Sums the amounts rounded one by one, so the comparison below is between exact money values
    // and not between doubles.
    amounts::Money stored;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto part = gst_split::partOfKey(QString::fromStdString(it.key()));
        // The tax can be divided only when each part and its rate are known. One unknown key, or
        // one part without a numeric rate, leaves the amounts as stored.
        if (!part || !it->is_object())
            return s;
        const auto r = it->find("rate");
        if (r == it->end() || !r->is_number())
            return s;
        rates.emplace_back(*part, r->get<double>());
        const auto a = it->find("amount");
        // A missing amount adds nothing. With rates of 9 and 9, no amounts and a line tax of
        // 18.00, the sum is 0 and the tax is divided below.
        if (a != it->end() && a->is_number())
            stored += amounts::Money::roundedFrom(a->get<double>());
    }
    // Stored parts that make the line's tax are shown as stored; others are divided from the tax.
    if (stored == amounts::Money::roundedFrom(lineTax))
        return s;
    for (const gst_split::Share& share : gst_split::split(lineTax, groupRate, rates)) {
        // Maps a share to its place in `v`. Other parts get -1: they take their share in the
        // division but have no column here.
        const int i = share.part == gst_split::Part::cgst ? 0 : share.part == gst_split::Part::sgst ? 1 : share.part == gst_split::Part::igst ? 2 : -1;
        if (i >= 0)
            s.v[i * 2 + 1] = share.amount;
    }
    return s;
}

// The common shape of a sale or purchase header and its lines.
struct Header {
    bool isSale = true;
    DocumentType type = DocumentType::order;
    // Names the row whose items, batches, charges and payments are read. It equals ownId unless
    // the caller gave another id.
    QString lookupId;
    QString ownId;
    QString companyId;
    QString partyId;
    QString warehouseId;
    QDateTime orderDate;
    std::optional<QDateTime> dueDate;
    QDateTime createdAt;
    QString orderNo;
    std::optional<QString> linkedOrderId;
    std::optional<QString> referenceNo;
    std::optional<QString> referenceNotes;
    std::optional<QString> advancePaymentNote;
    std::optional<QString> termsAndConditions;
    double advanceAmount = 0, balanceAmount = 0, totalDiscount = 0, totalAmountWithTax = 0;
};

// One printed line, filled by commonLine. groupDate is set afterwards for sales alone, and mrp by
// attachMrp once all lines are in the list.
struct Line {
    QString id;
    QString productId;
    QString itemName, description, hsn, unit;
    std::optional<QString> itemCode, batchNo, groupDate, taxJson;
    double quantity = 0, pricePerUnit = 0, taxPercentage = 0, totalTax = 0, totalAmount = 0, taxableAmount = 0,
           discountPercentage = 0, discountAmount = 0;
    std::optional<qint64> priceTaxType;
    std::optional<double> mrp;
};

// Prefers the price stored with the pick and asks the batch itself only when that is absent or not
// above zero. A price of 0 counts as none, and a failed lookup just leaves the price off the line.
std::optional<double> batchMrp(const Stores& s, std::optional<double> stored, const QString& batchId)
{
    if (stored && *stored > 0)
        return stored;
    try {
        if (const auto b = requiredStore(s.batches, "batch").getById(batchId); b && b->mrp && *b->mrp > 0)
            return b->mrp;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}


// Builds the finished data from rows already read, and reads the warehouse, company, state and
// party payments itself. It throws when the party or the warehouse is missing.
PdfDocumentData convert(const Stores& s, const Header& h, const std::vector<Line>& lines, const std::vector<AdditionalChargeModel>& charges,
                        const std::optional<PartyModel>& party, double previousBalance, const std::optional<QString>& poNo)
{
    auto& log = loggerDavuveZaz();
    std::optional<WarehouseModel> warehouse;
    if (!h.warehouseId.isEmpty())
        warehouse = requiredStore(s.warehouses, "warehouse").getWarehouseById(h.warehouseId);
    if (h.isSale && warehouse)
        log.info(QStringLiteral("Fetched warehouse for sale order ") + h.orderNo);
    log.info(QStringLiteral("Fetched %1 additional charges for %2 order ").arg(charges.size()).arg(h.isSale ? "sale" : "purchase") + h.orderNo);

    std::optional<CompanyModel> company;
    QString companyState;
    // The two reads share one handler. If only the state lookup fails, the company found before it
    // is still printed, with an empty state.
    try {
        company = requiredStore(s.companies, "company").getCompanyById(h.companyId);
        if (company && company->stateId && !company->stateId->isEmpty())
            companyState = requiredStore(s.states, "state").fetchStateName(*company->stateId);
    } catch (const std::exception& e) {
        log.error(QStringLiteral("Error fetching company: ") + err(e));
    }
    // Both checks must come before the code below, which dereferences the party and the warehouse
    // without testing them again.
    if (!party)
        throw std::runtime_error(h.isSale ? "Party not found for sale order" : "Party not found for purchase order");
    if (!warehouse)
        throw std::runtime_error(h.isSale ? "Warehouse not found for sale order" : "Warehouse not found for purchase order");

    const pdf_party_payments::PartyBlock block = pdf_party_payments::partyBlock(s.partyPayments, *party, h.isSale);
    if (h.isSale)
        log.info(QStringLiteral("Formatted orderTo (%1 lines)").arg(block.orderTo.count(QLatin1Char('\n')) + 1));

    PdfDocumentData d;
    d.type = h.type;
    // A sale without a company name prints a placeholder; a purchase leaves the name blank.
    d.companyName = company ? company->businessName : (h.isSale ? QStringLiteral("Your Company Name") : QString());
    if (company && d.companyName.isEmpty() && h.isSale)
        d.companyName = QStringLiteral("Your Company Name");
    d.companyLogo = company ? company->logo.value_or(QString()) : QString();
    d.companyPhone = company ? company->phoneNo.value_or(QString()) : QString();
    d.companyAddress = company ? company->location.value_or(QString()) : QString();
    d.companyState = companyState;
    d.companyGstin = company ? company->gstin.value_or(QString()) : QString();
    d.companyEmail = company ? company->email.value_or(QString()) : QString();
    d.orderTo = block.orderTo;
    d.partyBusinessName = party->businessName;
    d.partyName = party->name;
    d.partyMobile = party->mobileNo;
    d.partyEmail = party->email;
    d.billingAddress = block.billing;
    d.shippingAddress = block.shipping;
    d.billingState = block.billingState;
    d.partyGstin = party->gstin;
    d.poNo = poNo;
    d.orderNo = h.orderNo;
    // The local day is worked out once and used again for the printed date, the missing due date
    // and the grouping by day, so these agree.
    d.documentDate = localDate(h.orderDate);
    d.orderDate = PdfDataHelpers::formatDate(d.documentDate);
    d.createdAt = Utils::formatDate(h.createdAt.toLocalTime(), QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    // A document without a due date shows its own date as the due date.
    d.dueDate = PdfDataHelpers::formatDate(h.dueDate ? localDate(*h.dueDate) : d.documentDate);
    d.placeOfSupply = companyState;

    const QString warehouseName = warehouse->name;
    PdfTaxSummary sum;
    using amounts::Money;
    // Each line is rounded before it is added, so the total matches the printed lines: three lines
    // of 0.333 give 0.99, where rounding the plain sum would give 1.00.
    Money taxable;
    Money parts[3]; // cgst, sgst, igst
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        PdfOrderItem it;
        it.srNo = int(i) + 1;
        it.itemName = l.itemName;
        it.description = l.description;
        it.hsnSac = l.hsn;
        it.quantity = l.quantity;
        it.unitName = l.unit;
        it.pricePerUnit = l.pricePerUnit;
        it.taxPercentage = l.taxPercentage;
        it.totalTax = l.totalTax;
        it.totalAmount = l.totalAmount;
        it.taxableAmount = l.taxableAmount;
        it.discountPercentage = l.discountPercentage;
        it.discountAmount = l.discountAmount;
        it.itemCode = l.itemCode;
        it.warehouseName = warehouseName;
        it.priceTaxType = l.priceTaxType;
        it.groupDate = h.isSale ? l.groupDate : std::nullopt;
        it.batchNo = l.batchNo;
        it.mrp = l.mrp;
        // The line's total tax and tax percentage go in as the figures to divide when the stored
        // parts do not add up.
        const GstSplit s = readSplit(l.taxJson, l.id, l.totalTax, l.taxPercentage);
        it.cgstRate = s.v[0];
        it.cgstAmount = s.v[1];
        it.sgstRate = s.v[2];
        it.sgstAmount = s.v[3];
        it.igstRate = s.v[4];
        it.igstAmount = s.v[5];
        taxable += Money::roundedFrom(l.taxableAmount);
        if (s.decoded) {
            // The summary has room for one rate per part, and each line overwrites it. After lines
            // at 9 and then 14 it shows 14, while the amounts of both are added.
            double* rates[] = {&sum.cgstRate, &sum.sgstRate, &sum.igstRate};
            for (int c = 0; c < 3; ++c)
                if (s.present[c]) {
                    parts[c] += Money::roundedFrom(s.v[c * 2 + 1]);
                    *rates[c] = s.v[c * 2];
                }
        }
        d.items.push_back(it);
    }
    // The bill's figures are the sums of its lines' stored figures, to the paisa.
    sum.taxableAmount = taxable.rupees();
    sum.cgstAmount = parts[0].rupees();
    sum.sgstAmount = parts[1].rupees();
    sum.igstAmount = parts[2].rupees();
    sum.subTotal = sum.taxableAmount;
    // The tax of the lines is the sum of the three part totals, so the printed parts and this
    // total agree.
    const Money lineTax = parts[0] + parts[1] + parts[2];
    sum.totalTax = lineTax.rupees();
    sum.totalAmount = h.totalAmountWithTax;
    d.taxSummary = sum;

    Money chargeTax, chargeTotal;
    for (const auto& c : charges) {
        // A charge's tax as stored with it.
        PdfAdditionalCharge pc{c.name, c.amount, c.isTaxable, c.taxRate, c.isTaxable ? c.taxAmount : 0.0};
        // The tax is counted twice on purpose: alone for the document's total tax, and within the
        // charge's full cost for the round-off.
        chargeTax += Money::roundedFrom(pc.taxAmount);
        chargeTotal += Money::roundedFrom(pc.amount) + Money::roundedFrom(pc.taxAmount);
        d.additionalCharges.push_back(pc);
    }
    d.termsAndConditions = h.termsAndConditions.value_or(QString());
    d.referenceNotes = h.referenceNotes.value_or(QString());
    d.advancePaymentNote = h.isSale ? h.advancePaymentNote.value_or(QString()) : QString();
    // Takes the bounced amount off the advance and stops at zero: an advance of 500 with 500
    // bounced prints 0, and a larger bounced sum does not make it negative.
    d.advanceAmount = std::max(0.0, DocumentLedger::paise(h.advanceAmount - pdf_party_payments::bouncedOnDocument(s.partyPayments, h.isSale, h.lookupId)));
    d.balanceAmount = h.balanceAmount;
    d.totalDiscount = h.totalDiscount;
    d.totalAmount = h.totalAmountWithTax;
    d.amountInWords = PdfDataHelpers::convertAmountToWords(h.totalAmountWithTax);
    d.totalTax = (chargeTax + lineTax).rupees();
    // What is left between the stored total and its parts. Taxable 999.50, line tax 179.91 and
    // charges 59.00 make 1238.41, so a stored total of 1238.00 gives -0.41.
    d.roundOff = (Money::roundedFrom(h.totalAmountWithTax) - (taxable + lineTax + chargeTotal)).rupees();
    d.previousBalance = previousBalance;
    d.paymentTransactions = pdf_party_payments::payments(s.partyPayments, h.isSale, h.lookupId, h.totalAmountWithTax);

    for (const auto& l : lines) {
        // Lines fall on the document's day, or on day 1 when it has no valid date. A sale line
        // with a group date in the document's own month goes to that day instead.
        int day = d.documentDate.isValid() ? d.documentDate.day() : 1;
        if (h.isSale && d.documentDate.isValid())
            if (const auto g = PdfDataConverter::dayFromGroupDate(l.groupDate, d.documentDate.month(), d.documentDate.year()))
                day = *g;
        // Names are trimmed and put in lower case, so "Milk " and "milk" on one day add up in one
        // entry. Readers of this map must look names up in the same form.
        d.itemQuantitiesByDay[day][l.itemName.trimmed().toLower()] += l.quantity;
    }
    return d;
}

// Gives each line the price of the first matching pick that has one, and leaves the other lines as
// they are. `lineIdOf` hides the differently named line id of sale and purchase picks.
template <typename Batches, typename IdOf>
void attachMrp(const Stores& s, std::vector<Line>& lines, const Batches& picks, IdOf lineIdOf)
{
    for (auto& l : lines) {
        for (const auto& p : picks) {
            const QString pickLine = lineIdOf(p);
            // A pick that names its line must match that line exactly. One without a line id
            // matches by product, so two lines of the same product can both take its price.
            const bool match = !pickLine.isEmpty() ? pickLine == l.id : p.itemId == l.productId;
            if (match)
                if (const auto m = batchMrp(s, p.batchMrp, p.batchId)) {
                    // The search ends only when a price is found; a matching pick without one lets
                    // the next pick be tried.
                    l.mrp = m;
                    break;
                }
        }
    }
}

// The header fields a sale and a purchase document have alike; `lookupId` (when given) names the
// row whose items are read.
template <typename Document>
Header commonHeader(const Stores& s, const Document& d, const std::optional<QString>& lookupId)
{
    // The caller must still set isSale and the party, which the two document types name
    // differently. Until then isSale keeps its default of true.
    Header h;
    h.type = d.type;
    h.ownId = d.id.value_or(QString());
    // An empty id is treated like an absent one, so the reads fall back to the document's own row.
    h.lookupId = lookupId && !lookupId->isEmpty() ? *lookupId : h.ownId;
    h.companyId = d.companyId;
    h.warehouseId = d.warehouseId;
    h.orderDate = d.orderDate;
    h.dueDate = d.dueDate;
    h.createdAt = d.createdAt;
    h.orderNo = stripHash(d.formattedPoNumber(prefixLookup(s)));
    h.referenceNotes = d.referenceNotes;
    h.termsAndConditions = d.termsAndConditions;
    h.advanceAmount = d.advanceAmount;
    h.balanceAmount = d.balanceAmount;
    h.totalDiscount = d.totalDiscount;
    h.totalAmountWithTax = d.totalAmountWithTax;
    return h;
}

// A printed line from an item row `s` read with its item's names `w`.
template <typename Named, typename Item>
Line commonLine(const Named& w, const Item& s)
{
    // Names, unit and codes come from the joined row, amounts from the item row itself. Both kinds
    // of item must have these field names, or the template does not compile.
    Line l;
    l.id = s.id.value_or(QString());
    l.productId = s.productId;
    l.itemName = w.itemName;
    l.description = w.description;
    l.hsn = w.hsnCode.value_or(QString());
    l.unit = w.unitShortName.value_or(QString());
    l.itemCode = w.serialNo;
    l.batchNo = w.batchNumbers;
    l.taxJson = s.taxRate;
    l.quantity = s.quantity;
    l.pricePerUnit = s.pricePerUnit;
    l.taxPercentage = s.taxPercentage;
    l.totalTax = s.totalTax;
    l.totalAmount = s.totalAmount;
    l.taxableAmount = s.taxableAmount;
    l.discountPercentage = s.discountPercentage;
    l.discountAmount = s.totalDiscount;
    l.priceTaxType = s.priceTaxType;
    return l;
}

// The order number a bill shows: that of the order it was made from, else its reference number.
// Other documents show none.
template <typename Repository, typename Document>
std::optional<QString> linkedOrderNo(const Stores& s, const std::shared_ptr<Repository>& orders, const Document& d,
                                     const std::optional<QString>& orderId, const QString& failure)
{
    if (d.type != DocumentType::bill)
        return std::nullopt;
    // An order id settles the matter: when that order cannot be found or read, no number is shown.
    // The reference number is used only by a bill without an order id.
    if (orderId && !orderId->isEmpty()) {
        try {
            if (const auto order = requiredStore(orders, "order").getById(*orderId))
                return stripHash(order->formattedPoNumber(prefixLookup(s)));
        } catch (const std::exception& e) {
            loggerDavuveZaz().error(failure + err(e));
        }
        return std::nullopt;
    }
    if (d.referenceNo && !d.referenceNo->isEmpty())
        return d.referenceNo;
    return std::nullopt;
}

} // namespace

PdfDataConverter::PdfDataConverter(Stores stores)
    : m_stores(std::move(stores))
{
}

// Gives the day of the month when the group date lies in the given month and year. For month 3 of
// 2024, "2024-03-15" gives 15, while "2024-04-01", blank or unreadable text gives none and the
// caller keeps its own day.
std::optional<int> PdfDataConverter::dayFromGroupDate(const std::optional<QString>& groupDate, int month, int year)
{
    if (!groupDate || groupDate->trimmed().isEmpty())
        return std::nullopt;
    const auto parsed = json_rules::parseIsoDateTime(groupDate->trimmed());
    if (!parsed || !parsed->isValid())
        return std::nullopt;
    const QDate d = parsed->date();
    if (d.year() != year || d.month() != month)
        return std::nullopt;
    return d.day();
}

// Reads the items before the batch prices, because attachMrp matches picks against the finished
// list of lines. The document passed in supplies the header, while `saleId` can point the item,
// charge and payment reads at another row.
PdfDocumentData PdfDataConverter::convertSaleOrderToPdfWithFetch(const SaleModel& sale, const std::optional<QString>& saleId) const
{
    const Stores& s = m_stores;
    auto& log = loggerDavuveZaz();
    Header h = commonHeader(s, sale, saleId);
    h.isSale = true;
    h.partyId = sale.customerId;
    h.advancePaymentNote = sale.advancePaymentNote;
    log.info(QStringLiteral("Fetching related data for sale order ") + h.orderNo);
    log.info(QStringLiteral("Fetching items for sale id ") + h.ownId + QStringLiteral(" (saleId:-") + saleId.value_or(QString()) + QStringLiteral(")"));

    std::vector<Line> lines;
    // This read stands outside a handler on purpose of the result: without its items the document
    // is not produced, and the exception goes to the caller.
    for (const auto& w : requiredStore(s.saleItems, "sale item").getBySaleIdWithNames(h.lookupId)) {
        Line l = commonLine(w, w.saleItem);
        l.groupDate = w.saleItem.groupDate;
        lines.push_back(l);
    }
    // Prices are an extra: a failure is logged and the lines are printed without them.
    try {
        attachMrp(s, lines, requiredStore(s.saleItemBatches, "sale batch").getBatchesForSale(h.lookupId), [](const SaleItemBatchModel& p) { return p.saleItemId; });
    } catch (const std::exception& e) {
        log.error(QStringLiteral("Error fetching batch MRP: ") + err(e));
    }
    log.info(QStringLiteral("Fetched items for sale order ") + h.orderNo);

    // A missing party is not refused here; the empty value goes on to convert, which throws for
    // it.
    const auto party = requiredStore(s.parties, "party").getById(sale.customerId);
    if (party)
        log.info(QStringLiteral("Fetched party for sale order ") + h.orderNo);
    // Only a bill shows an earlier balance. Other documents, and a bill whose balance cannot be
    // read, print 0.
    double previous = 0;
    if (sale.isBill()) {
        try {
            previous = requiredStore(s.parties, "party").getPreviousBalanceForSale(sale.createdAt, sale.id, sale.customerId);
        } catch (const std::exception& e) {
            log.error(QStringLiteral("Error computing previous balance: ") + err(e));
        }
    }
    const auto charges = requiredStore(s.saleCharges, "sale charge").getBySaleId(h.lookupId);

    const auto poNo = linkedOrderNo(s, s.sales, sale, sale.saleOrderId, QStringLiteral("Error fetching linked sale order: "));
    return convert(s, h, lines, charges, party, previous, poNo);
}

// Follows the same path as the sale, with the vendor as the party. Lines carry no group date, so
// all quantities fall on the document's day.
PdfDocumentData PdfDataConverter::convertPurchaseOrderToPdfWithFetch(const PurchaseModel& purchase,
                                                                     const std::optional<QString>& purchaseId) const
{
    const Stores& s = m_stores;
    auto& log = loggerDavuveZaz();
    Header h = commonHeader(s, purchase, purchaseId);
    h.isSale = false;
    h.partyId = purchase.vendorId;
    log.info(QStringLiteral("PDF Purchase Order purchaseId: ") + h.lookupId);

    std::vector<Line> lines;
    for (const auto& w : requiredStore(s.purchaseItems, "purchase item").getByPurchaseIdWithNames(h.lookupId))
        lines.push_back(commonLine(w, w.purchaseItem));
    // As with sales, the lines must be complete before this step, and a failure costs only the
    // prices.
    try {
        attachMrp(s, lines, requiredStore(s.purchaseItemBatches, "purchase batch").getBatchesForPurchase(h.lookupId),
                  [](const PurchaseItemBatchModel& p) { return p.purchaseItemId; });
    } catch (const std::exception& e) {
        log.error(QStringLiteral("Error fetching batch MRP: ") + err(e));
    }
    const auto party = requiredStore(s.parties, "party").getById(purchase.vendorId);
    const auto charges = requiredStore(s.purchaseCharges, "purchase charge").getByPurchaseId(h.lookupId);

    const auto poNo = linkedOrderNo(s, s.purchases, purchase, purchase.purchaseOrderId,
                                                        QStringLiteral("Error fetching linked purchase order: "));
    // Purchases pass a fixed previous balance of 0, since none is worked out for them.
    return convert(s, h, lines, charges, party, 0.0, poNo);
}
