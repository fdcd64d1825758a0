#pragma once

#include "cubit/party/party_edit_form.h"
#include "models/company_model.h"
#include "models/party_model.h"
#include "screens/parties/party_form_fields.h"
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

// The desktop party form: adds a customer or supplier (no party given) or changes one. Basic
// information, opening balance with its date and direction, credit limit, billing and shipping
// addresses. It closes with true after a save.
class PartyFormDesktop : public QWidget {
    Q_OBJECT
public:
    PartyFormDesktop(std::optional<PartyModel> party, qint64 partyType, std::shared_ptr<PartyCubit> parties,
                     QWidget* parent = nullptr);
    ~PartyFormDesktop() override;

    bool isEdit() const { return m_form.isEdit(); }
    // Validates the fields; the failing ones show their messages.
    bool validate();
    // The values the form hands to the party holder.
    PartyForm collect() const;
    QCoro::Task<void> save();

    CommonTextField* nameField() const { return m_f.name; }
    CommonTextField* businessField() const { return m_f.business; }
    CommonTextField* emailField() const { return m_f.email; }
    CommonTextField* openingField() const { return m_f.opening; }
    CommonTextField* gstinField() const { return m_f.gstin; }
    CommonTextField* billingField() const { return m_f.billing; }
    CommonTextField* billingPincodeField() const { return m_f.billingPincode; }
    CommonTextField* shippingField() const { return m_f.shipping; }
    CustomSearchableDropdownDesktop<PartyGroupModel>* groupPick() const { return m_group; }
    QCheckBox* sameAsBilling() const { return m_f.same; }
    QRadioButton* toPayButton() const { return m_toPay; }
    CommonDatePickerField* asOfField() const { return m_asOf; }
    void setAsOfDate(const QDateTime& date) { m_form.setAsOf(date); }
    const std::optional<PartyGroupModel>& selectedGroup() const { return m_form.selectedGroup(); }
    PartyGroupCubit* groupCubit() const { return m_groups.get(); }
    QCoro::Task<void> addGroup();
    // A new party's name starts as the text typed where the form was asked for.
    void presetName(const QString& typed);

protected:
    // Escape leaves the form as its back arrow does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // An edited party's addresses and opening balance.
    void loadStored();
    void renderShipping();

    std::shared_ptr<PartyCubit> m_parties;
    PartyEditForm m_form;
    std::shared_ptr<PartyGroupCubit> m_groups;
    bool m_saving = false;

    PartyFormFields m_f;
    CustomSearchableDropdownDesktop<PartyGroupModel>* m_group;
    CommonDatePickerField* m_asOf;
    QRadioButton* m_toReceive;
    QRadioButton* m_toPay;
    CustomSearchableDropdownDesktop<StateModel>* m_billingStatePick;
    QWidget* m_shippingBox;
    CustomSearchableDropdownDesktop<StateModel>* m_shippingStatePick;
    QPushButton* m_saveButton;
};

// Opens the add form in a panel at the right (82 %); completes with the new party, or none.
QCoro::Task<std::optional<PartyModel>> showAddPartyDialog(QWidget* context, qint64 partyType, QString typedName = {});
