#pragma once

#include "models/pdf/pdf_document_data.h"
#include "models/purchase_model.h"
#include "models/sale_model.h"
#include "services/pdf/pdf_party_payments.h"

#include <QString>

#include <memory>
#include <optional>

class BatchRepository;
class CompanyRepository;
class PartyRepository;
class PrefixSettingsRepository;
class PurchaseAdditionalChargeRepository;
class PurchaseItemBatchRepository;
class PurchaseItemRepository;
class PurchaseRepository;
class SaleAdditionalChargeRepository;
class SaleItemBatchRepository;
class SaleItemRepository;
class SaleRepository;
class StateRepository;
class WarehouseRepository;

// Turns a stored sale or purchase of any kind into its printable data, reading the lines, party,
// addresses, warehouse, charges, company and payments through its stores. Writes nothing.
// Throws std::runtime_error when the party or the warehouse is missing ("Party not found for
// sale order", "Warehouse not found for purchase order", ...); every other missing or unreadable
// record is logged and left out (empty texts, 0, absent values). The purchase's vendor block ends
// with its GSTIN, with no previous balance and no advance note.
class PdfDataConverter {
public:
    struct Stores {
        std::shared_ptr<SaleRepository> sales;
        std::shared_ptr<SaleItemRepository> saleItems;
        std::shared_ptr<SaleItemBatchRepository> saleItemBatches;
        std::shared_ptr<SaleAdditionalChargeRepository> saleCharges;
        std::shared_ptr<PurchaseRepository> purchases;
        std::shared_ptr<PurchaseItemRepository> purchaseItems;
        std::shared_ptr<PurchaseItemBatchRepository> purchaseItemBatches;
        std::shared_ptr<PurchaseAdditionalChargeRepository> purchaseCharges;
        std::shared_ptr<PartyRepository> parties;
        std::shared_ptr<BatchRepository> batches;
        std::shared_ptr<WarehouseRepository> warehouses;
        std::shared_ptr<CompanyRepository> companies;
        std::shared_ptr<StateRepository> states;
        std::shared_ptr<PrefixSettingsRepository> prefixSettings;
        pdf_party_payments::Stores partyPayments;
    };
    explicit PdfDataConverter(Stores stores);

    // `saleId`, when given, is the id the lines, charges and payments are looked up under
    // instead of the sale's own id.
    PdfDocumentData convertSaleOrderToPdfWithFetch(const SaleModel& sale, const std::optional<QString>& saleId = std::nullopt) const;
    PdfDocumentData convertPurchaseOrderToPdfWithFetch(const PurchaseModel& purchase,
                                                       const std::optional<QString>& purchaseId = std::nullopt) const;
    // The day of month of an ISO date text when it lies in that month and year, else none.
    static std::optional<int> dayFromGroupDate(const std::optional<QString>& groupDate, int month, int year);

private:
    const Stores m_stores;
};
