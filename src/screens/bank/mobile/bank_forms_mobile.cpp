/*
 * Builds the two phone account forms, bank and cash, and the functions that push them as pages. A
 * form fills its fields from an AccountFormLogic and hands its save button to the page bar. A tap
 * on that button checks the input, saves through a shared helper and closes the page with true.
 * The push functions wait for that page result and turn it into a bool, so a caller knows whether
 * to load its data again.
 */
#include "screens/bank/mobile/bank_forms_mobile.h"

#include "cubit/add_bank_account/add_bank_account_cubit.h"
#include "generated/app_localizations.h"
#include "screens/payments/mobile/money_phone_page.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "widgets/common/app_bar_save_button.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/one_line_field.h"
#include "widgets/common/section_card.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The validator is moved on to oneLineField; left out, it is an empty function, which is how the
// holder and branch fields go without a rule.
CommonTextField* textField(const QString& label, QWidget* parent, std::function<std::optional<QString>(const QString&)> validator = {},
                           CommonTextField::KeyboardType kind = CommonTextField::KeyboardType::text)
{
    auto* field = oneLineField(label, parent, std::move(validator), kind);
    money_phone::touchHeight(field);
    return field;
}

// Takes the date by reference because the forms pass their m_asOf member here, and the bank form's
// collect() reads that same member when it saves.
CommonDatePickerField* dateField(QDateTime& asOf, QWidget* parent)
{
    auto* field = asOnField(asOf, parent);
    money_phone::touchHeight(field);
    return field;
}

QString switchStyle()
{
    return QStringLiteral("QCheckBox{spacing:12px;min-height:40px;}");
}

} // namespace

// m_asOf reads its start value through m_logic, so m_logic has to be initialised first; the order
// of the two members in the class ensures this. The logic is a child of the form and is deleted
// with it.
AddBankScreenMobile::AddBankScreenMobile(std::optional<AccountModel> account, QWidget* parent)
    : QWidget(parent)
    , m_logic(new AccountFormLogic(std::move(account), AccountFormLogic::phoneFace, nullptr, this))
    , m_asOf(m_logic->start().asOfDate)
{
    setObjectName(QStringLiteral("addBankScreenMobile"));
    loggerDavuveZaz().info(QStringLiteral("[Bank] AddBankScreenMobile initState add/edit account(")
                           + (m_logic->account() ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(")"));
    // QCoro tasks start running as soon as they are called, so the save goes on although the click
    // handler drops the returned task.
    m_saveButton = new AppBarSaveButton([this] { save(); }, loc("msSave"), this);
    m_saveButton->setObjectName(QStringLiteral("accountSave"));
    // Hidden while it is still a plain child of the form; showAddBankScreenMobile passes it to the
    // page as a bar action.
    m_saveButton->hide();
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 24);
    root->setSpacing(12);

    // The fields live in m_fields, which fill(), validate() and input() work on together, so a new
    // field must be stored there to take part in loading and saving.
    BankFormFields& f = m_fields;
    QVBoxLayout* bank = nullptr;
    QWidget* bankBox = money_phone::column(this, bank);
    f.name = textField(loc("pmnBankNameLabel"), bankBox, &AccountFormLogic::nameRule);
    f.name->setObjectName(QStringLiteral("bankName"));
    bank->addWidget(f.name);
    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    f.opening = textField(loc("openingBalance"), bankBox, &AccountFormLogic::openingRule, CommonTextField::KeyboardType::decimal);
    f.opening->setObjectName(QStringLiteral("bankOpening"));
    m_date = dateField(m_asOf, bankBox);
    row->addWidget(f.opening, 1, Qt::AlignTop);
    row->addWidget(m_date, 1, Qt::AlignTop);
    bank->addLayout(row);
    root->addWidget(new SectionCard(FrameIcons::pixmap(FrameIcons::Icon::accountBalance, 20, AppColors::primaryBlue), loc("msBankDetails"), bankBox, this));

    QVBoxLayout* print = nullptr;
    QWidget* printBox = money_phone::column(this, print);
    f.printBank = new QCheckBox(loc("msPrintBankDetails"), printBox);
    f.printBank->setObjectName(QStringLiteral("bankPrintDetails"));
    f.printUpi = new QCheckBox(loc("msPrintUpiQr"), printBox);
    f.printUpi->setObjectName(QStringLiteral("bankPrintUpi"));
    for (auto* c : {f.printBank, f.printUpi}) {
        c->setStyleSheet(switchStyle());
        print->addWidget(c);
    }
    // Holder, account number, IFSC and branch share one container, so rebuild() shows or hides the
    // four with a single call.
    m_bankFields = new QWidget(printBox);
    auto* fields = bareLayout<QVBoxLayout>(m_bankFields, 10);
    f.holder = textField(loc("msAccountHolderName"), m_bankFields);
    f.holder->setObjectName(QStringLiteral("bankHolder"));
    // This rule comes from m_fields rather than from a static function, as does the one for the
    // UPI field; both switches have been created by the time the rules are asked for.
    f.accountNumber = textField(loc("pmnAccountNumberStar"), m_bankFields, f.accountNumberCheck(), CommonTextField::KeyboardType::number);
    f.accountNumber->setObjectName(QStringLiteral("bankAccountNumber"));
    f.ifsc = textField(loc("msIfscCode"), m_bankFields, m_logic->ifscRule());
    f.ifsc->setObjectName(QStringLiteral("bankIfsc"));
    f.branch = textField(loc("msBranchName"), m_bankFields);
    f.branch->setObjectName(QStringLiteral("bankBranch"));
    for (auto* field : {f.holder, f.accountNumber, f.ifsc, f.branch})
        fields->addWidget(field);
    print->addWidget(m_bankFields);
    f.upi = textField(loc("pmnUpiIdStar"), printBox, f.upiCheck());
    f.upi->setObjectName(QStringLiteral("bankUpi"));
    print->addWidget(f.upi);
    root->addWidget(new SectionCard(FrameIcons::pixmap(FrameIcons::Icon::description, 20, AppColors::primaryBlue), loc("msPrintSettings"), printBox, this));
    root->addStretch(1);

    // Filling comes after every field and switch exists, and before the callback is handed over,
    // so loading a stored account can't trigger it. The direct rebuild() call then sets the first
    // visibility from the switches as filled.
    f.fill(m_logic->start());
    f.emptyUnderSwitches(this, [this] { rebuild(); });
    rebuild();
}

