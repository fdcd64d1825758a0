#pragma once

#include "models/account_model.h"
#include "models/party_model.h"
#include "models/stored_codes.h"
#include "models/transaction_model.h"
#include "screens/payments/shared/payment_link.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class AccountCubit;
class PartyCubit;
class PaymentCubit;
class PrefixSettingsCubit;
struct PaymentHistoryArgs;
struct PaymentLinkArgs;

// What the payment entry form is opened for; fixed for the form's life.
struct PaymentFormArgs {
    qint64 paymentType = code(PaymentDirection::paymentIn);
    std::optional<TransactionModel> payment; // the payment being changed
    std::optional<QString> purchaseId;
    std::optional<QString> saleId;
    bool isPurchaseSalePayment = false; // pays the open balance of that one document
    std::optional<PartyModel> party;
};

// The state and rules of the payment entry form, shared by its layouts: what it starts with, the
// amount boxes kept in step, the links chosen in the link dialog, the checks and the save. The
// layouts draw it and write the user's input into it; everything it changes ends in `changed`.
class PaymentFormLogic : public QObject {
    Q_OBJECT
public:
    static inline const QString kChequeEntry = QStringLiteral("__CHEQUE_PAYMENT__");
    enum class Field { party, receiptNo, date, chequeNo, amount };
    enum class SaveOutcome { saved, invalid, refused, failed, busy };

    explicit PaymentFormLogic(PaymentFormArgs args, QObject* parent = nullptr);
    ~PaymentFormLogic() override;

    // Starts the loads of parties, accounts and prefixes, fills the form from the payment or the
    // document, and proposes a receipt number for a new payment in.
    void initialize();

    // --- what the layouts write ----------------------------------------------------------------
    void setAmountText(const QString& text);
    void setReceiptNo(const QString& text);
    void setReference(const QString& text);
    void setChequeNo(const QString& text);
    void setNotes(const QString& text);
    void setPaymentDate(const QDateTime& date);
    // A party change drops links made for the party chosen before.
    void selectParty(const std::optional<QString>& partyId);
    // An account id or kChequeEntry.
    void chooseAccount(const QString& entry);
    // A prefix id or "NONE"; proposes the next number of its series.
    QCoro::Task<void> selectPrefix(QString prefixId);
    void searchParties(const QString& text);
    // The link dialog's result; an empty list changes nothing.
    void handleLinkedPaymentData(const std::vector<PaymentLinkEntry>& entries);
    QCoro::Task<void> generateOrderNumber();
    void calculateTotal();

    // The field checks; a failing field maps to its message.
    std::map<Field, QString> validateFields() const;
    // Checks and saves once (a second call while one runs does nothing) and tells the user the
    // outcome.
    QCoro::Task<SaveOutcome> savePayment();

    // --- what the layouts read -----------------------------------------------------------------
    const PaymentFormArgs& args() const { return m_args; }
    bool isEditMode() const { return m_args.payment.has_value(); }
    bool isBillMode() const { return m_args.isPurchaseSalePayment; }
    bool isSaving() const { return m_saving; }
    bool partyLocked() const { return m_args.payment || m_args.saleId || m_args.purchaseId; }
    bool shouldShowPaymentHistoryButton() const;
    bool shouldShowLinkPaymentButton() const;

    const QString& receiptNo() const { return m_receiptNo; }
    const QString& reference() const { return m_reference; }
    const QString& amountText() const { return m_amount; }
    const QString& totalAmountText() const { return m_totalAmountText; }
    const QString& balanceDueText() const { return m_balanceDueText; }
    const QString& balanceText() const { return m_balanceText; }
    const QString& chequeNo() const { return m_chequeNo; }
    const QString& linkedAmountText() const { return m_linkedAmount; }
    const std::optional<QString>& selectedPartyId() const { return m_selectedPartyId; }
    const std::optional<QString>& selectedAccountId() const { return m_selectedAccountId; }
    const std::optional<QString>& selectedPrefixId() const { return m_selectedPrefixId; }
    const QDateTime& paymentDate() const { return m_paymentDate; }
    std::optional<qint64> paymentMode() const { return m_paymentMode; }
    bool isCheque() const { return m_paymentMode == PaymentLineType::cheque; }
    // The entry the account pick shows: kChequeEntry while paying by cheque.
    std::optional<QString> accountPickValue() const;
    double totalAmount() const { return m_totalAmount; }
    double billBalanceDue() const { return m_billBalanceDue; }
    double balanceAmount() const { return m_balanceAmount; }
    const std::vector<PaymentLinkEntry>& linkedTransactions() const { return m_links; }
    const std::vector<PartyModel>& partyList() const { return m_partyList; }
    const std::vector<AccountModel>& accountList() const { return m_accountList; }
    bool partiesLoaded() const { return m_partiesLoaded; }
    bool accountsLoaded() const { return m_accountsLoaded; }
    // The chosen party: from the pick's list, else the one remembered when it was chosen.
    std::optional<PartyModel> selectedParty() const;
    int formVersion() const { return m_version; }
    // The last message the form showed as an error toast (tests and logs).
    const QString& lastError() const { return m_lastError; }

