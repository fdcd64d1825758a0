#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <vector>

// The GST rate-wise report of a period: one row per GST rate found on the lines and additional
// charges of the sale bills and purchase bills, with their taxable value once and the tax in its
// IGST, CGST, SGST and cess parts. Amounts are in rupees, each to the paisa.

struct GstRateSide {
    double taxableAmount = 0.0;
    double igst = 0.0;
    double cgst = 0.0;
    double sgst = 0.0;
    double cess = 0.0;
    double tax() const; // igst + cgst + sgst + cess
    bool operator==(const GstRateSide&) const = default;
};

struct GstRateItem {
    QString taxName; // "GST@18.0%"
    double rate = 0.0;
    GstRateSide sale;
    GstRateSide purchase;
    // The numbers (prefix and number) of the sale bills with a line or charge at this rate, each
    // once, oldest bill first.
    QStringList invoiceNumbers;

    double saleTaxableAmount() const { return sale.taxableAmount; }
    double saleTax() const { return sale.tax(); }
    double purchaseTaxableAmount() const { return purchase.taxableAmount; }
    double purchaseTax() const { return purchase.tax(); }
    bool operator==(const GstRateItem&) const = default;
};

struct GstRateReport {
    QDateTime fromDate;
    QDateTime toDate;
    std::vector<GstRateItem> rateItems; // ascending rate
    GstRateSide totalSale;
    GstRateSide totalPurchase;
    // One text per document whose stored tax split could not be read.
    QStringList warnings;

    double totalSaleTaxableAmount() const { return totalSale.taxableAmount; }
    double totalSaleTax() const { return totalSale.tax(); }
    double totalPurchaseTaxableAmount() const { return totalPurchase.taxableAmount; }
    double totalPurchaseTax() const { return totalPurchase.tax(); }

    nlohmann::ordered_json toJson() const;
    bool operator==(const GstRateReport&) const = default;
};

// "GST@18.0%" for a rate of 18.
QString gstRateName(double rate);
