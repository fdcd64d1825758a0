#pragma once

#include "cubit/cubit.h"
#include "cubit/document/document_write_outcome.h"
#include "cubit/document_editor/document_editor_state.h"
#include "cubit/sale_editor/document_totals.h"
#include "models/batch_model.h"
#include "models/document_kind.h"
#include "models/transaction_model.h"
#include "services/documents/document_stores.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class WarehouseCubit;
class PartyCubit;
class AccountCubit;
class FirmCubit;
class ItemCubit;
class PrefixSettingsCubit;
class StaffPermissionService;
class OrderNumberGenerator;
class TemplateSettingsRepository;
class FinancialYearRepository;
class StateRepository;
class PartyAddressRepository;
class CompanyRepository;
struct ItemWithAvailableQuantity;

// The signals and the save outcome of every document editor (moc cannot handle templates).
class DocumentEditorCubitBase : public CubitBase {
    Q_OBJECT
public:
    enum class SaveResult { ignored, refused, failed, savedAndReset, savedAndLeave };

    using CubitBase::CubitBase;

    // A template setting read leniently: a flag from true, "true" or a non-zero number; a text
    // from a string or a number.
    static bool settingFlag(const OrderedJson& settings, const char* key);
    static QString settingText(const OrderedJson& settings, const char* key, const QString& fallback = QString());
signals:
    void errorShown(const QString& message);
    void successShown(const QString& message);
    // The red bar at the foot of the page (number generation failed).
    void snackBarShown(const QString& message);
    void scrollToTopRequested();
    // The barcode field takes the focus again.
    void barcodeFocusRequested();
};

// What every document editor reads and writes through. The holders behind the pickers are the
// editor's own and closed with it; a prefix added in the editor is added through a holder of its
// own. The states, party addresses, companies and staff rights may be null (a program without
// them: no place of supply from them, no rights asked).
struct DocumentEditorParts {
    std::shared_ptr<WarehouseCubit> warehouses;
    std::shared_ptr<PartyCubit> parties;
    std::shared_ptr<AccountCubit> accounts;
    std::shared_ptr<FirmCubit> firms;
    std::shared_ptr<ItemCubit> items;
    std::function<std::unique_ptr<PrefixSettingsCubit>()> prefixSettings;
    std::shared_ptr<OrderNumberGenerator> numbers;
    std::shared_ptr<TemplateSettingsRepository> templateSettings;
    std::shared_ptr<FinancialYearRepository> financialYears;
    std::shared_ptr<StateRepository> states;
    std::shared_ptr<PartyAddressRepository> partyAddresses;
    std::shared_ptr<CompanyRepository> companies;
    std::shared_ptr<StaffPermissionService> staff;
    // The stored documents with their lines, picks, charges, ledger and parties, read on a load.
    DocumentStores documents;
};

// What sets a sale editor and a purchase editor apart where the shared logic needs to know it
// before (or after) the side's own object exists.
struct DocumentEditorKind {
    QString module;      // the number series' module: "sale" or "purchase"
    PartyType partyType; // customers or suppliers
    QString logTag;      // "[Sale]" or "[Purchase]"
};

// The state of one document editor: what it opens on, the masters behind its pickers, the inputs,
// the number proposal with its held reservation, the totals, the unsaved-input question, the
// titles, the save skeleton (its checks in order, the items typed as new names, the payment rows,
// "Save & New") and the barcode entry. The sale and purchase editors derive from it and supply
// what only their side does through the protected hooks. It is given its warehouse, party, account
// and firm holders (DocumentEditorParts) and closes them in close(). Nothing throws.
template <typename State, typename Grid>
class DocumentEditorCubit : public Cubit<State, DocumentEditorCubitBase> {
public:
    using SaveResult = DocumentEditorCubitBase::SaveResult;
    using Cubit<State, DocumentEditorCubitBase>::state;
    using CubitBase::isClosed;

    ~DocumentEditorCubit() override;

    // Loads the masters and settings, decides the mode, proposes a number and the template texts
    // for a new document, and loads the stored document once parties and warehouses are there.
    QCoro::Task<void> initialize();
    // Releases the held number and closes the holders; later states are not published.
    void close();

    // The grid the editor works with (not owned; may be null).
    void setGrid(Grid* grid) { m_grid = grid; }
    Grid* grid() const { return m_grid; }

