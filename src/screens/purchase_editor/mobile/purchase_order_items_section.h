#pragma once

#include "cubit/order_item_table/order_item_table_state.h"
#include "widgets/document_editor/line_state_grid.h"
#include "widgets/line_items/mobile/new_item_for_row.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class PurchaseOrderItemCard;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The "Items" card of the phone purchase editor: the With Tax / Without Tax choice, the add
// button, the barcode field (USB scanners type into it and end with Enter) with the "Scan"
// button, and one PurchaseOrderItemCard per line. The lines live in the shared line state, the
// same the desktop grid uses, so the arithmetic, the unit rule, the batches and the typed items
// are the grid's; the editor's state holder reaches them through this object, which is its grid.
class PurchaseOrderItemsSection : public QFrame, public PurchaseLineStateGrid {
    Q_OBJECT
public:
    struct Callbacks {
        // The complete row data after every change.
        std::function<void(QList<DocumentLine>)> rowsChanged;
        std::function<void(qint64)> priceTaxTypeChanged;
        // Looks a code up and puts its item on a line (the editor's barcode entry).
        std::function<QCoro::Task<void>(QString)> barcode;
    };

    PurchaseOrderItemsSection(OrderItemTableParams params, Callbacks callbacks, QWidget* parent = nullptr);
    ~PurchaseOrderItemsSection() override;

    OrderItemTableState* state() const { return m_state.get(); }
    int cardCount() const { return int(m_cards.size()); }
    PurchaseOrderItemCard* card(int row) const;
    QLineEdit* barcodeField() const { return m_barcode; }
    QToolButton* scanButton() const { return m_scan; }
    QComboBox* priceTaxTypePicker() const { return m_priceTaxType; }
    QToolButton* addButton() const { return m_add; }

    // A code from the field, a USB scanner or the camera: added as a line (one more unit when a
    // line holds the item already); the field is emptied afterwards.
    QCoro::Task<void> submitBarcode(const QString& code);
    // The camera could not scan: the user is told why.
    void scanFailed(const QString& error);

    void setWarehouse(const std::optional<WarehouseModel>& warehouse);
    void setPriceTaxType(qint64 priceTaxType);
    void setBatchOptions(bool picking, bool creating, bool editing);

    // --- the editor's grid (the rest is the line state's) ---
    void clearRows() override;
    void setInitialRows(const QList<DocumentLine>& rows, const std::vector<QString>& itemIds,
                        const std::vector<std::optional<BatchModel>>& createdBatches) override;

    // Tests: the form "Add New Item" opens (the phone item page when unset).
    void setNewItemOpenerForTesting(phone_lines::NewItemOpener opener) { m_newItemOpener = std::move(opener); }

    // The batch flow of a row: picking on returns, drafting on bills.
    QCoro::Task<void> runBatchFlow(int row);

signals:
    // The "Scan" button: the camera scanner is asked for a code (answered by submitBarcode).
    void scanRequested();

protected:
    OrderItemTableState* lineState() const override { return m_state.get(); }
    QWidget* questionContext() const override { return const_cast<PurchaseOrderItemsSection*>(this); }
    void redrawRow(int row) override;

private:
    void makeState();
    void rebuildCards();
    void insertCard(int row, bool renumberBelow = true);
    void removeCard(int row);
    // Gives the cards from `from` on their index again and redraws them.
    void renumber(int from);
    void reportRows();
    QCoro::Task<void> pickBatches(int row);
    QCoro::Task<void> draftBatch(int row);

    OrderItemTableParams m_params;
    Callbacks m_cb;
    std::unique_ptr<OrderItemTableState> m_state;
    std::vector<PurchaseOrderItemCard*> m_cards;
    QVBoxLayout* m_cardsLayout = nullptr;
    QComboBox* m_priceTaxType = nullptr;
    QToolButton* m_add = nullptr;
    QLineEdit* m_barcode = nullptr;
    QToolButton* m_scan = nullptr;
    phone_lines::NewItemOpener m_newItemOpener;
};
