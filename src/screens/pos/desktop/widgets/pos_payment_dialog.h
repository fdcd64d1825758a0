#pragma once

#include "models/account_model.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class CommonTextField;
class PosCubit;
class QFrame;
class QLabel;
class QPushButton;

// The payment of one POS bill: cash or UPI, the amount received and the change, then one payment
// line to PosCubit::processPayment. Keys: Alt+C cash, Alt+U UPI, Enter confirms, Ctrl+P confirms
// and prints the receipt, Ctrl+D confirms and saves the A4 PDF, Esc cancels. It closes itself on
// PosPaymentSuccess; a PosError re-enables it with the entries kept.
class PosPaymentDialog : public QWidget {
    Q_OBJECT
public:
    struct Input {
        double totalAmount = 0.0;
        QString warehouseId;
        std::optional<QString> terminalId;
        std::optional<AccountModel> defaultBankAccount;
        std::optional<AccountModel> cashAccount;
    };

    PosPaymentDialog(std::shared_ptr<PosCubit> cubit, Input input, QWidget* parent = nullptr);
    // Shows it over the window of `context`; completes when it closes (true after a sale).
    static QCoro::Task<bool> show(QWidget* context, std::shared_ptr<PosCubit> cubit, Input input);

    // UPI is offered when the default bank account has a UPI id and prints its QR code.
    static bool isUpiAvailable(const std::optional<AccountModel>& bank);

    QString method() const { return m_method; }
    void setMethod(const QString& method);
    bool isProcessing() const { return m_processing; }
    QCoro::Task<void> processPayment(bool isDownload = false, bool isPrint = false);

private:
    void onState();
    void setProcessing(bool processing);
    void refreshChange();

    std::shared_ptr<PosCubit> m_cubit;
    Input m_in;
    QString m_method = QStringLiteral("cash");
    bool m_processing = false;
    bool m_handedOver = false;
    CommonTextField* m_received;
    QPushButton* m_cash;
    QPushButton* m_upi = nullptr;
    QFrame* m_changeBox;
    QLabel* m_change;
    QPushButton* m_confirm;
    QPushButton* m_print;
    QPushButton* m_download;
    QPushButton* m_cancel;
};
