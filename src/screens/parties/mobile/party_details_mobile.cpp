#include "screens/parties/mobile/party_details_mobile.h"

#include "cubit/party/party_cubit.h"
#include "cubit/party_group/party_group_cubit.h"
#include "cubit/payment/payment_cubit.h"
#include "cubit/transaction/transaction_cubit.h"
#include "generated/app_localizations.h"
#include "mixins/permission_mixin.h"
#include "models/reports_model/party_shown_name.h"
#include "models/stored_codes.h"
#include "pdf_designs/party_reminder_image.h"
#include "pdf_designs/report/party_pdf_designs.h"
#include "platform/platform_launcher.h"
#include "screens/parties/mobile/fitting_text_filter.h"
#include "screens/parties/mobile/party_form_mobile.h"
#include "screens/parties/party_payment_bar.h"
#include "screens/payments/mobile/create_payment_screen_mobile.h"
#include "screens/payments/mobile/money_phone_page.h"
#include "screens/payments/payment_history_dialog_desktop.h"
#include "screens/payments/payment_receipt.h"
#include "screens/payments/shared/money_rights.h"
#include "composition/service_locator.h"
#include "services/reports/stock_party_pdf_entries.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "utils/party_links.h"
#include "utils/shown_dates.h"
#include "models/shown_names.h"
#include "utils/utills.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/elided_label.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/share_bottom_sheet.h"
#include "widgets/empty_state_message.h"
#include "widgets/common/popup_placement.h"

#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel* plain(const QString& text, QWidget* parent, const QString& style = {})
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("border: none; background: transparent; ") + style);
    return l;
}

// The look of the header's two text actions, in `color`. A slim padding: the two share a 360 px
// phone's row.
QString actionLook(const QString& color)
{
    return QStringLiteral("QPushButton{color:%1;font-weight:600;border:none;padding:4px 6px;background:transparent;}").arg(color);
}

QString privateTemplate()
{
    return Utils::fileTempPath() + QStringLiteral("/party-XXXXXX");
}

} // namespace

