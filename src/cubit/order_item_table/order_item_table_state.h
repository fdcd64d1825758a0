#pragma once

#include "repositories/item_repository.h"
#include "models/stored_codes.h"
#include "models/batch_model.h"
#include "models/document_line.h"
#include "models/tax_model.h"
#include "models/unit_model.h"
#include "models/warehouse_model.h"
#include "services/line_items/line_arithmetic.h"
#include "services/line_items/tax_group_kinds.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class BatchRepository;
class ItemCubit;
class TaxGroupCubit;
class TaxRateRepository;
class UnitConversationRepository;

// One item offered in the grid's item cells: the item, its stock in the warehouse, its units,
// tax group and wholesale slabs.
using ItemChoice = ItemWithAvailableQuantity;

// What the editor passes the line grid (the grid never changes them itself).
struct OrderItemTableParams {
    std::optional<WarehouseModel> warehouse;
    // 1: prices typed in the grid include tax; 2: they exclude it.
    int priceTaxType = int(code(PriceTaxType::exclusive));
    // Sale: 1 order, 2 bill, 3 return, 4 quotation. Purchase: 1 order, 2 bill, 3 return.
    DocumentType type = DocumentType::bill;
    bool isSale = true;
    bool enableBatchSelection = false;
    bool canCreateBatch = false;
    bool canEditBatch = false;
    bool groupByDate = false;
    // The place of supply lies in another state than the business: lines take IGST groups.
    bool interState = false;
};

// How a row came by its tax group: from its item (and the place of supply), from the user's own
// choice, or with a stored line (kept as stored until the party changes).
enum class TaxGroupChoice { automatic, user, loaded };

// The row map of one grid row: what belongs to the row besides its texts.
struct GridRowMeta {
    std::optional<QString> id;
    std::optional<QString> itemId;
    std::optional<QString> unit;
    std::vector<UnitModel> unitOptions;
    std::optional<TaxGroupModel> taxGroup;
    TaxGroupChoice taxChoice = TaxGroupChoice::automatic;
    std::optional<double> basePrice;
    std::optional<QString> primaryUnitId;
    std::optional<double> convRate;
    std::optional<QString> groupDate;
    // The row's item is deleted or missing (a stored line's): the save refuses the row.
    bool itemDeleted = false;
    // The tax group a loaded line was stored with, matched once the groups have loaded.
    std::optional<QString> savedTaxGroupId;
};

// One grid row.
struct GridRow {
    LineTexts line;
    QString itemName;
    QString description;
    std::optional<ItemChoice> selectedItem;
    // Text typed in the item cell that is not (yet) an item.
    QString typedItemName;
    GridRowMeta meta;
    // The total field has the keyboard focus: the shown total is not refreshed under the cursor.
    bool totalFocused = false;
};

// A batch drafted on a purchase line, with the row's item id filled in.
struct CreatedBatch {
    BatchModel batch;
    QString itemId;
};

// What the batch picker offers for a row, or why it offers nothing.
struct BatchPickOffer {
    // Set when nothing can be picked (the error toast's text).
    std::optional<QString> error;
    std::vector<BatchModel> available;
    std::optional<std::vector<BatchModel>> preselected;
    bool allowExceedAvailable = false;
};

// The state of the document line grid: the rows with their number texts, the item choices and
// tax groups it offers, the batches picked or drafted per row, and the line arithmetic that keeps
// each row consistent. The grid widget shows it and forwards the user's edits to it; the editor
// calls the public methods (barcode entry, new rows, and before a save: new item names, batches,
// the batch check) and receives every row as a DocumentLine after every change through the callback.
// Lives on the UI thread. Never throws to its callers unless said.
class OrderItemTableState : public QObject {
    Q_OBJECT
public:
    // The rows are the callee's to keep (built for the call, moved in).
    using RowsChanged = std::function<void(std::vector<DocumentLine>)>;
    // Conversions looked up by a unit change: the rates stored from unit `primary` to `secondary`.
    using ConversionLookup = std::function<std::vector<double>(const QString& primary, const QString& secondary)>;

