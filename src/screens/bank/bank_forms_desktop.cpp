#include "screens/bank/bank_forms_desktop.h"
#include "utils/amounts/editable_amount.h"

#include "cubit/add_bank_account/add_bank_account_cubit.h"
#include "generated/app_localizations.h"
#include "screens/payments/shared/money_ui.h"
#include "screens/payments/shared/payment_link.h"
#include "service_locator.h"
#include "utils/logger/logger.h"
#include "widgets/common/back_button_row.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/right_side_modal.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

CommonTextField* textField(const QString& label, QWidget* parent, std::function<std::optional<QString>(const QString&)> validator = {},
                           CommonTextField::KeyboardType kind = CommonTextField::KeyboardType::text)
{
    CommonTextField::Options o;
    o.maxLines = 1;
    o.keyboardType = kind;
    o.validator = std::move(validator);
    return new CommonTextField(label, o, parent);
}

std::optional<QString> openingRule(const QString& text)
{
    if (!readOpeningBalance(text))
        return loc("msEnterValidNumber");
    return std::nullopt;
}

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

QWidget* formBar(QWidget* parent, const QString& title, QPushButton*& save, std::function<void()> onBack)
{
    auto* bar = new QWidget(parent);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 6, 20, 6);
    auto* back = new BackButtonRow(std::move(onBack), nullptr, std::nullopt, bar);
    back->backButton()->setToolTip(loc("back"));
    row->addWidget(back);
    if (!title.isEmpty())
        row->addWidget(money_ui::pageTitle(title, bar));
    row->addStretch(1);
    save = money_ui::primaryButton(loc("msSave"), bar);
    save->setObjectName(QStringLiteral("accountSave"));
    row->addWidget(save);
    return bar;
}

} // namespace

std::optional<double> readOpeningBalance(const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    return readAmount(text);
}