AddBankScreenMobile::~AddBankScreenMobile() = default;

AddBankAccountCubit* AddBankScreenMobile::cubit() const
{
    return m_logic->cubit();
}

QString AddBankScreenMobile::title() const
{
    return m_logic->account() ? loc("msEditBankAccount") : loc("msAddBankAccount");
}

// The two switches act independently: with bank details off and UPI on, the four bank fields are
// hidden and the UPI field alone shows below the switches.
void AddBankScreenMobile::rebuild()
{
    m_bankFields->setVisible(m_fields.printBank->isChecked());
    m_fields.upi->setVisible(m_fields.printUpi->isChecked());
}

bool AddBankScreenMobile::validate()
{
    return m_fields.validate();
}

BankAccountForm AddBankScreenMobile::collect() const
{
    // This form has no default switch: the form keeps an edited account's mark.
    return m_logic->bankForm(m_fields.input(m_asOf, false));
}

QCoro::Task<void> AddBankScreenMobile::save()
{
    // The saving test comes first, so a second call during a running save returns without
    // validating the fields again or starting another save.
    if (m_logic->isSaving() || !validate())
        co_return;
    // collect() sits inside the first function, so the fields are read when the helper calls it.
    // The second function closes the page with true, the value showAddBankScreenMobile waits for.
    auto saving = saveAccountForm(this, m_saveButton, [this] { return m_logic->saveBank(collect()); }, [this] { money_phone::closePage(this, true); });
    co_await std::move(saving);
}

// QWidget is the first base, so it is already built when the logic takes this form as its parent.
// The caller's cubit is passed on to the logic, whereas the bank form passes null.
EditCashScreenMobile::EditCashScreenMobile(AccountModel account, std::shared_ptr<AddBankAccountCubit> cubit, QWidget* parent)
    : QWidget(parent)
    , CashFormCore(new AccountFormLogic(std::move(account), AccountFormLogic::phoneFace, std::move(cubit), this))
{
    setObjectName(QStringLiteral("editCashScreenMobile"));
    loggerDavuveZaz().info(QStringLiteral("[Cash] EditCashScreenMobile initState"));
    m_saveButton = new AppBarSaveButton([this] { save(); }, QStringLiteral("✓"), this);
    m_saveButton->setObjectName(QStringLiteral("cashSave"));
    m_saveButton->hide();
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 24);
    QVBoxLayout* col = nullptr;
    QWidget* box = money_phone::column(this, col);
    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    m_opening = textField(loc("openingBalance"), box, &AccountFormLogic::openingRule, CommonTextField::KeyboardType::decimal);
    m_date = dateField(m_asOf, box);
    // The core gets just the row here, so m_opening and m_date must both be set before this call.
    placeOpening(row);
    col->addLayout(row);
    root->addWidget(new SectionCard(FrameIcons::pixmap(FrameIcons::Icon::accountBalance, 20, AppColors::primaryBlue), loc("msAccountInformation"), box, this));
    root->addStretch(1);
}

EditCashScreenMobile::~EditCashScreenMobile() = default;

QCoro::Task<void> EditCashScreenMobile::save()
{
    loggerDavuveZaz().info(QStringLiteral("[Cash] EditCashScreenMobile save button pressed"));
    // maySave() decides whether the save may start; when it says no, the page stays open with the
    // input as typed.
    if (!maySave())
        co_return;
    loggerDavuveZaz().info(QStringLiteral("[Cash] EditCashScreenMobile formKey validated"));
    auto saving = saveCash(this, m_saveButton, [this] {
        loggerDavuveZaz().info(QStringLiteral("[Cash] EditCashScreenMobile AddBankAccountSaved"));
        money_phone::closePage(this, true);
    });
    co_await std::move(saving);
}

QCoro::Task<bool> showAddBankScreenMobile(QWidget* context, std::optional<AccountModel> account)
{
    // The form has no parent yet and is handed to pushPage. Its title is read from the form
    // because it depends on whether an account was given: edit with one, add without.
    auto* form = new AddBankScreenMobile(std::move(account));
    const QString title = form->title();
    auto pushing = money_phone::pushPage(context, title, form, {form->saveButton()});
    const QVariant result = co_await std::move(pushing);
    // The page result is a QVariant, so both its type and its value are tested: anything that is
    // not a bool counts as not saved, as does false.
    co_return result.typeId() == QMetaType::Bool && result.toBool();
}

QCoro::Task<bool> showEditCashScreenMobile(QWidget* context, AccountModel account)
{
    // The cubit is made here, shared with the form, and closed below once the page has given its
    // result, so it stays open for the whole life of the edit.
    auto cubit = std::shared_ptr<AddBankAccountCubit>(getIt().create<AddBankAccountCubit>().release());
    auto* form = new EditCashScreenMobile(std::move(account), cubit);
    auto pushing = money_phone::pushPage(context, QStringLiteral("Edit Cash Account"), form, {form->saveButton()});
    const QVariant result = co_await std::move(pushing);
    cubit->close();
    co_return result.typeId() == QMetaType::Bool && result.toBool();
}
