#pragma once

#include "db/app_database.h"
#include "models/additional_charge_model.h"

#include <memory>
#include <vector>

struct AdditionalCharge;

// The additional charges of purchases in `additional_charges`. The tax amount is always computed on
// write: amount x rate / 100 when taxable, else 0. Database errors propagate; no write here opens
// a transaction.
class PurchaseAdditionalChargeRepository {
public:
    explicit PurchaseAdditionalChargeRepository(std::shared_ptr<AppDatabase> database);

    static AdditionalChargeModel map(const AdditionalCharge& row);

    std::vector<AdditionalChargeModel> getByPurchaseId(const QString& purchaseId);
    void insert(const AdditionalChargeModel& model, const QString& purchaseId);
    void softDelete(const QString& id);
    // Makes the purchase's stored charges match the list: missing ones soft-deleted, known ids
    // updated (and revived), new ones inserted.
    void saveAllForPurchase(const QString& purchaseId, const std::vector<AdditionalChargeModel>& charges);
    // Removes every stored charge of the purchase (deleted ones too) and inserts the list.
    void syncFromServer(const QString& purchaseId, const std::vector<AdditionalChargeModel>& charges);

private:
    std::shared_ptr<AppDatabase> m_db;
};
