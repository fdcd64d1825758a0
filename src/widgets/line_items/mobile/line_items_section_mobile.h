#pragma once

#include "widgets/line_items/mobile/line_item_card_mobile.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class OrderItemTableState;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

// The items block of a phone document editor: the title with the price mode ("Without Tax" /
// "With Tax") and an add button, the barcode field with its "Scan" button, and one card per row
// of the line grid's state; rows grouped by date get a header with the day's total over each
// group and, when today has no rows yet, an "Add Item" row under them. The cards follow the
// state's signals: a row written by the barcode entry or a batch pick is drawn again from the row.
class LineItemsSectionMobile : public QWidget {
    Q_OBJECT
public:
    struct Options {
        LineItemCardMobile::Texts cardTexts;
        bool batchRows = false;
        bool canAddItem = false;
    };

    LineItemsSectionMobile(OrderItemTableState* state, Options options, QWidget* parent = nullptr);
    ~LineItemsSectionMobile() override;

    // Shows another state (an emptied grid is a new state).
    void setState(OrderItemTableState* state);
    void setBatchRows(bool on);
    void setPriceTaxType(int priceTaxType);

    QLineEdit* barcodeField() const { return m_barcode; }
    QToolButton* scanButton() const { return m_scan; }
    QToolButton* addButton() const { return m_add; }
    QComboBox* priceModePicker() const { return m_priceMode; }
    int cardCount() const { return int(m_cards.size()); }
    LineItemCardMobile* card(int row) const { return row >= 0 && row < cardCount() ? m_cards[size_t(row)] : nullptr; }
    // The date headers shown, top to bottom (their texts: date and total).
    QStringList dateHeaderTexts() const;

signals:
    void barcodeSubmitted(const QString& text);
    void scanRequested();
    void priceTaxTypeChosen(int priceTaxType);
    void addRowRequested();
    void removeRequested(int row);
    void batchPickRequested(int row);
    void addItemRequested(int row);

private:
    LineItemCardMobile* makeCard(int row);
    void rebuildCards();
    void relayout();
    void renumberFrom(int row);

    QPointer<OrderItemTableState> m_state;
    Options m_o;
    std::vector<QMetaObject::Connection> m_links;
    std::vector<LineItemCardMobile*> m_cards;
    std::vector<QWidget*> m_headers;
    QComboBox* m_priceMode = nullptr;
    QToolButton* m_add = nullptr;
    QLineEdit* m_barcode = nullptr;
    QToolButton* m_scan = nullptr;
    QVBoxLayout* m_cardsLayout = nullptr;
};
