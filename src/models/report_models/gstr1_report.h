#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

// The GSTR-1 report of a range of whole months: the lines (and additional charges) of the sale
// bills and of the sale returns, with the receiver, the document, the item and the tax parts.
// Amounts are in rupees, each to the paisa; totals are sums of the rows' paise.

// What the rows of one document share: the receiver and the document.
struct Gstr1Document {
    QString customerName;                        // empty without a party
    std::optional<QString> customerBusinessName;
    QString gstin;                               // the receiver's, empty when none
    QString placeOfSupply;                       // the state of the receiver's billing address
    QString number;      // a bill: prefix (when not blank) and number; a return: its own, else its bill's
    QDateTime date;      // the document's date
    double value = 0.0;  // the document's total with tax
    QString invoiceNo;   // a return: the bill it refers to (empty when none)
    QDateTime invoiceDate; // a return: that bill's date, else its own
    bool operator==(const Gstr1Document&) const = default;
};

// What the rows of one item share; a charge row has only its name here.
struct Gstr1ItemInfo {
    QString hsnCode;
    QString itemName;
    std::optional<QString> description; // the item's
    QString unitName;
    bool operator==(const Gstr1ItemInfo&) const = default;
};

// One row of a section: a document line, or an additional charge of the document (after its
// lines). The document's and the item's fields are shared by their rows.
struct Gstr1Row {
    std::shared_ptr<const Gstr1Document> document;
    std::shared_ptr<const Gstr1ItemInfo> item;
    double quantity = 0.0; // 0 on a charge row
    double taxableValue = 0.0;
    double rate = 0.0; // GST rate in percent (cess not included)
    double igst = 0.0;
    double cgst = 0.0;
    double sgst = 0.0;
    double cess = 0.0;
    bool isAdditionalCharge = false;

    const QString& customerName() const { return document->customerName; }
    const std::optional<QString>& customerBusinessName() const { return document->customerBusinessName; }
    const QString& gstin() const { return document->gstin; }
    const QString& placeOfSupply() const { return document->placeOfSupply; }
    double value() const { return document->value; }
    const QString& hsnCode() const { return item->hsnCode; }
    const QString& itemName() const { return item->itemName; }
    const std::optional<QString>& description() const { return item->description; }
    const QString& unitName() const { return item->unitName; }
    // The business name when present and not empty, else the name.
    QString displayName() const;
    // Equal rows have equal fields (the shared parts compared by value).
    bool operator==(const Gstr1Row& o) const;
};

// A row of the sale section: a bill line or a bill's charge.
struct Gstr1SaleItem : Gstr1Row {
    const QString& invoiceNo() const { return document->number; }
    const QDateTime& invoiceDate() const { return document->date; }
    bool operator==(const Gstr1SaleItem& o) const { return Gstr1Row::operator==(o); }
};

// A row of the return section: a return line or a return's charge.
struct Gstr1SaleReturnItem : Gstr1Row {
    const QString& returnNo() const { return document->number; }
    const QDateTime& returnDate() const { return document->date; }
    const QString& invoiceNo() const { return document->invoiceNo; }
    const QDateTime& invoiceDate() const { return document->invoiceDate; }
    bool operator==(const Gstr1SaleReturnItem& o) const { return Gstr1Row::operator==(o); }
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