PartyDetailsMobile::PartyDetailsMobile(PartyModel party, std::shared_ptr<PartyCubit> parties, std::shared_ptr<PartyGroupCubit> groups,
                                       QWidget* parent)
    : QWidget(parent)
    , PartyTransactionHost(this, &showCreatePaymentScreenMobile)
    , m_party(std::move(party))
    , m_parties(parties ? std::move(parties) : std::shared_ptr<PartyCubit>(getIt().create<PartyCubit>().release()))
    , m_groups(groups ? std::move(groups) : std::shared_ptr<PartyGroupCubit>(getIt().create<PartyGroupCubit>().release()))
    , m_transactions(std::shared_ptr<TransactionCubit>(getIt().create<TransactionCubit>().release()))
    , m_liveBalance(m_party.totalBalance.value_or(0.0))
{
    setObjectName(QStringLiteral("partyDetailsMobile"));
    const bool walking = isWalkingCustomer();
    const bool customer = m_party.type == PartyType::customer;
    PermissionMixin rights;

    // Bar actions.
    if (!walking && rights.hasPermissionForAny({{customer ? QStringLiteral("edit_customer") : QStringLiteral("edit_supplier"), QStringLiteral("Party")}})) {
        m_edit = new QToolButton(this);
        m_edit->setObjectName(QStringLiteral("partyEditButton"));
        m_edit->setIcon(FrameIcons::icon(FrameIcons::Icon::edit, 22, Qt::white));
        m_edit->setAutoRaise(true);
        m_edit->setToolTip(loc("txnActionEdit"));
        m_edit->hide();
        connect(m_edit, &QToolButton::clicked, this, [this] { openEdit(); });
    }
    if (!walking) {
        m_more = new QToolButton(this);
        m_more->setObjectName(QStringLiteral("partyMoreButton"));
        m_more->setText(QStringLiteral("⋮"));
        m_more->setStyleSheet(QStringLiteral("QToolButton{color:white;font-size:22px;border:none;} QToolButton::menu-indicator{image:none;}"));
        m_more->setPopupMode(QToolButton::InstantPopup);
        m_more->hide();
        auto* menu = new QMenu(m_more);
        if (rights.hasPermissionForAny({{customer ? QStringLiteral("delete_customer") : QStringLiteral("delete_supplier"), QStringLiteral("Party")}})) {
            QAction* del = menu->addAction(QIcon(), loc("msDeleteParty"));
            del->setObjectName(QStringLiteral("partyDeleteAction"));
            connect(del, &QAction::triggered, this, [this] { confirmDeleteParty(); });
        }
        QAction* chat = menu->addAction(loc("pmnChatOnWhatsApp"));
        chat->setObjectName(QStringLiteral("partyChatAction"));
        connect(chat, &QAction::triggered, this, &PartyDetailsMobile::chatOnWhatsApp);
        QAction* pdf = menu->addAction(FrameIcons::icon(FrameIcons::Icon::pdf, 18, AppColors::primaryBlue), loc("pmnSendPdf"));
        pdf->setObjectName(QStringLiteral("partySendPdfAction"));
        connect(pdf, &QAction::triggered, this, [this] { sendStatement(); });
        // The menu opens inside the window (the button sits at its right edge).
        popup_placement::keepInsideWindow(menu, m_more);
        m_more->setMenu(menu);
    }

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 0);
    root->setSpacing(0);

    // Header card.
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("partyHeaderCard"));
    header->setStyleSheet(QStringLiteral("#partyHeaderCard { background: white; border: 1px solid %1; border-radius: 8px; }").arg(AppColors::border.name()));
    auto* hcol = new QVBoxLayout(header);
    hcol->setContentsMargins(14, 12, 14, 0);
    hcol->setSpacing(8);
    auto* top = new QHBoxLayout();
    auto* who = new QVBoxLayout();
    who->setSpacing(4);
    const bool business = hasBusinessName(m_party.businessName);
    auto* title = plain(partyShownName(m_party.businessName, m_party.name), header, QStringLiteral("font-weight: bold; font-size: 16px;"));
    title->setObjectName(QStringLiteral("partyDetailsTitle"));
    title->setWordWrap(true);
    who->addWidget(title);
    if (business) {
        auto* person = plain(m_party.name, header, QStringLiteral("color: %1;").arg(AppColors::textGrey.name()));
        person->setObjectName(QStringLiteral("partyDetailsPerson"));
        person->setWordWrap(true);
        who->addWidget(person);
    }
    auto* phone = plain(QStringLiteral("☎ ") + (m_party.mobileNo && !m_party.mobileNo->isEmpty() ? *m_party.mobileNo : QStringLiteral("-")), header,
                        QStringLiteral("color: %1;").arg(AppColors::textGrey.name()));
    phone->setObjectName(QStringLiteral("partyDetailsPhone"));
    phone->setWordWrap(true);
    who->addWidget(phone);
    // One line: a long group name ends in "…" within the column.
    auto* group = new ShrinkingLabel(m_party.groupName && !m_party.groupName->isEmpty() ? *m_party.groupName : QStringLiteral("-"), header);
    group->setStyleSheet(QStringLiteral("border: none; color: %1; background: %2; border-radius: 6px; padding: 2px 8px;")
                             .arg(AppColors::primaryBlue.name(), AppColors::secondaryBlue.name()));
    group->setObjectName(QStringLiteral("partyDetailsGroup"));
    who->addWidget(group, 0, Qt::AlignLeft);
    top->addLayout(who, 1);
    auto* figures = new QVBoxLayout();
    figures->setSpacing(4);
    m_balance = plain(QString(), header);
    m_balance->setObjectName(QStringLiteral("partyBalanceValue"));
    m_balance->setAlignment(Qt::AlignRight);
    m_balance->setWordWrap(true);
    figures->addWidget(m_balance);
    const double limit = m_party.creditLimit.value_or(0.0);
    auto* credit = plain(limit > 0 ? loc("creditLimit") + QStringLiteral(": ") + Utils::formatAmount(limit) : loc("pmnNoCreditLimit"), header,
                         QStringLiteral("color: %1; font-size: 12px;").arg(AppColors::textGrey.name()));
    credit->setObjectName(QStringLiteral("partyCreditLimit"));
    credit->setAlignment(Qt::AlignRight);
    credit->setWordWrap(true);
    figures->addWidget(credit);
    figures->addStretch(1);
    top->addLayout(figures);
    hcol->addLayout(top);
    auto* rule = new QFrame(header);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppColors::border.name()));
    hcol->addWidget(rule);
    auto* actions = new QHBoxLayout();
    actions->setSpacing(0);
    m_reminder = new QPushButton(loc("pmnSendReminder"), header);
    m_reminder->setObjectName(QStringLiteral("partySendReminder"));
    m_reminder->setIcon(FrameIcons::icon(FrameIcons::Icon::hourglass, 18, AppColors::primaryBlue));
    m_reminder->setFixedHeight(48);
    m_reminder->setFlat(true);
    m_reminder->setStyleSheet(actionLook(AppColors::primaryBlue.name()));
    m_statement = new QPushButton(loc("pmnSendStatement"), header);
    m_statement->setObjectName(QStringLiteral("partySendStatement"));
    m_statement->setIcon(FrameIcons::icon(FrameIcons::Icon::receipt, 18, AppColors::primaryBlue));
    m_statement->setFixedHeight(48);
    m_statement->setFlat(true);
    m_statement->setStyleSheet(actionLook(AppColors::primaryBlue.name()));
    auto* split = new QFrame(header);
    split->setFixedWidth(1);
    split->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppColors::border.name()));
    new FittingTextFilter(m_reminder, loc("pmnSendReminder"));
    new FittingTextFilter(m_statement, loc("pmnSendStatement"));
    actions->addWidget(m_reminder, 1);
    actions->addWidget(split);
    actions->addWidget(m_statement, 1);
    hcol->addLayout(actions);
    root->addWidget(header);
    root->addSpacing(16);

    // Search.
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("partyTransactionSearch"));
    m_search->setPlaceholderText(loc("pmnSearchTransactions"));
    m_search->setMinimumHeight(42);
    m_search->setStyleSheet(QStringLiteral("QLineEdit{background:white;border:1px solid %1;border-radius:8px;padding:0 10px;}").arg(AppColors::border.name()));
    root->addWidget(m_search);
    root->addSpacing(8);

    // Transactions.
    m_body = new QStackedWidget(this);
    auto* loading = progressPage(m_body);
    auto* empty = new EmptyStateMessage(FrameIcons::pixmap(FrameIcons::Icon::money, 56, AppColors::textGrey), loc("msNoTransactionsFound"),
                                        loc("msNoTransactionsForParty"), m_body);
    empty->setObjectName(QStringLiteral("partyTransactionsEmpty"));
    m_failure = new QLabel(m_body);
    m_failure->setObjectName(QStringLiteral("partyTransactionsFailure"));
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setWordWrap(true);
    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(QStringLiteral("partyTransactionScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(m_scroll);
    list->setObjectName(QStringLiteral("partyTransactionList"));
    list->setStyleSheet(QStringLiteral("#partyTransactionTile { background: white; border: 1px solid %1; border-radius: 8px; }"
                                       "#partyTransactionTile QLabel { border: none; background: transparent; }"
                                       "QLabel[tilePart=\"kind\"] { font-weight: 600; }"
                                       "QLabel[tilePart=\"small\"] { color: %2; font-size: 12px; }"
                                       "QLabel[tilePart=\"date\"] { font-size: 12px; }"
                                       "QLabel[tilePart=\"in\"] { font-weight: bold; color: %3; }"
                                       "QLabel[tilePart=\"out\"] { font-weight: bold; color: %4; }"
                                       "#partyTransactionTile QToolButton { border: none; font-size: 18px; }"
                                       "#partyTransactionTile QToolButton::menu-indicator { image: none; }")
                            .arg(AppColors::border.name(), AppColors::textGrey.name(), AppColors::successGreen.name(), AppColors::errorRed.name()));
    m_tiles = new QVBoxLayout(list);
    m_tiles->setContentsMargins(0, 0, 0, 80);
    m_tiles->setSpacing(12);
    m_tiles->addStretch(1);
    m_scroll->setWidget(list);
    m_body->addWidget(loading);
    m_body->addWidget(empty);
    m_body->addWidget(m_failure);
    m_body->addWidget(m_scroll);
    m_body->addWidget(new QWidget(m_body));
    // The transactions take the room left between the header and the payment buttons, however
    // little: they scroll within it, and the page itself never grows past the window.
    m_body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    root->addWidget(m_body, 1);

    // Payment buttons.
    if (!walking) {
        auto button = [](QWidget* bar, const QString& text, const QColor& color) {
            auto* b = new QPushButton(text, bar);
            b->setMinimumHeight(46);
            new FittingTextFilter(b, text);
            b->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;font-weight:bold;border:none;border-radius:8px;}").arg(color.name()));
            return b;
        };
        root->addWidget(partyPaymentBar(this, QMargins(4, 10, 4, 12), 16, button, [this](qint64 type) { openPayment(type); }));
    }

    connect(m_reminder, &QPushButton::clicked, this, [this] { sendReminder(); });
    connect(m_statement, &QPushButton::clicked, this, [this] { sendStatement(); });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_party.id)
            m_transactions->searchInParty(*m_party.id, text.trimmed());
    });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &PartyDetailsMobile::onScroll);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &PartyDetailsMobile::onScroll);
    connect(m_transactions.get(), &CubitBase::changed, this, &PartyDetailsMobile::render);
    renderBalance();
    if (m_party.id) {
        QPointer<PartyDetailsMobile> self(this);
        m_balanceWatch = m_parties->watchBalance(*m_party.id, [self](double v, int type) {
            if (!self)
                return;
            // The direction is live too: a payment can turn a receivable round.
            self->m_liveBalance = v;
            self->m_party.typeOfBalance = type;
            self->renderBalance();
        });
    }
    reload();
}

