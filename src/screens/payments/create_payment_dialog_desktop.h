#pragma once

#include "screens/payments/shared/payment_form_logic.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class CommonDatePickerField;
class CommonTextField;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The desktop payment entry: party, receipt number and date; account or cheque with its number
// or reference; the amount with its balance; link and history buttons; Cancel and Save. It closes
// with true after a save and with nothing otherwise.
class CreatePaymentDialogDesktop : public QWidget {
    Q_OBJECT
public:
    explicit CreatePaymentDialogDesktop(PaymentFormArgs args, QWidget* parent = nullptr);
    ~CreatePaymentDialogDesktop() override;

    PaymentFormLogic* logic() const { return m_logic; }
    QCoro::Task<void> save();
    QCoro::Task<void> onLinkPayment();
    QCoro::Task<void> onPaymentHistory();
    void closeDialog(const QVariant& result = {});

    CustomSearchableDropdownDesktop<PartyModel>* partyPick() const { return m_party; }
    CustomSearchableDropdownDesktop<QString>* accountPick() const { return m_account; }
    CommonTextField* amountField() const { return m_amount; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render();
    void renderLists();
    void renderPrefixes();
    QCoro::Task<void> addPrefix();

    PaymentFormLogic* m_logic;
    CustomSearchableDropdownDesktop<PartyModel>* m_party = nullptr;
    CustomSearchableDropdownDesktop<QString>* m_account = nullptr;
    QComboBox* m_prefix = nullptr;
    QLineEdit* m_receiptIn = nullptr;
    CommonTextField* m_receiptOut = nullptr;
    QLabel* m_receiptError = nullptr;
    CommonDatePickerField* m_date = nullptr;
    CommonTextField* m_reference = nullptr;
    CommonTextField* m_chequeNo = nullptr;
    CommonTextField* m_balanceDue = nullptr;
    CommonTextField* m_amount = nullptr;
    CommonTextField* m_balance = nullptr;
    CommonTextField* m_total = nullptr;
    QLabel* m_linkedNote = nullptr;
    QLabel* m_partyError = nullptr;
    QPushButton* m_linkButton = nullptr;
    QPushButton* m_historyButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    bool m_rendering = false;
};

// Opens the payment entry in a panel at the right (80 % of the window); completes with true after
// a save, nothing otherwise. Without a party it looks up the document's or the payment's party.
QCoro::Task<bool> showCreatePaymentDialog(QWidget* context, PaymentFormArgs args);
