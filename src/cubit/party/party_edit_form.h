#pragma once

#include "cubit/party/party_cubit.h"
#include "models/company_model.h"
#include "models/party_model.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The party form, the same behind the desktop panel and the phone page: the checks of its fields,
// what its fields start with, the states, group, direction and date it holds, the stored
// addresses and opening balance it reads for an edit, and the party it hands to the party holder
// (every stored field the form does not show is kept by the holder's update). Only the widgets
// differ between the two faces.
class PartyEditForm {
public:
    // The text fields as typed.
    struct Texts {
        QString name, businessName, email, mobileNo, gstin, openingBalance, creditLimit;
        QString billingAddress, billingPincode, billingCity;
        QString shippingAddress, shippingPincode, shippingCity;
    };
    // A stored address as its three fields show it, and the state it names (none when the state
    // list lacks it).
    struct AddressTexts {
        QString address, pincode, city;
        std::optional<StateModel> state;
    };
    // What the stored addresses and opening balance gave an edit. A stored shipping address turns
    // "same as billing" off.
    struct Stored {
        std::optional<AddressTexts> billing;
        std::optional<AddressTexts> shipping;
        std::optional<QString> openingBalance;
        bool hasDate = false;
    };
    // How a save ended: saved, or the texts to show as errors in this order (an exception's
    // text, then the holder's failure).
    struct SaveOutcome {
        bool saved = false;
        std::vector<QString> errors;
    };

    // "Name is Required" for a name blank after trimming (the phone form).
    static std::optional<QString> checkName(const QString& text);
    // The same check with the desktop form's short message, "Required".
    static std::optional<QString> checkNameShort(const QString& text);
    // A business name of blanks only is refused; an empty one passes.
    static std::optional<QString> checkBusinessName(const QString& text);
    // An email passes when blank, else through the shared email check.
    static std::optional<QString> checkEmail(const QString& text);
    // A blank mobile number passes; else the trimmed text must be exactly ten digits.
    static std::optional<QString> checkMobile(const QString& text);
    // A blank GSTIN passes; else the trimmed, upper-cased text must be a GSTIN of 15 characters.
    static std::optional<QString> checkGstin(const QString& text);
    // The name a new party's form starts with when it is opened from a party box where the user
    // typed a name that matched nobody: the typed text, trimmed.
    static QString nameFromTyped(const QString& typed);

    // `party` makes it an edit of that party; `face` ("Desktop", "Mobile") names the form in the
    // log, as "[Party] EditPartyScreenMobile". Reads the state list through `parties` (a failure
    // is logged), and later the edited party's addresses and opening balance.
    PartyEditForm(std::shared_ptr<const PartyCubit> parties, std::optional<PartyModel> party, qint64 partyType, const QString& face);

    bool isEdit() const { return m_party.has_value(); }
    const std::optional<PartyModel>& party() const { return m_party; }
    // 1 customer, 2 supplier.
    qint64 type() const { return m_type; }
    const QString& logTag() const { return m_tag; }
    const std::vector<StateModel>& states() const { return m_states; }

    // The stored party's own texts; the amounts "0.00" for a new party.
    Texts startTexts() const;
    // Reads an edit's addresses and opening balance; takes the states, direction and date they
    // name. A failed read is logged and leaves its part as it was.
    Stored loadStored();

    // A new party opens on its kind's side (a customer to receive, a supplier to pay); an edited
    // one on its stored direction.
    bool toReceive() const { return m_toReceive; }
    void setToReceive(bool on) { m_toReceive = on; }
    const QDateTime& asOf() const { return m_asOf; }
    void setAsOf(const QDateTime& at) { m_asOf = at; }
    const std::optional<StateModel>& billingState() const { return m_billingState; }
    void pickBillingState(std::optional<StateModel> s) { m_billingState = std::move(s); }
    const std::optional<StateModel>& shippingState() const { return m_shippingState; }
    void pickShippingState(std::optional<StateModel> s) { m_shippingState = std::move(s); }
    // A GSTIN names the party's state in its first two digits: while the billing state is empty
    // it takes that state, which is returned for the face to show.
    std::optional<StateModel> takeStateOfGstin(const QString& gstin);

    const std::optional<PartyGroupModel>& selectedGroup() const { return m_selectedGroup; }
    void pickGroup(std::optional<PartyGroupModel> g) { m_selectedGroup = std::move(g); }
    // A group just added by name: chosen once a loaded list has it.
    void expectGroup(const QString& name) { m_pendingGroup = name; }
    // A loaded group list: chooses the awaited group, or at the first list the edited party's own
    // group (none when it is gone). True when the awaited group was chosen.
    bool takeGroups(const std::vector<PartyGroupModel>& groups);

    // The values handed to the party holder: texts trimmed (blank ones absent), the GSTIN in
    // capitals, amounts read as numbers (0 for anything else, never below 0), the billing address
    // copied for shipping when they are the same, and the edited party's group kept when none was
    // chosen.
    PartyForm build(const Texts& typed, bool shippingSameAsBilling) const;
    // Adds or updates the party through `parties`; a thrown error is logged under `logStep`
    // ("... _save catch ...").
    static QCoro::Task<SaveOutcome> submit(std::shared_ptr<PartyCubit> parties, std::optional<PartyModel> editing, PartyForm form,
                                           QString logStep);

private:
    std::optional<StateModel> stateOf(const std::optional<QString>& id) const;

    std::shared_ptr<const PartyCubit> m_parties;
    std::optional<PartyModel> m_party;
    qint64 m_type;
    QString m_tag;
    std::vector<StateModel> m_states;
    std::optional<StateModel> m_billingState, m_shippingState;
    std::optional<PartyGroupModel> m_selectedGroup;
    std::optional<QString> m_pendingGroup;
    // The first loaded group list has settled an edit's group; a new party starts on its kind's
    // side.
    bool m_groupChosen = false, m_toReceive = true;
    QDateTime m_asOf;
};
