/*
 * Turns parsed JSON into the data the PDF designs draw, together with a row count and the totals
 * to print. Two tables lead in: one keyed by report type, which the caller passes in to be filled,
 * and one keyed by name, built here. An entry takes the whole inputs object, runs a row function
 * over its list, and moves the result into the document's source. Plain registers go through
 * rowsBuilt, while reports with a heading, a day or totals of their own have their own functions.
 * Values of the wrong JSON kind throw BadInput out of the reader, so no half-filled document is
 * returned.
 */
#include "report_pdf_inputs.h"

#include "cubit/stock_transaction_history/stock_transaction_history_cubit.h"
#include "repositories/stock_transaction_repository.h"
#include "models/account_model.h"
#include "models/report_models/day_book_report.h"
#include "models/report_models/gstr1_report.h"
#include "models/report_models/stock_summary_report.h"
#include "models/reports_model/expanse_category_report_row.h"
#include "models/reports_model/expanse_transaction_report_row.h"
#include "models/reports_model/invoice_report_row.h"
#include "models/reports_model/item_daily_transaction_report.h"
#include "models/reports_model/low_stock_report_row.h"
#include "models/reports_model/party_report_row.h"
#include "models/reports_model/party_statement_report_row.h"
#include "models/reports_model/product_pl_report_row.h"
#include "models/reports_model/purchase_bill_report_row.h"
#include "models/reports_model/purchase_report_row.h"
#include "models/reports_model/sale_report_row.h"
#include "models/reports_model/sale_return_report_row.h"
#include "models/reports_model/todays_stock_report_row.h"
#include "pdf_designs/report/party_pdf_designs.h"
#include "pdf_designs/report/party_statement_report_pdf_design.h"
#include "pdf_designs/report/payment_receipt_pdf_design.h"
#include "pdf_designs/report/stock_report_pdf_designs.h"

#include <memory>

