#pragma once

#include "models/account_model.h"
#include "models/additional_charge_model.h"
#include "models/company_model.h"
#include "models/party_model.h"
#include "models/sale_model.h"
#include "models/warehouse_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

// How a sale editor was opened.
struct SaleEditorOpening {
    qint64 type = 2; // 1 order, 2 bill, 3 return, 4 quotation
    std::optional<QString> saleId;
    bool isDuplicate = false;
    std::vector<QString> consolidatedSourceOrderIds;
    // Route arguments of a conversion; a flag counts only when exactly true.
    bool convertFromSaleOrder = false;
    bool convertFromQuotation = false;
    bool convertFromSaleBill = false;
    std::optional<QString> originalQuotationId;
    std::optional<QString> originalSaleId;
    // Hosted in a workspace tab (the tab signals and the number refresh apply).
    bool hosted = false;

    bool isConsolidationMode() const { return !consolidatedSourceOrderIds.empty(); }
};

// Everything the sale document editor shows and saves. Rows are the grid's row maps (text
// values, null for none); payment rows have "id", "mode" (account id, empty for a cheque),
// "amount" and "ref".
struct SaleEditorState {
    SaleEditorOpening opening;

    // masters
    std::vector<PartyModel> parties;
    std::optional<PartyModel> selectedParty;
    std::vector<WarehouseModel> warehouses;
    std::optional<WarehouseModel> selectedWarehouse;
    std::vector<CompanyModel> firms;
    std::optional<CompanyModel> selectedFirm;
    std::vector<AccountModel> accounts;
    bool accountsLoaded = false;
    bool isDairyIndustry = false;
    // The stored document's company when it is not among the firms: kept for the save.
    std::optional<QString> keptCompanyId;

    // modes
    bool isEditMode = false;
    bool editDataLoaded = false;
    bool isDuplicateMode = false;
    bool isConvertMode = false;
    bool isReturnFromBill = false;
    bool groupByDate = false;
    bool roundOffEnabled = true;
    // After "Save & New" the editor composes a new document whatever it was opened on.
    bool detachedFromStored = false;
    bool loadingStored = false;
    bool saving = false;

    // header
    QString orderNo;
    QString description;
    QString referenceNotes;
    QString advancePaymentNote;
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
    std::optional<qint64> storedQuotationStatus;
    std::optional<SaleModel> loadedSale;
    bool generatingNumber = false;

    // rows and amounts
    QList<QVariantMap> orderItems;
    // Rows for the grid to show; a new version asks the grid to take them.
    QList<QVariantMap> initialRows;
    int initialRowsVersion = 0;
    std::vector<std::optional<QString>> storedLineIds;
    std::vector<QString> saleItemIds;
    QList<QVariantMap> paymentRows;
    std::vector<AdditionalChargeModel> additionalCharges;
    OrderedJson linkedPaymentData = OrderedJson::array();
    bool showSpecialCashDiscount = false;
    QString specialCashDiscountType = QStringLiteral("fixed");
    double specialCashDiscountValue = 0.0;
    bool hasSpecialCashDiscountCharge = false;

    // texts of a refused save shown on the form
    std::optional<QString> partyError;
    std::optional<QString> itemsError;

    // The save rewrites the stored document (not a copy, conversion, return or combined bill).
    bool isUpdateMode() const
    {
        return opening.saleId && !opening.isDuplicate && !isConvertMode && !isReturnFromBill && !detachedFromStored;
    }
};
