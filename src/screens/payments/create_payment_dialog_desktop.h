#pragma once

#include "screens/payments/shared/payment_form_logic.h"
#include "screens/payments/shared/payment_form_view.h"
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
class CreatePaymentDialogDesktop : public QWidget, public payment_form_view::Face<CustomSearchableDropdownDesktop> {
    Q_OBJECT
public:
    explicit CreatePaymentDialogDesktop(PaymentFormArgs args, QWidget* parent = nullptr);
    ~CreatePaymentDialogDesktop() override;

    QCoro::Task<void> save();
    QCoro::Task<void> onLinkPayment();
    QCoro::Task<void> onPaymentHistory();
    void closeDialog(const QVariant& result = {});

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render();
    void renderLists();
    void renderPrefixes();
    QCoro::Task<void> addPrefix();

    QComboBox* m_prefix = nullptr;
    QLineEdit* m_receiptIn = nullptr;
    CommonTextField* m_receiptOut = nullptr;
    QLabel* m_receiptError = nullptr;
    QLabel* m_linkedNote = nullptr;
    QLabel* m_partyError = nullptr;
    QPushButton* m_saveButton = nullptr;
};

// Opens the payment entry in a panel at the right (80 % of the window); completes with true after
// a save, nothing otherwise. Without a party it looks up the document's or the payment's party.
QCoro::Task<bool> showCreatePaymentDialog(QWidget* context, PaymentFormArgs args);
