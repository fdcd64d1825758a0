#pragma once

#include "cubit/party/party_edit_form.h"
#include "models/company_model.h"
#include "models/party_model.h"
#include "screens/parties/party_form_fields.h"
#include "widgets/common/custom_searchable_dropdown_mobile.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QWidget>

#include <memory>
#include <optional>

class AppBarSaveButton;
class CommonDatePickerField;
class CommonTextField;
class PartyCubit;
class PartyGroupCubit;
class QCheckBox;
class QPushButton;
class QToolButton;

// The phone party form: adds a customer or supplier (no party given) or changes one, on one
// scrolling page of section cards (basic information, opening balance with its direction, credit
// control, addresses). Both forms check the mobile number and the GSTIN. Save is pressed in the
// page bar and stays disabled while a save runs; the page closes with true after a save.
class PartyFormMobile : public QWidget {
    Q_OBJECT
public:
    PartyFormMobile(std::optional<PartyModel> party, qint64 partyType, std::shared_ptr<PartyCubit> parties,
                    std::shared_ptr<PartyGroupCubit> groups, QWidget* parent = nullptr);
    ~PartyFormMobile() override;

    bool isEdit() const { return m_form.isEdit(); }
    QString title() const;
    // The bar's Save button (the caller puts it in the page bar).
    AppBarSaveButton* saveButton() const { return m_saveButton; }
    bool validate();
    QCoro::Task<void> saveParty();
    QCoro::Task<void> pickContact();
    QCoro::Task<void> addGroup();
    bool isSaving() const { return m_saving; }

    CommonTextField* nameField() const { return m_f.name; }
    CommonTextField* businessField() const { return m_f.business; }
    CommonTextField* emailField() const { return m_f.email; }
    CommonTextField* mobileField() const { return m_f.mobile; }
    CommonTextField* gstinField() const { return m_f.gstin; }
    CommonTextField* openingField() const { return m_f.opening; }
    CommonTextField* creditField() const { return m_f.credit; }
    QPushButton* toReceiveButton() const { return m_toReceiveButton; }
    QPushButton* toPayButton() const { return m_toPayButton; }
    QToolButton* contactButton() const { return m_contact; }
    QCheckBox* sameAsBilling() const { return m_f.same; }
    bool toReceive() const { return m_form.toReceive(); }
    // A new party's name starts as the text typed where the form was asked for.
    void presetName(const QString& typed);
    const std::optional<PartyGroupModel>& selectedGroup() const { return m_form.selectedGroup(); }
    PartyGroupCubit* groupCubit() const { return m_groups.get(); }
    CustomSearchableDropdownMobile<PartyGroupModel>* groupPick() const { return m_group; }

private:
    void onGroups();
    void setToReceive(bool on);
    void renderShipping();

    std::shared_ptr<PartyCubit> m_parties;
    PartyEditForm m_form;
    std::shared_ptr<PartyGroupCubit> m_groups;
    bool m_ownGroups = false;
    bool m_saving = false;

    AppBarSaveButton* m_saveButton;
    PartyFormFields m_f;
    QToolButton* m_contact = nullptr;
    CustomSearchableDropdownMobile<PartyGroupModel>* m_group;
    CommonDatePickerField* m_asOf;
    QPushButton* m_toReceiveButton;
    QPushButton* m_toPayButton;
    CustomSearchableDropdownMobile<StateModel>* m_billingStatePick;
    QWidget* m_shippingBox;
    CustomSearchableDropdownMobile<StateModel>* m_shippingStatePick;
};

// The add form of the phone layout.
class AddPartyScreenMobile : public PartyFormMobile {
    Q_OBJECT
public:
    AddPartyScreenMobile(qint64 partyType, std::shared_ptr<PartyCubit> parties, std::shared_ptr<PartyGroupCubit> groups,
                         QWidget* parent = nullptr)
        : PartyFormMobile(std::nullopt, partyType, std::move(parties), std::move(groups), parent)
    {
    }
};

// The edit form of the phone layout.
class EditPartyScreenMobile : public PartyFormMobile {
    Q_OBJECT
public:
    EditPartyScreenMobile(PartyModel party, qint64 partyType, std::shared_ptr<PartyCubit> parties, std::shared_ptr<PartyGroupCubit> groups,
                          QWidget* parent = nullptr)
        : PartyFormMobile(std::move(party), partyType, std::move(parties), std::move(groups), parent)
    {
    }
};

// Pushes the phone add form as a full page over `context` with a fresh party holder; completes
// with the created party, or none.
QCoro::Task<std::optional<PartyModel>> showAddPartyDialogMobile(QWidget* context, qint64 partyType, QString typedName = {});
// Pushes a built form as a page (its Save in the bar); true after a save.
QCoro::Task<bool> pushPartyForm(QWidget* context, PartyFormMobile* form);
