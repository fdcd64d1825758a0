/*
 * Shows the desktop form for a payment in or out and keeps its widgets in step with
 * PaymentFormLogic, which holds the values. An edit goes from a widget to a setter of the logic;
 * the logic's change signals come back to the render methods, which write the current values into
 * the widgets. A flag is raised while render does so, to tell its writes from the user's typing. A
 * successful save closes the panel with true, and the free function at the end turns that into its
 * own result.
 */
#include "screens/payments/create_payment_dialog_desktop.h"

#include "cubit/prefix_settings/prefix_settings_cubit.h"
#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "screens/payments/payment_history_dialog_desktop.h"
#include "screens/payments/payment_link_dialog_desktop.h"
#include "screens/payments/shared/money_ui.h"
#include "screens/payments/shared/payment_form_view.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "widgets/common/back_button_row.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/one_line_field.h"
#include "widgets/common/party_rows.h"
#include "widgets/common/right_side_modal.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace view = payment_form_view;

namespace {

// Stands in the prefix list as the data of the "add" entry, where the other entries carry a prefix
// id or "NONE". The pick handler compares against it, so it must never equal a real id.
const QString kAddPrefix = QStringLiteral("__ADD_PREFIX__");

} // namespace

CreatePaymentDialogDesktop::CreatePaymentDialogDesktop(PaymentFormArgs args, QWidget* parent)
    : QWidget(parent)
    , Face(new PaymentFormLogic(std::move(args), this))
{
    setObjectName(QStringLiteral("createPaymentDialog"));
    // Lets the dialog itself take the focus, for instance on a click beside the fields, so Escape
    // and the shortcuts keep working when no field is active.
    setFocusPolicy(Qt::StrongFocus);
    setStyleSheet(QStringLiteral("#createPaymentDialog { background: white; }"));
    loggerDavuveZaz().info(QStringLiteral("[Payment Desktop] _CreatePaymentDialogDesktopState initState"));
    // The direction is fixed for the life of the dialog. It decides which receipt editor is built
    // and whether the amount is captioned as received or paid.
    const bool in = m_logic->args().paymentType == PaymentDirection::paymentIn;

    auto* root = bareLayout<QVBoxLayout>(this, 0);
    auto* back = new BackButtonRow([this] { closeDialog(); }, nullptr, std::nullopt, this);
    back->backButton()->setToolTip(loc("back"));
    root->addWidget(back);
    auto* rule = new QFrame(this);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::border.name()));
    root->addWidget(rule);

    QWidget* body = nullptr;
    auto* col = money_ui::scrolledForm(this, root, QMargins(24, 16, 24, 16), body, 10);

    // Party information.
    col->addWidget(money_ui::sectionHeader(loc("msPayPartyInformation"), body));
    auto* partyRow = new QHBoxLayout();
    partyRow->setSpacing(12);
    {
        CustomSearchableDropdownDesktop<PartyModel>::Options o;
        view::partyPick(o, m_logic, m_rendering);
        o.itemBuilder = [](const PartyModel& p) -> QWidget* { return new PartyDropdownMenuDesign(p); };
        m_party = new CustomSearchableDropdownDesktop<PartyModel>(o, body);
        m_party->setObjectName(QStringLiteral("paymentPartyPick"));
        auto* partyBox = new QVBoxLayout();
        partyBox->setSpacing(2);
        partyBox->addWidget(m_party);
        m_partyError = new QLabel(body);
        m_partyError->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::errorRed.name()));
        m_partyError->hide();
        partyBox->addWidget(m_partyError);
        partyRow->addLayout(partyBox, 2);
    }
    auto* receiptBox = new QVBoxLayout();
    receiptBox->setSpacing(2);
    // Payment in gets a prefix list beside a plain line, any other direction a single captioned
    // field. Only one of the two editors is built, so code that touches the prefix list or the
    // plain line tests the pointer first.
    if (in) {
        auto* caption = new QLabel(loc("msPayReceiptNumber"), body);
        caption->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textGrey.name()));
        receiptBox->addWidget(caption);
        auto* line = new QHBoxLayout();
        line->setSpacing(4);
        m_prefix = new QComboBox(body);
        m_prefix->setObjectName(QStringLiteral("paymentPrefixPick"));
        m_prefix->setMinimumWidth(90);
        m_receiptIn = new QLineEdit(body);
        m_receiptIn->setObjectName(QStringLiteral("paymentReceiptNo"));
        m_receiptIn->setMinimumHeight(36);
        line->addWidget(m_prefix);
        line->addWidget(m_receiptIn, 1);
        receiptBox->addLayout(line);
        // textEdited reports the user's typing but not setText, so the write in render doesn't
        // come back as an edit.
        connect(m_receiptIn, &QLineEdit::textEdited, this, [this](const QString& t) { m_logic->setReceiptNo(t); });
        // activated fires only for a pick by the user, also when the same entry is picked again.
        // Selecting an entry from code doesn't trigger it, so the render methods can't start the
        // "add" dialog by accident.
        connect(m_prefix, &QComboBox::activated, this, [this](int index) {
            const QString value = m_prefix->itemData(index).toString();
            if (value == kAddPrefix)
                addPrefix();
            else
                m_logic->selectPrefix(value);
        });
        // Prefixes may load or change after the form is up; each change of that cubit rebuilds the
        // list.
        connect(m_logic->prefixSettingsCubit(), &CubitBase::changed, this, &CreatePaymentDialogDesktop::renderPrefixes);
    } else {
        m_receiptOut = view::inputField(loc("msPayReceiptNumber"), body, m_rendering, [this](const QString& t) { m_logic->setReceiptNo(t); });
        m_receiptOut->setObjectName(QStringLiteral("paymentReceiptNo"));
        receiptBox->addWidget(m_receiptOut);
    }
    m_receiptError = new QLabel(body);
    m_receiptError->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::errorRed.name()));
    m_receiptError->hide();
    receiptBox->addWidget(m_receiptError);
    partyRow->addLayout(receiptBox, 1);
    {
        CommonDatePickerField::Options o;
        o.label = loc("date");
        o.selectedDate = m_logic->paymentDate();
        // Limits the picker to 1 January 2000 through 1 January 2100.
        o.firstDate = QDate(2000, 1, 1);
        o.lastDate = QDate(2100, 1, 1);
        o.onDateSelected = [this](const QDateTime& d) { m_logic->setPaymentDate(d); };
        m_shown.date = new CommonDatePickerField(o, body);
        m_shown.date->setObjectName(QStringLiteral("paymentDate"));
        partyRow->addWidget(m_shown.date, 1, Qt::AlignTop);
    }
    col->addLayout(partyRow);

    // Payment details.
    col->addWidget(money_ui::sectionHeader(loc("msPayPaymentDetails"), body));
    auto* detailRow = new QHBoxLayout();
    detailRow->setSpacing(12);
    {
        CustomSearchableDropdownDesktop<QString>::Options o;
        view::accountPick(o, m_logic, m_rendering);
        o.config.labelText = loc("msPayAccountLabel");
        o.config.hintText = loc("msPaySelectAccountHint");
        m_account = new CustomSearchableDropdownDesktop<QString>(o, body);
        m_account->setObjectName(QStringLiteral("paymentAccountPick"));
        detailRow->addWidget(m_account, 1, Qt::AlignTop);
    }
    m_shown.reference = view::inputField(loc("referenceNo"), body, m_rendering, [this](const QString& t) { m_logic->setReference(t); });
    m_shown.reference->setObjectName(QStringLiteral("paymentReference"));
    m_shown.chequeNo = view::inputField(loc("chequeNo"), body, m_rendering, [this](const QString& t) { m_logic->setChequeNo(t); });
    m_shown.chequeNo->setObjectName(QStringLiteral("paymentChequeNo"));
    detailRow->addWidget(m_shown.reference, 1, Qt::AlignTop);
    detailRow->addWidget(m_shown.chequeNo, 1, Qt::AlignTop);
    col->addLayout(detailRow);

    // Amount information.
    col->addWidget(money_ui::sectionHeader(loc("msPayAmountInformation"), body));
    auto* amountRow = new QHBoxLayout();
    amountRow->setSpacing(12);
    m_shown.balanceDue = readOnlyField(loc("msPayBalanceDue"), body);
    m_shown.balanceDue->setObjectName(QStringLiteral("paymentBalanceDue"));
    // The balance due has a meaning only when the payment is made against a bill; otherwise the
    // field is hidden and the layout gives its space to the others.
    m_shown.balanceDue->setVisible(m_logic->isBillMode());
    m_shown.amount = view::amountField(m_logic, body, m_rendering, in ? loc("msPayReceived") : loc("msPayPaid"));
    m_shown.balance = readOnlyField(loc("msPayBalance"), body);
    m_shown.balance->setObjectName(QStringLiteral("paymentBalance"));
    m_shown.total = readOnlyField(loc("totalAmount"), body);
    m_shown.total->setObjectName(QStringLiteral("paymentTotal"));
    for (auto* f : {m_shown.balanceDue, m_shown.amount, m_shown.balance, m_shown.total})
        amountRow->addWidget(f, 1, Qt::AlignTop);
    col->addLayout(amountRow);
    m_linkedNote = new QLabel(body);
    m_linkedNote->setObjectName(QStringLiteral("paymentLinkedNote"));
    m_linkedNote->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(AppColors::successGreen.name()));
    col->addWidget(m_linkedNote);
    col->addStretch(1);

    // Footer.
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("paymentFooter"));
    footer->setStyleSheet(QStringLiteral("#paymentFooter { border-top: 1px solid %1; }").arg(AppColors::border.name()));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(24, 10, 24, 10);
    m_shown.linkButton = money_ui::outlineButton(loc("msPayLinkPayment"), footer);
    m_shown.linkButton->setObjectName(QStringLiteral("paymentLinkButton"));
    m_shown.historyButton = money_ui::outlineButton(loc("msPayPaymentHistory"), footer);
    m_shown.historyButton->setObjectName(QStringLiteral("paymentHistoryButton"));
    auto* note = new QLabel(loc("msShortcuts") + QStringLiteral(" ") + loc("msPayShortcutKeys"), footer);
    note->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 4px; padding: 4px 8px;")
                            .arg(AppColors::textGrey.name(), AppColors::lightBlue.name()));
    auto* cancel = money_ui::outlineButton(loc("cancel"), footer, AppColors::textGrey);
    cancel->setObjectName(QStringLiteral("paymentCancel"));
    m_saveButton = money_ui::primaryButton(loc("msSave"), footer);
    m_saveButton->setObjectName(QStringLiteral("paymentSave"));
    m_shown.saveButton = m_saveButton;
    row->addWidget(m_shown.linkButton);
    row->addWidget(m_shown.historyButton);
    row->addStretch(1);
    row->addWidget(note);
    row->addWidget(cancel);
    row->addWidget(m_saveButton);
    root->addWidget(footer);

    connect(m_shown.linkButton, &QPushButton::clicked, this, [this] { onLinkPayment(); });
    connect(m_shown.historyButton, &QPushButton::clicked, this, [this] { onPaymentHistory(); });
    connect(cancel, &QPushButton::clicked, this, [this] { closeDialog(); });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });
    // Both modifiers are registered because Qt swaps them on macOS: there CTRL means the Command
    // key and META the Control key. This way either key saves on that platform.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::META | Qt::Key_S)}) {
        auto* s = new QShortcut(keys, this);
        // The shortcut works while the focus is on the dialog or a widget inside it, so the same
        // keys pressed in the page beside the panel don't save this form.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, [this] {
            loggerDavuveZaz().info(QStringLiteral("[Payment Desktop] _CreatePaymentDialogDesktopState _SaveIntent"));
            save();
        });
    }
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::META | Qt::Key_W)}) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, [this] { closeDialog(); });
    }

    // The signals are connected before initialize so that nothing it reports is missed. The three
    // calls after it fill the widgets even if it reported nothing. Lists come before render,
    // because render can only select entries that are already there.
    connect(m_logic, &PaymentFormLogic::changed, this, &CreatePaymentDialogDesktop::render);
    connect(m_logic, &PaymentFormLogic::listsChanged, this, &CreatePaymentDialogDesktop::renderLists);
    m_logic->initialize();
    renderLists();
    renderPrefixes();
    render();
}

