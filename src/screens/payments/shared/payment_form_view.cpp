#include "screens/payments/shared/payment_form_view.h"

#include "screens/payments/mobile/payment_link_dialog_mobile.h"
#include "screens/payments/payment_history_dialog_desktop.h"
#include "screens/payments/payment_link_dialog_desktop.h"
#include "platform/logger/logger.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"

#include <QPointer>
#include <QPushButton>

namespace payment_form_view {

CommonTextField* inputField(const QString& label, QWidget* parent, const bool& rendering, std::function<void(const QString&)> write)
{
    const bool* quiet = &rendering;
    CommonTextField::Options o;
    o.maxLines = 1;
    o.onChanged = [quiet, write = std::move(write)](const QString& t) {
        if (!*quiet)
            write(t);
    };
    return new CommonTextField(label, o, parent);
}

CommonTextField* amountField(PaymentFormLogic* logic, QWidget* parent, const bool& rendering, const QString& label,
                             std::function<std::optional<QString>(const QString&)> check)
{
    const bool* quiet = &rendering;
    CommonTextField::Options o;
    o.maxLines = 1;
    o.keyboardType = CommonTextField::KeyboardType::decimal;
    o.validator = std::move(check);
    o.onChanged = [logic, quiet](const QString& t) {
        if (!*quiet)
            logic->setAmountText(t);
    };
    auto* field = new CommonTextField(label, o, parent);
    field->setObjectName(QStringLiteral("paymentAmount"));
    return field;
}

void setIfDifferent(CommonTextField* field, const QString& text)
{
    if (field && field->text() != text)
        field->setText(text);
}

void show(const PaymentFormLogic& logic, const Controls& c)
{
    c.date->setSelectedDate(logic.paymentDate());
    setIfDifferent(c.reference, logic.reference());
    setIfDifferent(c.chequeNo, logic.chequeNo());
    c.reference->setVisible(!logic.isCheque());
    c.chequeNo->setVisible(logic.isCheque());
    setIfDifferent(c.balanceDue, logic.balanceDueText());
    setIfDifferent(c.amount, logic.amountText());
    setIfDifferent(c.balance, logic.balanceText());
    setIfDifferent(c.total, logic.totalAmountText());
    c.linkButton->setVisible(logic.shouldShowLinkPaymentButton());
    c.historyButton->setVisible(logic.shouldShowPaymentHistoryButton());
    c.saveButton->setEnabled(!logic.isSaving());
}

QCoro::Task<void> linkPayments(QWidget* form, PaymentFormLogic* logic, Layout layout)
{
    QPointer<QWidget> self(form);
    const bool phone = layout == Layout::phone;
    const auto args = logic->linkDialogArgs(phone ? PaymentFormLogic::BadAmount::asMissing : PaymentFormLogic::BadAmount::ownMessage);
    if (!args)
        co_return;
    try {
        QCoro::Task<std::optional<std::vector<PaymentLinkEntry>>> linking =
            phone ? showPaymentLinkDialogMobile(form, *args) : showPaymentLinkDialogDesktop(form, *args, false);
        const auto result = co_await std::move(linking);
        if (!self)
            co_return;
        if (result)
            logic->handleLinkedPaymentData(*result);
    } catch (const std::exception& e) {
        const QString what = phone ? QStringLiteral("[Mobile] error payment link dialog:") : QStringLiteral("Error opening payment link dialog: ");
        loggerDavuveZaz().error(what + QString::fromUtf8(e.what()));
        if (self)
            CommonSnackbar::showError(loc("msPayErrorOpeningLink"));
    }
}

QCoro::Task<void> showHistory(QWidget* form, const PaymentFormLogic* logic)
{
    const auto args = logic->historyArgs();
    if (!args)
        co_return;
    auto showing = showPaymentHistoryDialog(form, *args);
    co_await std::move(showing);
}

} // namespace payment_form_view
