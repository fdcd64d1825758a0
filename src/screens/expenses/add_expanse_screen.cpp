#include "screens/expenses/add_expanse_screen.h"
#include "models/account_shown_name.h"
#include "utils/amounts/editable_amount.h"

#include "cubit/account/account_cubit.h"
#include "cubit/expense/expense_cubit.h"
#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "screens/expenses/expense_attachment.h"
#include "screens/expenses/expense_form_parts.h"
#include "screens/expenses/expense_tree.h"
#include "screens/payments/shared/payment_link.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "utils/shown_dates.h"
#include "utils/utills.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/plain_pick_lists.h"
#include "widgets/common/right_side_modal.h"
#include "utils/amounts/amount_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

AddExpanseScreen::AddExpanseScreen(std::optional<QString> categoryId, std::optional<ExpenseModel> expense,
                                   std::optional<std::vector<ExpenseCategoryModel>> selectableCategories, std::shared_ptr<AccountCubit> accounts,
                                   std::shared_ptr<ExpenseCubit> expenses, QWidget* parent)
    : QWidget(parent)
    , m_categoryId(std::move(categoryId))
    , m_expense(std::move(expense))
    , m_accountCubit(std::move(accounts))
    , m_expenseCubit(std::move(expenses))
    , m_expenseDate(QDateTime::currentDateTime())
{
    setObjectName(QStringLiteral("addExpanseScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#addExpanseScreen { background: white; }"));
    if (selectableCategories) {
        for (const auto& c : *selectableCategories) {
            if (!c.isActive)
                continue;
            if (!c.parentCategoryId && c.isSystem)
                m_mainCategories.push_back(c);
            else if (c.parentCategoryId)
                m_subCategories.push_back(c);
        }
        std::stable_sort(m_mainCategories.begin(), m_mainCategories.end(), [](const ExpenseCategoryModel& a, const ExpenseCategoryModel& b) {
            const int ra = expense_codes::categoryRank(a.name), rb = expense_codes::categoryRank(b.name);
            return ra != rb ? ra < rb : a.name < b.name;
        });
        std::stable_sort(m_subCategories.begin(), m_subCategories.end(),
                         [](const ExpenseCategoryModel& a, const ExpenseCategoryModel& b) { return a.name < b.name; });
    }
    if (m_expense) {
        // A template is shown from its start date, so saving it unchanged keeps its schedule.
        m_expenseDate = (m_expense->frequency && m_expense->startDate ? *m_expense->startDate : m_expense->expenseDate).toLocalTime();
        if (m_expense->attachment && !m_expense->attachment->isEmpty())
            for (const QString& part : m_expense->attachment->split(QLatin1Char(',')))
                if (!part.trimmed().isEmpty())
                    m_attachments.push_back(part.trimmed());
        m_isRecurring = m_expense->frequency.has_value();
        if (m_expense->frequency)
            m_frequency = *m_expense->frequency;
        if (m_expense->accountId && !m_expense->accountId->isEmpty())
            m_paymentSource = *m_expense->accountId;
        else if (m_expense->paymentMode == ExpensePaymentMode::cheque)
            m_paymentSource = kCheque;
    }

    auto* root = bareLayout<QVBoxLayout>(this, 0);
    const QString heading = m_expense ? loc("expenseEditExpense") : loc("expenseAddExpense");
    expense_form_parts::Bar bar = expense_form_parts::formBar(this, heading, !m_expense, [this] { close(false); });
    m_save = bar.save;
    m_saveNew = bar.saveAndNew;
    connect(m_save, &QPushButton::clicked, this, [this] { saveExpense(false); });
    if (m_saveNew)
        connect(m_saveNew, &QPushButton::clicked, this, [this] { saveExpense(true); });
    root->addWidget(bar.widget);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("expenseFormScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body = new QWidget(scroll);
    scroll->setWidget(m_body);
    root->addWidget(scroll, 1);
    buildBody();

    if (m_accountCubit) {
        connect(m_accountCubit.get(), &CubitBase::changed, this, &AddExpanseScreen::onAccounts);
        QTimer::singleShot(0, this, [this] { m_accountCubit->loadAccounts(); });
    }
}

AddExpanseScreen::~AddExpanseScreen() = default;

void AddExpanseScreen::buildBody()
{
    if (auto* old = m_body->layout()) {
        QLayoutItem* item;
        while ((item = old->takeAt(0))) {
            if (item->widget())
                item->widget()->deleteLater();
            delete item;
        }
        delete old;
    }
    auto* col = new QVBoxLayout(m_body);
    col->setContentsMargins(24, 12, 24, 24);
    col->setSpacing(12);

    m_mainPick = nullptr;
    m_subPick = nullptr;
    m_mainError = nullptr;
    m_subError = nullptr;
    if (showCategorySelector()) {
        m_mainPick = makeCustomSearchableDropdown<ExpenseCategoryModel>(
            m_mainCategories, [](const ExpenseCategoryModel& c) { return expense_codes::displayName(c); }, std::nullopt,
            loc("expenseParentCategory"),
            [this](std::optional<ExpenseCategoryModel> c) { selectMainCategory(c ? std::optional(c->id) : std::nullopt); }, m_body, true,
            loc("expenseParentCategory"));
        m_mainPick->setObjectName(QStringLiteral("expenseMainCategory"));
        col->addWidget(m_mainPick);
        m_mainError = expense_form_parts::fieldError(m_body, QStringLiteral("expenseMainCategoryError"));
        col->addWidget(m_mainError);
        m_subPick = makeCustomSearchableDropdown<ExpenseCategoryModel>(
            {}, [](const ExpenseCategoryModel& c) { return c.name; }, std::nullopt, loc("category"),
            [this](std::optional<ExpenseCategoryModel> c) { selectSubCategory(c ? std::optional(c->id) : std::nullopt); }, m_body, false,
            loc("category"));
        m_subPick->setObjectName(QStringLiteral("expenseSubCategory"));
        col->addWidget(m_subPick);
        m_subError = expense_form_parts::fieldError(m_body, QStringLiteral("expenseSubCategoryError"));
        col->addWidget(m_subError);
        renderCategories();
    }

    m_title = expense_form_parts::textField(loc("expenseTitleLabel"), m_body, [](const QString& t) -> std::optional<QString> {
        if (t.trimmed().isEmpty())
            return loc("expenseEnterTitle");
        return std::nullopt;
    });
    m_title->setObjectName(QStringLiteral("expenseTitle"));
    col->addWidget(m_title);
    m_amount = expense_form_parts::textField(
        loc("amount"), m_body,
        [](const QString& t) -> std::optional<QString> {
            if (t.trimmed().isEmpty())
                return loc("expenseEnterAmount");
            const auto value = amounts::readNumber(t.trimmed());
            if (!value || *value <= 0)
                return loc("expenseAmountPositive");
            return std::nullopt;
        },
        CommonTextField::KeyboardType::decimal);
    m_amount->setObjectName(QStringLiteral("expenseAmount"));
    col->addWidget(m_amount);

    CommonDatePickerField::Options d;
    d.label = loc("expenseDateLabel");
    d.selectedDate = m_expenseDate;
    d.firstDate = QDate(2000, 1, 1);
    d.lastDate = QDate(2100, 1, 1);
    d.onDateSelected = [this](const QDateTime& date) { setExpenseDate(date); };
    m_date = new CommonDatePickerField(d, m_body);
    m_date->setObjectName(QStringLiteral("expenseDate"));
    m_date->lineEdit()->setText(ShownDates::format(m_expenseDate));
    col->addWidget(m_date);

    m_bill = expense_form_parts::textField(loc("expenseBillNumber"), m_body, [](const QString& t) -> std::optional<QString> {
        if (t.size() > 1 && t.trimmed().isEmpty())
            return loc("expenseEnterBillNumber");
        return std::nullopt;
    });
    m_bill->setObjectName(QStringLiteral("expenseBillNumber"));
    col->addWidget(m_bill);

    CommonTextField::Options n;
    n.keyboardType = CommonTextField::KeyboardType::multiline;
    n.maxLength = 300;
    n.alignLabelWithHint = true;
    m_note = new CommonTextField(loc("expenseReferenceNote"), n, m_body);
    m_note->setObjectName(QStringLiteral("expenseNote"));
    expense_form_parts::hideScrollBar(m_note);
    col->addWidget(m_note);

    AppDropdown::Options p;
    p.label = loc("expensePaymentMode");
    p.onChanged = [this](const QVariant& v) { m_paymentSource = v.toString(); };
    m_payment = new AppDropdown(p, m_body);
    m_payment->setObjectName(QStringLiteral("expensePaymentMode"));
    col->addWidget(m_payment);
    fillPaymentChoices();

    m_recurringBox = new QCheckBox(loc("expenseRecurringBox"), m_body);
    m_recurringBox->setObjectName(QStringLiteral("expenseRecurring"));
    m_recurringBox->setChecked(m_isRecurring);
    m_recurringBox->setEnabled(!m_expense);
    m_recurringBox->setStyleSheet(QStringLiteral("QCheckBox { color: %1; }").arg(cssColor(m_expense ? AppColors::textGrey : AppColors::textDark)));
    connect(m_recurringBox, &QCheckBox::toggled, this, [this](bool on) { setRecurring(on); });
    col->addWidget(m_recurringBox);

    AppDropdown::Options f;
    f.label = loc("expenseFrequency");
    for (qint64 code : {0, 1, 2, 3, 4})
        f.items.push_back({QVariant(code), expense_codes::frequencyLabel(code)});
    f.value = QVariant(m_frequency);
    f.onChanged = [this](const QVariant& v) { setFrequency(v.toLongLong()); };
    m_frequencyDropdown = new AppDropdown(f, m_body);
    m_frequencyDropdown->setObjectName(QStringLiteral("expenseFrequency"));
    col->addWidget(m_frequencyDropdown);

    if (m_expense) {
        m_title->setText(m_expense->title);
        m_amount->setText(amounts::editableAmount(m_expense->totalAmount));
        m_bill->setText(m_expense->referenceNo.value_or(QString()));
        m_note->setText(m_expense->description.value_or(QString()));
    }

    m_attachmentBox = new ExpenseAttachmentBox(m_attachments.empty() ? std::nullopt : std::optional(m_attachments.front()), !m_expense,
                                               [this](std::optional<QString> path) {
                                                   m_attachments.clear();
                                                   if (path)
                                                       m_attachments.push_back(*path);
                                               },
                                               m_body);
    col->addWidget(m_attachmentBox);
    col->addStretch(1);
    renderRecurring();
}

void AddExpanseScreen::onAccounts()
{
    const auto* loaded = std::get_if<AccountLoaded>(&m_accountCubit->state());
    if (!loaded)
        return;
    m_accounts = loaded->accounts;
    if (!m_accounts.empty() && m_paymentSource.isEmpty())
        m_paymentSource = m_accounts.front().id.value_or(kCheque);
    fillPaymentChoices();
}

void AddExpanseScreen::fillPaymentChoices()
{
    if (!m_payment)
        return;
    QComboBox* combo = m_payment->comboBox();
    combo->clear();
    combo->addItem(loc("menuCheque"), kCheque);
    for (const auto& a : m_accounts)
        combo->addItem(shownAccountName(a), a.id.value_or(QString()));
    m_payment->setValue(m_paymentSource.isEmpty() ? QVariant() : QVariant(m_paymentSource));
}

void AddExpanseScreen::renderRecurring()
{
    if (m_frequencyDropdown)
        m_frequencyDropdown->setVisible(m_isRecurring);
    if (m_attachmentBox)
        m_attachmentBox->setVisible(!m_isRecurring);
}

void AddExpanseScreen::renderCategories()
{
    if (!m_mainPick)
        return;
    auto find = [](const std::vector<ExpenseCategoryModel>& list, const std::optional<QString>& id) -> std::optional<ExpenseCategoryModel> {
        if (!id)
            return std::nullopt;
        for (const auto& c : list)
            if (c.id == *id)
                return c;
        return std::nullopt;
    };
    m_mainPick->setSelectedItem(find(m_mainCategories, m_selectedMainId));
    const auto subs = subCategoriesForSelectedMain();
    m_subPick->setItems(subs);
    m_subPick->setSelectedItem(find(subs, m_selectedSubId));
    m_subPick->setEnabledState(!subs.empty());
}

void AddExpanseScreen::setExpenseDate(const QDateTime& date)
{
    m_expenseDate = date;
    if (m_date) {
        m_date->setSelectedDate(date);
        m_date->lineEdit()->setText(ShownDates::format(date));
    }
}

void AddExpanseScreen::setPaymentSource(const QString& source)
{
    m_paymentSource = source;
    fillPaymentChoices();
}

void AddExpanseScreen::setRecurring(bool on)
{
    if (m_expense)
        return;
    m_isRecurring = on;
    if (m_recurringBox && m_recurringBox->isChecked() != on)
        m_recurringBox->setChecked(on);
    renderRecurring();
}

void AddExpanseScreen::setFrequency(qint64 frequency)
{
    m_frequency = frequency;
    m_attachments.clear();
    if (m_attachmentBox)
        m_attachmentBox->setPath(std::nullopt);
    if (m_frequencyDropdown)
        m_frequencyDropdown->setValue(QVariant(frequency));
}

void AddExpanseScreen::selectMainCategory(std::optional<QString> id)
{
    m_selectedMainId = std::move(id);
    m_selectedSubId.reset();
    if (m_mainError)
        m_mainError->hide();
    if (m_subError)
        m_subError->hide();
    renderCategories();
}

void AddExpanseScreen::selectSubCategory(std::optional<QString> id)
{
    m_selectedSubId = std::move(id);
    if (m_subError)
        m_subError->hide();
    renderCategories();
}

// The pick lists are offered whenever there are main categories to choose from: a company that has
// only the two seeded ones files its expenses under one of them until it adds sub-categories.
bool AddExpanseScreen::showCategorySelector() const { return !m_expense && !m_mainCategories.empty(); }

std::vector<ExpenseCategoryModel> AddExpanseScreen::subCategoriesForSelectedMain() const
{
    std::vector<ExpenseCategoryModel> out;
    if (!m_selectedMainId)
        return out;
    for (const auto& c : m_subCategories)
        if (c.parentCategoryId == m_selectedMainId)
            out.push_back(c);
    return out;
}

bool AddExpanseScreen::validateCategorySelection()
{
    if (!showCategorySelector() || !m_mainError)
        return true;
    const bool mainMissing = !m_selectedMainId;
    // A main category without sub-categories takes the expense itself.
    const bool subMissing = !m_selectedSubId && (mainMissing || !subCategoriesForSelectedMain().empty());
    m_mainError->setText(loc("expenseSelectParentCategory"));
    m_mainError->setVisible(mainMissing);
    m_subError->setText(loc("itemsSelectCategoryTitle"));
    m_subError->setVisible(subMissing);
    return !mainMissing && !subMissing;
}

qint64 AddExpanseScreen::getPaymentModeInt(const QString& source) const
{
    if (source == kCheque)
        return code(ExpensePaymentMode::cheque);
    for (const auto& a : m_accounts)
        if (a.id && *a.id == source)
            return code(a.type == AccountType::cash ? ExpensePaymentMode::cash : ExpensePaymentMode::bank);
    return code(ExpensePaymentMode::bank);
}

void AddExpanseScreen::resetForm()
{
    m_expenseDate = QDateTime::currentDateTime();
    m_attachments.clear();
    m_isRecurring = false;
    m_frequency = 2;
    m_paymentSource = m_accounts.empty() ? QString() : m_accounts.front().id.value_or(kCheque);
    m_selectedMainId.reset();
    m_selectedSubId.reset();
    buildBody();
}

void AddExpanseScreen::close(bool saved)
{
    m_closing = true;
    if (!closeRightSideModal(this, saved ? QVariant(true) : QVariant()))
        QWidget::close();
}

QCoro::Task<void> AddExpanseScreen::saveExpense(bool newAfter)
{
    if (m_saving || m_closing)
        co_return;
    const bool fieldsValid = CommonTextField::validateAll(m_body);
    const bool categoriesValid = validateCategorySelection();
    const std::optional<double> amount = amounts::readNumber(m_amount->text().trimmed());
    if (!fieldsValid || !categoriesValid || !amount || *amount <= 0)
        co_return;
    std::shared_ptr<ExpenseCubit> cubit = m_expenseCubit;
    if (!cubit)
        co_return;
    if (cubit->isBusy()) {
        CommonSnackbar::showError(loc("expenseBusy"));
        co_return;
    }
    QPointer<AddExpanseScreen> self(this);
    m_saving = true;
    m_save->setEnabled(false);
    if (m_saveNew)
        m_saveNew->setEnabled(false);

    ExpenseForm form;
    form.categoryId = m_categoryId.value_or(QString());
    if (showCategorySelector() && m_selectedSubId)
        form.categoryId = *m_selectedSubId;
    else if (showCategorySelector() && m_selectedMainId)
        form.categoryId = *m_selectedMainId;
    if (m_expense)
        form.categoryId = m_expense->expenseCategoryId;
    form.paymentMode = getPaymentModeInt(m_paymentSource);
    if (m_paymentSource != kCheque)
        form.accountId = m_paymentSource;
    const QString note = m_note->text().trimmed();
    if (!note.isEmpty())
        form.description = note;
    const QString bill = m_bill->text().trimmed();
    if (!bill.isEmpty())
        form.referenceNo = bill;
    if (!m_attachments.empty()) {
        QStringList parts;
        for (const auto& a : m_attachments)
            parts << a;
        form.attachment = parts.join(QLatin1Char(','));
    }
    form.title = m_title->text().trimmed();
    form.amount = *amount;
    form.expenseDate = m_expenseDate;

    auto failure = std::make_shared<std::optional<QString>>();
    QMetaObject::Connection watch = connect(cubit.get(), &CubitBase::changed, cubit.get(), [failure, c = cubit.get()] {
        if (const auto* e = std::get_if<ExpenseError>(&c->state()))
            *failure = e->message;
    });
    QString success;
    try {
        if (m_expense && m_isRecurring) {
            RecurringExpenseForm r{form, m_frequency, m_expenseDate};
            QCoro::Task<void> call = cubit->updateRecurringExpense(m_expense->id, r);
            co_await std::move(call);
            success = loc("expenseRecurringUpdated");
        } else if (m_expense) {
            QCoro::Task<void> call = cubit->updateExpense(m_expense->id, form);
            co_await std::move(call);
            success = loc("expenseUpdated");
        } else if (m_isRecurring) {
            RecurringExpenseForm r{form, m_frequency, m_expenseDate};
            QCoro::Task<void> call = cubit->addRecurringExpense(r);
            co_await std::move(call);
            success = loc("expenseRecurringAdded");
        } else {
            QCoro::Task<void> call = cubit->addExpense(form);
            co_await std::move(call);
            success = loc("expenseAdded");
        }
    } catch (const std::exception& e) {
        *failure = QString::fromUtf8(e.what());
    }
    QObject::disconnect(watch);
    if (!self)
        co_return;
    m_saving = false;
    m_save->setEnabled(true);
    if (m_saveNew)
        m_saveNew->setEnabled(true);
    if (*failure) {
        loggerDavuveZaz().error(QStringLiteral("[AddExpanseScreen] Failed to save expense: ") + **failure);
        CommonSnackbar::showError(QStringLiteral("Failed to save expense: ") + **failure);
        co_return;
    }
    CommonSnackbar::showSuccess(success);
    if (newAfter && !m_expense)
        resetForm();
    else
        close(true);
}
