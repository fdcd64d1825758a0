#include "screens/payments/mobile/create_payment_screen_mobile.h"

#include "cubit/prefix_settings/prefix_settings_cubit.h"
#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "screens/payments/mobile/money_phone_page.h"
#include "screens/payments/mobile/payment_link_dialog_mobile.h"
#include "screens/payments/payment_history_dialog_desktop.h"
#include "screens/payments/shared/payment_form_view.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/app_bar_save_button.h"
#include "widgets/common/captioned_field.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/one_line_field.h"
#include "widgets/common/required_field.h"
#include "widgets/common/section_card.h"
#include "widgets/line_items/prefix_text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace view = payment_form_view;

namespace {

CommonTextField* touchReadOnlyField(const QString& label, QWidget* parent)
{
    auto* field = readOnlyField(label, parent);
    money_phone::touchHeight(field);
    return field;
}

// `field` under a caption in the look of the other fields' labels; the gap is the date field's,
// so the boxes of the receipt and date row stand level.
QWidget* captioned(const QString& caption, QWidget* field, QWidget* parent)
{
    auto* label = new QLabel(caption);
    label->setObjectName(QStringLiteral("fieldLabel"));
    label->setFont(AppTheme::baseFont(12, QFont::DemiBold));
    label->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(AppColors::textGrey)));
    return fieldUnderCaption(label, field, parent, 3);
}

} // namespace

QString CreatePaymentScreenMobile::amountMessage(const QString& text, qint64 paymentType)
{
    return PaymentFormLogic::amountMessage(text, paymentType, PaymentFormLogic::BadAmount::ownMessage);
}