AddBankScreenDesktop::AddBankScreenDesktop(std::optional<AccountModel> account, QWidget* parent)
    : QWidget(parent)
    , m_account(std::move(account))
    , m_cubit(std::shared_ptr<AddBankAccountCubit>(getIt().create<AddBankAccountCubit>().release()))
    , m_asOf(m_account ? m_account->initialBalanceDate.toLocalTime() : QDateTime::currentDateTime())
{
    setObjectName(QStringLiteral("addBankForm"));
    setStyleSheet(QStringLiteral("#addBankForm { background: white; }"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(formBar(this, m_account ? loc("msEditBankAccount") : loc("msAddBankAccount"), m_saveButton, [this] {
        if (!closeRightSideModal(this))
            close();
    }));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(24, 8, 24, 24);
    scroll->setWidget(body);
    root->addWidget(scroll, 1);

    col->addWidget(money_ui::sectionHeader(loc("msAccountInformation"), body));
    auto* info = new QHBoxLayout();
    info->setSpacing(16);
    m_name = textField(loc("msBankNameLabel"), body, [](const QString& t) -> std::optional<QString> {
        if (t.trimmed().isEmpty())
            return loc("msBankNameRequired");
        return std::nullopt;
    });
    m_name->setObjectName(QStringLiteral("bankName"));
    m_opening = textField(loc("openingBalance"), body, openingRule, CommonTextField::KeyboardType::decimal);
    m_opening->setObjectName(QStringLiteral("bankOpening"));
    CommonDatePickerField::Options d;
    d.label = loc("msAsOn");
    d.selectedDate = m_asOf;
    d.firstDate = QDate(2000, 1, 1);
    d.lastDate = QDate(2100, 1, 1);
    d.onDateSelected = [this](const QDateTime& date) {
        m_asOf = date;
        m_date->setSelectedDate(date);
    };
    m_date = new CommonDatePickerField(d, body);
    info->addWidget(m_name, 2, Qt::AlignTop);
    info->addWidget(m_opening, 1, Qt::AlignTop);
    info->addWidget(m_date, 1, Qt::AlignTop);
    col->addLayout(info);

    col->addWidget(money_ui::sectionHeader(loc("bankSettingsSection"), body));
    m_default = new QCheckBox(loc("bankSetAsDefault"), body);
    m_default->setObjectName(QStringLiteral("bankDefault"));
    col->addWidget(m_default);

    col->addWidget(money_ui::sectionHeader(loc("msPrintSettings"), body));
    auto* prints = new QHBoxLayout();
    m_printBank = new QCheckBox(loc("msPrintBankDetails"), body);
    m_printBank->setObjectName(QStringLiteral("bankPrintDetails"));
    m_printUpi = new QCheckBox(loc("msPrintUpiQr"), body);
    m_printUpi->setObjectName(QStringLiteral("bankPrintUpi"));
    prints->addWidget(m_printBank);
    prints->addWidget(m_printUpi);
    prints->addStretch(1);
    col->addLayout(prints);

    m_detailsHeader = money_ui::sectionHeader(loc("msBankDetails"), body);
    col->addWidget(m_detailsHeader);
    m_bankRow = new QWidget(body);
    auto* bankRow = new QHBoxLayout(m_bankRow);
    bankRow->setContentsMargins(0, 0, 0, 0);
    bankRow->setSpacing(16);
    m_holder = textField(loc("msAccountHolderName"), m_bankRow);
    m_accountNumber = textField(loc("msAccountNumber"), m_bankRow, [this](const QString& t) -> std::optional<QString> {
        if (m_printBank->isChecked() && t.trimmed().isEmpty())
            return loc("msAccountNumberRequired");
        return std::nullopt;
    });
    m_accountNumber->setObjectName(QStringLiteral("bankAccountNumber"));
    m_ifsc = textField(loc("msIfscCode"), m_bankRow);
    m_ifsc->setObjectName(QStringLiteral("bankIfsc"));
    bankRow->addWidget(m_holder, 1, Qt::AlignTop);
    bankRow->addWidget(m_accountNumber, 1, Qt::AlignTop);
    bankRow->addWidget(m_ifsc, 1, Qt::AlignTop);
    col->addWidget(m_bankRow);
    m_branchRow = new QWidget(body);
    auto* branchRow = new QHBoxLayout(m_branchRow);
    branchRow->setContentsMargins(0, 0, 0, 0);
    branchRow->setSpacing(16);
    m_branch = textField(loc("msBranchName"), m_branchRow);
    m_upi = textField(loc("msUpiId"), m_branchRow, [this](const QString& t) -> std::optional<QString> {
        if (m_printUpi->isChecked() && t.trimmed().isEmpty())
            return loc("msUpiRequired");
        return std::nullopt;
    });
    m_upi->setObjectName(QStringLiteral("bankUpi"));
    branchRow->addWidget(m_branch, 1, Qt::AlignTop);
    branchRow->addWidget(m_upi, 1, Qt::AlignTop);
    branchRow->addStretch(1);
    col->addWidget(m_branchRow);
    col->addStretch(1);

    if (m_account) {
        m_name->setText(m_account->name);
        m_opening->setText(amounts::editableAmount(m_account->openingBalance));
        m_default->setChecked(m_account->isDefault);
        const auto& details = m_account->details;
        if (detailFlag(details, "print_bank_details")) {
            m_printBank->setChecked(true);
            m_holder->setText(detailText(details, "account_holder_name"));
            m_accountNumber->setText(detailText(details, "account_number"));
            m_ifsc->setText(detailText(details, "ifsc_code"));
            m_branch->setText(detailText(details, "branch_name"));
        }
        if (detailFlag(details, "print_upi_qr_code")) {
            m_printUpi->setChecked(true);
            m_upi->setText(detailText(details, "upi_id"));
        }
    }
    connect(m_printBank, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            for (auto* f : {m_holder, m_accountNumber, m_ifsc, m_branch})
                f->setText(QString());
        }
        renderDetails();
    });
    connect(m_printUpi, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            m_upi->setText(QString());
        renderDetails();
    });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });
    renderDetails();
}

AddBankScreenDesktop::~AddBankScreenDesktop()
{
    m_cubit->close();
}

void AddBankScreenDesktop::renderDetails()
{
    const bool bank = m_printBank->isChecked();
    const bool upi = m_printUpi->isChecked();
    m_detailsHeader->setVisible(bank || upi);
    m_bankRow->setVisible(bank);
    m_branchRow->setVisible(bank || upi);
    m_branch->setVisible(bank);
    m_upi->setVisible(upi);
}

