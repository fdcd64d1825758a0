#pragma once

#include "cubit/party/party_edit_form.h"
#include "cubit/party_group/party_group_cubit.h"
#include "generated/app_localizations.h"
#include "widgets/common/common_text_field.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class PartyCubit;
class CommonDatePickerField;
class QCheckBox;
class QWidget;

// The text fields both party form faces have, read and filled the same way.
struct PartyFormFields {
    // Basic information and the two amounts.
    CommonTextField *name = nullptr, *business = nullptr, *email = nullptr, *mobile = nullptr, *gstin = nullptr;
    CommonTextField *opening = nullptr, *credit = nullptr;
    // The billing and the shipping address.
    CommonTextField *billing = nullptr, *billingPincode = nullptr, *billingCity = nullptr;
    CommonTextField *shipping = nullptr, *shippingPincode = nullptr, *shippingCity = nullptr;
    QCheckBox* same = nullptr;

    // Gives the fields the object names tests find them by.
    void nameWidgets() const;
    PartyEditForm::Texts texts() const;
    // What the form starts with: the amounts, and for an edit the party's own texts.
    void fill(const PartyEditForm& form);
    // An edit's stored addresses and opening balance (a stored shipping address turns "same as
    // billing" off).
    void fillStored(const PartyEditForm::Stored& stored);
    PartyForm build(const PartyEditForm& form) const;
};

namespace party_form_fields {

// A text field of a party form.
CommonTextField* field(const QString& label, QWidget* parent, CommonTextField::KeyboardType kind = CommonTextField::KeyboardType::text,
                       std::function<std::optional<QString>(const QString&)> validator = {}, int lines = 1);

// The "As of Date" field; a chosen date is the form's.
CommonDatePickerField* asOfField(QWidget* parent, PartyEditForm* form);

// The "State" pick list of either face's dropdown.
template <class Pick>
Pick* statePick(QWidget* parent, std::function<void(std::optional<StateModel>)> onChanged)
{
    typename Pick::Options o;
    o.itemLabel = [](const StateModel& s) { return s.name; };
    o.onChanged = std::move(onChanged);
    o.config.labelText = loc("msState");
    o.config.hintText = loc("msSelectState");
    return new Pick(o, parent);
}

// The "Group" pick list with its "Add New Group" action.
template <class Pick>
Pick* groupPick(QWidget* parent, std::function<void(std::optional<PartyGroupModel>)> onChanged, std::function<void()> onAddNew)
{
    typename Pick::Options o;
    o.itemLabel = [](const PartyGroupModel& g) { return g.name; };
    o.onChanged = std::move(onChanged);
    o.config.labelText = loc("msGroup");
    o.config.hintText = loc("msSelectGroup");
    o.config.onAddNew = std::move(onAddNew);
    o.config.addNewText = loc("msAddNewGroup");
    auto* pick = new Pick(o, parent);
    pick->setObjectName(QStringLiteral("partyGroupPick"));
    return pick;
}

// Shows the states an edit's stored addresses name in the faces' state pick lists.
template <class Pick>
void showStoredStates(const PartyEditForm::Stored& stored, Pick* billing, Pick* shipping)
{
    if (stored.billing && stored.billing->state)
        billing->setSelectedItem(*stored.billing->state);
    if (stored.shipping && stored.shipping->state)
        shipping->setSelectedItem(*stored.shipping->state);
}

// A loaded group list into the face's pick list and the form's choice; true when a group just
// added was chosen.
template <class Pick>
bool showGroups(PartyEditForm& form, const PartyGroupCubit& groups, Pick* pick)
{
    const auto* loaded = std::get_if<PartyGroupLoaded>(&groups.state());
    if (!loaded)
        return false;
    pick->setItems(loaded->groupList);
    const bool awaited = form.takeGroups(loaded->groupList);
    pick->setSelectedItem(form.selectedGroup());
    return awaited;
}

// Asks for a new group's name; the form chooses it once the group list has it. Nothing happens
// when `face` closed meanwhile.
QCoro::Task<void> addGroup(QWidget* face, PartyEditForm* form, PartyGroupCubit* groups);

// A face's save once its checks passed: the holder's write with Save disabled, then the toasts of
// the outcome. True when the party was saved and `face` is still open.
QCoro::Task<bool> submit(QWidget* face, QWidget* saveButton, bool* saving, std::shared_ptr<PartyCubit> parties,
                         std::optional<PartyModel> editing, PartyForm form, QString logStep);

} // namespace party_form_fields
