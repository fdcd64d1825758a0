/*
 * Shows the facts of one cheque and records its deposit or withdrawal with an account, a date and
 * an optional note. The accounts come through a state holder of the dialog's own, and the account
 * picker takes the place of the waiting indicator when they arrive. Saving validates the account,
 * checks the same right as the cheque list, and hands the transfer to the cheque holder passed in.
 * A stored transfer closes the panel with true; Back and Cancel close it with an empty value.
 */
#include "screens/cheques/transfer_cheque_dialog.h"

#include "cubit/account/account_cubit.h"
#include "cubit/cheque/cheque_cubit.h"
#include "generated/app_localizations.h"
#include "screens/cheques/cheque_screen.h"
#include "screens/payments/shared/money_rights.h"
#include "screens/payments/shared/money_ui.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "utils/shown_dates.h"
#include "utils/utills.h"
#include "widgets/common/back_button_row.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/date_picker_helper.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/plain_pick_lists.h"
#include "widgets/common/right_side_modal.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel* fieldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-weight: 600; color: %1;").arg(AppColors::textDark.name()));
    return label;
}

} // namespace

// The cheque holder is borrowed from the list and must stay alive while the dialog is open; it is
// not closed here. The account holder is created here and closed in the destructor.
TransferChequeDialog::TransferChequeDialog(ChequeListItem item, ChequeCubit* cheques, QWidget* parent)
    : QWidget(parent)
    , m_item(std::move(item))
    , m_cheques(cheques)
    , m_accounts(std::shared_ptr<AccountCubit>(getIt().create<AccountCubit>().release()))
    , m_date(QDateTime::currentDateTime())
{
    setObjectName(QStringLiteral("transferChequeDialog"));
    // A plain QWidget subclass does not paint a style sheet background without this attribute. The
    // selector uses the object name set above, so renaming one without the other loses the white
    // background.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#transferChequeDialog { background: white; }"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(20, 12, 20, 16);
    root->setSpacing(10);

    auto* bar = new QHBoxLayout();
    auto* back = new BackButtonRow([this] { close(QVariant()); }, nullptr, std::nullopt, this);
    back->backButton()->setObjectName(QStringLiteral("transferBack"));
    bar->addWidget(back);
    bar->addWidget(money_ui::pageTitle(loc("chequeTransferTitle"), this));
    bar->addStretch(1);
    root->addLayout(bar);

    auto* facts = new QGridLayout();
    facts->setHorizontalSpacing(8);
    facts->setVerticalSpacing(8);
    facts->setColumnMinimumWidth(0, 110);
    const std::vector<std::pair<QString, QString>> rows = {
        {loc("chequePaidTo"), m_item.partyName.isEmpty() ? QStringLiteral("—") : m_item.partyName},
        {loc("chequeAmountLabel"), Utils::formatAmount(m_item.cheque.amount)},
        {loc("chequeDate"), ShownDates::format(m_item.cheque.issueDate, QStringLiteral("MMM d, yyyy"), true)},
        {loc("chequeRefNo"), m_item.cheque.chequeNo},
    };
    for (int r = 0; r < int(rows.size()); ++r) {
        auto* label = new QLabel(rows[size_t(r)].first + QStringLiteral(":"), this);
        label->setFixedWidth(110);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textGrey.name()));
        auto* value = new QLabel(rows[size_t(r)].second, this);
        // The names follow the order of the rows above: transferFact0 is the party, transferFact1
        // the amount. Reordering the rows moves the names.
        value->setObjectName(QStringLiteral("transferFact%1").arg(r));
        value->setStyleSheet(QStringLiteral("font-weight: 600; color: %1;").arg(AppColors::textDark.name()));
        value->setWordWrap(true);
        facts->addWidget(label, r, 0);
        facts->addWidget(value, r, 1);
    }
    facts->setColumnStretch(1, 1);
    root->addLayout(facts);
    auto* rule = new QFrame(this);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppColors::border.name()));
    root->addWidget(rule);

    auto* accountLabel = fieldLabel(isPaymentIn() ? loc("chequeDepositTo") : loc("chequeWithdrawFrom"), this);
    accountLabel->setObjectName(QStringLiteral("transferAccountLabel"));
    root->addWidget(accountLabel);
    // Holds just the indicator at first; onAccounts adds the picker as a second page and switches
    // to it.
    m_accountStack = new QStackedWidget(this);
    m_accountStack->setObjectName(QStringLiteral("transferAccountStack"));
    auto* waiting = new QWidget(m_accountStack);
    waiting->setFixedHeight(48);
    (new QHBoxLayout(waiting))->addWidget(new CircularProgressIndicator(waiting, 24), 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_accountStack->addWidget(waiting);
    root->addWidget(m_accountStack);

    root->addWidget(fieldLabel(loc("itemsTransferDate"), this));
    auto* dateRow = new QHBoxLayout();
    m_dateField = new QLineEdit(this);
    m_dateField->setObjectName(QStringLiteral("transferDate"));
    // The field cannot be typed in, so its text comes from setTransferDate alone and matches
    // m_date. The event filter turns a click on it into a call of the picker.
    m_dateField->setReadOnly(true);
    m_dateField->setMinimumHeight(36);
    m_dateField->setCursor(Qt::PointingHandCursor);
    m_dateField->installEventFilter(this);
    auto* calendar = new QToolButton(this);
    calendar->setObjectName(QStringLiteral("transferDatePick"));
    calendar->setIcon(FrameIcons::icon(FrameIcons::Icon::calendar, 20, AppColors::primaryBlue));
    calendar->setCursor(Qt::PointingHandCursor);
    calendar->setMinimumHeight(36);
    connect(calendar, &QToolButton::clicked, this, [this] { pickDate(); });
    dateRow->addWidget(m_dateField, 1);
    dateRow->addWidget(calendar);
    root->addLayout(dateRow);
    // Called once the field exists, to show the current date that m_date was given at the start.
    setTransferDate(m_date);

    root->addWidget(fieldLabel(loc("description"), this));
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("transferDescription"));
    m_description->setPlaceholderText(loc("description"));
    // Room for two lines of text plus 18 pixels: a line spacing of 16 gives a height of 50.
    m_description->setFixedHeight(m_description->fontMetrics().lineSpacing() * 2 + 18);
    root->addWidget(m_description);
    root->addStretch(1);

    auto* footer = new QHBoxLayout();
    footer->addStretch(1);
    auto* cancel = money_ui::outlineButton(loc("cancel"), this);
    cancel->setObjectName(QStringLiteral("transferCancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { close(QVariant()); });
    m_save = money_ui::primaryButton(loc("save"), this);
    m_save->setObjectName(QStringLiteral("transferSave"));
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    footer->addWidget(cancel);
    footer->addWidget(m_save);
    root->addLayout(footer);

    // Connected before the load, so the loaded state cannot slip past onAccounts.
    connect(m_accounts.get(), &CubitBase::changed, this, &TransferChequeDialog::onAccounts);
    m_accounts->loadAccounts();
}

TransferChequeDialog::~TransferChequeDialog()
{
    m_accounts->close();
}

// Blank input becomes none instead of an empty text: "  rent " gives "rent", and "   " gives none.
std::optional<QString> TransferChequeDialog::descriptionText(const QString& typed)
{
    const QString trimmed = typed.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// Runs on each change of the account holder but builds the picker once. A later loaded state is
// ignored, so it cannot throw away the account already chosen.
void TransferChequeDialog::onAccounts()
{
    const auto* loaded = std::get_if<AccountLoaded>(&m_accounts->state());
    if (!loaded || m_accountPick)
        return; // a failed load leaves the indicator: no account can be chosen
    AppDropdown::Options o;
    o.hintText = loc("msPaySelectAccountHint");
    for (const auto& a : loaded->accounts)
        if (a.id)
            o.items.push_back({*a.id, a.name});
    o.onChanged = [this](const QVariant& value) {
        if (value.isValid())
            m_accountId = value.toString();
    };
    // The hint text doubles as the error shown when no account is chosen.
    o.validator = [](const QVariant& value) -> std::optional<QString> {
        if (!value.isValid() || value.toString().isEmpty())
            return loc("msPaySelectAccountHint");
        return std::nullopt;
    };
    m_accountPick = new AppDropdown(o, m_accountStack);
    m_accountPick->setObjectName(QStringLiteral("transferAccount"));
    m_accountStack->addWidget(m_accountPick);
    m_accountStack->setCurrentWidget(m_accountPick);
}

// Chooses an account from code. It does nothing until the accounts have loaded, and the id is
// taken over only when the combo box ends up with a selected entry; an index of -1 means that it
// has none.
void TransferChequeDialog::chooseAccount(const QString& accountId)
{
    if (!m_accountPick)
        return;
    m_accountPick->setValue(accountId);
    if (m_accountPick->comboBox()->currentIndex() >= 0)
        m_accountId = accountId;
}

void TransferChequeDialog::setTransferDate(const QDateTime& date)
{
    m_date = date;
    m_dateField->setText(ShownDates::format(m_date, QStringLiteral("MMM d, yyyy")));
}

// Dismissing the picker leaves the date as it was. The dialog may be gone by the time the picker
// answers, hence the check before its members are used.
QCoro::Task<void> TransferChequeDialog::pickDate()
{
    QPointer<TransferChequeDialog> self(this);
    QCoro::Task<std::optional<QDate>> picker =
        DatePickerHelper::instance().showCustomDatePicker(this, m_date.date(), QDate(2000, 1, 1), QDate(2100, 1, 1));
    const std::optional<QDate> picked = co_await std::move(picker);
    if (!self || !picked)
        co_return;
    // Only the day changes: with the 3rd at 14:20 set, picking the 10th gives the 10th at 14:20.
    setTransferDate(QDateTime(*picked, m_date.time()));
}

// Returns true when the transfer was stored. m_saving is taken before the first wait, so a second
// press during the checks or the transfer returns at once.
QCoro::Task<bool> TransferChequeDialog::save()
{
    if (m_saving)
        co_return false;
    // These checks come before m_saving is taken, so returning here leaves Save usable. They also
    // ensure that both ids exist before they are dereferenced below.
    if (!m_accountPick || !m_accountPick->validate() || !m_accountId || !m_item.cheque.id)
        co_return false;
    m_saving = true;
    m_save->setEnabled(false);
    QPointer<TransferChequeDialog> self(this);
    // The list checked this right before opening the panel; it is asked again because the panel
    // may have been open for some time.
    QCoro::Task<bool> allowed = money_rights::allows(ChequeListScreenDesktop::rightFor(m_item));
    const bool may = co_await std::move(allowed);
    if (!self)
        co_return false;
    bool stored = false;
    if (!may) {
        money_rights::showRefused();
    } else {
        QCoro::Task<bool> transfer =
            m_cheques->transferCheque(*m_accountId, *m_item.cheque.id, descriptionText(m_description->toPlainText()), m_date);
        stored = co_await std::move(transfer);
        // With the dialog gone there is nothing left to close or enable, but the caller still
        // learns the outcome.
        if (!self)
            co_return stored;
    }
    if (stored) {
        // The panel is closing: Save stays taken, so a late second press stores nothing more.
        CommonSnackbar::showSuccess(loc("chequeTransferred"));
        close(true);
        co_return true;
    }
    // Reached after a refusal or a failed transfer: the panel stays open with its entries, and
    // Save can be pressed again.
    m_saving = false;
    m_save->setEnabled(true);
    co_return false;
}

bool TransferChequeDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A tap anywhere on the date opens the picker, as the calendar button does.
    if (watched == m_dateField && event->type() == QEvent::MouseButtonRelease) {
        // The event is consumed, so the line edit does not handle the release itself. The
        // coroutine goes on by itself after this returns.
        pickDate();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Waiting for the event loop keeps the dialog and its buttons alive until the click handler has
// returned. The timer is bound to the dialog and lapses if that is deleted first. When
// closeRightSideModal returns false, the dialog deletes itself instead.
void TransferChequeDialog::close(const QVariant& result)
{
    // Closed after the press that asked for it has been handled.
    QTimer::singleShot(0, this, [this, result] {
        if (!closeRightSideModal(this, result))
            deleteLater();
    });
}
