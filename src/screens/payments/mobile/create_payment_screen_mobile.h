#pragma once

#include "screens/payments/shared/payment_form_logic.h"
#include "screens/payments/shared/payment_form_view.h"
#include "widgets/common/custom_searchable_dropdown_mobile.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class AppBarSaveButton;
class CommonDatePickerField;
class CommonTextField;
class PrefixSettingsCubit;
class PrefixTextField;
class QLabel;
class QLineEdit;
class QPushButton;

// The phone payment entry: party, receipt number (for a payment in, the next number of the chosen
// series, proposed by the form and still editable) and date; account or cheque with its number or
// reference; the amount with its balance and total; link and history buttons and the links box.
// The same form state and rules as the desktop panel (PaymentFormLogic); the amount is read by
// the one rule the save uses (amounts::readNumber), so what the field passes the save takes. The page
// closes with true after a save.
class CreatePaymentScreenMobile : public QWidget, public payment_form_view::Face<CustomSearchableDropdownMobile> {
    Q_OBJECT
public:
    explicit CreatePaymentScreenMobile(PaymentFormArgs args, QWidget* parent = nullptr);
    ~CreatePaymentScreenMobile() override;

    QString title() const;
    AppBarSaveButton* saveButton() const { return m_saveButton; }
    // The field checks of this layout: shows their messages; true when all pass.
    bool validateFields();
    QCoro::Task<void> save();
    QCoro::Task<void> onLinkPayment();
    QCoro::Task<void> onPaymentHistory();

    // The plain receipt number field of a payment out (none for a payment in).
    CommonTextField* receiptField() const { return m_receipt; }
    // The series pick and number field of a payment in (none for a payment out).
    PrefixTextField* prefixField() const { return m_prefix; }
    QLineEdit* receiptNumberEdit() const { return m_receiptNumber; }
    // The receipt number shown, whichever field holds it.
    QString receiptText() const;
    // Adds a prefix for payments in and, once the holder takes it, picks it and proposes the
    // first number of its series. A refused prefix changes nothing; an error is logged and told.
    QCoro::Task<void> addPrefix(QString text);
    CommonTextField* totalField() const { return m_shown.total; }
    QPushButton* linkButton() const { return m_shown.linkButton; }
    QPushButton* historyButton() const { return m_shown.historyButton; }
    QLabel* linksTitle() const { return m_linksTitle; }
    QLabel* linksTotal() const { return m_linksTotal; }

    // The message of the amount field for `text` ("" when it passes).
    static QString amountMessage(const QString& text, qint64 paymentType);

private:
    void render();
    void renderLists();

    AppBarSaveButton* m_saveButton;
    CommonTextField* m_receipt = nullptr;
    PrefixTextField* m_prefix = nullptr;
    PrefixSettingsCubit* m_prefixSettings = nullptr; // owned by m_prefix
    QLineEdit* m_receiptNumber = nullptr;
    QWidget* m_linksBox = nullptr;
    QLabel* m_linksTitle = nullptr;
    QLabel* m_linksTotal = nullptr;
};

// Pushes the phone payment entry as a full page; true after a save. Without a party it looks up
// the document's party first (a failed look-up opens the form without one).
QCoro::Task<bool> showCreatePaymentScreenMobile(QWidget* context, PaymentFormArgs args);
