#pragma once

#include "pdf_designs/bill_ui/invoice_context.h"

#include <vector>

// The classic A4 invoice layout: stateless builders, one per page block, and the page assembly
// that puts them in page order.
class PurchaseSaleThemeUiDefault {
public:
    // Every block of the page in order, gaps included; tables flow over pages.
    static std::vector<pdfkit::BlockPtr> pageBlocks(const InvoiceContext& ctx);

    static pdfkit::BlockPtr buildHeader(const InvoiceContext& ctx);
    static pdfkit::BlockPtr buildOrderDetails(const InvoiceContext& ctx);
    static pdfkit::BlockPtr buildItemTable(const InvoiceContext& ctx);
    static pdfkit::BlockPtr buildTaxSummary(const InvoiceContext& ctx, const pdfkit::BlockPtr& bankBlock);
    static pdfkit::BlockPtr buildQuotationNotes(const InvoiceContext& ctx);
    // Null when there is no bank account to print or both of its print switches are off.
    static pdfkit::BlockPtr buildBankQRSection(const InvoiceContext& ctx);
    static pdfkit::BlockPtr buildTermsAndSignature(const InvoiceContext& ctx);
    static pdfkit::BlockPtr buildPaymentTransactionsTable(const InvoiceContext& ctx);

    // The column keys the item table shows, in order ("discount_combined" for both discounts).
    static QStringList itemTableKeys(const ItemTableConfig& config);
    static QString columnHeader(const QString& key);
    static double columnWeight(const QString& key);
    // The cell text of one line; for "item_name" the plain item name.
    static QString getItemCellValue(const QString& key, const PdfOrderItem& item, int index);
    // The totals cell; empty for a blank cell.
    static QString getTotalsCellValue(const QString& key, const PdfDocumentData& data);
};