CreatePaymentScreenMobile::CreatePaymentScreenMobile(PaymentFormArgs args, QWidget* parent)
    : QWidget(parent)
    , Face(new PaymentFormLogic(std::move(args), this))
{
    setObjectName(QStringLiteral("createPaymentScreenMobile"));
    const bool in = m_logic->args().paymentType == PaymentDirection::paymentIn;
    m_saveButton = new AppBarSaveButton([this] { save(); }, m_logic->isEditMode() ? loc("pmnUpdate") : loc("msSave"), this);
    m_saveButton->setObjectName(QStringLiteral("paymentSave"));
    m_shown.saveButton = m_saveButton;
    m_saveButton->hide();

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 100);
    root->setSpacing(12);

    // Party information.
    QVBoxLayout* partyCol = nullptr;
    QWidget* partyBox = money_phone::column(this, partyCol);
    {
        CustomSearchableDropdownMobile<PartyModel>::Options o;
        view::partyPick(o, m_logic, m_rendering);
        m_party = new CustomSearchableDropdownMobile<PartyModel>(o, partyBox);
        m_party->setObjectName(QStringLiteral("paymentPartyPick"));
        partyCol->addWidget(m_party);
    }
    auto* receiptRow = new QHBoxLayout();
    receiptRow->setSpacing(10);
    if (in) {
        // A payment in is numbered in its series: the prefix pick proposes the next number,
        // which stays editable.
        m_receiptNumber = new QLineEdit(partyBox);
        m_receiptNumber->setObjectName(QStringLiteral("paymentReceiptNo"));
        m_receiptNumber->setText(m_logic->receiptNo());
        connect(m_receiptNumber, &QLineEdit::textEdited, this, [this](const QString& t) { m_logic->setReceiptNo(t); });
        PrefixTextField::Options po;
        po.prefixType = code(ModuleType::paymentIn);
        po.selectedPrefixId = m_logic->selectedPrefixId().value_or(QStringLiteral("NONE"));
        po.onPrefixChanged = [this](const QString& id) {
            if (!m_rendering && id != m_logic->selectedPrefixId().value_or(QStringLiteral("NONE")))
                m_logic->selectPrefix(id);
        };
        po.onAddPrefix = [this](const QString& text) { addPrefix(text); };
        // The field lists the series of its own holder; a prefix added through it is read back
        // by the same holder, so the new series shows in the pick at once.
        auto prefixes = getIt().create<PrefixSettingsCubit>();
        m_prefixSettings = prefixes.get();
        m_prefix = new PrefixTextField(po, m_receiptNumber, partyBox, std::move(prefixes));
        m_prefix->setObjectName(QStringLiteral("paymentPrefixField"));
        m_prefix->setMinimumWidth(0);
        money_phone::touchHeight(m_prefix);
        // The series and the number take the wider share of the row: the series' choice reads
        // whole beside the number ("काही नाही" in Marathi), the day needs less.
        receiptRow->addWidget(captioned(loc("msPayReceiptNumber"), m_prefix, partyBox), 3, Qt::AlignTop);
    } else {
        m_receipt = view::inputField(loc("msPayReceiptNumber"), partyBox, m_rendering, [this](const QString& t) { m_logic->setReceiptNo(t); });
        m_receipt->setObjectName(QStringLiteral("paymentReceiptNo"));
        money_phone::touchHeight(m_receipt);
        receiptRow->addWidget(m_receipt, 1, Qt::AlignTop);
    }
    {
        CommonDatePickerField::Options o;
        o.label = loc("date");
        o.selectedDate = m_logic->paymentDate();
        o.onDateSelected = [this](const QDateTime& d) { m_logic->setPaymentDate(d); };
        m_shown.date = new CommonDatePickerField(o, partyBox);
        m_shown.date->setObjectName(QStringLiteral("paymentDate"));
        m_shown.date->setMinimumWidth(0);
        money_phone::touchHeight(m_shown.date);
        receiptRow->addWidget(m_shown.date, m_prefix ? 2 : 1, Qt::AlignTop);
    }
    partyCol->addLayout(receiptRow);
    root->addWidget(new SectionCard(FrameIcons::pixmap(FrameIcons::Icon::person, 20, AppColors::primaryBlue), loc("msPayPartyInformation"), partyBox, this));

    // Payment details.
    QVBoxLayout* detailCol = nullptr;
    QWidget* detailBox = money_phone::column(this, detailCol);
    auto* detailRow = new QHBoxLayout();
    detailRow->setSpacing(10);
    {
        CustomSearchableDropdownMobile<QString>::Options o;
        view::accountPick(o, m_logic, m_rendering);
        o.config.labelText = loc("pmwPaymentAccount");
        o.config.hintText = loc("pmwSelectPaymentAccount");
        m_account = new CustomSearchableDropdownMobile<QString>(o, detailBox);
        m_account->setObjectName(QStringLiteral("paymentAccountPick"));
        // The account takes the card's whole width, so its hint and a bank's name read whole on
        // a 360 px phone; the reference and cheque numbers share the row under it.
        detailCol->addWidget(m_account);
    }
    m_shown.reference = view::inputField(loc("referenceNo"), detailBox, m_rendering, [this](const QString& t) { m_logic->setReference(t); });
    m_shown.reference->setObjectName(QStringLiteral("paymentReference"));
    m_shown.chequeNo = view::inputField(loc("chequeNo"), detailBox, m_rendering, [this](const QString& t) { m_logic->setChequeNo(t); });
    m_shown.chequeNo->setObjectName(QStringLiteral("paymentChequeNo"));
    money_phone::touchHeight(m_shown.reference);
    money_phone::touchHeight(m_shown.chequeNo);
    detailRow->addWidget(m_shown.reference, 1, Qt::AlignTop);
    detailRow->addWidget(m_shown.chequeNo, 1, Qt::AlignTop);
    detailCol->addLayout(detailRow);
    root->addWidget(new SectionCard(FrameIcons::pixmap(FrameIcons::Icon::payment, 20, AppColors::primaryBlue), loc("msPayPaymentDetails"), detailBox, this));

    // Amount information.
    QVBoxLayout* amountCol = nullptr;
    QWidget* amountBox = money_phone::column(this, amountCol);
    m_shown.balanceDue = touchReadOnlyField(loc("msPayBalanceDue"), amountBox);
    m_shown.balanceDue->setObjectName(QStringLiteral("paymentBalanceDue"));
    m_shown.balanceDue->setVisible(m_logic->isBillMode());
    {
        const qint64 type = m_logic->args().paymentType;
        auto check = [type](const QString& t) -> std::optional<QString> {
            const QString m = amountMessage(t, type);
            return m.isEmpty() ? std::nullopt : std::optional<QString>(m);
        };
        m_shown.amount = view::amountField(m_logic, amountBox, m_rendering, in ? loc("pmwReceivedAmount") : loc("pmwPaidAmount"), check);
        money_phone::touchHeight(m_shown.amount);
    }
    m_shown.balance = touchReadOnlyField(loc("balanceAmount"), amountBox);
    m_shown.balance->setObjectName(QStringLiteral("paymentBalance"));
    {
        CommonTextField::Options o;
        o.maxLines = 1;
        o.enabled = false;
        o.validator = required_field::notBlank([] { return loc("pmnEnterTotalAmount"); });
        m_shown.total = new CommonTextField(loc("totalAmount"), o, amountBox);
        m_shown.total->setObjectName(QStringLiteral("paymentTotal"));
        money_phone::touchHeight(m_shown.total);
    }
    for (auto* f : {m_shown.balanceDue, m_shown.amount, m_shown.balance, m_shown.total})
        amountCol->addWidget(f);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(12);
    auto outlined = [amountBox](const QString& text, const QString& name, FrameIcons::Icon glyph) {
        auto* b = new QPushButton(text, amountBox);
        b->setObjectName(name);
        b->setIcon(FrameIcons::icon(glyph, 18, AppColors::primaryBlue));
        b->setMinimumHeight(42);
        // A slim padding: the two buttons share a 360 px phone's row.
        b->setStyleSheet(QStringLiteral("QPushButton{color:%1;border:1px solid %1;border-radius:8px;background:white;font-weight:600;padding:4px 6px;}")
                             .arg(AppColors::primaryBlue.name()));
        return b;
    };
    m_shown.linkButton = outlined(loc("msPayLinkPayment"), QStringLiteral("paymentLinkButton"), FrameIcons::Icon::link);
    m_shown.historyButton = outlined(loc("msPayPaymentHistory"), QStringLiteral("paymentHistoryButton"), FrameIcons::Icon::history);
    buttons->addWidget(m_shown.linkButton, 1);
    buttons->addWidget(m_shown.historyButton, 1);
    amountCol->addLayout(buttons);
    m_linksBox = new QFrame(amountBox);
    m_linksBox->setObjectName(QStringLiteral("paymentLinksBox"));
    m_linksBox->setStyleSheet(QStringLiteral("#paymentLinksBox{background:%1;border-radius:8px;}").arg(AppColors::lightBlue.name()));
    auto* lcol = new QVBoxLayout(m_linksBox);
    m_linksTitle = new QLabel(m_linksBox);
    m_linksTitle->setObjectName(QStringLiteral("paymentLinksTitle"));
    m_linksTitle->setStyleSheet(QStringLiteral("font-weight:bold;"));
    m_linksTotal = new QLabel(m_linksBox);
    m_linksTotal->setObjectName(QStringLiteral("paymentLinksTotal"));
    m_linksTotal->setStyleSheet(QStringLiteral("color:%1;font-weight:600;").arg(AppColors::successGreen.name()));
    lcol->addWidget(m_linksTitle);
    lcol->addWidget(m_linksTotal);
    amountCol->addWidget(m_linksBox);
    root->addWidget(new SectionCard(FrameIcons::pixmap(FrameIcons::Icon::payments, 20, AppColors::primaryBlue), loc("msPayAmountInformation"), amountBox, this));
    root->addStretch(1);

    connect(m_shown.linkButton, &QPushButton::clicked, this, [this] { onLinkPayment(); });
    connect(m_shown.historyButton, &QPushButton::clicked, this, [this] { onPaymentHistory(); });
    connect(m_logic, &PaymentFormLogic::changed, this, &CreatePaymentScreenMobile::render);
    connect(m_logic, &PaymentFormLogic::listsChanged, this, &CreatePaymentScreenMobile::renderLists);
    m_logic->initialize();
    renderLists();
    render();
}

