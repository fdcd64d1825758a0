/*
 * Carries the widget work that the party form faces share: moving texts between the fields and
 * PartyEditForm, and running the two steps that wait, adding a group and saving. PartyFormFields
 * is filled in two passes, fill() with the starting values and fillStored() with what an edit has
 * stored, and is read back by build(). The two coroutines watch the face with a QPointer, because
 * it can close while they wait.
 */
#include "screens/parties/party_form_fields.h"

#include "screens/parties/add_group_dialog.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/date_fields.h"

#include <QCheckBox>
#include <QPointer>

// The listed pointers must all be set, as none is checked. The two city fields and the shipping
// pincode get no name.
void PartyFormFields::nameWidgets() const
{
    const std::pair<QWidget*, const char*> names[] = {
        {name, "partyName"}, {business, "partyBusinessName"}, {email, "partyEmail"}, {mobile, "partyMobile"}, {gstin, "partyGstin"},
        {opening, "partyOpeningBalance"}, {credit, "partyCreditLimit"}, {billing, "partyBillingAddress"},
        {billingPincode, "partyBillingPincode"}, {shipping, "partyShippingAddress"}, {same, "partySameAsBilling"}};
    for (const auto& [widget, objectName] : names)
        widget->setObjectName(QString::fromLatin1(objectName));
}

// The values are all QStrings matched by position, so the compiler wouldn't notice two of them
// swapped.
PartyEditForm::Texts PartyFormFields::texts() const
{
    // In the order of the texts: the party's own, the amounts, billing, shipping.
    return {name->text(), business->text(), email->text(), mobile->text(), gstin->text(), opening->text(), credit->text(),
            billing->text(), billingPincode->text(), billingCity->text(), shipping->text(), shippingPincode->text(), shippingCity->text()};
}

// For a new party only the two amounts are set; its other fields aren't touched.
void PartyFormFields::fill(const PartyEditForm& form)
{
    const PartyEditForm::Texts t = form.startTexts();
    opening->setText(t.openingBalance);
    if (form.isEdit()) {
        name->setText(t.name);
        business->setText(t.businessName);
        email->setText(t.email);
        mobile->setText(t.mobileNo);
        gstin->setText(t.gstin);
    }
    credit->setText(t.creditLimit);
}

// Belongs after fill(), whose opening balance it replaces. A part that is absent leaves its fields
// as they are.
void PartyFormFields::fillStored(const PartyEditForm::Stored& stored)
{
    const auto put = [](const PartyEditForm::AddressTexts& a, CommonTextField* text, CommonTextField* pin, CommonTextField* city) {
        text->setText(a.address);
        pin->setText(a.pincode);
        city->setText(a.city);
    };
    if (stored.billing)
        put(*stored.billing, billing, billingPincode, billingCity);
    if (stored.shipping) {
        put(*stored.shipping, shipping, shippingPincode, shippingCity);
        same->setChecked(false);
    }
    if (stored.openingBalance)
        opening->setText(*stored.openingBalance);
}

PartyForm PartyFormFields::build(const PartyEditForm& form) const
{
    return form.build(texts(), same->isChecked());
}

namespace party_form_fields {

CommonTextField* field(const QString& label, QWidget* parent, CommonTextField::KeyboardType kind,
                       std::function<std::optional<QString>(const QString&)> validator, int lines)
{
    CommonTextField::Options o;
    o.keyboardType = kind;
    o.validator = std::move(validator);
    o.maxLines = lines;
    return new CommonTextField(label, o, parent);
}

CommonDatePickerField* asOfField(QWidget* parent, PartyEditForm* form)
{
    CommonDatePickerField::Options d;
    d.label = loc("msAsOfDate");
    d.selectedDate = form->asOf();
    // The callback has to be in the options before the field exists, so it gets a shared holder
    // that is filled once the field is made. The QPointer inside turns null if the field is
    // deleted.
    auto shown = std::make_shared<QPointer<CommonDatePickerField>>();
    d.onDateSelected = [form, shown](const QDateTime& date) {
        form->setAsOf(date);
        if (*shown)
            (*shown)->setSelectedDate(date);
    };
    auto* field = new CommonDatePickerField(d, parent);
    *shown = field;
    field->setObjectName(QStringLiteral("partyAsOfDate"));
    return field;
}

QCoro::Task<void> addGroup(QWidget* face, PartyEditForm* form, PartyGroupCubit* groups)
{
    QPointer<QWidget> self(face);
    // Read before the wait, as the form may go away together with the face.
    const qint64 type = form->type();
    auto asking = showAddGroupDialog(face, type, groups);
    const auto name = co_await std::move(asking);
    if (!self || !name || name->isEmpty())
        co_return;
    // The name is set before the reload, so the form already knows which group to choose when the
    // list arrives.
    form->expectGroup(*name);
    groups->getGroups(type);
}

QCoro::Task<bool> submit(QWidget* face, QWidget* saveButton, bool* saving, std::shared_ptr<PartyCubit> parties,
                         std::optional<PartyModel> editing, PartyForm form, QString logStep)
{
    QPointer<QWidget> self(face);
    // Noted before editing is moved away below; it picks the success message.
    const bool edit = editing.has_value();
    *saving = true;
    saveButton->setEnabled(false);
    auto writing = PartyEditForm::submit(std::move(parties), std::move(editing), std::move(form), std::move(logStep));
    const PartyEditForm::SaveOutcome outcome = co_await std::move(writing);
    // saving and saveButton belong to the face, so neither can be touched once it is gone. The
    // result is then false even if the write succeeded.
    if (!self)
        co_return false;
    *saving = false;
    saveButton->setEnabled(true);
    // Errors are shown whether or not the party was saved, so one save can bring both error and
    // success messages.
    for (const QString& error : outcome.errors)
        CommonSnackbar::showError(error);
    if (!outcome.saved)
        co_return false;
    CommonSnackbar::showSuccess(edit ? loc("msPartyUpdated") : loc("msPartySaved"));
    co_return true;
}

} // namespace party_form_fields
