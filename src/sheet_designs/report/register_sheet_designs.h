#pragma once

#include "models/reports_model/invoice_report_row.h"
#include "models/reports_model/purchase_bill_report_row.h"
#include "models/reports_model/purchase_report_row.h"
#include "models/reports_model/sale_report_row.h"
#include "models/reports_model/sale_return_report_row.h"
#include "sheet_designs/kit/sheet_blocks.h"

#include <vector>

// The spreadsheets of the bill and line registers: the item-wise sales, the invoices, the sale
// returns, the purchase bills and the item-wise purchases, each as CSV text and as a worksheet.
namespace report_sheets {

void saleReportCsv(const sheets::SheetContext& context, const std::vector<SaleReportRow>& rows, sheets::CsvText& out);
void saleReportSheet(const sheets::SheetContext& context, const std::vector<SaleReportRow>& rows, sheets::Sheet& sheet);

void invoiceReportCsv(const sheets::SheetContext& context, const std::vector<InvoiceReportRow>& rows, sheets::CsvText& out);
void invoiceReportSheet(const sheets::SheetContext& context, const std::vector<InvoiceReportRow>& rows, sheets::Sheet& sheet);

void saleReturnReportCsv(const sheets::SheetContext& context, const std::vector<SaleReturnReportRow>& rows, sheets::CsvText& out);
void saleReturnReportSheet(const sheets::SheetContext& context, const std::vector<SaleReturnReportRow>& rows, sheets::Sheet& sheet);

void purchaseBillReportCsv(const sheets::SheetContext& context, const std::vector<PurchaseBillReportRow>& rows, sheets::CsvText& out);
void purchaseBillReportSheet(const sheets::SheetContext& context, const std::vector<PurchaseBillReportRow>& rows, sheets::Sheet& sheet);

void purchaseReportCsv(const sheets::SheetContext& context, const std::vector<PurchaseReportRow>& rows, sheets::CsvText& out);
void purchaseReportSheet(const sheets::SheetContext& context, const std::vector<PurchaseReportRow>& rows, sheets::Sheet& sheet);

} // namespace report_sheets
