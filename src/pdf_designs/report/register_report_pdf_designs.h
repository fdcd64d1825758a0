#pragma once

#include "models/reports_model/invoice_report_row.h"
#include "models/reports_model/purchase_bill_report_row.h"
#include "models/reports_model/purchase_report_row.h"
#include "models/reports_model/sale_report_row.h"
#include "pdf_designs/report/report_page_blocks.h"

#include <optional>
#include <vector>

// The pages of the sales and purchase registers: the item-wise sale and purchase reports (one
// row per bill line) and the invoice and purchase bill reports (one row per bill). The rows come
// in the order the report query gave them; the designs only add up the totals.
namespace report_pdf {

struct Period {
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;
};

std::vector<pdfkit::BlockPtr> saleReportPage(const PageHeading& heading, const Period& period, const std::vector<SaleReportRow>& rows);
std::vector<pdfkit::BlockPtr> purchaseReportPage(const PageHeading& heading, const Period& period,
                                                 const std::vector<PurchaseReportRow>& rows);
std::vector<pdfkit::BlockPtr> invoiceReportPage(const PageHeading& heading, const Period& period,
                                                const std::vector<InvoiceReportRow>& rows);
std::vector<pdfkit::BlockPtr> purchaseBillReportPage(const PageHeading& heading, const Period& period,
                                                     const std::vector<PurchaseBillReportRow>& rows);

} // namespace report_pdf
