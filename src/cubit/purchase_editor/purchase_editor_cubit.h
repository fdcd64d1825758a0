#pragma once

#include "cubit/cubit.h"
#include "cubit/purchase_editor/purchase_editor_state.h"
#include "cubit/purchase/purchase_cubit.h"
#include "cubit/sale_editor/document_totals.h"

#include <QCoro/QCoroTask>

#include <map>
#include <memory>
#include <optional>

class PurchaseCubit;
class WarehouseCubit;
class PartyCubit;
class AccountCubit;
class FirmCubit;
class PurchaseEditorGrid;

// The state of one purchase document editor (order, bill or return): what it opens on, the
// stored purchase it loads, the totals, and the save with its checks, the batches drafted on a
// bill and the batches picked on a return. It takes its own purchase, warehouse, supplier,
// account and firm holders from the registry and closes them in close(). Messages for the user
// go out through the signals; the texts shown on the form (missing supplier, missing item) are
// in the state. Nothing throws.
class PurchaseEditorCubit : public Cubit<PurchaseEditorState> {
    Q_OBJECT
public:
    enum class SaveResult { ignored, refused, failed, savedAndReset, savedAndLeave };

    explicit PurchaseEditorCubit(PurchaseEditorOpening opening, QObject* parent = nullptr);
    ~PurchaseEditorCubit() override;

    // Loads the masters, decides the mode, proposes a number and the template texts for a new
    // document, reads the batch rights, and loads the stored purchase once suppliers and
    // warehouses are there.
    QCoro::Task<void> initialize();
    // Releases the held number and closes the holders; later states are not published.
    void close();

    // The grid the editor works with (not owned; may be null).
    void setGrid(PurchaseEditorGrid* grid) { m_grid = grid; }
    PurchaseEditorGrid* grid() const { return m_grid; }

    // --- inputs -----------------------------------------------------------------------------
    void rowsChanged(QList<QVariantMap> rows);
    void paymentRowsChanged(QList<QVariantMap> rows);
    void chargesChanged(std::vector<AdditionalChargeModel> charges);
    void selectParty(std::optional<PartyModel> party);
    // A supplier added from the picker: first in the list and selected; the first page reloads.
    void partyAdded(PartyModel party);
    void searchParties(const QString& text);
    void selectWarehouse(const QString& warehouseId);
    void selectFirm(const QString& firmId);
    void setOrderNo(const QString& text);
    void setDescription(const QString& text);
    void setReferenceNotes(const QString& text);
    void setTerms(const QString& text);
    void setReferenceNo(const QString& text);
    void setOrderDate(const QDateTime& date);
    void setDueDate(const std::optional<QDateTime>& date);
    void setReferenceDate(const std::optional<QDateTime>& date);
    void setPriceTaxType(qint64 priceTaxType);
    void setRoundOffEnabled(bool enabled);
    // The prefix picker chose an id ("NONE" for none): a new number is proposed.
    QCoro::Task<void> selectPrefix(QString prefixId);
    void setPrefixText(const QString& text);
    // Adds a purchase-order prefix and selects it; false when it was not added.
    QCoro::Task<bool> addPrefix(QString prefixText);
    void setLinkedPaymentData(OrderedJson links);

    // --- numbers ----------------------------------------------------------------------------
    // Purchase orders only: proposes the next number of the series into the number field and
    // holds it; bills and returns carry the supplier's number as typed.
    QCoro::Task<void> generateOrderNumber();
    // Another tab saved a bill: a new document in a tab proposes a fresh number.
    void billsChanged();
    std::optional<QString> reservedOrderNo() const { return m_reservedOrderNo; }

    // --- totals -----------------------------------------------------------------------------
    double subtotal() const;
    double totalDiscount() const;
    double totalTax() const;
    double extraChargesAmount() const;
    double extraChargesTax() const;
    double roundOffAmount() const;
    double totalAmount() const;
    double advanceAmount() const;
    double totalReceivedAmount() const;
    // Unsaved input: for a new document any item, payment amount or supplier; for a stored one
    // any change against what was loaded.
    bool hasUnsavedData() const;

    // --- titles -----------------------------------------------------------------------------
    QString screenTitle() const;
    QString orderTitle() const;
    QString orderNumberDisplay() const;
    // The tab title, or none when the tab should keep its own.
    std::optional<QString> tabTitle() const;
    // "prefix-number", or the bare trimmed number without a prefix.
    QString numberText() const;

    // --- save -------------------------------------------------------------------------------
    // Checks, creates typed items, builds and hands the document with its batches to the
    // purchase holder; a second call while one runs is ignored.
    QCoro::Task<SaveResult> save(bool newAfter = false);
    // The id of the document the last successful save stored.
    std::optional<QString> savedPurchaseId() const { return m_savedPurchaseId; }
    void resetForm();

    // --- payment link -----------------------------------------------------------------------
    // The id of the ledger transaction of the document (for the link dialog), or none.
    std::optional<QString> documentTransactionId() const;

    PurchaseCubit* purchaseCubit() const { return m_purchase.get(); }

signals:
    void errorShown(const QString& message);
    void successShown(const QString& message);
    // The red bar at the foot of the page (number generation failed).
    void snackBarShown(const QString& message);
    void scrollToTopRequested();

private:
    template <typename F>
    void update(F&& change)
    {
        PurchaseEditorState next = state();
        change(next);
        emitState(std::move(next));
    }
    void showError(const QString& text);
    void showSuccess(const QString& text);

    void onWarehouses();
    void onParties();
    void onAccounts();
    void onFirms();
    void checkAndLoadEditData();
    void loadGlobalDefaults();
    QCoro::Task<void> loadBatchRights();
    void releaseHeldNumber();

    QCoro::Task<void> loadPurchaseOrderForEdit();
    void loadPurchaseOrderItems(const QString& purchaseId);
    void loadAdditionalCharges(const QString& purchaseId);
    void loadPurchaseOrderPayments(const QString& purchaseId);
    void loadLinkedPayments(const QString& purchaseId);
    std::optional<PartyModel> findParty(const QString& id);
    void takeBaseline();
    QString contentFingerprint() const;

    QCoro::Task<SaveResult> runSave(bool newAfter);
    bool validateDraftedBatches(const QList<QVariantMap>& rows);
    BatchSelections buildBatchSelections(const QList<QVariantMap>& rows) const;
    std::optional<QString> repeatedRowMessage(const QList<QVariantMap>& rows) const;
    QString kindWord() const;

    const document_totals::LineSummary& lineSummary() const;

    std::unique_ptr<PurchaseCubit> m_purchase;
    std::unique_ptr<WarehouseCubit> m_warehouseCubit;
    std::unique_ptr<PartyCubit> m_partyCubit;
    std::unique_ptr<AccountCubit> m_accountCubit;
    std::unique_ptr<FirmCubit> m_firmCubit;
    PurchaseEditorGrid* m_grid = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    std::optional<QString> m_reservedFinancialYearId;
    std::optional<QString> m_reservedPrefixId;
    std::optional<QString> m_reservedOrderNo;
    std::optional<QString> m_savedPurchaseId;
    std::optional<QString> m_baseline;
    // A stored line that arrived in several batches: the grid holds the first as the row's batch,
    // the others wait here under the first one's id and go back into the save with it.
    std::map<QString, std::vector<BatchModel>> m_moreBatches;
    // Items created from typed names in this editor, by lower-case name: a refused save does not
    // create them again.
    std::map<QString, QString> m_createdItems;
    mutable std::optional<document_totals::LineSummary> m_summaryCache;
    mutable QString m_summaryKey;
};
