#pragma once

#include "cubit/order_item_table/order_item_table_state.h"
#include "widgets/document_editor/line_state_grid.h"
#include "widgets/line_items/mobile/new_item_for_row.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class LineItemsSectionMobile;

// The items of the phone sale editor: the line grid's state (one per document; an emptied grid
// is a fresh state with the same settings), the items section that shows it as cards, and the
// editor's view of both (SaleEditorGrid). Barcodes come from the section's field (typed, or a
// USB scanner typing into it) and from a camera scanner through submitBarcode; the "Scan" button
// only asks for one (scanRequested). The batch sheet runs here.
class SaleOrderItemsHost : public QWidget, public LineStateGrid<SaleEditorGrid> {
    Q_OBJECT
public:
    using RowsChanged = std::function<void(QList<DocumentLine>)>;
    using BarcodeHandler = std::function<QCoro::Task<void>(QString)>;
    // Shows the offer and answers the picks (none: cancelled); unset, the batch sheet opens.
    using BatchPicker = std::function<std::optional<std::vector<BatchModel>>(QWidget* parent, const BatchPickOffer& offer)>;

    SaleOrderItemsHost(OrderItemTableParams params, RowsChanged onRows, QWidget* parent = nullptr);
    ~SaleOrderItemsHost() override;

    OrderItemTableState* state() const { return m_state.get(); }
    LineItemsSectionMobile* section() const { return m_section; }

    void setBarcodeHandler(BarcodeHandler handler) { m_onBarcode = std::move(handler); }
    void setBatchPicker(BatchPicker picker) { m_picker = std::move(picker); }
    // The form "Add New Item" opens (the installed phone item page when unset).
    void setNewItemOpener(phone_lines::NewItemOpener opener) { m_newItemOpener = std::move(opener); }
    // Puts a code into the barcode field and looks it up, as a scan does; the field empties
    // after the lookup.
    QCoro::Task<void> submitBarcode(const QString& code);
    // A camera scan that failed: the user is told.
    void showScanFailed(const QString& error);
    // Runs the batch dialog for a row and applies the picks.
    QCoro::Task<void> pickBatches(int row);

    // The loaded rows of a stored document.
    void setInitialRows(const QList<DocumentLine>& rows, const std::vector<QString>& itemIds);
    void setWarehouse(const std::optional<WarehouseModel>& warehouse);
    void setPriceTaxType(int priceTaxType);
    void setBatchOptions(bool picking);
    void setGroupByDate(bool on);

    // --- SaleEditorGrid (the rest is the line state's): a new row and an emptied grid are
    // reported at once.
    void addNewRow() override;
    void clearRows() override;

signals:
    // The "Scan" button: a camera scanner should be opened (its code comes back via submitBarcode).
    void scanRequested();
    void priceTaxTypeChosen(int priceTaxType);

protected:
    OrderItemTableState* lineState() const override { return m_state.get(); }
    QWidget* questionContext() const override { return const_cast<SaleOrderItemsHost*>(this); }
    void redrawRow(int row) override;

private:
    void makeState(OrderItemTableParams params);
    void report();

    RowsChanged m_onRows;
    BarcodeHandler m_onBarcode;
    BatchPicker m_picker;
    phone_lines::NewItemOpener m_newItemOpener;
    std::unique_ptr<OrderItemTableState> m_state;
    LineItemsSectionMobile* m_section = nullptr;
    bool m_lookingUp = false;
    QStringList m_waitingCodes;
};