    // What the grid reads through. Any may be null (a program without it: no item choices, tax
    // groups, stored conversions, component rates or batch question); the tax-group holder is the
    // grid's own and is closed with it.
    struct Parts {
        std::shared_ptr<ItemCubit> items;
        std::shared_ptr<TaxGroupCubit> taxGroups;
        std::shared_ptr<UnitConversationRepository> conversions;
        std::shared_ptr<TaxRateRepository> taxRates;
        std::shared_ptr<BatchRepository> batches;
    };

    OrderItemTableState(OrderItemTableParams params, Parts parts, QObject* parent = nullptr);
    ~OrderItemTableState() override;

    // Starts the loads of the tax groups and the item choices.
    void start();
    void setOnChanged(RowsChanged onChanged) { m_onChanged = std::move(onChanged); }
    void setConversionLookup(ConversionLookup lookup) { m_lookup = std::move(lookup); }

    // --- what the editors call
    // Appends a blank row.
    void addNewRow();
    // Puts an item into an existing row (barcode entry); an index at or past the rows is ignored.
    void updateItemSelection(int row, const ItemChoice& choice);
    // Sets an existing row's quantity text and recomputes its tax and amount.
    void updateItemQuantity(int row, const QString& qty);
    // Rows whose item cell holds the typed name of an item that does not exist yet.
    std::vector<NewItemRequest> getNewItemsToCreate() const;
    // A copy of the batches picked per row (entry i is row i; may be shorter than the rows).
    std::vector<std::vector<BatchModel>> getSelectedBatches() const { return m_selectedBatches; }
    // The picks a stored document already holds for a row: shown as picked and counted as stock.
    void setPersistedBatchesForRow(int row, const std::vector<BatchModel>& batches);
    // One message per batch whose picks take more than it holds (the batch rule, in base units by
    // each row's unit); empty when all picks fit (always on a sale return).
    QCoro::Task<QStringList> validateBatchQuantities();
    // The rows that take no batch though their item keeps batches in the warehouse (takesNoBatch),
    // read from the batches as they stand now: each row's item name, in row order, each name once.
    // Saved so, such a line moves the item's stock and none of its batches.
    QStringList rowsTakingNoBatch() const;
    // The drafted batches of rows that have an item, with the item id set.
    std::vector<CreatedBatch> getCreatedBatches() const;
    // One entry per row: its drafted batch (item id set when the row has an item) or none.
    std::vector<std::optional<BatchModel>> getCreatedBatchPerRow() const;
    // The rows handed to the callback, one line per row: its numbers as its texts read (0 for
    // unreadable text), its item only once the row holds a chosen one.
    std::vector<DocumentLine> buildRowData() const;

    // --- what the editor changes
    // Fills rows from the saved lines of a document (nothing happens for an empty list); each
    // number shows as a stored figure does in a field the user may change.
    void setInitialItems(const std::vector<DocumentLine>& lines, std::vector<QString> itemIds = {},
                         std::vector<std::optional<BatchModel>> createdBatches = {});
    // Another warehouse reloads the item choices.
    void setWarehouse(std::optional<WarehouseModel> warehouse);
    // Recomputes discount and tax of every row and reports the rows once.
    void setPriceTaxType(int priceTaxType);
    void setType(DocumentType type) { m_params.type = type; }
    void setBatchOptions(bool enableSelection, bool canCreate, bool canEdit);
    void setGroupByDate(bool on) { m_params.groupByDate = on; }
    // The place of supply: rows whose group came from their item take the group of the kind it
    // needs (IGST to another state, CGST + SGST within it) at the same rate; a group the user chose
    // stays. With `reevaluateLoaded` (the user chose another party) stored lines whose group was of
    // the kind the old place needed follow too.
    void setInterState(bool interState, bool reevaluateLoaded);