PartyDetailsMobile::~PartyDetailsMobile()
{
    m_transactions->close();
}

std::vector<QWidget*> PartyDetailsMobile::barActions() const
{
    std::vector<QWidget*> out;
    if (m_edit)
        out.push_back(m_edit);
    if (m_more)
        out.push_back(m_more);
    return out;
}

QString PartyDetailsMobile::privateFolder()
{
    if (!m_folder)
        m_folder = std::make_unique<QTemporaryDir>(privateTemplate());
    return m_folder->isValid() ? m_folder->path() : QString();
}

bool PartyDetailsMobile::isWalkingCustomer() const
{
    return m_party.walkingCustomer.value_or(false);
}

bool PartyDetailsMobile::reminderAvailable() const
{
    return m_party.typeOfBalance == 1 && m_liveBalance > 0;
}

QString PartyDetailsMobile::balanceText() const
{
    return m_balance->text();
}

void PartyDetailsMobile::renderBalance()
{
    if (m_liveBalance == 0.0) {
        m_balance->setText(QStringLiteral("— ") + loc("pmnBalance") + QStringLiteral(": 0"));
        m_balance->setStyleSheet(QStringLiteral("border: none; color: %1; font-weight: bold;").arg(AppColors::textDark.name()));
    } else {
        const bool receive = m_party.typeOfBalance == 1;
        m_balance->setText((receive ? QStringLiteral("↓ ") + loc("msReceivable") : QStringLiteral("↑ ") + loc("msPayable")) + QStringLiteral(": ")
                           + Utils::formatAmount(m_liveBalance));
        m_balance->setStyleSheet(QStringLiteral("border: none; color: %1; font-weight: bold;")
                                     .arg((receive ? AppColors::successGreen : AppColors::errorRed).name()));
    }
    const bool available = reminderAvailable();
    m_reminder->setEnabled(available);
    m_reminder->setStyleSheet(actionLook(available ? AppColors::primaryBlue.name() : QStringLiteral("rgba(143,155,179,0.4)")));
}

