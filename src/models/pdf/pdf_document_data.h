#pragma once

#include "models/document_kind.h"

#include <QDate>
#include <QString>

#include <map>
#include <optional>
#include <tuple>
#include <vector>

// The GST a printable line or the whole document carries: the taxable amount and each component's
// rate and amount.
struct PdfGstAmounts {
    double taxableAmount = 0.0;
    double cgstRate = 0.0;
    double cgstAmount = 0.0;
    double sgstRate = 0.0;
    double sgstAmount = 0.0;
    double igstRate = 0.0;
    double igstAmount = 0.0;
    bool operator==(const PdfGstAmounts&) const = default;
};

// One printable document line. Equality covers srNo to totalAmount only.
struct PdfOrderItem : PdfGstAmounts {
    int srNo = 0;
    QString itemName;
    QString description;
    QString hsnSac;
    double quantity = 0.0;
    QString unitName;
    double pricePerUnit = 0.0;
    double taxPercentage = 0.0;
    double totalTax = 0.0;
    double totalAmount = 0.0;
    double discountPercentage = 0.0;
    double discountAmount = 0.0;
    std::optional<QString> itemCode;
    QString warehouseName;
    std::optional<qint64> priceTaxType;
    std::optional<QString> groupDate;
    std::optional<QString> batchNo;
    // The MRP of the line's first picked batch that carries one; none when no batch has an MRP.
    std::optional<double> mrp;

    bool operator==(const PdfOrderItem& o) const
    {
        return std::tie(srNo, itemName, description, hsnSac, quantity, unitName, pricePerUnit, taxPercentage, totalTax,
                        totalAmount)
               == std::tie(o.srNo, o.itemName, o.description, o.hsnSac, o.quantity, o.unitName, o.pricePerUnit,
                           o.taxPercentage, o.totalTax, o.totalAmount);
    }
};

// The document's GST totals; the rates are those of the last line carrying each component.
struct PdfTaxSummary : PdfGstAmounts {
    double totalTax = 0.0;
    double subTotal = 0.0;
    double totalAmount = 0.0;
    bool operator==(const PdfTaxSummary&) const = default;
};

struct PdfAdditionalCharge {
    QString name;
    double amount = 0.0;
    bool isTaxable = false;
    double taxRate = 0.0;
    double taxAmount = 0.0;
    bool operator==(const PdfAdditionalCharge&) const = default;
};

// One payment against the document; balance is what remains after it (never below 0).
struct PdfPaymentTransaction {
    QString date; // dd/MM/yyyy
    QString mode;
    QString refNo;
    double amount = 0.0;
    double balance = 0.0;
    bool operator==(const PdfPaymentTransaction&) const = default;
};

// The printable data of one sale or purchase document, built whole by the converters and never
// changed afterwards. Texts not marked optional are never absent (empty instead).
struct PdfDocumentData {
    DocumentType type = DocumentType::order;
    QString companyName;
    QString companyLogo;
    QString companyPhone;
    QString companyAddress;
    QString companyState;
    QString companyGstin;
    QString companyEmail;
    QString orderTo;
    std::optional<QString> partyBusinessName;
    QString partyName;
    std::optional<QString> partyMobile;
    std::optional<QString> partyEmail;
    std::optional<QString> billingAddress;
    std::optional<QString> shippingAddress;
    std::optional<QString> partyGstin;
    std::optional<QString> poNo;
    QString orderNo;
    QString orderDate;
    QString createdAt;
    QString dueDate;
    QString placeOfSupply;
    std::vector<PdfOrderItem> items;
    PdfTaxSummary taxSummary;
    std::vector<PdfAdditionalCharge> additionalCharges;
    QString termsAndConditions;
    QString referenceNotes;
    QString advancePaymentNote;
    double advanceAmount = 0.0;
    double balanceAmount = 0.0;
    QString amountInWords;
    std::vector<PdfPaymentTransaction> paymentTransactions;
    double totalDiscount = 0.0;
    double totalTax = 0.0;
    double roundOff = 0.0;
    double totalAmount = 0.0;
    double previousBalance = 0.0;
    std::map<int, std::map<QString, double>> itemQuantitiesByDay;
    // The state name of the party's billing address (empty when unknown): the place of supply
    // of a sale.
    QString billingState;
    // The document date itself, for layouts that lay out a month (the dairy card).
    QDate documentDate;

    bool operator==(const PdfDocumentData&) const = default;

    // The place of supply printed on the page: the billing state for sales, else the company's
    // state; "-" when neither is known.
    QString printedPlaceOfSupply() const;
    // A short text form for log lines.
    QString toString() const;
};

// The pure helpers the converters fill the printable data with.
namespace PdfDataHelpers {
// dd/MM/yyyy with the year unpadded (31/12/987).
QString formatDate(const QDate& date);
// The amount in words in the Indian system: "One Lakh Twenty Thousand Rupees and Fifty Paise only".
// Paise are kept (rounded to whole paise); a negative amount is spelled with "Minus ". One
// rupee and one paisa take the singular ("One Rupee and One Paisa only").
QString convertAmountToWords(double amount);
} // namespace PdfDataHelpers