    // --- what the grid shows
    const OrderItemTableParams& params() const { return m_params; }
    int rowCount() const { return int(m_rows.size()); }
    const GridRow& row(int i) const { return m_rows[size_t(i)]; }
    const std::vector<ItemChoice>& itemChoices() const { return m_itemChoices; }
    // The loaded tax groups; none until they have loaded.
    const std::optional<std::vector<TaxGroupModel>>& taxGroups() const { return m_taxGroups; }
    // The row's tax is charged as IGST: its group is an IGST group, or (a group of unknown kind,
    // or none) the place of supply lies in another state.
    bool rowIsInterState(int row) const;
    const std::vector<BatchModel>& selectedBatchesOf(int row) const;
    std::optional<BatchModel> createdBatchOf(int row) const;
    // The line arithmetic of `row` (its parts are those of its place of supply).
    LineArithmetic arithmetic(int row) const { return LineArithmetic(m_params.priceTaxType, rowIsInterState(row)); }
    double rowTotal(int row) const { return arithmetic(row).rowTotal(m_rows[size_t(row)].line); }
    // The row's discount cells take input only while its price is above 0.
    bool discountsEnabled(int row) const;
    // Pick mode: batch selection with an item chosen. Create mode: batch creation on the purchase side.
    bool batchPickMode(int row) const;
    bool batchCreateMode(int row) const;
    // The row takes no batch though its item keeps batches in the warehouse: in pick mode it has
    // no picks (and the item has batches with stock; on a sale return any batch), in create mode
    // (a purchase bill) it drafts none (and the item has batches). Known per item once it is read.
    bool takesNoBatch(int row) const;
    bool hasItem(int row) const { return validRow(row) && m_rows[size_t(row)].selectedItem.has_value(); }
    // Today's local date as the grid keys its date groups.
    static QString todayKey();

    // --- the user's edits, forwarded by the grid's cells
    void qtyEdited(int row, const QString& text);
    void priceEdited(int row, const QString& text);
    void discPctEdited(int row, const QString& text);
    void discAmtEdited(int row, const QString& text);
    void totalEdited(int row, const QString& text);
    void descriptionEdited(int row, const QString& text);
    // A unit picked in the unit cell (none clears it); converts quantity and price.
    void unitChosen(int row, const std::optional<QString>& unitId);
    // A tax group picked in the tax cell. Appends a row when it was the last; true when a next
    // row exists to move to.
    bool taxGroupChosen(int row, const std::optional<TaxGroupModel>& group);
    // A rate typed in the tax cell that names no group ("5", "5%"): the row takes the group of
    // that rate of the kind the place of supply needs, as taxGroupChosen does, and answers as it
    // does. None (nothing changes) when the text is no rate or no group has it.
    std::optional<bool> taxRateTyped(int row, const QString& text);
    // An item picked in the item cell (none changes nothing). Appends a row when it was the last.
    void itemChosen(int row, const std::optional<ItemChoice>& choice);
    // Text typed in the item cell: kept as the name of a possible new item, and searched.
    void itemTextTyped(int row, const QString& text);
    void setTotalFocused(int row, bool focused);
    // Removes a row (the first row only when its item has been deleted).
    void removeRow(int row);
    bool canRemoveRow(int row) const;
    // Reloads the item choices (an empty search also loads the document's own items).
    QCoro::Task<void> loadItems(const QString& search = QString());

