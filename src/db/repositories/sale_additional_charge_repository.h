#pragma once

#include "db/app_database.h"
#include "models/additional_charge_model.h"

#include <memory>
#include <vector>

struct AdditionalCharge;

// The additional charges of sales in `additional_charges`. The tax amount is always computed on
// write: amount x rate / 100 when taxable, else 0. Database errors propagate; no write here opens
// a transaction.
class SaleAdditionalChargeRepository {
public:
    explicit SaleAdditionalChargeRepository(std::shared_ptr<AppDatabase> database);

    static AdditionalChargeModel map(const AdditionalCharge& row);

    std::vector<AdditionalChargeModel> getBySaleId(const QString& saleId);
    void insert(const AdditionalChargeModel& model, const QString& saleId);
    void softDelete(const QString& id);
    // Makes the sale's stored charges match the list: missing ones soft-deleted, known ids
    // updated (and revived), new ones inserted.
    void saveAllForSale(const QString& saleId, const std::vector<AdditionalChargeModel>& charges);
    // Removes every stored charge of the sale (deleted ones too) and inserts the list.
    void syncFromServer(const QString& saleId, const std::vector<AdditionalChargeModel>& charges);

private:
    std::shared_ptr<AppDatabase> m_db;
};
