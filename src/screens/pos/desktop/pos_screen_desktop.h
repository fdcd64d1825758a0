#pragma once

#include "models/account_model.h"
#include "models/pos/pos_terminal_model.h"
#include "models/pos/pos_terminal_session_model.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class PosCartPanel;
class PosCategoryFilter;
class PosCubit;
class PosCustomerSelector;
class PosProductGrid;
class PosTerminalCubit;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTimer;
class QToolButton;
class WarehouseCubit;

// The counter screen of one POS bill: the scan and search field, the category chips and the
// product grid at the left; the customer line and the cart at the right. The scan field holds
// the focus at start and after every action. Keys: Enter adds the code at once, Esc empties the
// field, F2 returns to it, F3 customer picker, Up/Down mark a cart line, + / - / Delete act on it
// while the field is empty, F6/F7/F8 edit its quantity, price and discount, F12 Pay Now, Ctrl+W
// closes the tab (asking when the cart holds lines). Typing searches 250 ms after the last key,
// without taking the focus or blanking the screen.
class PosScreenDesktop : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void()> onSaved;
        std::function<void()> onCloseRequested;
        std::function<void()> onCloseAllPosTabs;
        std::function<void(bool)> onDirtyChanged;
    };
    static constexpr int kSearchDelayMs = 250;

    PosScreenDesktop(std::shared_ptr<PosCubit> cubit, std::optional<QString> terminalId, Callbacks callbacks, QWidget* parent = nullptr);
    ~PosScreenDesktop() override;

    QLineEdit* scanField() const { return m_search; }
    PosCartPanel* cartPanel() const { return m_cart; }
    PosProductGrid* productGrid() const { return m_grid; }
    PosCustomerSelector* customerSelector() const { return m_customer; }
    std::optional<QString> warehouseId() const { return m_warehouseId; }
    const std::optional<PosTerminalSessionModel>& activeSession() const { return m_session; }

    QCoro::Task<void> handleBarcodeSubmit(QString text);
    QCoro::Task<void> promptCloseSession();
    // Ctrl+W and the back arrow in a tab.
    QCoro::Task<void> requestClose();
    // Gives the focus to the scan field unless a dialog is open or a cart field is being edited.
    void focusScan();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<void> initializePos();
    void loadActiveSession();
    void onState();
    void emitTabSignals();
    void closeOrLeave();
    void closeSessionAndLeave();
    void refreshSessionBlock();
    void pushContext();
    bool hosted() const { return bool(m_cb.onSaved) || bool(m_cb.onCloseRequested); }

    std::shared_ptr<PosCubit> m_cubit;
    std::shared_ptr<WarehouseCubit> m_warehouseCubit;
    std::shared_ptr<PosTerminalCubit> m_terminalCubit;
    std::optional<QString> m_terminalId;
    Callbacks m_cb;
    std::optional<QString> m_warehouseId;
    std::optional<PosTerminalModel> m_terminal;
    std::optional<PosTerminalSessionModel> m_session;
    std::optional<AccountModel> m_bank;
    std::optional<AccountModel> m_cash;
    std::optional<bool> m_lastDirty;
    bool m_closingSession = false;
    int m_focusSerial = 0;
    QWidget* m_sessionBlock;
    QLabel* m_terminalName;
    QLineEdit* m_search;
    QTimer* m_debounce;
    PosCategoryFilter* m_filter;
    QStackedWidget* m_products;
    PosProductGrid* m_grid;
    PosCustomerSelector* m_customer;
    PosCartPanel* m_cart;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