CreatePaymentScreenMobile::~CreatePaymentScreenMobile() = default;

QString CreatePaymentScreenMobile::title() const
{
    const bool in = m_logic->args().paymentType == PaymentDirection::paymentIn;
    if (m_logic->args().payment)
        return in ? loc("pmnEditPaymentIn") : loc("pmnEditPaymentOut");
    return in ? loc("pmnNewPaymentIn") : loc("pmnNewPaymentOut");
}

void CreatePaymentScreenMobile::renderLists()
{
    m_rendering = true;
    view::fillPicks(*m_logic, m_party, m_account);
    m_rendering = false;
}

void CreatePaymentScreenMobile::render()
{
    m_rendering = true;
    view::setIfDifferent(m_receipt, m_logic->receiptNo());
    if (m_receiptNumber && m_receiptNumber->text() != m_logic->receiptNo())
        m_receiptNumber->setText(m_logic->receiptNo());
    if (m_prefix)
        m_prefix->setSelectedPrefixId(m_logic->selectedPrefixId().value_or(QStringLiteral("NONE")));
    view::show(*m_logic, m_shown);
    const auto& links = m_logic->linkedTransactions();
    m_linksBox->setVisible(!links.empty());
    m_linksTitle->setText(loc("pmnLinkedPayments") + QStringLiteral(" (%1)").arg(links.size()));
    m_linksTotal->setText(loc("pmnTotalLinked") + QStringLiteral(": ") + Utils::formatAmount(linkedTotal(links)));
    view::selectInPicks(*m_logic, m_party, m_account);
    m_rendering = false;
}

