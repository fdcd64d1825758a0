#pragma once

#include "models/pdf/pdf_document_data.h"
#include "models/purchase_model.h"
#include "models/sale_model.h"

#include <QString>

#include <optional>

// Turns a stored sale of any kind into its printable data, reading the lines, party, addresses,
// warehouse, charges, company and payments from the registry's repositories. Writes nothing.
// Throws std::runtime_error when the party or the warehouse is missing; every other missing or
// unreadable record is logged and left out (empty texts, 0, absent values).
class PdfSaleDataConverter {
public:
    // `saleId`, when given, is the id the lines, charges and payments are looked up under
    // instead of the sale's own id.
    static PdfDocumentData convertSaleOrderToPdfWithFetch(const SaleModel& sale, const std::optional<QString>& saleId = std::nullopt);
    // The day of month of an ISO date text when it lies in that month and year, else none.
    static std::optional<int> dayFromGroupDate(const std::optional<QString>& groupDate, int month, int year);
};

// The purchase twin: the vendor's block ends with its GSTIN, no previous balance, no advance note.
// Throws "Party not found for purchase order" / "Warehouse not found for purchase order".
class PdfPurchaseDataConverter {
public:
    static PdfDocumentData convertPurchaseOrderToPdfWithFetch(const PurchaseModel& purchase,
                                                              const std::optional<QString>& purchaseId = std::nullopt);
};
