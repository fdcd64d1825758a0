#pragma once

#include <QFrame>
#include <QPointer>
#include <QString>

#include <map>
#include <optional>

class OrderItemTableState;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
template <typename T>
class CustomSearchableDropdownMobile;

// One line of a document on the phone: a card over one row of the line grid's state. It holds no
// copy of the line: every field is drawn from the row (refresh) and every edit goes to the grid
// state, which does the line arithmetic and tells the editor. A field being typed in is never
// overwritten while it has the focus. The sale and purchase cards differ only in their texts and
// whether the row offers batch picking, which the caller passes in.
class LineItemCardMobile : public QFrame {
    Q_OBJECT
public:
    struct Texts {
        QString selectItem;
        QString searchItems;
        QString addNewItem;
        QString pickBatches;
        QString changeBatches;
        QString noBatch;
        // "Batch: " in front of the picked batch numbers.
        QString batchPrefix;
    };

    LineItemCardMobile(OrderItemTableState* state, int row, Texts texts, bool batchRow, bool canAddItem, QWidget* parent = nullptr);
    ~LineItemCardMobile() override;

    int row() const { return m_row; }
    // The row moved (a row above was inserted or removed).
    void setRow(int row);
    // Draws every field from the row's state (fields with the focus keep their text).
    void refresh();
    // The item choices of the grid changed.
    void refreshChoices();
    void refreshTaxGroups();

    QLineEdit* qtyField() const { return m_qty; }
    QLineEdit* priceField() const { return m_price; }
    QLineEdit* discPctField() const { return m_discPct; }
    QLineEdit* discAmtField() const { return m_discAmt; }
    QLineEdit* taxAmtField() const { return m_taxAmt; }
    QLineEdit* totalField() const { return m_total; }
    QToolButton* deleteButton() const { return m_delete; }
    QPushButton* batchButton() const { return m_batchButton; }
    QLabel* batchLabel() const { return m_batchLabel; }
    CustomSearchableDropdownMobile<QString>* itemPicker() const { return m_itemPicker; }
    CustomSearchableDropdownMobile<QString>* unitPicker() const { return m_unitPicker; }
    CustomSearchableDropdownMobile<QString>* taxGroupPicker() const { return m_taxPicker; }

signals:
    void removeRequested(int row);
    void batchPickRequested(int row);
    void addItemRequested(int row);

private:
    QLineEdit* numberField(const QString& objectName, bool readOnly = false);
    void setIfIdle(QLineEdit* field, const QString& text);
    QString itemLabel(const QString& id) const;

    QPointer<OrderItemTableState> m_state;
    int m_row;
    Texts m_texts;
    bool m_drawing = false;
    std::map<QString, QString> m_itemNames;
    QLabel* m_title = nullptr;
    QToolButton* m_delete = nullptr;
    CustomSearchableDropdownMobile<QString>* m_itemPicker = nullptr;
    QLabel* m_deleted = nullptr;
    QWidget* m_batchRow = nullptr;
    QLabel* m_batchLabel = nullptr;
    QPushButton* m_batchButton = nullptr;
    QLineEdit* m_qty = nullptr;
    QWidget* m_unitBox = nullptr;
    CustomSearchableDropdownMobile<QString>* m_unitPicker = nullptr;
    QLineEdit* m_price = nullptr;
    QLineEdit* m_discPct = nullptr;
    QLineEdit* m_discAmt = nullptr;
    CustomSearchableDropdownMobile<QString>* m_taxPicker = nullptr;
    QLineEdit* m_taxAmt = nullptr;
    QLineEdit* m_total = nullptr;
};
