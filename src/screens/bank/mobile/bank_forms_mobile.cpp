#include "screens/bank/mobile/bank_forms_mobile.h"

#include "cubit/add_bank_account/add_bank_account_cubit.h"
#include "generated/app_localizations.h"
#include "screens/bank/bank_forms_desktop.h"
#include "screens/payments/mobile/money_phone_page.h"
#include "screens/payments/shared/payment_link.h"
#include "service_locator.h"
#include "theme/app_colors.h"
#include "utils/amounts/amount_text.h"
#include "utils/logger/logger.h"
#include "widgets/common/app_bar_save_button.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/section_card.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

QString detailText(const std::optional<OrderedJson>& details, const char* key)
{
    if (!details || !details->is_object() || !details->contains(key) || !(*details)[key].is_string())
        return QString();
    return QString::fromStdString((*details)[key].get<std::string>());
}

bool detailFlag(const std::optional<OrderedJson>& details, const char* key)
{
    return details && details->is_object() && details->contains(key) && (*details)[key].is_boolean() && (*details)[key].get<bool>();
}

CommonTextField* textField(const QString& label, QWidget* parent, std::function<std::optional<QString>(const QString&)> validator = {},
                           CommonTextField::KeyboardType kind = CommonTextField::KeyboardType::text)
{
    CommonTextField::Options o;
    o.maxLines = 1;
    o.keyboardType = kind;
    o.validator = std::move(validator);
    auto* field = new CommonTextField(label, o, parent);
    money_phone::touchHeight(field);
    return field;
}

std::optional<QString> openingRule(const QString& text)
{
    if (!readOpeningBalance(text))
        return loc("msEnterValidNumber");
    return std::nullopt;
}

QWidget* column(QWidget* parent, QVBoxLayout*& col)
{
    auto* w = new QWidget(parent);
    col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    return w;
}

QString switchStyle()
{
    return QStringLiteral("QCheckBox{spacing:12px;min-height:40px;}");
}

} // namespace

BankFormStart BankFormStart::of(const std::optional<AccountModel>& account)
{
    BankFormStart s;
    if (!account) {
        s.asOfDate = QDateTime::currentDateTime();
        return s;
    }
    s.name = account->name;
    s.openingBalance = amounts::fixed2(account->openingBalance);
    s.asOfDate = account->initialBalanceDate.toLocalTime();
    s.isDefault = account->isDefault;
    const auto& details = account->details;
    s.printBankDetails = detailFlag(details, "print_bank_details");
    s.printUpiQrCode = detailFlag(details, "print_upi_qr_code");
    if (s.printBankDetails) {
        s.accountHolderName = detailText(details, "account_holder_name");
        s.accountNumber = detailText(details, "account_number");
        s.ifscCode = detailText(details, "ifsc_code");
        s.branchName = detailText(details, "branch_name");
    }
    if (s.printUpiQrCode)
        s.upiId = detailText(details, "upi_id");
    return s;
}

std::optional<QString> checkIfsc(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty())
        return std::nullopt;
    static const QRegularExpression ifsc(QStringLiteral("^[A-Z]{4}0[A-Z0-9]{6}$"));
    if (!ifsc.match(t).hasMatch())
        return loc("pmnInvalidIfsc");
    return std::nullopt;
}

