#pragma once

#include "models/company_model.h"
#include "models/party_model.h"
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

    bool isEdit() const { return m_party.has_value(); }
    QString title() const;
    // The bar's Save button (the caller puts it in the page bar).
    AppBarSaveButton* saveButton() const { return m_saveButton; }
    bool validate();
    QCoro::Task<void> saveParty();
    QCoro::Task<void> pickContact();
    QCoro::Task<void> addGroup();
    bool isSaving() const { return m_saving; }

    CommonTextField* nameField() const { return m_name; }
    CommonTextField* businessField() const { return m_business; }
    CommonTextField* emailField() const { return m_email; }
    CommonTextField* mobileField() const { return m_mobile; }
    CommonTextField* gstinField() const { return m_gstin; }
    CommonTextField* openingField() const { return m_opening; }
    CommonTextField* creditField() const { return m_credit; }
    QPushButton* toReceiveButton() const { return m_toReceiveButton; }
    QPushButton* toPayButton() const { return m_toPayButton; }
    QToolButton* contactButton() const { return m_contact; }
    QCheckBox* sameAsBilling() const { return m_same; }
    bool toReceive() const { return m_toReceive; }
    // A new party's name starts as the text typed where the form was asked for.
    void presetName(const QString& typed);
    const std::optional<PartyGroupModel>& selectedGroup() const { return m_selectedGroup; }
    PartyGroupCubit* groupCubit() const { return m_groups.get(); }
    CustomSearchableDropdownMobile<PartyGroupModel>* groupPick() const { return m_group; }

private:
    void onGroups();
    void setToReceive(bool on);
    void renderShipping();

    std::optional<PartyModel> m_party;
    qint64 m_type;
    std::shared_ptr<PartyCubit> m_parties;
    std::shared_ptr<PartyGroupCubit> m_groups;
    bool m_ownGroups = false;
    std::vector<StateModel> m_states;
    std::optional<StateModel> m_billingState;
    std::optional<StateModel> m_shippingState;
    std::optional<PartyGroupModel> m_selectedGroup;
    std::optional<QString> m_pendingGroup;
    bool m_groupChosen = false;
    bool m_toReceive = true;
    bool m_saving = false;
    QDateTime m_asOfDate;
    QString m_tag;

    AppBarSaveButton* m_saveButton;
    CommonTextField* m_name;
    QToolButton* m_contact = nullptr;
    CommonTextField* m_business;
    CommonTextField* m_email;
    CommonTextField* m_mobile;
    CommonTextField* m_gstin;
    CustomSearchableDropdownMobile<PartyGroupModel>* m_group;
    CommonTextField* m_opening;
    CommonDatePickerField* m_asOf;
    QPushButton* m_toReceiveButton;
    QPushButton* m_toPayButton;
    CommonTextField* m_credit;
    CommonTextField* m_billing;
    CommonTextField* m_billingPincode;
    CommonTextField* m_billingCity;
    CustomSearchableDropdownMobile<StateModel>* m_billingStatePick;
    QCheckBox* m_same;
    QWidget* m_shippingBox;
    CommonTextField* m_shipping;
    CommonTextField* m_shippingPincode;
    CommonTextField* m_shippingCity;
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