    // --- inputs -----------------------------------------------------------------------------
    void rowsChanged(QList<DocumentLine> rows);
    void paymentRowsChanged(QList<PaymentRow> rows);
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
    // Proposes the next number of the series into the number field and holds it (kinds whose
    // number the other party gives, such as purchase bills, propose none).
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
    // The sum of the lines' and charges' figures, each to the paisa.
    amounts::Money amountBeforeRoundOff() const;
    // The document's tax as stored: the lines' tax and the taxable charges' tax.
    double documentTax() const;
    double totalAmount() const;
    double advanceAmount() const;
    double totalReceivedAmount() const;
    // What links to earlier payments may take: the total less the payment rows (in paise, never
    // below 0).
    double openForLinks() const;
    // The refusal text when the links take more than openForLinks, else none.
    std::optional<QString> linksExceedOpenText() const;
    // Unsaved input: for a new document any item, payment amount or party; for a stored one any
    // change against what was loaded.
    bool hasUnsavedData() const;

    // --- titles -----------------------------------------------------------------------------
    virtual QString screenTitle() const = 0;
    virtual QString orderTitle() const = 0;
    QString orderNumberDisplay() const;
    // The tab title, or none when the tab should keep its own.
    std::optional<QString> tabTitle() const;
    // "prefix-number", or the bare trimmed number without a prefix.
    QString numberText() const;

    // --- save -------------------------------------------------------------------------------
    // Checks, builds and hands the document (with the items typed as new names, made in its own
    // transaction) to the side's document store; a second call while one runs is ignored.
    QCoro::Task<SaveResult> save(bool newAfter = false);
    void resetForm();

    // --- barcode ----------------------------------------------------------------------------
    // Finds the item whose barcode equals the text and adds it to the grid (one more unit when a
    // row already holds it); the grid prices the new row as a pick of that item.
    QCoro::Task<void> handleBarcodeSubmitted(QString text);

    // --- payment link -----------------------------------------------------------------------
    // The id of the ledger transaction of the document (for the link dialog), or none.
    std::optional<QString> documentTransactionId() const;

protected:
    DocumentEditorCubit(State initial, DocumentEditorKind kind, DocumentEditorParts parts, QObject* parent);

    using Cubit<State, DocumentEditorCubitBase>::emitState;

    // Every change goes through here; a change of party or firm also decides the place of supply
    // again and tells the grid.
    template <typename F>
    void update(F&& change)
    {
        State next = state();
        change(next);
        const bool supplyMoved = notePlaceOfSupply(next);
        emitState(std::move(next));
        if (supplyMoved)
            handPlaceOfSupply();
    }
    // As update, for a change that cannot throw, made on the held state instead of a copy of it
    // (the grid's lines change at every key: the rest of the state is not copied each time).
    template <typename F>
    void updateInPlace(F&& change)
    {
        if (this->isClosed()) {
            update(std::forward<F>(change));
            return;
        }
        bool supplyMoved = false;
        this->emitChanged([&](State& s) {
            change(s);
            supplyMoved = notePlaceOfSupply(s);
        });
        if (supplyMoved)
            handPlaceOfSupply();
    }
    void showError(const QString& text);
    void showSuccess(const QString& text);
    // The staff permission service with the user's rights read (read first when the session has
    // not read them and the user is not the owner); none in a program without the service.
    QCoro::Task<std::shared_ptr<StaffPermissionService>> staffRights() const;

    // An item typed as a new name on a line: made under `id` in the document's own transaction.
    struct NewItem {
        QString id;
        QString name;
        std::optional<QString> taxGroupId;
        double price = 0.0;
        int rowIndex = 0;
    };
    // An item typed as a new name that could not be written; the save names it and is refused.
    class NewItemFailed : public std::runtime_error {
    public:
        NewItemFailed(QString name, const std::exception& cause)
            : std::runtime_error(cause.what())
            , m_name(std::move(name))
        {
        }
        const QString& name() const { return m_name; }

