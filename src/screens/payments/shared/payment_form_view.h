#pragma once

#include "generated/app_localizations.h"
#include "screens/payments/shared/payment_form_logic.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class CommonDatePickerField;
class CommonTextField;
class QPushButton;
class QWidget;

// The controls that the desktop payment panel and the phone payment page draw alike from the form
// (PaymentFormLogic); each layout builds them in its own places and looks. `rendering` is the
// layout's flag that is set while it writes the form's values into its controls: what the
// controls report then is not the user's input.
namespace payment_form_view {

// The party pick: parties by their shown text, searched through the form, locked where the form
// keeps its party.
template <typename Options>
void partyPick(Options& o, PaymentFormLogic* logic, const bool& rendering)
{
    const bool* quiet = &rendering;
    o.itemLabel = &PaymentFormLogic::partyLabel;
    o.onChanged = [logic, quiet](std::optional<PartyModel> p) {
        if (!*quiet)
            logic->selectParty(p ? p->id : std::nullopt);
    };
    o.config.labelText = loc("msPaySelectParty");
    o.config.hintText = loc("msPaySearchParty");
    o.config.filterLocally = false;
    o.config.onSearchChanged = [logic](const QString& text) { logic->searchParties(text); };
    o.config.enabled = !logic->partyLocked();
    o.selectedItem = logic->args().party;
}

// The account pick: the accounts, then the cheque entry; typing filters them.
template <typename Options>
void accountPick(Options& o, PaymentFormLogic* logic, const bool& rendering)
{
    const bool* quiet = &rendering;
    o.itemLabel = [logic](const QString& entry) { return logic->accountLabel(entry); };
    o.onChanged = [logic, quiet](std::optional<QString> entry) {
        if (entry && !*quiet)
            logic->chooseAccount(*entry);
    };
    o.config.filterLocally = true;
}

// The picks' lists and choices as the form has them.
template <typename PartyPick, typename AccountPick>
void fillPicks(const PaymentFormLogic& logic, PartyPick* party, AccountPick* account)
{
    party->setItems(logic.partyPickItems());
    party->setSelectedItem(logic.selectedParty());
    account->setItems(logic.accountPickEntries());
    account->setSelectedItem(logic.accountPickValue());
}

template <typename PartyPick, typename AccountPick>
void selectInPicks(const PaymentFormLogic& logic, PartyPick* party, AccountPick* account)
{
    account->setSelectedItem(logic.accountPickValue());
    party->setSelectedItem(logic.selectedParty());
}

// A one-line text field that hands what is typed to `write`.
CommonTextField* inputField(const QString& label, QWidget* parent, const bool& rendering, std::function<void(const QString&)> write);
// The amount received or paid (decimal keyboard), checked by `check` where the layout checks it
// as it is typed.
CommonTextField* amountField(PaymentFormLogic* logic, QWidget* parent, const bool& rendering, const QString& label,
                             std::function<std::optional<QString>(const QString&)> check = {});
void setIfDifferent(CommonTextField* field, const QString& text);

// The controls of both layouts that show the form's values.
struct Controls {
    CommonDatePickerField* date = nullptr;
    CommonTextField *reference = nullptr, *chequeNo = nullptr; // the one the payment mode asks for shows
    CommonTextField *balanceDue = nullptr, *amount = nullptr, *balance = nullptr, *total = nullptr;
    QPushButton *linkButton = nullptr, *historyButton = nullptr;
    QWidget* saveButton = nullptr;
};
// What either payment layout holds of the form: the form itself, its party and account picks in
// the layout's dropdown, the controls that show its values and the flag set while the layout
// writes them.
template <template <typename> class Dropdown>
class Face {
public:
    PaymentFormLogic* logic() const { return m_logic; }
    Dropdown<PartyModel>* partyPick() const { return m_party; }
    Dropdown<QString>* accountPick() const { return m_account; }
    CommonTextField* amountField() const { return m_shown.amount; }

protected:
    explicit Face(PaymentFormLogic* logic)
        : m_logic(logic)
    {
    }

    PaymentFormLogic* m_logic;
    Dropdown<PartyModel>* m_party = nullptr;
    Dropdown<QString>* m_account = nullptr;
    Controls m_shown;
    bool m_rendering = false;
};

// Writes the form's values into the controls: the date, the reference or the cheque number, the
// amount boxes, which buttons show, and Save disabled while a save runs.
void show(const PaymentFormLogic& logic, const Controls& c);

// Which layout a control serves, where the two open different dialogs or log in their own words.
enum class Layout { desktop, phone };
// Link Payment: checks the party and the amount (the phone asks for the amount also when it is
// not a number above 0), opens the layout's link dialog over `form` and hands a non-empty choice
// to the form. An error is logged and told while the form is shown.
QCoro::Task<void> linkPayments(QWidget* form, PaymentFormLogic* logic, Layout layout);
// Payment History: opens the history dialog over `form` when a party is chosen.
QCoro::Task<void> showHistory(QWidget* form, const PaymentFormLogic* logic);

} // namespace payment_form_view