AddBankScreenMobile::AddBankScreenMobile(std::optional<AccountModel> account, QWidget* parent)
    : QWidget(parent)
    , m_account(std::move(account))
    , m_cubit(std::shared_ptr<AddBankAccountCubit>(getIt().create<AddBankAccountCubit>().release()))
    , m_start(BankFormStart::of(m_account))
    , m_asOf(m_start.asOfDate)
{
    setObjectName(QStringLiteral("addBankScreenMobile"));
    loggerDavuveZaz().info(QStringLiteral("[Bank] AddBankScreenMobile initState add/edit account(") + (m_account ? QStringLiteral("true") : QStringLiteral("false"))
                           + QStringLiteral(")"));
    m_saveButton = new AppBarSaveButton([this] { save(); }, loc("msSave"), this);
    m_saveButton->setObjectName(QStringLiteral("accountSave"));
    m_saveButton->hide();
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 24);
    root->setSpacing(12);

    QVBoxLayout* bank = nullptr;
    QWidget* bankBox = column(this, bank);
    m_name = textField(loc("pmnBankNameLabel"), bankBox, [](const QString& t) -> std::optional<QString> {
        if (t.trimmed().isEmpty())
            return loc("msBankNameRequired");
        return std::nullopt;
    });
    m_name->setObjectName(QStringLiteral("bankName"));
    bank->addWidget(m_name);
    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    m_opening = textField(loc("openingBalance"), bankBox, openingRule, CommonTextField::KeyboardType::decimal);
    m_opening->setObjectName(QStringLiteral("bankOpening"));
    CommonDatePickerField::Options d;
    d.label = loc("msAsOn");
    d.selectedDate = m_asOf;
    d.onDateSelected = [this](const QDateTime& date) {
        m_asOf = date;
        m_date->setSelectedDate(date);
    };
    m_date = new CommonDatePickerField(d, bankBox);
    money_phone::touchHeight(m_date);
    row->addWidget(m_opening, 1, Qt::AlignTop);
    row->addWidget(m_date, 1, Qt::AlignTop);
    bank->addLayout(row);
    root->addWidget(new SectionCard(FrameIcons::pixmap(FrameIcons::Icon::accountBalance, 20, AppColors::primaryBlue), loc("msBankDetails"), bankBox, this));

    QVBoxLayout* print = nullptr;
    QWidget* printBox = column(this, print);
    m_printBank = new QCheckBox(loc("msPrintBankDetails"), printBox);
    m_printBank->setObjectName(QStringLiteral("bankPrintDetails"));
    m_printUpi = new QCheckBox(loc("msPrintUpiQr"), printBox);
    m_printUpi->setObjectName(QStringLiteral("bankPrintUpi"));
    for (auto* c : {m_printBank, m_printUpi}) {
        c->setStyleSheet(switchStyle());
        print->addWidget(c);
    }
    m_bankFields = new QWidget(printBox);
    auto* fields = new QVBoxLayout(m_bankFields);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(10);
    m_holder = textField(loc("msAccountHolderName"), m_bankFields);
    m_holder->setObjectName(QStringLiteral("bankHolder"));
    m_accountNumber = textField(loc("pmnAccountNumberStar"), m_bankFields, [this](const QString& t) -> std::optional<QString> {
        if (m_printBank->isChecked() && t.trimmed().isEmpty())
            return loc("msAccountNumberRequired");
        return std::nullopt;
    }, CommonTextField::KeyboardType::number);
    m_accountNumber->setObjectName(QStringLiteral("bankAccountNumber"));
    m_ifsc = textField(loc("msIfscCode"), m_bankFields, checkIfsc);
    m_ifsc->setObjectName(QStringLiteral("bankIfsc"));
    m_branch = textField(loc("msBranchName"), m_bankFields);
    m_branch->setObjectName(QStringLiteral("bankBranch"));
    for (auto* f : {m_holder, m_accountNumber, m_ifsc, m_branch})
        fields->addWidget(f);
    print->addWidget(m_bankFields);
    m_upi = textField(loc("pmnUpiIdStar"), printBox, [this](const QString& t) -> std::optional<QString> {
        if (m_printUpi->isChecked() && t.trimmed().isEmpty())
            return loc("msUpiRequired");
        return std::nullopt;
    });
    m_upi->setObjectName(QStringLiteral("bankUpi"));
    print->addWidget(m_upi);
    root->addWidget(new SectionCard(FrameIcons::pixmap(FrameIcons::Icon::description, 20, AppColors::primaryBlue), loc("msPrintSettings"), printBox, this));
    root->addStretch(1);

    m_name->setText(m_start.name);
    m_opening->setText(m_start.openingBalance);
    m_printBank->setChecked(m_start.printBankDetails);
    m_printUpi->setChecked(m_start.printUpiQrCode);
    m_holder->setText(m_start.accountHolderName);
    m_accountNumber->setText(m_start.accountNumber);
    m_ifsc->setText(m_start.ifscCode);
    m_branch->setText(m_start.branchName);
    m_upi->setText(m_start.upiId);
    connect(m_printBank, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            for (auto* f : {m_holder, m_accountNumber, m_ifsc, m_branch})
                f->setText(QString());
        }
        rebuild();
    });
    connect(m_printUpi, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            m_upi->setText(QString());
        rebuild();
    });
    rebuild();
}

AddBankScreenMobile::~AddBankScreenMobile()
{
    m_cubit->close();
}

QString AddBankScreenMobile::title() const
{
    return m_account ? loc("msEditBankAccount") : loc("msAddBankAccount");
}

void AddBankScreenMobile::rebuild()
{
    m_bankFields->setVisible(m_printBank->isChecked());
    m_upi->setVisible(m_printUpi->isChecked());
}

bool AddBankScreenMobile::validate()
{
    bool ok = true;
    for (auto* f : {m_name, m_opening, m_accountNumber, m_ifsc, m_upi})
        ok = f->validate() && ok;
    return ok;
}

BankAccountForm AddBankScreenMobile::collect() const
{
    BankAccountForm f;
    f.accountId = m_account ? m_account->id : std::nullopt;
    f.name = m_name->text().trimmed();
    f.openingBalance = readOpeningBalance(m_opening->text()).value_or(0.0);
    f.asOfDate = m_asOf;
    f.printBankDetails = m_printBank->isChecked();
    f.accountHolderName = m_holder->text().trimmed();
    f.accountNumber = m_accountNumber->text().trimmed();
    f.ifscCode = m_ifsc->text().trimmed().toUpper();
    f.branchName = m_branch->text().trimmed();
    f.printUpiQrCode = m_printUpi->isChecked();
    f.upiId = m_upi->text().trimmed();
    // This form has no default switch: an edited account keeps its mark.
    f.isDefaultBank = m_start.isDefault;
    return f;
}