    private:
        QString m_name;
    };
    // What the save hands to the side once the shared checks passed: the resolved company, the
    // session, the lines with their new line ids, the items typed as new names and the payment
    // lines.
    struct SaveInput {
        QString company;
        QString userId;
        QString financialYearId;
        bool isUpdate = false;
        QDateTime now;
        QList<DocumentLine> lines;
        std::vector<NewItem> newItems;
        std::vector<TransactionPaymentModel> payments;
        std::optional<QString> prefixId;
    };
    // The session a save writes under (the document's company, the user, the financial year).
    struct SaveSession {
        QString company;
        QString userId;
        QString financialYearId;
    };
    enum class TabText { party, edit, duplicate, duplicateOf };
    enum class BarcodeText { noItem, quantityUpdated, itemAdded, failed };

    // --- hooks of the side ------------------------------------------------------------------
    // Closes the side's own document holder.
    virtual void closeSide() {}
    // Settings read before the mode is decided (cash discount, batch rights, ...).
    virtual QCoro::Task<void> loadSideSettings() { co_return; }
    // Sets the mode flags for the opening; true when the editor fills itself from stored
    // documents, false for a new document (which may take defaults of its kind here).
    virtual bool applyOpeningMode(State& s) = 0;
    // Fills the editor from the stored document(s) once parties and warehouses are there.
    virtual void loadStored() = 0;
    // Which document the editor makes (its template settings, titles and rights).
    virtual DocumentKind documentKind() const = 0;
    // The number series a prefix added in the editor belongs to.
    virtual ModuleType seriesType() const { return documentKind().seriesType(); }
    virtual bool proposesNumbers() const { return true; }
    virtual void applyTemplateDefaults(State&, const OrderedJson&) {}
    // After rows, payments, charges or the price tax type changed.
    virtual void inputsChanged() {}
    // Fields of the side that count as unsaved input.
    virtual QString sideFingerprint() const { return {}; }
    virtual QString tabText(TabText which) const = 0;
    virtual QString barcodeText(BarcodeText which, const QString& arg) const = 0;
    virtual std::optional<QString> transactionIdOf(const QString& documentId) const = 0;
    virtual QString prefixFailedText(const QString& error) const = 0;
    // Save: a refusal before the party check (rights), one after the party error is set (a
    // completed order), the payment rows, the drafted batches of the rows.
    virtual QCoro::Task<bool> mayWrite(bool) { co_return true; }
    virtual bool refusedAsStored() { return false; }
    virtual bool paymentsAcceptable() { return true; }
    virtual bool batchesAcceptable(const QList<DocumentLine>&) { return true; }
    // Per row, what tells two rows of the same item apart (empty: no batch), and the row's group.
    virtual std::vector<QString> rowBatchKeys(int rowCount) const = 0;
    virtual QString rowGroup(const DocumentLine&) const { return {}; }
    virtual bool checksBatchQuantities() const { return true; }
    // Builds the document, checks its number, hands it to the document store with the new items'
    // writes (newItemWrites) and takes its outcome; answers savedAndLeave when stored (the id is in
    // m_savedId).
    virtual QCoro::Task<SaveResult> store(SaveInput input) = 0;
    virtual QString savedText(bool isUpdate) const = 0;
    // Clears what only the side keeps for the next document.
    virtual void resetSide(State&) {}

    // --- helpers for the sides --------------------------------------------------------------
    void onWarehouses();
    void onParties();
    void onAccounts();
    void onFirms();
    void checkAndLoadEditData();
    void loadGlobalDefaults();
    void releaseHeldNumber();
    std::optional<PartyModel> findParty(const QString& id);
    // Opening a stored document failed: the loading ends and `message` is shown.
    void openingFailed(const QString& message);
    // A stored document's warehouse, firm (or kept company when it is not among the firms), price
    // tax type and round-off switch (from its stored total, when one document is loaded).
    static void placeFromStored(State& s, const QString& warehouseId, const QString& companyId, qint64 priceTaxType,
                                std::optional<double> storedTotal = std::nullopt);
    void takeBaseline();
    QString contentFingerprint() const;
    // Gives the grid the picks of loaded rows after the frame that shows it with the rows.
    void handPersistedBatches(std::map<int, std::vector<BatchModel>> byRow);
    // The stored payment lines as payment rows (a conversion drops their ids; `keepCheques`
    // false drops the cheque links too).
    void takePaymentRows(const std::optional<std::vector<TransactionPaymentModel>>& lines, bool convert, bool keepCheques);
    void takeLinkedPayments(const std::optional<OrderedJson>& links);
    const document_totals::LineSummary& lineSummary() const;
    void dropSummary() { m_summaryCache.reset(); }
    // The writes of the items typed as new names, for the document store to run first in the
    // document's transaction (none when there are none); a failed one throws NewItemFailed.
    FirstWrites newItemWrites(const std::vector<NewItem>& items) const;
    // The outcome of an item that could not be made: logged, shown, refused.
    SaveResult newItemRefused(const NewItemFailed& failure);
    // The outcome of a write the document store refused (a batch short of its picks, a number
    // taken meanwhile, a link above what is open...): logged, said in the user's language, refused.
    // A write that failed otherwise is the side's `failed`, with the cause.
    SaveResult writeRefused(const DocumentWriteRefused& refusal);

