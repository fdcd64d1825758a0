#pragma once

#include "models/account_model.h"
#include "models/payment_row.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AccountCubit;
class CollapsibleCard;
class CommonTextField;
class QLabel;
class QVBoxLayout;

// "Payment Details" of a desktop document form: payment rows of mode (cheque or an account),
// amount and reference. The owner keeps the rows and gets a new list after every change; an amount
// is handed on as typed, read as money by the row itself. Loads the bank and cash accounts of the
// company through its own state holder.
class PaymentDetailsSection : public QWidget {
    Q_OBJECT
public:
    PaymentDetailsSection(QList<PaymentRow> payments, std::function<void(const QList<PaymentRow>&)> onPaymentsChanged,
                          std::optional<QString> cashAmountHint = std::nullopt, QWidget* parent = nullptr,
                          std::unique_ptr<AccountCubit> accountCubit = {});
    ~PaymentDetailsSection() override;

    // The owner's current rows (after it stored what it was handed).
    void setPayments(QList<PaymentRow> payments);
    void setCashAmountHint(std::optional<QString> hint);
    CollapsibleCard* card() const { return m_card; }
    const std::vector<AccountModel>& accounts() const { return m_accounts; }
    bool accountsLoaded() const { return m_loaded; }

private:
    void addNewPayment();
    // Changes the row at `position` by `change` and hands the rows on.
    template <typename Change>
    void updatePayment(int position, Change change);
    void removePayment(int position);
    void rebuildBody();
    QWidget* makeRow(int position);
    bool isCashAccount(const QString& id) const;

    QList<PaymentRow> m_payments;
    std::function<void(const QList<PaymentRow>&)> m_onChanged;
    std::optional<QString> m_hint;
    // The widgets of each shown row, by position.
    struct ShownRow {
        QPointer<QLabel> hint;
        QPointer<CommonTextField> amount;
    };
    std::vector<ShownRow> m_shownRows;
    std::unique_ptr<AccountCubit> m_accountCubit;
    std::vector<AccountModel> m_accounts;
    bool m_loaded = false;
    CollapsibleCard* m_card;
};
