#pragma once

#include "models/stock_transfer_preview.h"
#include "models/account_model.h"
#include "pdf_designs/report/party_pdf_designs.h"
#include "pdf_designs/report/stock_report_pdf_designs.h"
#include "sheet_designs/kit/sheet_blocks.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// The spreadsheets of what is no period report: an item's day-by-day movement, a bank or cash
// account's statement, the party list as filtered, one stock transfer and an item's stock
// workbook, each as CSV text (not the workbook) and as a worksheet.
namespace report_sheets {

// What the item stock workbook shows, read before any cell is written.
struct ItemStockWorkbook {
    struct Movement {
        QString type; // "Sale", "Stock In", ...
        QString partyName;
        QString partyContact;
        std::optional<QDateTime> date;
        double quantity = 0;
        double pricePerUnit = 0;
    };
    QString itemName;
    double salePrice = 0;
    double purchasePrice = 0;
    double stockQuantity = 0;
    double stockValue = 0;
    std::vector<Movement> movements; // newest first
};

void itemDetailCsv(const sheets::SheetContext& context, const report_pdf::ItemDetailPdfInput& input, sheets::CsvText& out);
void itemDetailSheet(const sheets::SheetContext& context, const report_pdf::ItemDetailPdfInput& input, sheets::Sheet& sheet);

void accountStatementCsv(const sheets::SheetContext& context, const AccountStatementExport& statement, sheets::CsvText& out);
void accountStatementSheet(const sheets::SheetContext& context, const AccountStatementExport& statement, sheets::Sheet& sheet);

void partyListCsv(const sheets::SheetContext& context, const report_pdf::PartyListPdfInput& input, sheets::CsvText& out);
void partyListSheet(const sheets::SheetContext& context, const report_pdf::PartyListPdfInput& input, sheets::Sheet& sheet);

void stockTransferCsv(const sheets::SheetContext& context, const StockTransferPreviewData& transfer, sheets::CsvText& out);
void stockTransferSheet(const sheets::SheetContext& context, const StockTransferPreviewData& transfer, sheets::Sheet& sheet);

void itemStockSheet(const sheets::SheetContext& context, const ItemStockWorkbook& workbook, sheets::Sheet& sheet);

} // namespace report_sheets