void PartyDetailsMobile::reload()
{
    if (m_party.id)
        m_transactions->fetchByParty(*m_party.id);
}

void PartyDetailsMobile::render()
{
    const auto& state = m_transactions->state();
    if (std::holds_alternative<TransactionLoading>(state)) {
        m_body->setCurrentIndex(0);
        return;
    }
    if (const auto* failed = std::get_if<TransactionFailure>(&state)) {
        m_failure->setText(failed->message);
        m_body->setCurrentIndex(2);
        return;
    }
    const auto* loaded = std::get_if<TransactionLoaded>(&state);
    if (!loaded) {
        m_body->setCurrentIndex(4);
        return;
    }
    m_rows = loaded->transactions;
    while (m_tiles->count() > 1) {
        QLayoutItem* item = m_tiles->takeAt(0);
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    m_built = 0;
    if (m_rows.empty()) {
        m_body->setCurrentIndex(1);
        return;
    }
    m_body->setCurrentIndex(3);
    m_scroll->verticalScrollBar()->setValue(0);
    buildMoreTiles();
}

void PartyDetailsMobile::buildMoreTiles()
{
    const int end = std::min(int(m_rows.size()), m_built + kTileStep);
    for (int i = m_built; i < end; ++i)
        m_tiles->insertWidget(m_tiles->count() - 1, tile(m_rows[size_t(i)], i));
    m_built = end;
}

void PartyDetailsMobile::onScroll()
{
    if (m_built >= int(m_rows.size()))
        return;
    QScrollBar* bar = m_scroll->verticalScrollBar();
    if (bar->maximum() - bar->value() < 400)
        buildMoreTiles();
}

QWidget* PartyDetailsMobile::tile(const TransactionModel& t, int index)
{
    // The look of the tiles comes from the one style sheet of the list (set once): a tile only
    // names the parts, which keeps building hundreds of them cheap.
    const auto part = [](QLabel* label, const char* role) {
        label->setProperty("tilePart", QString::fromLatin1(role));
        return label;
    };
    auto* card = new QFrame();
    card->setObjectName(QStringLiteral("partyTransactionTile"));
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(12, 12, 12, 12);
    col->setSpacing(6);
    auto* first = new QHBoxLayout();
    auto* left = new QVBoxLayout();
    const QString kind = ShownNames::transactionKind(t);
    // A long kind or receipt number wraps inside the tile instead of widening the page.
    auto* kindLabel = part(new QLabel(kind.isEmpty() ? QStringLiteral("Unknown") : kind, card), "kind");
    kindLabel->setWordWrap(true);
    left->addWidget(kindLabel);
    auto* receipt = new ElidedLabel(t.receiptNo && !t.receiptNo->isEmpty() ? *t.receiptNo : QStringLiteral("-"), 2, card);
    receipt->setObjectName(QStringLiteral("tileReceiptNo"));
    receipt->setColor(AppColors::textGrey);
    QFont small = receipt->font();
    small.setPixelSize(12);
    receipt->setFont(small);
    left->addWidget(receipt);
    first->addLayout(left, 1);
    const char* tone = t.transactionType == TransactionDirection::credit ? "in" : "out";
    auto* right = new QVBoxLayout();
    auto* date = part(new QLabel(ShownDates::onCard(t.transactionDate.value_or(t.createdAt)), card), "date");
    date->setAlignment(Qt::AlignRight);
    auto* amount = part(new QLabel(Utils::formatAmount(t.amount), card), tone);
    amount->setObjectName(QStringLiteral("tileAmount"));
    amount->setAlignment(Qt::AlignRight);
    right->addWidget(date);
    right->addWidget(amount);
    first->addLayout(right);
    if (QToolButton* more = rowActionsButton(t, QStringLiteral("partyRowActions%1").arg(index), card)) {
        popup_placement::keepInsideWindow(more->menu(), more);
        first->addWidget(more, 0, Qt::AlignTop);
    }
    col->addLayout(first);
    col->addWidget(part(new QLabel(loc("pmnBalanceAmount"), card), "small"));
    col->addWidget(part(new QLabel(Utils::formatAmount(t.balanceAmount), card), tone));
    return card;
}

QCoro::Task<void> PartyDetailsMobile::confirmDeleteParty()
{
    QPointer<PartyDetailsMobile> self(this);
    const bool customer = m_party.type == PartyType::customer;
    QCoro::Task<bool> allowed = money_rights::allowedOn(this, customer ? QStringLiteral("delete_customer") : QStringLiteral("delete_supplier"));
    if (!co_await std::move(allowed))
        co_return;
    const DeleteAlertDialog::Options o{.title = QStringLiteral("Delete Party"),
                                       .message = QStringLiteral("Are you sure you want to delete this party?")};
    QCoro::Task<bool> asking = DeleteAlertDialog::confirmed(this, o);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed)
        co_return;
    loggerDavuveZaz().info(QStringLiteral("[Party] PartyDetailsMobile _PartyDetailsBody _confirmDelete onDelete"));
    auto cubit = std::shared_ptr<PartyCubit>(getIt().create<PartyCubit>().release());
    bool refused = false;
    QString message;
    QObject::connect(cubit.get(), &CubitBase::changed, this, [&refused, &message, c = cubit.get()] {
        if (const auto* f = std::get_if<PartyUpdateFailure>(&c->state())) {
            refused = true;
            message = f->errorMessage;
        }
    });
    auto deleting = cubit->deleteParty(m_party);
    co_await std::move(deleting);
    cubit->close();
    if (!self)
        co_return;
    if (refused) {
        loggerDavuveZaz().info(QStringLiteral("[Party] PartyDetailsMobile onDelete failure ") + message);
        CommonSnackbar::showError(message);
        co_return;
    }
    loggerDavuveZaz().info(QStringLiteral("[Party] PartyDetailsMobile onDelete success"));
    CommonSnackbar::showSuccess(QStringLiteral("Party deleted successfully"));
    money_phone::closePage(this, true);
}