CreatePaymentDialogDesktop::~CreatePaymentDialogDesktop()
{
    loggerDavuveZaz().info(QStringLiteral("[Payment Desktop] _CreatePaymentDialogDesktopState dispose"));
}

// A key that the focused field doesn't use travels up to the dialog, so Escape closes it from
// within a text field too. All other keys go on to the base class.
void CreatePaymentDialogDesktop::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        loggerDavuveZaz().info(QStringLiteral("[Payment Desktop] _CreatePaymentDialogDesktopState _ExitIntent"));
        closeDialog();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Outside a right-side modal there is no panel to close, so the widget closes itself and the
// result is dropped.
void CreatePaymentDialogDesktop::closeDialog(const QVariant& result)
{
    if (!closeRightSideModal(this, result))
        close();
}

void CreatePaymentDialogDesktop::renderLists()
{
    view::fillPicks(*m_logic, m_party, m_account);
}

// Rebuilds the whole list: "NONE" first, then the payment-in prefixes, then the "add" entry. With
// two such prefixes they sit at 1 and 2 and "add" at 3. Until the settings are loaded only the
// first and last entries exist.
void CreatePaymentDialogDesktop::renderPrefixes()
{
    if (!m_prefix)
        return;
    // Clearing and refilling moves the current index several times; the blocker keeps those steps
    // from being signalled.
    const QSignalBlocker block(m_prefix);
    m_prefix->clear();
    m_prefix->addItem(QStringLiteral("NONE"), QStringLiteral("NONE"));
    if (const auto* loaded = std::get_if<PrefixSettingsLoaded>(&m_logic->prefixSettingsCubit()->state())) {
        for (const auto& p : loaded->prefixList) {
            // The settings hold prefixes of other modules as well; only those for payment in
            // belong on this form.
            if (p.type == ModuleType::paymentIn)
                m_prefix->addItem(p.prefix, p.id.value_or(QString()));
        }
    }
    m_prefix->addItem(loc("msPayAddNewPrefix"), kAddPrefix);
    const int index = m_prefix->findData(m_logic->selectedPrefixId().value_or(QStringLiteral("NONE")));
    // findData gives -1 when the selected id isn't in the list, for example because the prefixes
    // haven't loaded yet. The box then shows entry 0, "NONE", while the logic keeps its selection,
    // so a later rebuild can show it again.
    m_prefix->setCurrentIndex(index >= 0 ? index : 0);
}

