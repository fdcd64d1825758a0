#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

// The GSTR-1 report of a range of whole months: the lines (and additional charges) of the sale
// bills and of the sale returns, with the receiver, the document, the item and the tax parts.
// Amounts are in rupees, each to the paisa; totals are sums of the rows' paise.

// One row of the sale section: a bill line, or an additional charge of the bill (after its lines).
struct Gstr1SaleItem {
    QString customerName;                        // empty without a party
    std::optional<QString> customerBusinessName;
    QString gstin;                               // the receiver's, empty when none
    QString invoiceNo;                           // prefix (when not blank) and number
    QDateTime invoiceDate;
    QString hsnCode;                             // empty on a charge row
    QString itemName;                            // the charge's name on a charge row
    std::optional<QString> description;          // the item's; none on a charge row
    double quantity = 0.0;                       // 0 on a charge row
    QString unitName;                            // the item's unit; empty on a charge row
    double taxableValue = 0.0;
    double rate = 0.0;                           // GST rate in percent (cess not included)
    double igst = 0.0;
    double cgst = 0.0;
    double sgst = 0.0;
    double cess = 0.0;
    double value = 0.0;                          // the bill's total with tax, on every row of the bill
    QString placeOfSupply;                       // the state of the receiver's billing address
    bool isAdditionalCharge = false;

    // The business name when present and not empty, else the name.
    QString displayName() const;
    bool operator==(const Gstr1SaleItem&) const = default;
};

// One row of the return section: a return line, or an additional charge of the return.
struct Gstr1SaleReturnItem {
    QString gstin;
    QString customerName;
    std::optional<QString> customerBusinessName;
    QString returnNo;        // the return's own number, else the bill's it refers to
    QString hsnCode;
    QString itemName;
    std::optional<QString> description;
    double quantity = 0.0;
    QString unitName;
    QDateTime returnDate;
    QString invoiceNo;       // the bill the return refers to; empty when none
    QDateTime invoiceDate;   // that bill's date, else the return's own
    double value = 0.0;      // the return's total with tax
    double rate = 0.0;
    double taxableValue = 0.0;
    double igst = 0.0;
    double cgst = 0.0;
    double sgst = 0.0;
    double cess = 0.0;
    QString placeOfSupply;
    bool isAdditionalCharge = false;

    QString displayName() const;
    bool operator==(const Gstr1SaleReturnItem&) const = default;
};

// The tax columns of one section, summed over its rows.
struct Gstr1TaxTotals {
    double igst = 0.0;
    double cgst = 0.0;
    double sgst = 0.0;
    double cess = 0.0;
    double total() const;
    bool operator==(const Gstr1TaxTotals&) const = default;
};

struct Gstr1Report {
    QString gstin;     // the company's, empty when none
    QString legalName; // the company's business name
    QString tradeName; // the same
    int fromMonth = 1;
    int fromYear = 2000;
    int toMonth = 1;
    int toYear = 2000;
    std::vector<Gstr1SaleItem> saleLines;
    std::vector<Gstr1SaleReturnItem> saleReturnLines;
    double totalInvoiceValue = 0.0;       // each bill once
    double totalTaxableValue = 0.0;       // every sale row, charge rows included
    double totalReturnValue = 0.0;        // each return once
    double totalReturnTaxableValue = 0.0; // every return row
    Gstr1TaxTotals saleTax;
    Gstr1TaxTotals returnTax;
    // One text per document whose stored tax split could not be read (its tax is shown by the
    // receiver's state instead).
    QStringList warnings;

    // The first moment of the period and the moment after its end (local time).
    QDateTime periodStart() const;
    QDateTime periodEnd() const;

    // The report as the device driver prints it: the period, every row and the totals.
    nlohmann::ordered_json toJson() const;
    bool operator==(const Gstr1Report&) const = default;
};
