#include "screens/payments/shared/payment_form_view.h"

#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"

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

CommonTextField* readOnlyField(const QString& label, QWidget* parent)
{
    CommonTextField::Options o;
    o.enabled = false;
    o.maxLines = 1;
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

} // namespace payment_form_view
