#pragma once

#include "models/account_model.h"
#include "models/stored_codes.h"
#include "models/additional_charge_model.h"
#include "models/company_model.h"
#include "models/document_line.h"
#include "models/json_rules.h"
#include "models/party_model.h"
#include "models/payment_row.h"
#include "models/warehouse_model.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// What every document editor (sale or purchase) shows and saves. The lines are the grid's, one
// DocumentLine per grid row; the payment rows are the payment sections' own (PaymentRow, its
// amount read as money). The sale and purchase states add what only their side has.
struct DocumentEditorFields {
    // masters
    std::vector<PartyModel> parties;
    std::optional<PartyModel> selectedParty;
    std::vector<WarehouseModel> warehouses;
    std::optional<WarehouseModel> selectedWarehouse;
    std::vector<CompanyModel> firms;
    std::optional<CompanyModel> selectedFirm;
    std::vector<AccountModel> accounts;
    bool accountsLoaded = false;
    // The stored document's company when it is not among the firms: kept for the save.
    std::optional<QString> keptCompanyId;

    // modes
    bool isEditMode = false;
    bool editDataLoaded = false;
    bool isDuplicateMode = false;
    bool isConvertMode = false;
    bool isReturnFromBill = false;
    bool roundOffEnabled = true;
    // The party's state is another than the company's: the lines are charged IGST.
    bool interState = false;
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
    qint64 priceTaxType = code(PriceTaxType::exclusive);
    std::optional<QString> selectedPrefixId = QStringLiteral("NONE");
    QString selectedPrefix = QStringLiteral("NONE");
    std::optional<QString> sourceOrderId;
    std::optional<QString> sourceBillId;
    bool generatingNumber = false;

    // lines and amounts
    QList<DocumentLine> orderItems;
    // Lines for the grid to show; a new version asks the grid to take them.
    QList<DocumentLine> initialRows;
    int initialRowsVersion = 0;
    QList<PaymentRow> paymentRows;
    std::vector<AdditionalChargeModel> additionalCharges;
    OrderedJson linkedPaymentData = OrderedJson::array();

    // texts of a refused save shown on the form
    std::optional<QString> partyError;
    std::optional<QString> itemsError;
};