// Runs after every change of the logic, including one caused by the user's own keystroke, so it
// must not disturb the field being typed in.
void CreatePaymentDialogDesktop::render()
{
    m_rendering = true;
    // The comparison protects the cursor: setText moves it to the end, so rewriting an equal text
    // would make it jump after a digit typed in the middle.
    if (m_receiptIn && m_receiptIn->text() != m_logic->receiptNo())
        m_receiptIn->setText(m_logic->receiptNo());
    view::setIfDifferent(m_receiptOut, m_logic->receiptNo());
    view::show(*m_logic, m_shown);
    const auto& links = m_logic->linkedTransactions();
    // The note appears only while something is linked; with two links its text is formatted with
    // the number 2.
    m_linkedNote->setVisible(!links.empty());
    m_linkedNote->setText(locFormat("msPayLinkedTo", {QString::number(links.size())}));
    view::selectInPicks(*m_logic, m_party, m_account);
    if (m_prefix) {
        const int index = m_prefix->findData(m_logic->selectedPrefixId().value_or(QStringLiteral("NONE")));
        const QSignalBlocker block(m_prefix);
        m_prefix->setCurrentIndex(index >= 0 ? index : 0);
    }
    // Lowered only after the last widget has been written, since a later write would pass for the
    // user's input.
    m_rendering = false;
}

