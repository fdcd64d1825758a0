/*
 * Ties the shared charge store to purchases: the constructor fixes the document kind, and both
 * methods pass the purchase id on as the document id, so the actual reading and saving happen in
 * the base class.
 */
#pragma once

#include "repositories/additional_charge_store.h"

// The additional charges of purchases (see AdditionalChargeStore).
class PurchaseAdditionalChargeRepository : public AdditionalChargeStore {
public:
    explicit PurchaseAdditionalChargeRepository(std::shared_ptr<AppDatabase> database)
        : AdditionalChargeStore(std::move(database), Document::Purchase)
    {
    }

    std::vector<AdditionalChargeModel> getByPurchaseId(const QString& purchaseId) { return getByDocumentId(purchaseId); }
    void saveAllForPurchase(const QString& purchaseId, const std::vector<AdditionalChargeModel>& charges)
    {
        saveAllForDocument(purchaseId, charges);
    }
};
