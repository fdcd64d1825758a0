#pragma once

// The totals row of the item-wise sales and purchase reports: sums over every line the filter
// selects, each rounded to the paisa.
struct LineReportTotals {
    double quantity = 0.0;
    double discount = 0.0;
    double taxableAmount = 0.0;
    double cgst = 0.0;
    double sgst = 0.0;
    double igst = 0.0;
    double cess = 0.0;
    double totalAmount = 0.0;
    bool operator==(const LineReportTotals&) const = default;
};