QCoro::Task<void> AddBankScreenMobile::save()
{
    if (m_saving || !validate())
        co_return;
    QPointer<AddBankScreenMobile> self(this);
    m_saving = true;
    m_saveButton->setEnabled(false);
    auto cubit = m_cubit;
    auto saving = cubit->saveAccount(collect());
    co_await std::move(saving);
    if (!self)
        co_return;
    m_saving = false;
    m_saveButton->setEnabled(true);
    if (std::holds_alternative<AddBankAccountSaved>(cubit->state())) {
        CommonSnackbar::showSuccess(loc("msBankSaved"));
        money_phone::closePage(this, true);
    } else if (const auto* f = std::get_if<AddBankAccountFailure>(&cubit->state())) {
        CommonSnackbar::showError(f->message);
    }
}

EditCashScreenMobile::EditCashScreenMobile(AccountModel account, std::shared_ptr<AddBankAccountCubit> cubit, QWidget* parent)
    : QWidget(parent)
    , m_account(std::move(account))
    , m_cubit(cubit ? std::move(cubit) : std::shared_ptr<AddBankAccountCubit>(getIt().create<AddBankAccountCubit>().release()))
    , m_asOf(m_account.initialBalanceDate.toLocalTime())
{
    setObjectName(QStringLiteral("editCashScreenMobile"));
    loggerDavuveZaz().info(QStringLiteral("[Cash] EditCashScreenMobile initState"));
    m_saveButton = new AppBarSaveButton([this] { save(); }, QStringLiteral("✓"), this);
    m_saveButton->setObjectName(QStringLiteral("cashSave"));
    m_saveButton->hide();
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 24);
    QVBoxLayout* col = nullptr;
    QWidget* box = column(this, col);
    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    m_opening = textField(loc("openingBalance"), box, openingRule, CommonTextField::KeyboardType::decimal);
    m_opening->setObjectName(QStringLiteral("cashOpening"));
    m_opening->setText(amounts::fixed2(m_account.openingBalance));
    CommonDatePickerField::Options d;
    d.label = loc("msAsOn");
    d.selectedDate = m_asOf;
    d.onDateSelected = [this](const QDateTime& date) {
        m_asOf = date;
        m_date->setSelectedDate(date);
    };
    m_date = new CommonDatePickerField(d, box);
    money_phone::touchHeight(m_date);
    row->addWidget(m_opening, 1, Qt::AlignTop);
    row->addWidget(m_date, 1, Qt::AlignTop);
    col->addLayout(row);
    root->addWidget(new SectionCard(FrameIcons::pixmap(FrameIcons::Icon::accountBalance, 20, AppColors::primaryBlue), loc("msAccountInformation"), box, this));
    root->addStretch(1);
}

EditCashScreenMobile::~EditCashScreenMobile() = default;

QCoro::Task<void> EditCashScreenMobile::save()
{
    loggerDavuveZaz().info(QStringLiteral("[Cash] EditCashScreenMobile save button pressed"));
    if (m_saving || !m_opening->validate())
        co_return;
    loggerDavuveZaz().info(QStringLiteral("[Cash] EditCashScreenMobile formKey validated"));
    QPointer<EditCashScreenMobile> self(this);
    m_saving = true;
    m_saveButton->setEnabled(false);
    auto cubit = m_cubit;
    const double opening = readOpeningBalance(m_opening->text()).value_or(0.0);
    auto saving = cubit->saveCashAccount(m_asOf, m_account.id, m_account.name, opening);
    co_await std::move(saving);
    if (!self)
        co_return;
    m_saving = false;
    m_saveButton->setEnabled(true);
    if (std::holds_alternative<AddBankAccountSaved>(cubit->state())) {
        loggerDavuveZaz().info(QStringLiteral("[Cash] EditCashScreenMobile AddBankAccountSaved"));
        CommonSnackbar::showSuccess(loc("bankCashAccountUpdated"));
        money_phone::closePage(this, true);
    } else if (const auto* f = std::get_if<AddBankAccountFailure>(&cubit->state())) {
        CommonSnackbar::showError(f->message);
    }
}

QCoro::Task<bool> showAddBankScreenMobile(QWidget* context, std::optional<AccountModel> account)
{
    auto* form = new AddBankScreenMobile(std::move(account));
    const QString title = form->title();
    auto pushing = money_phone::pushPage(context, title, form, {form->saveButton()});
    const QVariant result = co_await std::move(pushing);
    co_return result.typeId() == QMetaType::Bool && result.toBool();
}

QCoro::Task<bool> showEditCashScreenMobile(QWidget* context, AccountModel account)
{
    auto cubit = std::shared_ptr<AddBankAccountCubit>(getIt().create<AddBankAccountCubit>().release());
    auto* form = new EditCashScreenMobile(std::move(account), cubit);
    auto pushing = money_phone::pushPage(context, QStringLiteral("Edit Cash Account"), form, {form->saveButton()});
    const QVariant result = co_await std::move(pushing);
    cubit->close();
    co_return result.typeId() == QMetaType::Bool && result.toBool();
}
