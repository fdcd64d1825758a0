/*
 * Offers the shared charge store under sale names: the constructor fixes the document kind to
 * Document::Sale, and both methods hand the sale id on as the document id, adding no rules of
 * their own.
 */
#pragma once

#include "repositories/additional_charge_store.h"

// The additional charges of sales (see AdditionalChargeStore).
class SaleAdditionalChargeRepository : public AdditionalChargeStore {
public:
    explicit SaleAdditionalChargeRepository(std::shared_ptr<AppDatabase> database)
        : AdditionalChargeStore(std::move(database), Document::Sale)
    {
    }

    std::vector<AdditionalChargeModel> getBySaleId(const QString& saleId) { return getByDocumentId(saleId); }
    void saveAllForSale(const QString& saleId, const std::vector<AdditionalChargeModel>& charges)
    {
        saveAllForDocument(saleId, charges);
    }
};
