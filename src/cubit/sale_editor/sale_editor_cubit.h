#pragma once

#include "cubit/cubit.h"
#include "cubit/sale_editor/document_totals.h"
#include "cubit/sale_editor/sale_editor_state.h"
#include "models/batch_model.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <map>
#include <memory>
#include <optional>

class SaleCubit;
class WarehouseCubit;
class PartyCubit;
class AccountCubit;
class FirmCubit;
class ItemCubit;
class SaleEditorGrid;

// The state of one sale document editor (order, bill, return or quotation): what it opens on,
// the stored document or the orders it loads, the totals with the special cash discount, and the
// save with its checks. It takes its own sale, warehouse, customer, account and firm holders from
// the registry and closes them in close(). Messages for the user go out through the signals; the
// texts shown on the form (missing customer, missing item) are in the state. Nothing throws.
class SaleEditorCubit : public Cubit<SaleEditorState> {
    Q_OBJECT
public:
    enum class SaveResult { ignored, refused, failed, savedAndReset, savedAndLeave };

    explicit SaleEditorCubit(SaleEditorOpening opening, QObject* parent = nullptr);
    ~SaleEditorCubit() override;

    // Loads the masters and settings, decides the mode, proposes a number for a new document and
    // loads the stored document or the orders to combine once customers and warehouses are there.
    QCoro::Task<void> initialize();
    // Releases the held number and closes the holders; later states are not published.
    void close();

    // The grid the editor works with (not owned; may be null).
    void setGrid(SaleEditorGrid* grid) { m_grid = grid; }
    SaleEditorGrid* grid() const { return m_grid; }

    // --- inputs -----------------------------------------------------------------------------
    void rowsChanged(QList<QVariantMap> rows);
    void paymentRowsChanged(QList<QVariantMap> rows);
    void chargesChanged(std::vector<AdditionalChargeModel> charges);
    void selectParty(std::optional<PartyModel> party);
    // A party added from the picker: first in the list and selected; the first page reloads.
    void partyAdded(PartyModel party);
    void searchParties(const QString& text);
    void selectWarehouse(const QString& warehouseId);
    void selectFirm(const QString& firmId);
    void setOrderNo(const QString& text);
    void setDescription(const QString& text);
    void setReferenceNotes(const QString& text);
    void setAdvancePaymentNote(const QString& text);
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
    // Adds a prefix of the kind's series and selects it; false when it was not added.
    QCoro::Task<bool> addPrefix(QString prefixText);
    void setLinkedPaymentData(OrderedJson links);

    // --- numbers ----------------------------------------------------------------------------
    // Proposes the next number of the series into the number field and holds it.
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
    std::optional<document_totals::CashDiscount> potentialCashDiscount() const;
    // "Pay ₹980.00 for special cash discount", or none.
    std::optional<QString> cashDiscountHint() const;
    // Adds, replaces or removes the "Special Cash Discount" charge of a bill.
    void syncSpecialCashDiscountCharge();
    // Unsaved input: for a new document any item, payment amount or customer; for a stored one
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
    // Checks, creates typed items, builds and hands the document to the sale holder; a second
    // call while one runs is ignored.
    QCoro::Task<SaveResult> save(bool newAfter = false);
    // The id of the document the last successful save stored.
    std::optional<QString> savedSaleId() const { return m_savedSaleId; }
    qint64 determineQuotationStatus(bool isEditMode) const;
    void resetForm();

    // --- barcode ----------------------------------------------------------------------------
    // Finds the item whose barcode equals the text and adds it to the grid (one more unit when a
    // row already holds it).
    QCoro::Task<void> handleBarcodeSubmitted(QString text);

    // --- payment link -----------------------------------------------------------------------
    // The id of the ledger transaction of the document (for the link dialog), or none.
    std::optional<QString> documentTransactionId() const;

    // The holders behind the pickers (the frame listens to them through the editor state).
    SaleCubit* saleCubit() const { return m_sale.get(); }

signals:
    void errorShown(const QString& message);
    void successShown(const QString& message);
    // The red bar at the foot of the page (number generation failed).
    void snackBarShown(const QString& message);
    void scrollToTopRequested();
    // The barcode field takes the focus again.
    void barcodeFocusRequested();

private:
    template <typename F>
    void update(F&& change)
    {
        SaleEditorState next = state();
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
    QCoro::Task<void> loadSpecialCashDiscountSettings();
    void loadGlobalDefaults();
    void checkDairyIndustry();
    void releaseHeldNumber();

    QCoro::Task<void> loadSaleOrderForEdit();
    QCoro::Task<void> loadConsolidatedOrders();
    void loadSaleItemIds(const QString& saleId);
    void loadSaleOrderItems(const QString& saleId);
    void loadSaleItemBatches(const QString& saleId);
    void loadAdditionalCharges(const QString& saleId);
    void loadSaleOrderPayments(const QString& saleId);
    void loadLinkedPayments(const QString& saleId);
    void handPersistedBatches(std::map<int, std::vector<BatchModel>> byRow);
    std::optional<PartyModel> findParty(const QString& id);
    void takeBaseline();
    QString contentFingerprint() const;

    QCoro::Task<SaveResult> runSave(bool newAfter);
    QCoro::Task<bool> hasSaveRight(bool isEditMode);
    QString kindWord() const;

    const document_totals::LineSummary& lineSummary() const;

    std::unique_ptr<SaleCubit> m_sale;
    std::unique_ptr<WarehouseCubit> m_warehouseCubit;
    std::unique_ptr<PartyCubit> m_partyCubit;
    std::unique_ptr<AccountCubit> m_accountCubit;
    std::unique_ptr<FirmCubit> m_firmCubit;
    SaleEditorGrid* m_grid = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    std::optional<QString> m_reservedFinancialYearId;
    std::optional<QString> m_reservedPrefixId;
    std::optional<QString> m_reservedOrderNo;
    std::optional<QString> m_savedSaleId;
    std::optional<QString> m_baseline;
    // Items created from typed names in this editor, by lower-case name: a refused save does not
    // create them again.
    std::map<QString, QString> m_createdItems;
    mutable std::optional<document_totals::LineSummary> m_summaryCache;
    mutable QString m_summaryKey;
};
