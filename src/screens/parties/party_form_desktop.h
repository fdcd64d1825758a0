#pragma once

#include "models/company_model.h"
#include "models/party_model.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QWidget>

#include <memory>
#include <optional>

class CommonDatePickerField;
class CommonTextField;
class PartyCubit;
class PartyGroupCubit;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;
struct PartyForm;

// The desktop party form: adds a customer or supplier (no party given) or changes one. Basic
// information, opening balance with its date and direction, credit limit, billing and shipping
// addresses. It closes with true after a save.
class PartyFormDesktop : public QWidget {
    Q_OBJECT
public:
    PartyFormDesktop(std::optional<PartyModel> party, qint64 partyType, std::shared_ptr<PartyCubit> parties,
                     QWidget* parent = nullptr);
    ~PartyFormDesktop() override;

    bool isEdit() const { return m_party.has_value(); }
    // Validates the fields; the failing ones show their messages.
    bool validate();
    // The values the form hands to the party holder.
    PartyForm collect() const;
    QCoro::Task<void> save();

    CommonTextField* nameField() const { return m_name; }
    CommonTextField* businessField() const { return m_business; }
    CommonTextField* emailField() const { return m_email; }
    CommonTextField* openingField() const { return m_opening; }
    CommonTextField* gstinField() const { return m_gstin; }
    CommonTextField* billingField() const { return m_billing; }
    CommonTextField* billingPincodeField() const { return m_billingPincode; }
    CommonTextField* shippingField() const { return m_shipping; }
    CustomSearchableDropdownDesktop<PartyGroupModel>* groupPick() const { return m_group; }
    QCheckBox* sameAsBilling() const { return m_same; }
    QRadioButton* toPayButton() const { return m_toPay; }
    CommonDatePickerField* asOfField() const { return m_asOf; }
    void setAsOfDate(const QDateTime& date) { m_asOfDate = date; }
    const std::optional<PartyGroupModel>& selectedGroup() const { return m_selectedGroup; }
    PartyGroupCubit* groupCubit() const { return m_groups.get(); }
    QCoro::Task<void> addGroup();
    // A new party's name starts as the text typed where the form was asked for.
    void presetName(const QString& typed);

protected:
    // Escape leaves the form as its back arrow does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onGroups();
    // An edited party's addresses and opening balance.
    void loadStored();
    void renderShipping();

    std::optional<PartyModel> m_party;
    qint64 m_type;
    std::shared_ptr<PartyCubit> m_parties;
    std::shared_ptr<PartyGroupCubit> m_groups;
    std::vector<StateModel> m_states;
    std::optional<StateModel> m_billingState;
    std::optional<StateModel> m_shippingState;
    std::optional<PartyGroupModel> m_selectedGroup;
    std::optional<QString> m_pendingGroup;
    bool m_groupChosen = false;
    QDateTime m_asOfDate;
    bool m_saving = false;

    CommonTextField* m_name;
    CommonTextField* m_business;
    CommonTextField* m_email;
    CommonTextField* m_mobile;
    CommonTextField* m_gstin;
    CustomSearchableDropdownDesktop<PartyGroupModel>* m_group;
    CommonTextField* m_opening;
    CommonDatePickerField* m_asOf;
    QRadioButton* m_toReceive;
    QRadioButton* m_toPay;
    CommonTextField* m_credit;
    CommonTextField* m_billing;
    CommonTextField* m_billingPincode;
    CommonTextField* m_billingCity;
    CustomSearchableDropdownDesktop<StateModel>* m_billingStatePick;
    QCheckBox* m_same;
    QWidget* m_shippingBox;
    CommonTextField* m_shipping;
    CommonTextField* m_shippingPincode;
    CommonTextField* m_shippingCity;
    CustomSearchableDropdownDesktop<StateModel>* m_shippingStatePick;
    QPushButton* m_saveButton;
};

// Opens the add form in a panel at the right (82 %); completes with the new party, or none.
QCoro::Task<std::optional<PartyModel>> showAddPartyDialog(QWidget* context, qint64 partyType, QString typedName = {});