// Every key of a row is the name of the row's field (camelCase); a figure left out is 0, a text
// left out is empty, a date is yyyy-MM-dd or yyyy-MM-ddTHH:mm:ss.
namespace report_pdf_command {

namespace {

// These four macros expect a row named `r` and a JSON object named `j` in the scope where they are
// used. The field's name is also turned into the JSON key, so renaming a model field renames the
// key the inputs must use. Where key and field differ, the functions below spell out the call
// instead.
#define NUM(field) r.field = number(j, #field)
#define TXT(field) r.field = text(j, #field)
#define OPT(field) r.field = optionalText(j, #field)
// For fields that hold a plain QDateTime: a missing date becomes an invalid QDateTime. Optional
// date fields are assigned from date() directly, so they stay unset.
#define DAY(field) r.field = date(j, #field).value_or(QDateTime())

// A document of `type` over the inputs' period (read first, so a bad period is the one told).
Built periodBuilt(ReportType type, const Json& inputs)
{
    Built b;
    b.document.type = type;
    // A period end that is left out stays unset; only a text that is no date throws.
    period(b.document, inputs);
    return b;
}

// Keeps the order of the inputs. A missing "rows" list throws, while an empty list is accepted and
// gives no rows. One bad row ends the whole read.
template <typename Row>
std::vector<Row> readRows(const Json& inputs, Row (*read)(const Json&))
{
    std::vector<Row> rows;
    for (const Json& j : rowsOf(inputs))
        rows.push_back(read(j));
    return rows;
}

// `source` as the document's source: `count` rows, the totals the inputs' rows' figures summed.
template <typename Source>
Built holding(Built b, Source source, std::size_t count, const Json& inputs)
{
    b.rows = int(count);
    // The sums come from the JSON and not from the rows built of it, so they carry the JSON's key
    // names and leave out figures that a row function derived itself. A low stock row without
    // "shortage" gets one computed, but "shortage" is then not among the totals.
    b.totals = numberSums(rowsOf(inputs));
    b.document.source = std::move(source);
    return b;
}

// A report whose inputs are one list of rows of its kind over a period.
template <typename Row>
Built rowsBuilt(ReportType type, const Json& inputs, Row (*read)(const Json&))
{
    Built b = periodBuilt(type, inputs);
    std::vector<Row> rows = readRows(inputs, read);
    // Counted before the call because the same call moves the rows away, and the order in which
    // arguments are evaluated is not fixed: a size taken there could already be 0.
    const std::size_t count = rows.size();
    return holding(std::move(b), std::move(rows), count, inputs);
}

// Puts a reader for `type` in the table, replacing an entry already there. The lambda holds copies
// of the type and the function pointer, so it stays valid after this call returns.
template <typename Row>
void addRowsReader(std::map<ReportType, Reader>& readers, ReportType type, Row (*read)(const Json&))
{
    readers[type] = [type, read](const Json& in) { return rowsBuilt(type, in, read); };
}

// The bill registers (sale bills and purchase bills) share their figures.
template <typename Row>
void billFigures(Row& r, const Json& j)
{
    r.srNo = integer(j, "srNo");
    DAY(date);
    TXT(partyName);
    OPT(businessName);
    NUM(quantity);
    NUM(subtotal);
    NUM(cgst);
    NUM(sgst);
    NUM(igst);
    NUM(cess);
    NUM(additionalCharges);
    NUM(chargesCgst);
    NUM(chargesSgst);
    NUM(chargesIgst);
    NUM(discount);
    NUM(taxableValue);
    NUM(totalTax);
    // Derived only when the key is absent: taxableValue 1000.50 and totalTax 180.09 give 1180.59.
    // Both must have been read above. A key that is present but null counts as given and reads as
    // 0.
    r.totalValue = j.contains("totalValue") ? number(j, "totalValue") : r.taxableValue + r.totalTax;
    NUM(roundOff);
    // Builds on the totalValue just settled, whether given or derived, so this line has to come
    // after it: 1180.59 with a roundOff of 0.41 gives 1181.
    r.grandTotal = j.contains("grandTotal") ? number(j, "grandTotal") : r.totalValue + r.roundOff;
}

// The item-wise registers (sale and purchase lines) share theirs.
template <typename Row>
void lineFigures(Row& r, const Json& j)
{
    // integer() rounds to the nearest whole number, so 2.6 is read as 3.
    r.srNo = integer(j, "srNo");
    DAY(date);
    TXT(partyName);
    OPT(businessName);
    TXT(itemName);
    TXT(description);
    NUM(quantity);
    NUM(rate);
    NUM(discount);
    NUM(taxableAmount);
    NUM(gstPercent);
    NUM(cgst);
    NUM(sgst);
    NUM(igst);
    NUM(cess);
    NUM(totalAmount);
    TXT(paymentMode);
}

// The shared figures are read by billFigures; what sets a sale bill apart from a purchase bill
// here is the key and field of its number, invoiceNo against billNo.
InvoiceReportRow invoiceRow(const Json& j)
{
    InvoiceReportRow r;
    billFigures(r, j);
    TXT(invoiceNo);
    return r;
}

PurchaseBillReportRow purchaseBillRow(const Json& j)
{
    PurchaseBillReportRow r;
    billFigures(r, j);
    TXT(billNo);
    return r;
}

SaleReportRow saleRow(const Json& j)
{
    SaleReportRow r;
    lineFigures(r, j);
    TXT(invoiceNo);
    return r;
}

// The same pairing as for the bills: lineFigures reads the common columns and the bill's number is
// added after.
PurchaseReportRow purchaseRow(const Json& j)
{
    PurchaseReportRow r;
    lineFigures(r, j);
    TXT(billNo);
    return r;
}

SaleReturnReportRow saleReturnRow(const Json& j)
{
    SaleReturnReportRow r;
    // The key is "serialNo" although the field is srNo. numberSums knows both names and adds up
    // neither.
    r.srNo = qint64(number(j, "serialNo"));
    DAY(returnDate);
    TXT(partyName);
    OPT(businessName);
    TXT(returnNo);
    TXT(originalInvoiceNo);
    // Stays unset when the original bill's date is not given, unlike returnDate, which turns into
    // an invalid date.
    r.originalInvoiceDate = date(j, "originalInvoiceDate");
    TXT(itemName);
    TXT(description);
    NUM(quantity);
    NUM(amount);
    NUM(gstPercent);
    // Read from "refundAmount", so the printed totals show the sum under that name and not under
    // totalRefund.
    r.totalRefund = number(j, "refundAmount");
    return r;
}

ProductPLReportRow productProfitRow(const Json& j)
{
    ProductPLReportRow r;
    TXT(itemName);
    NUM(currentStock);
    NUM(purchaseCost);
    NUM(discount);
    NUM(totalTax);
    NUM(saleAmount);
    NUM(saleQuantity);
    // The key is "profit". Without it the profit is the sale amount less the purchase cost: 500
    // sold at a cost of 320 gives 180.
    r.netProfit = j.contains("profit") ? number(j, "profit") : r.saleAmount - r.purchaseCost;
    return r;
}

ExpanseCategoryReportRow expenseCategoryRow(const Json& j)
{
    // Filled by position, so the order of the two values must follow the order of the row's
    // fields.
    return {text(j, "categoryName"), number(j, "amount")};
}

ExpanseTransactionReportRow expenseRow(const Json& j)
{
    ExpanseTransactionReportRow r;
    DAY(date);
    // The keys for this field and for categoryName are "referenceNo" and "category", not the field
    // names.
    r.refNo = text(j, "referenceNo");
    TXT(partyName);
    r.categoryName = text(j, "category");
    NUM(totalAmount);
    TXT(paymentType);
    NUM(paidAmount);
    // Without the key, what is still open is the total less the paid part: 1000 with 400 paid
    // leaves 600. Both figures must be read before this line.
    r.balanceAmount = j.contains("balanceAmount") ? number(j, "balanceAmount") : r.totalAmount - r.paidAmount;
    return r;
}

StockSummaryReport stockSummaryRow(const Json& j)
{
    StockSummaryReport r;
    TXT(itemId);
    TXT(itemName);
    TXT(description);
    TXT(itemCode);
    TXT(category);
    NUM(openingStock);
    NUM(currentStock);
    NUM(stockValue);
    NUM(minStock);
    NUM(salePrice);
    NUM(purchasePrice);
    return r;
}

ItemStockSummary stockDetailRow(const Json& j)
{
    ItemStockSummary r;
    TXT(itemId);
    TXT(itemName);
    TXT(description);
    TXT(serialNo);
    NUM(beginningQuantity);
    NUM(quantityIn);
    NUM(quantityOut);
    // Without the key, the closing stock follows from the movement: 10 at the beginning, 5 in and
    // 3 out give 12. A given figure is taken as it is and not compared with the movement.
    r.closingQuantity = j.contains("closingQuantity") ? number(j, "closingQuantity")
                                                      : r.beginningQuantity + r.quantityIn - r.quantityOut;
    OPT(categoryName);
    NUM(minStock);
    NUM(stockValue);
    NUM(salePrice);
    NUM(purchasePrice);
    r.lastTransactionDate = date(j, "lastTransactionDate");
    return r;
}

LowStockReportRow lowStockRow(const Json& j)
{
    LowStockReportRow r;
    r.srNo = int(integer(j, "srNo"));
    TXT(itemId);
    TXT(itemName);
    TXT(description);
    // The fallback applies to an absent key only; a null category gives an empty text. The unit
    // below works the same way.
    r.category = j.contains("category") ? text(j, "category") : QStringLiteral("Uncategorized");
    NUM(currentStock);
    NUM(minStockLevel);
    // Without the key, a minimum of 20 with 5 in stock gives a shortage of 15. The result is not
    // cut off at 0, so stock above the minimum gives a negative figure.
    r.shortage = j.contains("shortage") ? number(j, "shortage") : r.minStockLevel - r.currentStock;
    r.unit = j.contains("unit") ? text(j, "unit") : QStringLiteral("Unit");
    NUM(lastPurchaseRate);
    r.lastPurchaseDate = date(j, "lastPurchaseDate");
    return r;
}

TodaysStockReportRow todaysStockRow(const Json& j)
{
    TodaysStockReportRow r;
    r.srNo = int(integer(j, "srNo"));
    TXT(itemId);
    TXT(itemName);
    TXT(itemCode);
    TXT(description);
    // The fallback here is a dash, where the low stock report says "Uncategorized".
    r.category = j.contains("category") ? text(j, "category") : QStringLiteral("-");
    TXT(unit);
    NUM(openingBalance);
    NUM(purchaseQuantity);
    NUM(saleQuantity);
    return r;
}

ItemDailyTransactionReport itemDayRow(const Json& j)
{
    ItemDailyTransactionReport r;
    // An item's row stands for one day, so a row without a date is refused here, where the DAY
    // macro would let it pass as an invalid date. Only the calendar day is kept; a time in the
    // text is dropped.
    const std::optional<QDateTime> day = date(j, "date");
    if (!day)
        throw BadInput("every day of the item needs \"date\"");
    r.date = day->date();
    TXT(itemName);
    TXT(itemCode);
    NUM(saleQuantity);
    NUM(purchaseQuantity);
    NUM(adjustmentQuantity);
    NUM(closingQuantity);
    return r;
}

// The running balance is taken from the inputs and not worked out from debit and credit, so the
// rows must come in statement order with their balances filled in. numberSums leaves "balance" out
// of the totals.
PartyStatementReportRow partyStatementRow(const Json& j)
{
    PartyStatementReportRow r;
    DAY(date);
    TXT(particulars);
    TXT(voucherType);
    TXT(voucherNo);
    OPT(gstNo);
    NUM(debit);
    NUM(credit);
    NUM(balance);
    OPT(paymentMode);
    OPT(paymentRefNo);
    return r;
}

PartyReport partyReportRow(const Json& j)
{
    PartyReport r;
    TXT(id);
    TXT(name);
    OPT(businessName);
    TXT(mobileNo);
    // An absent type, and likewise an absent typeOfBalance below, is read as 1, whereas integer()
    // alone would give 0.
    r.type = j.contains("type") ? integer(j, "type") : 1;
    TXT(groupName);
    NUM(totalBalance);
    r.typeOfBalance = j.contains("typeOfBalance") ? integer(j, "typeOfBalance") : 1;
    NUM(creditLimit);
    TXT(gstin);
    // The test for the key must come first: operator[] on a const JSON object is undefined for a
    // key that is not there. When the key is absent or null the field keeps the value the model
    // gives it.
    if (j.contains("gstType") && !j["gstType"].is_null())
        r.gstType = integer(j, "gstType");
    DAY(createdAt);
    r.totalTransactions = integer(j, "totalTransactions");
    NUM(totalSales);
    NUM(totalPurchases);
    return r;
}

// Reads one entry without judging it; which total its amounts go to is decided in dayBook by
// voucherType, so that text must be spelled exactly as it is compared there.
DayBookTransactionItem dayBookEntry(const Json& j)
{
    DayBookTransactionItem r;
    TXT(sourceId);
    TXT(partyName);
    OPT(businessName);
    TXT(voucherType);
    TXT(voucherNo);
    NUM(totalAmount);
    NUM(billAmount);
    NUM(moneyIn);
    NUM(moneyOut);
    DAY(date);
    OPT(paymentMode);
    return r;
}

// The day book's totals from its entries, as the report query adds them up.
Built dayBook(const Json& inputs)
{
    Built b;
    b.document.type = ReportType::dayBook;
    DayBookReport report;
    const std::optional<QDateTime> day = date(inputs, "date");
    // The day heads the report and also serves as both ends of the document's period, so there is
    // nothing sensible to fall back on. "from" and "to" are not read for this report.
    if (!day)
        throw BadInput("the inputs need \"date\": the report's day as yyyy-MM-dd");
    report.date = *day;
    for (const Json& j : rowsOf(inputs)) {
        DayBookTransactionItem e = dayBookEntry(j);
        report.totalMoneyIn += e.moneyIn;
        report.totalMoneyOut += e.moneyOut;
        // Payments count by the money that came in, returns by the value of their bill. A voucher
        // type that matches no branch still counts in the money totals above, but in none of the
        // four side totals.
        if (e.voucherType == QLatin1String("Sale") || e.voucherType == QLatin1String("Payment In"))
            report.salePaymentTotal += e.moneyIn;
        else if (e.voucherType == QLatin1String("Sale Return"))
            report.saleReturnTotal += e.billAmount;
        else if (e.voucherType == QLatin1String("Purchase Return"))
            report.purchaseReturnTotal += e.billAmount;
        // None of these types appears in the chain above, so an entry adds to at most one side
        // total.
        if (e.voucherType == QLatin1String("Purchase") || e.voucherType == QLatin1String("Payment Out")
            || e.voucherType == QLatin1String("Expense"))
            report.purchasePaymentTotal += e.moneyOut;
        // Moves the entry away, so it must stay the last use of `e`.
        report.entries.push_back(std::move(e));
    }
    // Traced: a Sale with 500 in, a Sale Return with 100 out and a bill of 100, and a Purchase
    // with 200 out give 500 in, 300 out and a total of 200. The sale side is 100 + 500 = 600 and
    // the purchase side 0 + 200 = 200.
    report.totalAmount = report.totalMoneyIn - report.totalMoneyOut;
    report.saleSideTotal = report.saleReturnTotal + report.salePaymentTotal;
    report.purchaseSideTotal = report.purchaseReturnTotal + report.purchasePaymentTotal;
    b.rows = int(report.entries.size());
    // The row count, the totals and the period are all taken from the report before it is moved
    // into the source below.
    b.totals = Json{{"moneyIn", report.totalMoneyIn}, {"moneyOut", report.totalMoneyOut}, {"total", report.totalAmount}};
    b.document.from = report.date;
    b.document.to = report.date;
    b.document.source = std::move(report);
    return b;
}

// GSTR-1: the company's names, the months, and one flat row per line of a bill or a return.
Built gstr1(const Json& inputs)
{
    Built b;
    b.document.type = ReportType::gstr1;
    Gstr1Report report;
    report.gstin = text(inputs, "gstin");
    report.legalName = text(inputs, "legalName");
    // A company without a trade name of its own is shown by its legal name, which must therefore
    // be read first.
    report.tradeName = inputs.contains("tradeName") ? text(inputs, "tradeName") : report.legalName;
    report.fromMonth = int(integer(inputs, "fromMonth"));
    report.fromYear = int(integer(inputs, "fromYear"));
    // Without an end the report covers the one starting month. The two parts fall back separately:
    // fromMonth 4 with only toMonth 6 given runs from month 4 to month 6 of the same year.
    report.toMonth = inputs.contains("toMonth") ? int(integer(inputs, "toMonth")) : report.fromMonth;
    report.toYear = inputs.contains("toYear") ? int(integer(inputs, "toYear")) : report.fromYear;
    // An absent number reads as 0, so the values above cannot show that a key was left out; the
    // keys themselves are looked up to name the missing one. The range of the month is not checked
    // here.
    for (const char* key : {"fromMonth", "fromYear"})
        if (!inputs.contains(key))
            throw BadInput(std::string("the inputs need \"") + key + "\"");
    // Numbers of the bills and returns already counted. The inputs repeat a document's value on
    // every one of its lines, so it may be added once per number only.
    QStringList billsSeen, returnsSeen;
    // Fills the part that sale and return lines share, through their common base. Each line gets a
    // document object of its own, even when two lines belong to one bill, so lines are matched by
    // number and not by pointer.
    const auto line = [](const Json& j, Gstr1Row& r, bool isReturn) {
        auto d = std::make_shared<Gstr1Document>();
        d->customerName = text(j, "customerName");
        d->customerBusinessName = optionalText(j, "customerBusinessName");
        d->gstin = text(j, "gstin");
        d->placeOfSupply = text(j, "placeOfSupply");
        d->number = text(j, isReturn ? "returnNo" : "invoiceNo");
        d->date = date(j, isReturn ? "returnDate" : "invoiceDate").value_or(QDateTime());
        d->value = number(j, "value");
        // On a return line "invoiceNo" and "invoiceDate" mean the original bill, while on a sale
        // line they are the document's own number and date. A return without the original date
        // takes the return's date, which is why d->date is set before this.
        if (isReturn) {
            d->invoiceNo = text(j, "invoiceNo");
            d->invoiceDate = date(j, "invoiceDate").value_or(d->date);
        }
        auto item = std::make_shared<Gstr1ItemInfo>();
        item->hsnCode = text(j, "hsnCode");
        item->itemName = text(j, "itemName");
        item->description = optionalText(j, "description");
        item->unitName = text(j, "unitName");
        r.document = std::move(d);
        r.item = std::move(item);
        r.quantity = number(j, "quantity");
        r.taxableValue = number(j, "taxableValue");
        r.rate = number(j, "rate");
        r.igst = number(j, "igst");
        r.cgst = number(j, "cgst");
        r.sgst = number(j, "sgst");
        r.cess = number(j, "cess");
        r.isAdditionalCharge = flag(j, "isAdditionalCharge");
    };
    // Used for both sales and returns, each with its own running totals, so returns are not taken
    // off the sales.
    const auto addTax = [](Gstr1TaxTotals& t, const Gstr1Row& r) {
        t.igst += r.igst;
        t.cgst += r.cgst;
        t.sgst += r.sgst;
        t.cess += r.cess;
    };
    // Unlike "rows" in the other reports, this list and the one of returns may be missing, which
    // reads as empty: a month with nothing but returns is accepted.
    for (const Json& j : listOf(inputs, "saleLines")) {
        Gstr1SaleItem r;
        // Has to run before anything else in the loop, since it creates the document whose number
        // and value are used below.
        line(j, r, false);
        report.totalTaxableValue += r.taxableValue;
        addTax(report.saleTax, r);
        // Traced: two lines of bill A1, each with the value 1180 and with taxable values of 600
        // and 400, add 1000 to the taxable total but 1180, not 2360, to the invoice total. The
        // value on the first line of a number is the one that counts.
        if (!billsSeen.contains(r.document->number)) {
            billsSeen << r.document->number;
            report.totalInvoiceValue += r.document->value;
        }
        report.saleLines.push_back(std::move(r));
    }
    for (const Json& j : listOf(inputs, "saleReturnLines")) {
        Gstr1SaleReturnItem r;
        line(j, r, true);
        report.totalReturnTaxableValue += r.taxableValue;
        addTax(report.returnTax, r);
        // The same rule for returns, with a list of its own, so a return may carry the same number
        // as a bill without being skipped.
        if (!returnsSeen.contains(r.document->number)) {
            returnsSeen << r.document->number;
            report.totalReturnValue += r.document->value;
        }
        report.saleReturnLines.push_back(std::move(r));
    }
    // Counts lines and not documents: a bill of three lines and a return of one give 4.
    b.rows = int(report.saleLines.size() + report.saleReturnLines.size());
    b.totals = Json{{"invoiceValue", report.totalInvoiceValue},
                    {"taxableValue", report.totalTaxableValue},
                    {"returnValue", report.totalReturnValue},
                    {"returnTaxableValue", report.totalReturnTaxableValue},
                    {"saleTax", report.saleTax.total()},
                    {"returnTax", report.returnTax.total()}};
    b.document.source = std::move(report);
    return b;
}

// Used for a party in the list and for the single party of the details. The texts other than the
// name are optional, so a key left out stays unset instead of becoming an empty text.
PartyModel partyOf(const Json& j)
{
    PartyModel r;
    r.id = optionalText(j, "id");
    TXT(name);
    OPT(businessName);
    OPT(mobileNo);
    OPT(email);
    OPT(gstin);
    r.type = j.contains("type") ? integer(j, "type") : 1;
    // Set only when given; otherwise the model's own initial value stays, and so for
    // typeOfBalance.
    if (j.contains("totalBalance"))
        r.totalBalance = number(j, "totalBalance");
    if (j.contains("typeOfBalance"))
        r.typeOfBalance = integer(j, "typeOfBalance");
    return r;
}

// Serves the rows of the party details and the payment of a receipt.
TransactionModel transactionOf(const Json& j)
{
    TransactionModel r;
    r.id = optionalText(j, "id");
    OPT(prefix);
    OPT(receiptNo);
    OPT(typeName);
    OPT(partyName);
    OPT(partyBusinessName);
    OPT(partyMobileNo);
    r.transactionType = j.contains("transactionType") ? integer(j, "transactionType") : 1;
    NUM(amount);
    NUM(balanceAmount);
    r.transactionDate = date(j, "transactionDate");
    // The inputs have one date for a transaction, so the creation time is copied from it, or is
    // invalid when there is none. It must follow the line that reads transactionDate.
    r.createdAt = r.transactionDate.value_or(QDateTime());
    return r;
}

// The input arrives wrapped in std::any, so one plain function serves inputs of different types.
// The caller must work out rows and totals beforehand, as its input is moved in here. Neither a
// report type nor a period is set on the document.
Built document(std::any source, int rows, Json totals)
{
    Built b;
    b.document.source = std::move(source);
    b.rows = rows;
    b.totals = std::move(totals);
    return b;
}

} // namespace

// Only fills the table; no inputs are read until an entry is called. Entries for other types
// already in the map are left alone.
void addReportReaders(std::map<ReportType, Reader>& readers)
{
    addRowsReader(readers, ReportType::invoiceReport, &invoiceRow);
    addRowsReader(readers, ReportType::purchaseBillReport, &purchaseBillRow);
    addRowsReader(readers, ReportType::salesReport, &saleRow);
    addRowsReader(readers, ReportType::purchaseReport, &purchaseRow);
    addRowsReader(readers, ReportType::salesReturn, &saleReturnRow);
    addRowsReader(readers, ReportType::productPLReport, &productProfitRow);
    addRowsReader(readers, ReportType::expenseCategoryReport, &expenseCategoryRow);
    addRowsReader(readers, ReportType::expenseTransactionReport, &expenseRow);
    addRowsReader(readers, ReportType::stockSummary, &stockSummaryRow);
    addRowsReader(readers, ReportType::stockDetail, &stockDetailRow);
    addRowsReader(readers, ReportType::lowStock, &lowStockRow);
    // Starts as a plain register with "from" and "to", after which a given "date" replaces both
    // ends with that day. Without "date" the period that was read stays.
    readers[ReportType::todaysStockReport] = [](const Json& in) {
        Built b = rowsBuilt(ReportType::todaysStockReport, in, &todaysStockRow);
        // The report's day is the period's start.
        if (const std::optional<QDateTime> day = date(in, "date"))
            b.document.from = b.document.to = day;
        return b;
    };
    readers[ReportType::itemDetail] = [](const Json& in) {
        Built b = periodBuilt(ReportType::itemDetail, in);
        // The item's name belongs to the report and not to its rows, so it goes into an input
        // struct beside them; the rows start empty and are read next.
        report_pdf::ItemDetailPdfInput input{text(in, "itemName"), {}};
        input.rows = readRows(in, &itemDayRow);
        // Taken before the input is moved, as in rowsBuilt.
        const std::size_t count = input.rows.size();
        return holding(std::move(b), std::move(input), count, in);
    };
    readers[ReportType::partyStatementReport] = [](const Json& in) {
        Built b = periodBuilt(ReportType::partyStatementReport, in);
        report_pdf::PartyStatementPdfInput input{text(in, "partyName"), {}};
        input.rows = readRows(in, &partyStatementRow);
        // This report sets its own stem on the document; the other readers leave it as it was.
        b.document.stem = QStringLiteral("party_statement_");
        const std::size_t count = input.rows.size();
        return holding(std::move(b), std::move(input), count, in);
    };
    // A list of parties has no period, so "from" and "to" are not read and a bad date there goes
    // unnoticed.
    readers[ReportType::allPartyReport] = [](const Json& in) {
        Built b;
        b.document.type = ReportType::allPartyReport;
        report_pdf::PartyReportPdfInput input;
        input.filterLabel = optionalText(in, "filterLabel");
        // Without "generatedAt" the current time is used, so the same inputs give a different
        // document on a later run. Give the key when the output must be repeatable.
        input.generatedAt = date(in, "generatedAt").value_or(QDateTime::currentDateTime());
        input.rows = readRows(in, &partyReportRow);
        const std::size_t count = input.rows.size();
        return holding(std::move(b), std::move(input), count, in);
    };
    // These two already have the signature of a Reader and go in directly. They set the type
    // themselves and add up their own totals in place of numberSums.
    readers[ReportType::dayBook] = &dayBook;
    readers[ReportType::gstr1] = &gstr1;
}

const std::map<QString, Reader>& documentReaders()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls get the same table.
    static const std::map<QString, Reader> table = {
        {QStringLiteral("partyList"),
         [](const Json& in) {
             report_pdf::PartyListPdfInput input;
             input.filterLabel = optionalText(in, "filterLabel");
             for (const Json& j : rowsOf(in)) {
                 PartyModel p = partyOf(j);
                 // The address is kept apart from the party, under the party's id. It must be
                 // stored before the party is moved into the list, and a party without an id is
                 // filed under an empty key.
                 if (j.contains("address"))
                     input.addresses.insert(p.id.value_or(QString()), text(j, "address"));
                 input.parties.push_back(std::move(p));
             }
             const int n = int(input.parties.size());
             // The totals hold just the number of parties; balances are not added up.
             return document(std::move(input), n, Json{{"parties", n}});
         }},
        {QStringLiteral("partyDetails"),
         [](const Json& in) {
             report_pdf::PartyDetailsPdfInput input;
             // A missing "party" reads as an empty object and gives a party without details; a
             // missing "rows" list throws.
             input.party = partyOf(objectOf(in, "party"));
             for (const Json& j : rowsOf(in))
                 input.transactions.push_back(transactionOf(j));
             input.receivableBalance = number(in, "receivableBalance");
             const int n = int(input.transactions.size());
             Json totals = numberSums(rowsOf(in));
             // Added after the sums because it is one figure for the party: rows with amounts of
             // 100 and 50 and a receivable balance of 30 print an amount of 150 and a
             // receivableBalance of 30.
             totals["receivableBalance"] = input.receivableBalance;
             return document(std::move(input), n, std::move(totals));
         }},
        {QStringLiteral("accountStatement"),
         [](const Json& in) {
             AccountStatementExport input;
             const Json& account = objectOf(in, "account");
             input.account.id = optionalText(account, "id");
             input.account.name = text(account, "name");
             input.account.type = account.contains("type") ? integer(account, "type") : 1;
             input.account.currentBalance = number(account, "currentBalance");
             // The period goes into the statement itself, not into the document's own from and to.
             input.fromDate = date(in, "from");
             input.toDate = date(in, "to");
             for (const Json& j : rowsOf(in)) {
                 AccountStatementRow r;
                 DAY(date);
                 r.type = j.contains("type") ? integer(j, "type") : 1;
                 NUM(amount);
                 OPT(narration);
                 r.isOpeningBalance = j.contains("isOpeningBalance") ? integer(j, "isOpeningBalance") : 1;
                 OPT(referenceType);
                 OPT(referenceNo);
                 OPT(partyName);
                 OPT(partyBusinessName);
                 // Null is treated as absent, so the bill amount stays unset and can be told from
                 // a real 0.
                 if (j.contains("billAmount") && !j["billAmount"].is_null())
                     r.billAmount = number(j, "billAmount");
                 NUM(balance);
                 input.rows.push_back(std::move(r));
             }
             const int n = int(input.rows.size());
             // Asks the statement for its own totals, so this must come after the rows are filled
             // and before the statement is moved away.
             Json totals{{"credit", input.totalCredit()}, {"debit", input.totalDebit()}, {"net", input.netAmount()}};
             return document(std::move(input), n, std::move(totals));
         }},
        {QStringLiteral("stockTransfer"),
         [](const Json& in) {
             StockTransferPreviewData input;
             input.fromWarehouseName = text(in, "fromWarehouseName");
             input.toWarehouseName = text(in, "toWarehouseName");
             input.transferDate = date(in, "transferDate").value_or(QDateTime());
             for (const Json& j : rowsOf(in)) {
                 StockTransferPreviewRow r;
                 TXT(itemCode);
                 TXT(itemName);
                 OPT(description);
                 TXT(unit);
                 NUM(available);
                 NUM(transferred);
                 // Without the key, the balance is what the transfer leaves: 40 available less 15
                 // transferred gives 25. It is not limited at 0.
                 r.balance = j.contains("balance") ? number(j, "balance") : r.available - r.transferred;
                 input.rows.push_back(std::move(r));
             }
             const int n = int(input.rows.size());
             return document(std::move(input), n, numberSums(rowsOf(in)));
         }},
        {QStringLiteral("paymentReceipt"),
         [](const Json& in) {
             report_pdf::PaymentReceiptPdfInput input;
             input.payment = transactionOf(objectOf(in, "payment"));
             // Only 2 is kept; an absent type, which reads as 0, or another number such as 3
             // becomes 1.
             input.paymentType = integer(in, "paymentType") == 2 ? 2 : 1;
             input.generatedAt = QDateTime::currentDateTime();
             // Copied out first, because the payment is moved away in the call that also builds
             // the totals. A receipt covers one payment, so its row count is fixed at 1.
             const double amount = input.payment.amount;
             return document(std::move(input), 1, Json{{"amount", amount}});
         }},
    };
    return table;
}

#undef NUM
#undef TXT
#undef OPT
#undef DAY

} // namespace report_pdf_command
