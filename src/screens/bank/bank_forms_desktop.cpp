#include "screens/bank/bank_forms_desktop.h"

#include "cubit/add_bank_account/add_bank_account_cubit.h"
#include "generated/app_localizations.h"
#include "screens/payments/shared/money_ui.h"
#include "platform/logger/logger.h"
#include "widgets/common/back_button_row.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/one_line_field.h"
#include "widgets/common/right_side_modal.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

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

void closeForm(QWidget* form, const QVariant& result = {})
{
    if (!closeRightSideModal(form, result))
        form->close();
}

// The form's white page with its bar (back arrow, title, Save) on top; returns the page's column.
QVBoxLayout* formPage(QWidget* form, const QString& name, const QString& title, QPushButton*& save)
{
    form->setObjectName(name);
    form->setStyleSheet(QStringLiteral("#%1 { background: white; }").arg(name));
    auto* root = new QVBoxLayout(form);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(formBar(form, title, save, [form] { closeForm(form); }));
    return root;
}

} // namespace

AddBankScreenDesktop::AddBankScreenDesktop(std::optional<AccountModel> account, QWidget* parent)
    : QWidget(parent)
    , m_logic(new AccountFormLogic(std::move(account), AccountFormLogic::desktopFace, nullptr, this))
    , m_asOf(m_logic->start().asOfDate)
{
    auto* root = formPage(this, QStringLiteral("addBankForm"), m_logic->account() ? loc("msEditBankAccount") : loc("msAddBankAccount"), m_saveButton);
    QWidget* body = nullptr;
    auto* col = money_ui::scrolledForm(this, root, QMargins(24, 8, 24, 24), body);

    BankFormFields& f = m_fields;
    col->addWidget(money_ui::sectionHeader(loc("msAccountInformation"), body));
    auto* info = new QHBoxLayout();
    info->setSpacing(16);
    f.name = oneLineField(loc("msBankNameLabel"), body, &AccountFormLogic::nameRule);
    f.name->setObjectName(QStringLiteral("bankName"));
    f.opening = oneLineField(loc("openingBalance"), body, &AccountFormLogic::openingRule, CommonTextField::KeyboardType::decimal);
    f.opening->setObjectName(QStringLiteral("bankOpening"));
    m_date = asOnField(m_asOf, body);
    info->addWidget(f.name, 2, Qt::AlignTop);
    info->addWidget(f.opening, 1, Qt::AlignTop);
    info->addWidget(m_date, 1, Qt::AlignTop);
    col->addLayout(info);

    col->addWidget(money_ui::sectionHeader(loc("bankSettingsSection"), body));
    m_default = new QCheckBox(loc("bankSetAsDefault"), body);
    m_default->setObjectName(QStringLiteral("bankDefault"));
    col->addWidget(m_default);

    col->addWidget(money_ui::sectionHeader(loc("msPrintSettings"), body));
    auto* prints = new QHBoxLayout();
    f.printBank = new QCheckBox(loc("msPrintBankDetails"), body);
    f.printBank->setObjectName(QStringLiteral("bankPrintDetails"));
    f.printUpi = new QCheckBox(loc("msPrintUpiQr"), body);
    f.printUpi->setObjectName(QStringLiteral("bankPrintUpi"));
    prints->addWidget(f.printBank);
    prints->addWidget(f.printUpi);
    prints->addStretch(1);
    col->addLayout(prints);

    m_detailsHeader = money_ui::sectionHeader(loc("msBankDetails"), body);
    col->addWidget(m_detailsHeader);
    m_bankRow = new QWidget(body);
    auto* bankRow = bareLayout<QHBoxLayout>(m_bankRow, 16);
    f.holder = oneLineField(loc("msAccountHolderName"), m_bankRow);
    f.accountNumber = oneLineField(loc("msAccountNumber"), m_bankRow, f.accountNumberCheck());
    f.accountNumber->setObjectName(QStringLiteral("bankAccountNumber"));
    f.ifsc = oneLineField(loc("msIfscCode"), m_bankRow, m_logic->ifscRule());
    f.ifsc->setObjectName(QStringLiteral("bankIfsc"));
    bankRow->addWidget(f.holder, 1, Qt::AlignTop);
    bankRow->addWidget(f.accountNumber, 1, Qt::AlignTop);
    bankRow->addWidget(f.ifsc, 1, Qt::AlignTop);
    col->addWidget(m_bankRow);
    m_branchRow = new QWidget(body);
    auto* branchRow = bareLayout<QHBoxLayout>(m_branchRow, 16);
    f.branch = oneLineField(loc("msBranchName"), m_branchRow);
    f.upi = oneLineField(loc("msUpiId"), m_branchRow, f.upiCheck());
    f.upi->setObjectName(QStringLiteral("bankUpi"));
    branchRow->addWidget(f.branch, 1, Qt::AlignTop);
    branchRow->addWidget(f.upi, 1, Qt::AlignTop);
    branchRow->addStretch(1);
    col->addWidget(m_branchRow);
    col->addStretch(1);

    f.fill(m_logic->start());
    m_default->setChecked(m_logic->start().isDefault);
    f.emptyUnderSwitches(this, [this] { renderDetails(); });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });
    renderDetails();
}

AddBankScreenDesktop::~AddBankScreenDesktop() = default;

AddBankAccountCubit* AddBankScreenDesktop::cubit() const
{
    return m_logic->cubit();
}

void AddBankScreenDesktop::renderDetails()
{
    const bool bank = m_fields.printBank->isChecked();
    const bool upi = m_fields.printUpi->isChecked();
    m_detailsHeader->setVisible(bank || upi);
    m_bankRow->setVisible(bank);
    m_branchRow->setVisible(bank || upi);
    m_fields.branch->setVisible(bank);
    m_fields.upi->setVisible(upi);
}

bool AddBankScreenDesktop::validate()
{
    return m_fields.validate();
}

BankAccountForm AddBankScreenDesktop::collect() const
{
    return m_logic->bankForm(m_fields.input(m_asOf, m_default->isChecked()));
}

QCoro::Task<void> AddBankScreenDesktop::save()
{
    if (m_logic->isSaving() || !validate())
        co_return;
    auto saving = saveAccountForm(this, m_saveButton, [this] { return m_logic->saveBank(collect()); }, [this] { closeForm(this, true); });
    co_await std::move(saving);
}

EditCashScreenDesktop::EditCashScreenDesktop(AccountModel account, QWidget* parent)
    : QWidget(parent)
    , CashFormCore(new AccountFormLogic(std::move(account), AccountFormLogic::desktopFace, nullptr, this))
{
    auto* root = formPage(this, QStringLiteral("editCashForm"), loc("bankEditCashAccount"), m_saveButton);
    auto* body = new QWidget(this);
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(24, 8, 24, 24);
    col->addWidget(money_ui::sectionHeader(loc("msAccountInformation"), body));
    auto* row = new QHBoxLayout();
    row->setSpacing(16);
    m_opening = oneLineField(loc("openingBalance"), body, &AccountFormLogic::openingRule, CommonTextField::KeyboardType::decimal);
    m_date = asOnField(m_asOf, body);
    placeOpening(row);
    col->addLayout(row);
    col->addStretch(1);
    root->addWidget(body, 1);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });
}

EditCashScreenDesktop::~EditCashScreenDesktop() = default;

QCoro::Task<void> EditCashScreenDesktop::save()
{
    if (!maySave())
        co_return;
    auto saving = saveCash(this, m_saveButton, [this] { closeForm(this, true); });
    co_await std::move(saving);
}