    PrefixSettingsCubit* prefixSettingsCubit() const { return m_prefixes.get(); }
    PartyCubit* partyCubit() const { return m_parties.get(); }

    // The word of the amount messages: "received" (payment in) or "paid".
    QString amountWord() const;

    // --- what both layouts' controls ask -------------------------------------------------------
    // A party's shown text: its business name when it has one, else its name.
    static QString partyLabel(const PartyModel& party);
    // The account pick's text of an entry: "Cheque" for kChequeEntry, else the account's name.
    QString accountLabel(const QString& entry) const;
    // The party pick's list: the loaded page, with the chosen party first when the page lacks it.
    std::vector<PartyModel> partyPickItems() const;
    // The account pick's entries: the accounts' ids in their order, then kChequeEntry.
    std::vector<QString> accountPickEntries() const;
    // How an amount that is typed but not a number above 0 is told.
    enum class BadAmount { ownMessage, asMissing };
    // The message for an amount text ("" when it passes): empty text asks for the amount received
    // or paid; a bad one gets "Please enter a valid amount", or with asMissing the same message
    // as empty text.
    static QString amountMessage(const QString& text, qint64 paymentType, BadAmount bad);
    // What the link dialog opens with: the chosen party (or a placeholder when the loaded page
    // lacks it) and the amount typed. None, after an error toast, without a party or an amount
    // that passes.
    std::optional<PaymentLinkArgs> linkDialogArgs(BadAmount bad) const;
    // What the history dialog opens with; none without a chosen party.
    std::optional<PaymentHistoryArgs> historyArgs() const;
    // Adds a payment-in prefix through `holder`; once it is taken and read back, picks it and
    // proposes the first number of its series. A refused prefix changes nothing; an error is
    // logged after `failureLog` and told.
    QCoro::Task<void> addPrefix(PrefixSettingsCubit* holder, QString text, QString failureLog);

    // Where the party of a form opened without one is looked up.
    enum class PartyLookup { document, documentOrPayment };
    // Fills `args.party`, when it is missing, with the party of the sale or purchase (and with
    // documentOrPayment, of the payment being changed); a failed look-up is logged after
    // `failureLog` and leaves it empty.
    static void findParty(PaymentFormArgs& args, PartyLookup lookup, const QString& failureLog);

signals:
    void changed();
    void listsChanged();

private:
    void bump();
    void showError(const QString& message);
    void prefillFormFields();
    void loadExistingLinkedTransactions();
    void loadPaymentAccount();
    void loadDocumentData(bool sale);
    void prepareLinkData();
    void onParties();
    void onAccounts();

    PaymentFormArgs m_args;
    std::shared_ptr<PartyCubit> m_parties;
    std::shared_ptr<AccountCubit> m_accounts;
    std::shared_ptr<PrefixSettingsCubit> m_prefixes;

    QString m_receiptNo;
    QString m_linkedAmount;
    QString m_reference;
    QString m_amount;
    QString m_totalAmountText;
    QString m_balanceDueText;
    QString m_balanceText;
    QString m_chequeNo;
    QString m_notes;
    std::optional<QString> m_selectedPartyId;
    std::optional<PartyModel> m_selectedParty;
    // The party search as last typed (trimmed); empty: the list is the first page of parties.
    QString m_partySearch;
    std::optional<QString> m_selectedAccountId;
    std::optional<QString> m_selectedPrefixId;
    QDateTime m_paymentDate;
    QDateTime m_loadedDate; // the stored payment's date, as the form showed it
    std::optional<QDateTime> m_storedChequeDate; // the stored cheque's own date
    std::optional<qint64> m_paymentMode;
    double m_totalAmount = 0.0;
    double m_billBalanceDue = 0.0;
    double m_balanceAmount = 0.0;
    double m_documentDue = 0.0; // outside bill mode: what the pre-linked document still owes
    std::vector<PartyModel> m_partyList;
    std::vector<AccountModel> m_accountList;
    std::vector<PaymentLinkEntry> m_links;
    bool m_partiesLoaded = false;
    bool m_accountsLoaded = false;
    bool m_saving = false;
    bool m_inCalculate = false;
    int m_version = 0;
    QString m_lastError;
};
