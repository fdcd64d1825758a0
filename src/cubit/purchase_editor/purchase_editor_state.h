#pragma once

#include "models/account_model.h"
#include "models/additional_charge_model.h"
#include "models/batch_model.h"
#include "models/company_model.h"
#include "models/json_rules.h"
#include "models/party_model.h"
#include "models/purchase_model.h"
#include "models/warehouse_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <map>
#include <optional>
#include <vector>

// How a purchase editor was opened.
struct PurchaseEditorOpening {
    qint64 type = 2; // 1 order, 2 bill, 3 return
    std::optional<QString> purchaseId;
    bool isDuplicate = false;
    // Route arguments of a conversion; a flag counts only when exactly true.
    bool convertFromPurchaseOrder = false;
    bool convertFromPurchaseBill = false;
    // Hosted in a workspace tab (the tab signals and the number refresh apply).
    bool hosted = false;
};

// Everything the purchase document editor shows and saves. Rows are the grid's row maps (text
// values, null for none); payment rows have "id", "mode" (account id, empty for a cheque),
// "amount" and "ref".
struct PurchaseEditorState {
    PurchaseEditorOpening opening;

    // masters
    std::vector<PartyModel> parties;
    std::optional<PartyModel> selectedParty;
    std::vector<WarehouseModel> warehouses;
    std::optional<WarehouseModel> selectedWarehouse;
    std::vector<CompanyModel> firms;
    std::optional<CompanyModel> selectedFirm;
    std::vector<AccountModel> accounts;
    // The stored document's company when it is not among the firms: kept for the save.
    std::optional<QString> keptCompanyId;
    bool canCreateBatch = false;
    bool canEditBatch = false;

    // modes
    bool isEditMode = false;
    bool editDataLoaded = false;
    bool isDuplicateMode = false;
    bool isConvertMode = false;
    bool isReturnFromBill = false;
    bool roundOffEnabled = true;
    // After "Save & New" the editor composes a new document whatever it was opened on.
    bool detachedFromStored = false;
    bool loadingStored = false;
    bool saving = false;

    // header
    QString orderNo;
    QString description;
    QString referenceNotes;
    QString terms;
    QString referenceNo;
    QDateTime orderDate;
    std::optional<QDateTime> dueDate;
    std::optional<QDateTime> referenceDate;
    qint64 priceTaxType = 2;
    std::optional<QString> selectedPrefixId = QStringLiteral("NONE");
    QString selectedPrefix = QStringLiteral("NONE");
    std::optional<QString> sourceOrderId;
    std::optional<QString> sourceBillId;
    std::optional<PurchaseModel> loadedPurchase;
    bool generatingNumber = false;

    // rows and amounts
    QList<QVariantMap> orderItems;
    // Rows for the grid to show; a new version asks the grid to take them.
    QList<QVariantMap> initialRows;
    int initialRowsVersion = 0;
    std::vector<QString> purchaseItemIds;
    // The batch each loaded row arrived in (orders and bills: the grid's drafted batch of the row).
    std::vector<std::optional<BatchModel>> persistedBatches;
    QList<QVariantMap> paymentRows;
    std::vector<AdditionalChargeModel> additionalCharges;
    OrderedJson linkedPaymentData = OrderedJson::array();

    // texts of a refused save shown on the form
    std::optional<QString> partyError;
    std::optional<QString> itemsError;

    // The save rewrites the stored document (not a copy, conversion or return from a bill).
    bool isUpdateMode() const
    {
        return opening.purchaseId && !opening.isDuplicate && !isConvertMode && !isReturnFromBill && !detachedFromStored;
    }
};
