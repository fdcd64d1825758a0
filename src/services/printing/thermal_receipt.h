#pragma once

#include "models/json_rules.h"
#include "services/printing/printer_service.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// One document line as the receipt prints it.
struct ThermalReceiptLine {
    QString itemName;
    double quantity = 0;
    double gstRate = 0;
    double taxableAmount = 0;
    double totalAmount = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double totalDiscount = 0;
};

// A charge of the document outside its lines (freight, packing; a negative one reduces the bill).
struct ThermalReceiptCharge {
    QString name;
    double amount = 0;
    double taxAmount = 0;
};

// What a receipt prints of a document (the printable document data, already loaded).
struct ThermalReceiptInput {
    QString businessName;
    QString logoPath;
    QString phone;
    QString address;
    QString gstin;
    QString customer;     // name and further lines joined by line feeds
    QString billNumber;
    QString date;         // dd/MM/yyyy
    QString createdTime;  // dd-MM-yyyy HH:mm:ss
    std::vector<ThermalReceiptLine> lines;
    std::vector<ThermalReceiptCharge> charges;
    double totalTax = 0;  // the lines' tax, without the charges' tax
    double grandTotal = 0;
    QString termsAndConditions;
    double previousBalance = 0;
};

// The thermal fields of a document kind's template settings.
struct ThermalReceiptSettings {
    bool thShowCompanyLogo = true;
    bool thShowCompanyAddress = true;
    bool thShowContactInfo = true;
    bool thShowTermsConditions = true;
    bool thShowBankQRCode = false;
    bool thShowPreviousBalance = true;
    QString thTermsAndConditions;
    QString thThankYouMessage;

    // From the stored settings object ("th_..." keys; flags as booleans or "true"/"false").
    static ThermalReceiptSettings fromJson(const OrderedJson& settings);
};

// The company's first bank account: its bank name and its details object.
struct ReceiptBankAccount {
    QString name;
    OrderedJson details = OrderedJson::object();
};

// The figures of a receipt's totals block, in paise, in the order they are printed above the
// grand total. They add up to the grand total exactly: the round-off is what remains after the
// others, so it also takes up the part of a paisa that printing each figure to two decimals leaves.
struct ThermalReceiptTotals {
    qint64 subTotal = 0;  // the lines before discount and tax
    qint64 discount = 0;  // printed as a reduction
    qint64 tax = 0;
    std::vector<std::pair<QString, qint64>> charges;
    qint64 chargesTax = 0;
    qint64 roundOff = 0;
    qint64 grandTotal = 0;

    static ThermalReceiptTotals of(const ThermalReceiptInput& document);
};

// The ESC/POS receipt of a document on 80 mm paper (48 characters a line).
class ThermalPrintDesign {
public:
    // The receipt bytes for the stored paper size: exactly "3inch" gives 80 mm, anything else
    // (also none) 58 mm. A title containing "Sale Bill" prints as "Bill". Any failure is logged
    // and gives none.
    static std::optional<QByteArray> printThermalReceipt(const ThermalReceiptInput& document,
                                                         const std::optional<ThermalReceiptSettings>& settings,
                                                         const QString& title,
                                                         const std::optional<QString>& storedPaperSize,
                                                         const std::optional<ReceiptBankAccount>& bankAccount);

    static QByteArray generateReceiptBytes(const ThermalReceiptInput& document,
                                           const std::optional<ThermalReceiptSettings>& settings, const QString& title,
                                           const std::optional<ReceiptBankAccount>& bankAccount);

    // Text helpers shared by both widths.
    static QString truncateText(const QString& text, int n);
    static QStringList splitTextIntoLines(const QString& text, int n, int maxPieces);
    static QString centerText(const QString& text, int width);
    static QString padRight(const QString& text, int n);
    static QString padLeft(const QString& text, int n);
    static QString amount(double value);
    static QString number(double value);
    static QString labelled(const QString& label, double value, int f);
    // The document-type key as a title: "sale_bill" -> "Sale Bill".
    static QString titleOfTypeKey(const QString& key);
};

// The same receipt on 58 mm paper (32 characters a line, raster logo and QR code).
class ThermalPrinter2inch {
public:
    static QByteArray generate2InchReceiptBytes(const ThermalReceiptInput& document,
                                                const std::optional<ThermalReceiptSettings>& settings,
                                                const QString& title,
                                                const std::optional<ReceiptBankAccount>& bankAccount);
};
