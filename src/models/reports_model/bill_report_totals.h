#pragma once

// The totals row of the invoice and purchase-bill reports: sums over every bill the filter
// selects, each rounded to the paisa. taxableValue + totalTax + roundOff = grandTotal, the sum of
// the bills' stored totals.
struct BillReportTotals {
    double quantity = 0.0;
    double subtotal = 0.0;
    double cgst = 0.0;
    double sgst = 0.0;
    double igst = 0.0;
    double cess = 0.0;
    double additionalCharges = 0.0;
    double chargesCgst = 0.0;
    double chargesSgst = 0.0;
    double chargesIgst = 0.0;
    double discount = 0.0;
    double taxableValue = 0.0;
    double totalTax = 0.0;
    double totalValue = 0.0;
    double roundOff = 0.0;
    double grandTotal = 0.0;
    bool operator==(const BillReportTotals&) const = default;
};
