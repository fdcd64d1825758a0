#pragma once

#include "db/app_database.h"
#include "models/additional_charge_model.h"

#include <memory>
#include <vector>

struct AdditionalCharge;

// The additional charges of one kind of document (sales or purchases) in `additional_charges`,
// keyed by that document's column. The tax amount is checked on write (gst_split::storedChargeTax):
// the tax the charge carries when the rule makes it for either supply, else amount x rate / 100
// rounded; 0 when not taxable. Database errors propagate; no write here opens a transaction.
class AdditionalChargeStore {
public:
    enum class Document { Sale, Purchase };

    AdditionalChargeStore(std::shared_ptr<AppDatabase> database, Document document);

    AdditionalChargeModel map(const AdditionalCharge& row) const;

    std::vector<AdditionalChargeModel> getByDocumentId(const QString& documentId);
    void insert(const AdditionalChargeModel& model, const QString& documentId);
    void softDelete(const QString& id);
    // Makes the document's stored charges match the list: missing ones soft-deleted, known ids
    // updated (and revived), new ones inserted.
    void saveAllForDocument(const QString& documentId, const std::vector<AdditionalChargeModel>& charges);
    // saveAllForDocument with an empty list, for a caller that holds the document's live charges
    // (getByDocumentId in the same transaction): each is soft-deleted, none read again.
    void softDeleteAll(const std::vector<AdditionalChargeModel>& live);
    // Removes every stored charge of the document (deleted ones too) and inserts the list.
    void syncFromServer(const QString& documentId, const std::vector<AdditionalChargeModel>& charges);

private:
    db::Column<QString> documentColumn() const;

    std::shared_ptr<AppDatabase> m_db;
    Document m_document;
};
