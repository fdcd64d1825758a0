#pragma once

#include "models/account_model.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AddBankAccountCubit;
struct BankAccountForm;

// An opening balance as typed: blank is 0; none for text that is not a number.
std::optional<double> readOpeningBalance(const QString& text);

// "Enter a valid IFSC code (e.g., SBIN0123456)" unless blank or of the shape AAAA0XXXXXX (any
// case, blanks around allowed).
std::optional<QString> checkIfsc(const QString& text);

// What a bank account form starts with: for an edited account each print flag is on only when
// its stored value is true, the bank fields and the UPI id are filled under their flag, and the
// account's default mark is kept; a new account starts empty, dated now.
struct BankFormStart {
    QString name, openingBalance;
    QDateTime asOfDate;
    bool printBankDetails = false, printUpiQrCode = false, isDefault = false;
    QString accountHolderName, accountNumber, ifscCode, branchName, upiId;

    // The opening balance reloads as money ("5000.00"), every decimal kept that it has beyond two.
    static BankFormStart of(const std::optional<AccountModel>& account);
};

// What the user has in a bank account form's fields, as typed.
struct BankFormInput {
    QString name, openingBalance;
    QDateTime asOfDate;
    bool printBankDetails = false;
    QString accountHolderName, accountNumber, ifscCode, branchName;
    bool printUpiQrCode = false;
    QString upiId;
    bool isDefault = false; // read only where the layout has a default switch
};

// The rules of the bank and cash account forms, shared by their desktop and phone layouts: what a
// form starts with, the field checks, the account to save, and the save with its toasts. The
// layouts own the widgets and hand in what was typed.
class AccountFormLogic : public QObject {
    Q_OBJECT
public:
    // Where the two layouts differ.
    struct Face {
        bool checksIfsc = false;      // the IFSC code must have the form AAAA0XXXXXX
        bool hasDefaultSwitch = true; // else an edited account keeps its own default mark
    };
    static constexpr Face desktopFace{.checksIfsc = false, .hasDefaultSwitch = true};
    static constexpr Face phoneFace{.checksIfsc = true, .hasDefaultSwitch = false};

    // `holder`: the state holder to save through; none makes one of the form's own, closed with
    // the form.
    AccountFormLogic(std::optional<AccountModel> account, Face face, std::shared_ptr<AddBankAccountCubit> holder = nullptr,
                     QObject* parent = nullptr);
    ~AccountFormLogic() override;

    const std::optional<AccountModel>& account() const { return m_account; }
    const BankFormStart& start() const { return m_start; }
    AddBankAccountCubit* cubit() const { return m_cubit.get(); }
    bool isSaving() const { return m_saving; }

    // The field checks: none when the text passes.
    static std::optional<QString> nameRule(const QString& text);
    static std::optional<QString> openingRule(const QString& text);
    static std::optional<QString> accountNumberRule(bool printBankDetails, const QString& text);
    static std::optional<QString> upiRule(bool printUpiQrCode, const QString& text);
    // The IFSC code's check of this layout; empty where the code is not checked.
    std::function<std::optional<QString>(const QString&)> ifscRule() const;

    // The account to save from what was typed: the texts trimmed, the IFSC code in upper case,
    // the opening balance read (0 when blank or not a number).
    BankAccountForm bankForm(const BankFormInput& input) const;

    // Saves once and tells the user the outcome ("Bank account saved successfully!" or the
    // failure's message); true when saved. The form must be shown still when it ends.
    QCoro::Task<bool> saveBank(BankAccountForm form);
    // Saves the cash account's opening balance and its date; the account keeps its name.
    QCoro::Task<bool> saveCash(QDateTime asOfDate, QString openingText);

private:
    // After a save: the toast of the holder's outcome; true when it saved.
    bool settle(const QString& savedMessage);

    std::optional<AccountModel> m_account;
    Face m_face;
    std::shared_ptr<AddBankAccountCubit> m_cubit;
    bool m_ownsHolder = false;
    BankFormStart m_start;
    bool m_saving = false;
};