QCoro::Task<void> CreatePaymentDialogDesktop::addPrefix()
{
    // getText runs its own event loop, so this dialog can be destroyed while the question is open.
    // The guard is tested before any member is used again.
    QPointer<CreatePaymentDialogDesktop> self(this);
    bool ok = false;
    const QString text = QInputDialog::getText(this, loc("msPayAddNewPrefixTitle"), loc("msPayPrefixLabel"), QLineEdit::Normal,
                                               QString(), &ok)
                             .trimmed();
    if (!self)
        co_return;
    // Picking "add" left that entry selected in the box. Rebuilding puts the logic's current
    // prefix back, and it happens before the cancel test so that a cancelled question restores it
    // as well.
    renderPrefixes();
    // The text is already trimmed, so a name made of spaces counts as empty and adds nothing.
    if (!ok || text.isEmpty())
        co_return;
    auto adding = m_logic->addPrefix(m_logic->prefixSettingsCubit(), text, QStringLiteral("Failed to add prefix: "));
    co_await std::move(adding);
}

QCoro::Task<void> CreatePaymentDialogDesktop::save()
{
    QPointer<CreatePaymentDialogDesktop> self(this);
    const auto errors = m_logic->validateFields();
    // Gives an empty text for a field without an error. Every message is therefore rewritten on
    // each save: if only the amount fails now, an earlier party error disappears while the amount
    // shows its own.
    auto message = [&](PaymentFormLogic::Field f) {
        auto it = errors.find(f);
        return it == errors.end() ? QString() : it->second;
    };
    m_partyError->setText(message(PaymentFormLogic::Field::party));
    m_partyError->setVisible(!m_partyError->text().isEmpty());
    m_receiptError->setText(message(PaymentFormLogic::Field::receiptNo));
    m_receiptError->setVisible(!m_receiptError->text().isEmpty());
    m_shown.chequeNo->setHelperText(message(PaymentFormLogic::Field::chequeNo));
    m_shown.amount->setHelperText(message(PaymentFormLogic::Field::amount));
    const auto outcome = co_await m_logic->savePayment();
    // Any outcome other than saved leaves the form open with its entries. The dialog may have been
    // closed during the wait, so self is tested first.
    if (self && outcome == PaymentFormLogic::SaveOutcome::saved)
        closeDialog(true);
}

