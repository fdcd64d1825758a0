#pragma once

#include "cubit/cheque/cheque_state.h"
#include "models/stored_codes.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QWidget>

#include <memory>
#include <optional>

class AccountCubit;
class AppDropdown;
class ChequeCubit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

// The side panel that deposits a received cheque into, or withdraws an issued one from, a bank or
// cash account on a chosen date. It reads the accounts through a state holder of its own and hands
// the transfer to the list's cheque holder; it closes with true after a stored transfer and stays
// open (the list shows the error) when the transfer fails.
class TransferChequeDialog : public QWidget {
    Q_OBJECT
public:
    TransferChequeDialog(ChequeListItem item, ChequeCubit* cheques, QWidget* parent = nullptr);
    ~TransferChequeDialog() override;

    bool isPaymentIn() const { return m_item.transactionType == TransactionDirection::credit; }
    AccountCubit* accounts() const { return m_accounts.get(); }
    AppDropdown* accountPick() const { return m_accountPick; }
    QStackedWidget* accountStack() const { return m_accountStack; }
    QPlainTextEdit* descriptionField() const { return m_description; }
    QLineEdit* dateField() const { return m_dateField; }
    QPushButton* saveButton() const { return m_save; }
    const std::optional<QString>& selectedAccountId() const { return m_accountId; }
    const QDateTime& transferDate() const { return m_date; }

    void setTransferDate(const QDateTime& date);
    void chooseAccount(const QString& accountId);
    // Checks the form and the user's right, then transfers; true when the transfer was stored.
    QCoro::Task<bool> save();
    QCoro::Task<void> pickDate();

    // The description handed on: trimmed, none when only blanks.
    static std::optional<QString> descriptionText(const QString& typed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onAccounts();
    void close(const QVariant& result);

    ChequeListItem m_item;
    ChequeCubit* m_cheques;
    std::shared_ptr<AccountCubit> m_accounts;
    std::optional<QString> m_accountId;
    QDateTime m_date;
    bool m_saving = false;
    QStackedWidget* m_accountStack;
    AppDropdown* m_accountPick = nullptr;
    QLineEdit* m_dateField;
    QPlainTextEdit* m_description;
    QPushButton* m_save;
};