bool AddBankScreenDesktop::validate()
{
    bool ok = true;
    for (auto* f : {m_name, m_opening, m_accountNumber, m_upi})
        ok = f->validate() && ok;
    return ok;
}

BankAccountForm AddBankScreenDesktop::collect() const
{
    BankAccountForm f;
    f.accountId = m_account ? m_account->id : std::nullopt;
    f.name = m_name->text().trimmed();
    f.openingBalance = readOpeningBalance(m_opening->text()).value_or(0.0);
    f.asOfDate = m_asOf;
    f.printBankDetails = m_printBank->isChecked();
    f.accountHolderName = m_holder->text().trimmed();
    f.accountNumber = m_accountNumber->text().trimmed();
    f.ifscCode = m_ifsc->text().trimmed();
    f.branchName = m_branch->text().trimmed();
    f.printUpiQrCode = m_printUpi->isChecked();
    f.upiId = m_upi->text().trimmed();
    f.isDefaultBank = m_default->isChecked();
    return f;
}

QCoro::Task<void> AddBankScreenDesktop::save()
{
    if (m_saving || !validate())
        co_return;
    QPointer<AddBankScreenDesktop> self(this);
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
        if (!closeRightSideModal(this, true))
            close();
    } else if (const auto* f = std::get_if<AddBankAccountFailure>(&cubit->state())) {
        CommonSnackbar::showError(f->message);
    }
}

EditCashScreenDesktop::EditCashScreenDesktop(AccountModel account, QWidget* parent)
    : QWidget(parent)
    , m_account(std::move(account))
    , m_cubit(std::shared_ptr<AddBankAccountCubit>(getIt().create<AddBankAccountCubit>().release()))
    , m_asOf(m_account.initialBalanceDate.toLocalTime())
{
    setObjectName(QStringLiteral("editCashForm"));
    setStyleSheet(QStringLiteral("#editCashForm { background: white; }"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(formBar(this, loc("bankEditCashAccount"), m_saveButton, [this] {
        if (!closeRightSideModal(this))
            close();
    }));
    auto* body = new QWidget(this);
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(24, 8, 24, 24);
    col->addWidget(money_ui::sectionHeader(loc("msAccountInformation"), body));
    auto* row = new QHBoxLayout();
    row->setSpacing(16);
    m_opening = textField(loc("openingBalance"), body, openingRule, CommonTextField::KeyboardType::decimal);
    m_opening->setObjectName(QStringLiteral("cashOpening"));
    m_opening->setText(amounts::editableAmount(m_account.openingBalance));
    CommonDatePickerField::Options d;
    d.label = loc("msAsOn");
    d.selectedDate = m_asOf;
    d.firstDate = QDate(2000, 1, 1);
    d.lastDate = QDate(2100, 1, 1);
    d.onDateSelected = [this](const QDateTime& date) {
        m_asOf = date;
        m_date->setSelectedDate(date);
    };
    m_date = new CommonDatePickerField(d, body);
    row->addWidget(m_opening, 1, Qt::AlignTop);
    row->addWidget(m_date, 1, Qt::AlignTop);
    col->addLayout(row);
    col->addStretch(1);
    root->addWidget(body, 1);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });
}

EditCashScreenDesktop::~EditCashScreenDesktop()
{
    m_cubit->close();
}

QCoro::Task<void> EditCashScreenDesktop::save()
{
    if (m_saving || !m_opening->validate())
        co_return;
    QPointer<EditCashScreenDesktop> self(this);
    m_saving = true;
    m_saveButton->setEnabled(false);
    auto cubit = m_cubit;
    const QString openingText = m_opening->text();
    const double opening = readOpeningBalance(openingText).value_or(0.0);
    auto saving = cubit->saveCashAccount(m_asOf, m_account.id, m_account.name, opening);
    co_await std::move(saving);
    if (!self)
        co_return;
    m_saving = false;
    m_saveButton->setEnabled(true);
    if (std::holds_alternative<AddBankAccountSaved>(cubit->state())) {
        CommonSnackbar::showSuccess(loc("bankCashAccountUpdated"));
        if (!closeRightSideModal(this, true))
            close();
    } else if (const auto* f = std::get_if<AddBankAccountFailure>(&cubit->state())) {
        CommonSnackbar::showError(f->message);
    }
}