QCoro::Task<void> PartyDetailsMobile::openEdit()
{
    QPointer<PartyDetailsMobile> self(this);
    const bool customer = m_party.type == PartyType::customer;
    QCoro::Task<bool> allowed = money_rights::allowedOn(this, customer ? QStringLiteral("edit_customer") : QStringLiteral("edit_supplier"));
    if (!co_await std::move(allowed))
        co_return;
    auto* form = new EditPartyScreenMobile(m_party, code(customer ? PartyType::customer : PartyType::supplier), m_parties, m_groups);
    auto pushing = pushPartyForm(this, form);
    const bool saved = co_await std::move(pushing);
    if (self && saved)
        money_phone::closePage(this, true);
}

QCoro::Task<void> PartyDetailsMobile::openPayment(qint64 paymentType)
{
    QPointer<PartyDetailsMobile> self(this);
    QCoro::Task<bool> allowed = money_rights::allowedOn(this, money_rights::paymentKey(paymentType));
    if (!co_await std::move(allowed))
        co_return;
    PaymentFormArgs args;
    args.paymentType = paymentType;
    args.party = m_party;
    auto opening = showCreatePaymentScreenMobile(this, args);
    co_await std::move(opening);
    if (self)
        reload();
}

QCoro::Task<bool> openPartyDetailsMobile(QWidget* context, PartyModel party)
{
    auto parties = std::shared_ptr<PartyCubit>(getIt().create<PartyCubit>().release());
    auto groups = std::shared_ptr<PartyGroupCubit>(getIt().create<PartyGroupCubit>().release());
    auto* page = new PartyDetailsMobile(std::move(party), parties, groups);
    auto pushing = money_phone::pushPage(context, loc("pmnPartyDetails"), page, page->barActions());
    const QVariant result = co_await std::move(pushing);
    parties->close();
    groups->close();
    co_return result.typeId() == QMetaType::Bool && result.toBool();
}