// The button handlers ignore the returned task. That works because a QCoro task starts running
// when it is called and doesn't need to be awaited to finish.
QCoro::Task<void> CreatePaymentDialogDesktop::onLinkPayment()
{
    auto linking = view::linkPayments(this, m_logic, view::Layout::desktop);
    co_await std::move(linking);
}

QCoro::Task<void> CreatePaymentDialogDesktop::onPaymentHistory()
{
    auto showing = view::showHistory(this, m_logic);
    co_await std::move(showing);
}

QCoro::Task<bool> showCreatePaymentDialog(QWidget* context, PaymentFormArgs args)
{
    QPointer<QWidget> ctx(context);
    PaymentFormLogic::findParty(args, PaymentFormLogic::PartyLookup::documentOrPayment, QStringLiteral("Failed to fetch party for payment dialog: "));
    // The context is tested again after the party lookup, before a panel is opened over it.
    if (!ctx)
        co_return false;
    // The builder holds its own copy of the arguments, taken after the lookup, so it doesn't
    // depend on this function's variable when the form is created.
    QCoro::Task<QVariant> dialog = showRightSideModal([args] { return new CreatePaymentDialogDesktop(args); }, ctx, 0.8, false);
    const QVariant result = co_await std::move(dialog);
    // Cancel, the back button and Escape bring no true back, so they count as "not saved"; only
    // the close after a successful save gives true.
    co_return result.isValid() && result.toBool();
}
