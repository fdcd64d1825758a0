#pragma once

#include "cubit/pos/pos_cart_item_model.h"
#include "models/account_model.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>

class PosCubit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
template <typename T> class CustomSearchableDropdownDesktop;

// One cart line: name and remove button; the quantity stepper with its field, the unit and the
// line total; the price and the discount with its type. Every edit goes to the holder at once;
// text the rules refuse stays in its field, marked, and is not sent.
class PosCartLineRow : public QFrame {
    Q_OBJECT
public:
    PosCartLineRow(std::shared_ptr<PosCubit> cubit, const PosCartItemModel& line, QWidget* parent = nullptr);
    // Follows the line after a change from elsewhere (stepper, scan, unit); the field being typed
    // in keeps its text while its number is the line's.
    void setLine(const PosCartItemModel& line);
    void setSelected(bool selected);
    QString itemId() const { return m_itemId; }
    QLineEdit* quantityField() const { return m_qty; }
    QLineEdit* priceField() const { return m_price; }
    QLineEdit* discountField() const { return m_discount; }
    QComboBox* discountType() const { return m_discountType; }

signals:
    // Enter in one of the fields, a stepper press or a unit pick: the scan field takes over.
    void editDone();
    void pressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onQuantityEdited(const QString& text);
    void onPriceEdited(const QString& text);
    void onDiscountEdited(const QString& text);
    void onDiscountTypeChanged();
    void markInvalid(QLineEdit* field, bool invalid);
    static QString discountTextOf(const PosCartItemModel& line);

    std::shared_ptr<PosCubit> m_cubit;
    QString m_itemId;
    PosCartItemModel m_line;
    QLabel* m_name;
    QLineEdit* m_qty;
    QLineEdit* m_price;
    QLineEdit* m_discount;
    QComboBox* m_discountType;
    QLabel* m_total;
    QWidget* m_unit;
    CustomSearchableDropdownDesktop<UnitModel>* m_unitPick = nullptr;
    bool m_selected = false;
};

// The bill's lines, totals and "Pay Now" (F12). Keeps the marked line for the screen's keys:
// Up/Down move the mark, + and - change its quantity, Delete removes it, F6/F7/F8 edit it.
class PosCartPanel : public QWidget {
    Q_OBJECT
public:
    explicit PosCartPanel(std::shared_ptr<PosCubit> cubit, QWidget* parent = nullptr);
    // What the payment dialog needs besides the total.
    void setPaymentContext(std::optional<QString> warehouseId, std::optional<QString> terminalId,
                           std::optional<AccountModel> defaultBank, std::optional<AccountModel> cashAccount);

    std::optional<QString> selectedItemId() const { return m_selected; }
    void moveSelection(int step);
    void changeSelectedQuantity(double delta);
    void removeSelected();
    enum class Field { quantity, price, discount };
    // Puts the focus into the field of the marked line; false without a line.
    bool focusSelected(Field field);
    QList<PosCartLineRow*> rows() const;
    QPushButton* payButton() const { return m_pay; }
    bool isPaymentOpen() const { return m_paymentOpen; }

    // Refuses a line of quantity 0 or less (naming it); else opens the payment dialog.
    QCoro::Task<void> payNow();

signals:
    void actionDone();

private:
    void render();
    void select(const std::optional<QString>& itemId);

    std::shared_ptr<PosCubit> m_cubit;
    std::optional<QString> m_warehouseId;
    std::optional<QString> m_terminalId;
    std::optional<AccountModel> m_bank;
    std::optional<AccountModel> m_cash;
    QStackedWidget* m_stack;
    QLabel* m_count;
    QStackedWidget* m_lines;
    QScrollArea* m_scroll;
    QVBoxLayout* m_rowsColumn;
    std::map<QString, PosCartLineRow*> m_rows;
    QLabel* m_subtotal;
    QLabel* m_tax;
    QLabel* m_discount;
    QLabel* m_total;
    QPushButton* m_pay;
    std::optional<QString> m_selected;
    size_t m_lastLineCount = 0;
    bool m_paymentOpen = false;
};
