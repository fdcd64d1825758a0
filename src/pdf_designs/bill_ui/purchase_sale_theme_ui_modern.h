#pragma once

#include "pdf_designs/bill_ui/invoice_context.h"

#include <vector>

// The modern A4 invoice layout ("theme2"): grey text, light fills, the same data and switches
// as the classic layout.
class PurchaseSaleThemeUiModern {
public:
    static std::vector<pdfkit::BlockPtr> dataContain(const InvoiceContext& ctx);

    static pdfkit::BlockPtr buildHeader(const InvoiceContext& ctx);
    static pdfkit::BlockPtr buildOrderDetails(const InvoiceContext& ctx);
    // The item table, the totals box and the summary rows.
    static std::vector<pdfkit::BlockPtr> buildItemTable(const InvoiceContext& ctx);
    static std::vector<pdfkit::BlockPtr> buildTaxSummary(const InvoiceContext& ctx);
    static pdfkit::BlockPtr buildQuotationNotes(const InvoiceContext& ctx);
    static pdfkit::BlockPtr buildTermsAndSignature(const InvoiceContext& ctx);
    static pdfkit::BlockPtr buildPaymentTransactionsTable(const InvoiceContext& ctx);
    // Estimated height of a terms text: 65 characters a line, 1 to 20 lines.
    static double calculateTermsTextHeight(const QString& terms);
};