    // --- batches
    QCoro::Task<BatchPickOffer> prepareBatchPick(int row);
    // Applies the picks of the batch dialog to a row, splitting it into one row per batch; the
    // success message (or none when nothing was picked).
    std::optional<QString> applyBatchPicks(int row, const std::vector<BatchModel>& picks);
    // Stores a drafted batch for a row and takes its quantity and cost price.
    void applyCreatedBatch(int row, const BatchModel& batch);

signals:
    // Row i's texts or maps changed.
    void rowUpdated(int row);
    // A row was inserted at / removed from `row`; the rows below moved.
    void rowInserted(int row);
    void rowRemoved(int row);
    // Everything may have changed (loading, many rows).
    void rowsReset();
    void choicesChanged();
    void taxGroupsChanged();

private:
    bool validRow(int row) const { return row >= 0 && row < int(m_rows.size()); }
    GridRow makeRow(bool withDate) const;
    void notifyChange();
    void touch(int row);
    void refreshShownTotal(GridRow& r) const;
    void padBatches(int upTo);
    void insertEmptyRowAt(int index);
    void qtyCalculate(int row);
    void recalculateDiscount(int row) { arithmetic(row).recalculateDiscount(m_rows[size_t(row)].line); }
    void recalculateTax(int row) { arithmetic(row).recalculateTax(m_rows[size_t(row)].line); }
    void recalculateAmount(int row) { arithmetic(row).recalculateAmount(m_rows[size_t(row)].line); }
    // After a typed quantity or price: discount, tax and (unless the total is being typed) amount
    // follow; the row is shown again.
    void recalculateAfterEdit(int row);
    // Runs `change` on a valid row's texts and shows the row again.
    void editLine(int row, const std::function<void(LineTexts&)>& change);
    // A typed discount, in percent or as an amount.
    void discountEdited(int row, const QString& text, bool percent);
    // A freshly chosen item's line: its description, one of it at its base price, no discount.
    void startLineFrom(GridRow& r, const ItemModel& item) const;
    void syncSelectedBatchQuantity(int row, const QString& text);
    void applyBatchToRow(int row, const BatchModel& batch);
    void fillFromChoice(int row, const ItemChoice& choice, bool sameItem);
    void matchTaxGroup(GridRow& r, const QString& taxGroupId) const;
    // The item's group as the place of supply needs it.
    TaxGroupModel groupForSupply(const TaxGroupModel& group) const { return m_kinds.forSupply(group, m_params.interState); }
    // Rows whose group came from their item follow the place of supply (stored lines of the
    // kind `loadedKind` too, when given); true when a row changed.
    bool followPlaceOfSupply(std::optional<TaxGroupKinds::Kind> loadedKind);
    void attachChoice(GridRow& r, const ItemChoice& choice) const;
    void matchItemsWithChoices();
    void matchTaxGroupsOfLoadedRows();
    double unitFactor(const QString& primary, const QString& unit) const;
    QCoro::Task<void> fetchTaxGroups();
    bool inflatePersisted() const;
    bool allowExceedAvailable() const { return m_params.isSale && m_params.type == DocumentType::returnNote; }
    bool useBatchSalePrice() const { return m_params.isSale && m_params.enableBatchSelection; }
    double basePriceOf(const ItemModel& item) const;

    // The six figures a row's texts are read into for the editor's line (quantity, price, the
    // two discounts, tax rate and amount), each kept with the very text it was read from.
    // The tax amount is kept to the paisa as well.
    struct ReadFigures {
        std::array<QString, 6> texts;
        std::array<double, 6> values{};
        amounts::Money taxAmount;
    };
    static constexpr int kTaxAmountFigure = 5;
    // The number `text` reads as in field `field` of `known`: the kept value while the text is
    // the one it was read from, else the text read again (and kept). The value is the text's
    // alone, so a kept one never stands for a changed text.
    static double figureOf(ReadFigures& known, int field, const QString& text);

    OrderItemTableParams m_params;
    const std::shared_ptr<ItemCubit> m_itemCubit;
    const std::shared_ptr<TaxGroupCubit> m_taxGroupCubit;
    const std::shared_ptr<TaxRateRepository> m_taxRates;
    const std::shared_ptr<BatchRepository> m_batches;
    RowsChanged m_onChanged;
    ConversionLookup m_lookup;
    std::vector<GridRow> m_rows;
    std::vector<std::vector<BatchModel>> m_selectedBatches;
    std::vector<std::vector<BatchModel>> m_persistedBatches;
    std::vector<std::optional<BatchModel>> m_createdBatches;
    // Whether an item keeps batches in the warehouse, per item id, as first read (the save reads again).
    mutable std::map<QString, bool> m_keepsBatches;
    bool keepsBatches(const QString& itemId, bool fresh) const;
    std::vector<ItemChoice> m_itemChoices;
    std::vector<QString> m_initialItemIds;
    std::optional<std::vector<TaxGroupModel>> m_taxGroups;
    TaxGroupKinds m_kinds;
    bool m_suppressNotify = false;
    bool m_isBackCalculating = false;
    int m_loadGeneration = 0;
    // Per row index, the figures its texts were last read into (every change hands the editor
    // every row: the rows whose texts stand are not read again).
    mutable std::vector<ReadFigures> m_readFigures;
};
