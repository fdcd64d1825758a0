/*
 * Copies a document's printable data into the plain input of the thermal receipt, and turns a
 * template settings record into the receipt's settings. The settings pass through their JSON form,
 * so reading the keys is left to ThermalReceiptSettings::fromJson. Neither function keeps state.
 */
#include "services/printing/thermal_receipt_document.h"

#include "models/pdf/pdf_template_models.h"

#include <QStringList>

ThermalReceiptInput receiptInputOf(const PdfDocumentData& d)
{
    ThermalReceiptInput r;
    r.businessName = d.companyName;
    r.logoPath = d.companyLogo;
    r.phone = d.companyPhone;
    r.address = d.companyAddress;
    r.gstin = d.companyGstin;
    QStringList customer;
    // An absent optional counts as empty, and a part of blanks alone is dropped too. The test
    // trims, but the part is added untrimmed.
    for (const QString& part : {d.partyName, d.partyMobile.value_or(QString()), d.billingAddress.value_or(QString()), d.billingState}) {
        if (!part.trimmed().isEmpty())
            customer << part;
    }
    r.customer = customer.join(QLatin1Char('\n'));
    // Removes each #, not just a leading one, then the blanks left at the ends: "# 12#7" becomes
    // "127".
    r.billNumber = QString(d.orderNo).remove(QLatin1Char('#')).trimmed();
    r.date = d.orderDate;
    r.createdTime = d.createdAt;
    double lineTax = 0;
    for (const PdfOrderItem& it : d.items) {
        // Lines taxed 9 and 4.5 give 13.5.
        lineTax += it.totalTax;
        ThermalReceiptLine l;
        l.itemName = it.itemName;
        l.quantity = it.quantity;
        l.gstRate = it.taxPercentage;
        l.taxableAmount = it.taxableAmount;
        l.totalAmount = it.totalAmount;
        l.cgstAmount = it.cgstAmount;
        l.sgstAmount = it.sgstAmount;
        l.igstAmount = it.igstAmount;
        l.totalDiscount = it.discountAmount;
        r.lines.push_back(std::move(l));
    }
    for (const PdfAdditionalCharge& c : d.additionalCharges)
        r.charges.push_back({c.name, c.amount, c.taxAmount});
    // The stored tax of the lines (the charges' tax is printed with the charges).
    r.totalTax = lineTax;
    r.grandTotal = d.taxSummary.totalAmount;
    r.termsAndConditions = d.termsAndConditions;
    r.previousBalance = d.previousBalance;
    return r;
}

ThermalReceiptSettings receiptSettingsOf(const PdfTemplateSettingsData& settings)
{
    return ThermalReceiptSettings::fromJson(settings.toJson());
}