    DocumentEditorKind m_kind;
    const std::shared_ptr<WarehouseCubit> m_warehouseCubit;
    const std::shared_ptr<PartyCubit> m_partyCubit;
    const std::shared_ptr<AccountCubit> m_accountCubit;
    const std::shared_ptr<FirmCubit> m_firmCubit;
    const std::shared_ptr<ItemCubit> m_items;
    const std::function<std::unique_ptr<PrefixSettingsCubit>()> m_prefixSettings;
    const std::shared_ptr<OrderNumberGenerator> m_numbers;
    const std::shared_ptr<TemplateSettingsRepository> m_templateSettings;
    const std::shared_ptr<FinancialYearRepository> m_financialYears;
    const std::shared_ptr<StateRepository> m_states;
    const std::shared_ptr<PartyAddressRepository> m_partyAddresses;
    const std::shared_ptr<CompanyRepository> m_companies;
    const std::shared_ptr<StaffPermissionService> m_staff;
    const DocumentStores m_documents;
    Grid* m_grid = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    std::optional<QString> m_reservedFinancialYearId;
    std::optional<QString> m_reservedPrefixId;
    std::optional<QString> m_reservedOrderNo;
    std::optional<QString> m_savedId;
    std::optional<QString> m_baseline;

private:
    QCoro::Task<SaveResult> runSave(bool newAfter);
    // The steps of a save before the hand-over, in their order; each shows or sets its own
    // refusal and answers false when the save stops there.
    void clearRefusals();
    bool partyChosen();
    bool paymentsFit();
    std::optional<SaveSession> saveSession();
    bool deletedItemsRemoved(const QList<DocumentLine>& lines);
    // Gives the lines of typed names the ids their items will be made under; none when a name
    // cannot be read.
    std::optional<std::vector<NewItem>> planNewItems(QList<DocumentLine>& lines);
    bool hasItemLine(const QList<DocumentLine>& lines);
    bool quantitiesGiven(const QList<DocumentLine>& lines);
    bool noRepeatedRows(const QList<DocumentLine>& lines);
    QCoro::Task<bool> batchesHoldEnough();
    // Lines of batch-kept items that take no batch are saved only when the user chose "Save
    // without"; "Pick batches" (or a face that cannot ask) stops the save.
    QCoro::Task<bool> unbatchedLinesAgreed();
    bool warehouseChosen();
    // The hand-over: new line ids (in the save's copy only) and the payment lines.
    SaveInput saveInput(const SaveSession& session, bool isUpdate, QList<DocumentLine> lines, std::vector<NewItem> newItems) const;
    // After a stored document: the held number let go, the success shown, the next document
    // (newAfter) or leave.
    SaveResult finishSave(bool isUpdate, bool newAfter, const QString& storedNumber);
    // Sets `s.interState` anew when its party or firm changed; true when it changed.
    bool notePlaceOfSupply(State& s);
    // The party's state (its billing state, else its GSTIN's) lies in another state than the
    // document's company (the chosen firm, a stored document's company, else the session's).
    bool interStateOf(const State& s) const;
    // Tells the grid the place of supply: a change the user made moves stored lines too.
    void handPlaceOfSupply();
    std::optional<QString> repeatedRowMessage(const QList<DocumentLine>& rows) const;

    mutable std::optional<document_totals::LineSummary> m_summaryCache;
    // The lines and the price tax type the cached summary was worked out for.
    mutable QList<DocumentLine> m_summaryLines;
    mutable qint64 m_summaryPriceTaxType = 0;
    // The party and firm the place of supply was last decided for.
    std::optional<QString> m_placeKey;
};