bool CreatePaymentScreenMobile::validateFields()
{
    bool ok = true;
    ok = m_shown.amount->validate() && ok;
    ok = m_shown.total->validate() && ok;
    const auto errors = m_logic->validateFields();
    if (m_logic->args().paymentType != PaymentDirection::paymentIn) {
        const bool missing = errors.count(PaymentFormLogic::Field::receiptNo) > 0;
        m_receipt->setHelperText(missing ? loc("msPayReceiptNumber") : QString());
        ok = ok && !missing;
    }
    if (m_logic->isCheque()) {
        const auto it = errors.find(PaymentFormLogic::Field::chequeNo);
        m_shown.chequeNo->setHelperText(it == errors.end() ? QString() : it->second);
        ok = ok && it == errors.end();
    }
    return ok;
}

QCoro::Task<void> CreatePaymentScreenMobile::save()
{
    QPointer<CreatePaymentScreenMobile> self(this);
    validateFields();
    auto saving = m_logic->savePayment();
    const auto outcome = co_await std::move(saving);
    if (self && outcome == PaymentFormLogic::SaveOutcome::saved)
        money_phone::closePage(this, true);
}

QString CreatePaymentScreenMobile::receiptText() const
{
    return m_receiptNumber ? m_receiptNumber->text() : m_receipt->text();
}

QCoro::Task<void> CreatePaymentScreenMobile::addPrefix(QString text)
{
    auto adding = m_logic->addPrefix(m_prefixSettings, text, QStringLiteral("[MOBILE] Failed to add prefix: "));
    co_await std::move(adding);
}

QCoro::Task<void> CreatePaymentScreenMobile::onLinkPayment()
{
    auto linking = view::linkPayments(this, m_logic, view::Layout::phone);
    co_await std::move(linking);
}

QCoro::Task<void> CreatePaymentScreenMobile::onPaymentHistory()
{
    auto showing = view::showHistory(this, m_logic);
    co_await std::move(showing);
}

QCoro::Task<bool> showCreatePaymentScreenMobile(QWidget* context, PaymentFormArgs args)
{
    QPointer<QWidget> ctx(context);
    PaymentFormLogic::findParty(args, PaymentFormLogic::PartyLookup::document, QStringLiteral("Failed to fetch party for payment screen: "));
    if (!ctx)
        co_return false;
    auto* screen = new CreatePaymentScreenMobile(args);
    const QString title = screen->title();
    auto pushing = money_phone::pushPage(ctx, title, screen, {screen->saveButton()});
    const QVariant result = co_await std::move(pushing);
    co_return result.typeId() == QMetaType::Bool && result.toBool();
}
