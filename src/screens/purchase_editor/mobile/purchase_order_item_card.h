#pragma once

#include "widgets/common/custom_searchable_dropdown_mobile.h"

#include <QFrame>
#include <QPointer>

#include <functional>

class OrderItemTableState;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// One line of the phone purchase editor as a card: the item picker, the batch row of bills
// (drafted batch) and returns (picked batches), quantity, unit, price, both discounts, tax group
// and tax amount, and the line total, which may be typed. It shows row `index` of the shared
// line state and forwards every edit to it; whatever changed the row (an edit, a barcode, a batch,
// a load) redraws the card from the row through refresh(), so the card never shows stale figures.
class PurchaseOrderItemCard : public QFrame {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(int row)> remove;
        std::function<void(int row)> batch;
        // "Add New Item" of the item picker (not offered without it).
        std::function<void(int row)> addItem;
    };

    PurchaseOrderItemCard(OrderItemTableState* state, int index, Actions actions, QWidget* parent = nullptr);

    // The cards' look, set once on the widget that holds them.
    static QString styleSheetFor();

    int index() const { return m_index; }
    void setIndex(int index);
    // Redraws every field from the row (fields already showing the row's text are left alone).
    void refresh();
    void refreshChoices();
    void refreshTaxGroups();

    QLineEdit* qtyField() const { return m_qty; }
    QLineEdit* priceField() const { return m_price; }
    QLineEdit* discPctField() const { return m_discPct; }
    QLineEdit* discAmtField() const { return m_discAmt; }
    QLineEdit* taxAmtField() const { return m_taxAmt; }
    QLineEdit* totalField() const { return m_total; }
    SearchableDropdownMobileCore* itemPicker() const { return m_item; }
    SearchableDropdownMobileCore* unitPicker() const { return m_unit; }
    SearchableDropdownMobileCore* taxPicker() const { return m_tax; }
    QPushButton* batchButton() const { return m_batchButton; }
    QLabel* batchLabel() const { return m_batchText; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* numberField(const QString& name, bool editable = true);
    void refreshBatchRow();

    QPointer<OrderItemTableState> m_state;
    int m_index;
    Actions m_actions;
    QLabel* m_number = nullptr;
    QToolButton* m_remove = nullptr;
    CustomSearchableDropdownMobile<QString>* m_item = nullptr;
    QLabel* m_deleted = nullptr;
    QWidget* m_batchRow = nullptr;
    QLabel* m_batchText = nullptr;
    QPushButton* m_batchButton = nullptr;
    QLineEdit* m_qty = nullptr;
    CustomSearchableDropdownMobile<QString>* m_unit = nullptr;
    QWidget* m_unitBox = nullptr;
    QLineEdit* m_price = nullptr;
    QLineEdit* m_discPct = nullptr;
    QLineEdit* m_discAmt = nullptr;
    CustomSearchableDropdownMobile<QString>* m_tax = nullptr;
    QLineEdit* m_taxAmt = nullptr;
    QLineEdit* m_total = nullptr;
    std::vector<QString> m_shownUnitIds;
    std::vector<QString> m_shownTaxIds;
};
