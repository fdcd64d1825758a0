#pragma once

#include "cubit/sale_editor/sale_editor_state.h"
#include "models/sale_model.h"
#include "services/pdf/pdf_repository.h"
#include "models/json_rules.h"
#include "screens/payments/shared/payment_link.h"

#include <vector>

struct DocumentEditorRequest;

// What the sale editor hands to the rest of the program and takes from it: the payment link
// dialog, the payment history panel, the add-party panel and the printed bill (the editor hooks),
// and the sale editor pages that the document lists open.
namespace sale_editor_services {

// Installs every hook that is not installed yet, and the sale editor pages. Safe to call again.
void install();

// The editor opening of a list's request: a conversion flag counts only when it is exactly true.
SaleEditorOpening openingFor(const DocumentEditorRequest& request);

// The editor's link maps ("transactionObj", "transactionId", "amount", "typeName",
// "remainingBalance", and "balance" when known) of the link dialog's entries, and back. A map
// without a readable transaction id is left out.
OrderedJson linkMapsOf(const std::vector<PaymentLinkEntry>& entries);
std::vector<PaymentLinkEntry> linkEntriesOf(const OrderedJson& maps);

// A stored sale made into its invoice PDF (saved, as the print and the share of a saved bill
// want it); throws what the converter or the PDF repository throws.
QCoro::Task<PdfOutput> savedSaleInvoicePdf(SaleModel sale, QString saleId, DocumentType type);

} // namespace sale_editor_services
