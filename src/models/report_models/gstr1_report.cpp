/*
 * Gives GSTR-1 rows their shown name and equality, works out the period's bounds and writes the
 * whole report as ordered JSON. Rows reach their party, document and item fields through shared
 * pointers, so both must be set before a row is named or written. toJson writes the sale rows, the
 * return rows and the warnings, then adds the totals already held in the report; only the tax sums
 * are computed on the way out.
 */
#include "models/report_models/gstr1_report.h"

#include "models/reports_model/party_shown_name.h"

#include <QDate>
#include <QTime>

#include <cmath>

namespace {

using Json = nlohmann::ordered_json;

std::string text(const QString& s)
{
    return s.toStdString();
}

Json optionalText(const std::optional<QString>& s)
{
    // A default Json is null, so an absent text prints as null while a present but empty one
    // prints as "".
    return s ? Json(s->toStdString()) : Json();
}

std::string dateText(const QDateTime& d)
{
    // An invalid date becomes an empty string, so the key stays in the output with a text value.
    return d.isValid() ? d.toString(Qt::ISODate).toStdString() : std::string();
}

double paiseSum(std::initializer_list<double> values)
{
    // Adding whole paise keeps binary fractions from building up: 0.1 and 0.2 become 10 + 20 = 30
    // paise and give 0.3, where adding the doubles gives slightly more.
    qint64 p = 0;
    for (double v : values)
        p += qint64(std::llround(v * 100.0));
    return double(p) / 100.0;
}

Json taxJson(const Gstr1TaxTotals& t)
{
    return Json{{"igst", t.igst}, {"cgst", t.cgst}, {"sgst", t.sgst}, {"cess", t.cess}, {"total", t.total()}};
}

} // namespace

QString Gstr1Row::displayName() const
{
    // Reads through document without a null check, so the row must already have one.
    return partyShownName(document->customerBusinessName, document->customerName);
}

bool Gstr1Row::operator==(const Gstr1Row& o) const
{
    // Rows of one document usually share a pointer, so the address test settles those cheaply.
    // Otherwise the contents are compared, which lets separately built reports be equal. Two null
    // pointers are equal; one null and one set are not.
    const auto same = [](const auto& a, const auto& b) { return a == b || (a && b && *a == *b); };
    // The amounts are compared exactly, with no tolerance.
    return same(document, o.document) && same(item, o.item) && quantity == o.quantity && taxableValue == o.taxableValue && rate == o.rate
        && igst == o.igst && cgst == o.cgst && sgst == o.sgst && cess == o.cess && isAdditionalCharge == o.isAdditionalCharge;
}

double Gstr1TaxTotals::total() const
{
    return paiseSum({igst, cgst, sgst, cess});
}

QDateTime Gstr1Report::periodStart() const
{
    // A month outside 1 to 12 makes the QDate invalid, and the returned QDateTime is then invalid
    // too.
    return QDateTime(QDate(fromYear, fromMonth, 1), QTime(0, 0));
}

QDateTime Gstr1Report::periodEnd() const
{
    // The end is exclusive, so compare dates with "before" it. addMonths carries over the year:
    // toMonth 12 of 2024 gives midnight on 1 January 2025.
    return QDateTime(QDate(toYear, toMonth, 1).addMonths(1), QTime(0, 0));
}

Json Gstr1Report::toJson() const
{
    Json sales = Json::array();
    // value is the whole document's total and repeats on each of its rows. A bill of 118 with two
    // rows prints 118 twice, so summing this column overcounts; totalInvoiceValue counts each bill
    // once.
    for (const Gstr1SaleItem& r : saleLines)
        sales.push_back(Json{{"customerName", text(r.customerName())},
                             {"customerBusinessName", optionalText(r.customerBusinessName())},
                             {"gstin", text(r.gstin())},
                             {"invoiceNo", text(r.invoiceNo())},
                             {"invoiceDate", dateText(r.invoiceDate())},
                             {"hsnCode", text(r.hsnCode())},
                             {"itemName", text(r.itemName())},
                             {"description", optionalText(r.description())},
                             {"quantity", r.quantity},
                             {"unitName", text(r.unitName())},
                             {"taxableValue", r.taxableValue},
                             {"rate", r.rate},
                             {"igst", r.igst},
                             {"cgst", r.cgst},
                             {"sgst", r.sgst},
                             {"cess", r.cess},
                             {"value", r.value()},
                             {"placeOfSupply", text(r.placeOfSupply())},
                             {"isAdditionalCharge", r.isAdditionalCharge}});
    Json returns = Json::array();
    // returnNo and returnDate come from the return itself, while invoiceNo and invoiceDate come
    // from the separate fields for the bill it refers to.
    for (const Gstr1SaleReturnItem& r : saleReturnLines)
        returns.push_back(Json{{"gstin", text(r.gstin())},
                               {"customerName", text(r.customerName())},
                               {"customerBusinessName", optionalText(r.customerBusinessName())},
                               {"returnNo", text(r.returnNo())},
                               {"hsnCode", text(r.hsnCode())},
                               {"itemName", text(r.itemName())},
                               {"description", optionalText(r.description())},
                               {"quantity", r.quantity},
                               {"unitName", text(r.unitName())},
                               {"returnDate", dateText(r.returnDate())},
                               {"invoiceNo", text(r.invoiceNo())},
                               {"invoiceDate", dateText(r.invoiceDate())},
                               {"value", r.value()},
                               {"rate", r.rate},
                               {"taxableValue", r.taxableValue},
                               {"igst", r.igst},
                               {"cgst", r.cgst},
                               {"sgst", r.sgst},
                               {"cess", r.cess},
                               {"placeOfSupply", text(r.placeOfSupply())},
                               {"isAdditionalCharge", r.isAdditionalCharge}});
    Json warningList = Json::array();
    for (const QString& w : warnings)
        warningList.push_back(text(w));
    // The totals are copied from the report's fields and not summed again from the rows, so
    // whoever changes the rows must update them as well.
    return Json{{"gstin", text(gstin)},
                {"legalName", text(legalName)},
                {"tradeName", text(tradeName)},
                {"fromMonth", fromMonth},
                {"fromYear", fromYear},
                {"toMonth", toMonth},
                {"toYear", toYear},
                {"saleLines", sales},
                {"saleReturnLines", returns},
                {"totals",
                 Json{{"invoiceValue", totalInvoiceValue},
                      {"taxableValue", totalTaxableValue},
                      {"returnValue", totalReturnValue},
                      {"returnTaxableValue", totalReturnTaxableValue},
                      {"saleTax", taxJson(saleTax)},
                      {"returnTax", taxJson(returnTax)}}},
                {"warnings", warningList}};
}
