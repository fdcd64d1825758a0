/*
 * Builds the detail pane for one party and keeps it current from three sources: its own
 * transaction cubit for the history, a balance watch for the balance card, and the shared party
 * cubit for the outcome of a delete. The constructor lays out the widgets, connects the signals
 * and ends with reload(); results come back through the cubit's changed signal to render(), which
 * picks a page of the stack and lets renderPage() fill the table. Edit, delete, payment and print
 * are coroutines that may outlast the pane, so what they need after a wait is copied or guarded.
 * With no party there is only a placeholder.
 */
#include "screens/parties/party_details_desktop.h"

#include "cubit/party/party_cubit.h"
#include "cubit/payment/payment_cubit.h"
#include "cubit/transaction/transaction_cubit.h"
#include "generated/app_localizations.h"
#include "mixins/permission_mixin.h"
#include "models/reports_model/party_shown_name.h"
#include "models/stored_codes.h"
#include "pdf_designs/report/party_pdf_designs.h"
#include "services/reports/stock_party_pdf_entries.h"
#include "screens/parties/party_form_desktop.h"
#include "screens/parties/party_payment_bar.h"
#include "screens/payments/create_payment_dialog_desktop.h"
#include "screens/payments/payment_history_dialog_desktop.h"
#include "screens/payments/payment_receipt.h"
#include "screens/payments/shared/money_rights.h"
#include "screens/payments/shared/money_ui.h"
#include "composition/service_locator.h"
#include "utils/amounts/money.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "utils/shown_dates.h"
#include "utils/utills.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/desktop_search_field.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/right_side_modal.h"
#include "widgets/common/styled_frame.h"
#include "widgets/common/table_pagination_footer.h"

#include "models/shown_names.h"
#include <QCoro/QCoroTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Hands the value label back through `value` so the caller can fill it later; it starts without
// text. `captionOut` is for a card whose caption changes too, as the balance card's does when the
// direction turns.
QWidget* statCard(const QString& label, QLabel*& value, const QColor& color, bool highlight, QWidget* parent,
                  QLabel** captionOut = nullptr)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("miniStat"));
    // A highlighted card takes the value's colour at a tenth of its opacity as ground. HexArgb
    // below keeps that alpha in the style text; the plain name() would drop it and give the full
    // colour.
    QColor ground = color;
    ground.setAlphaF(0.1);
    card->setStyleSheet(QStringLiteral("#miniStat { background: %1; border: 1px solid %2; border-radius: 6px; }")
                            .arg(highlight ? ground.name(QColor::HexArgb) : QStringLiteral("white"), AppColors::border.name()));
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(12, 8, 12, 8);
    auto* caption = new QLabel(label, card);
    caption->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; border: none; background: transparent;").arg(AppColors::textGrey.name()));
    value = new QLabel(card);
    value->setStyleSheet(QStringLiteral("color: %1; font-size: 15px; font-weight: bold; border: none; background: transparent;").arg(color.name()));
    col->addWidget(caption);
    col->addWidget(value);
    if (captionOut)
        *captionOut = caption;
    return card;
}

QString typeNameOf(const TransactionModel& t)
{
    return ShownNames::transactionKind(t);
}

} // namespace

// The transaction cubit is created for this pane alone and closed by the destructor, while the
// party cubit is shared with whoever passed it in and may be null. The widget pointers are filled
// here in order, and the signals are connected only after the widgets they touch exist.
PartyDetailsDesktop::PartyDetailsDesktop(std::optional<PartyModel> party, std::shared_ptr<PartyCubit> parties, QWidget* parent)
    : QWidget(parent)
    , PartyTransactionHost(this, &::showCreatePaymentDialog)
    , m_party(std::move(party))
    , m_parties(std::move(parties))
    , m_transactions(std::shared_ptr<TransactionCubit>(getIt().create<TransactionCubit>().release()))
{
    setObjectName(QStringLiteral("partyDetails"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(20, 16, 20, 0);
    root->setSpacing(12);
    // Returning here leaves the table, stack, pager and card labels null. That holds up because
    // render() and renderPage() use them unchecked but are reached only through connections made
    // further down.
    if (!m_party) {
        auto* none = new QLabel(loc("msSelectParty"), this);
        none->setObjectName(QStringLiteral("partyDetailsNone"));
        none->setAlignment(Qt::AlignCenter);
        root->addWidget(none, 1);
        return;
    }
    const PartyModel& p = *m_party;
    PermissionMixin rights;
    const bool customer = p.type == PartyType::customer;
    const bool walking = isWalkingCustomer();

    // Header.
    auto* header = borderedCard(this, QStringLiteral("partyHeader"));
    auto* hcol = new QVBoxLayout(header);
    hcol->setContentsMargins(16, 14, 16, 14);
    auto* top = new QHBoxLayout();
    auto* avatar = new QLabel(header);
    avatar->setFixedSize(56, 56);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setStyleSheet(QStringLiteral("background: %1; border-radius: 28px; border: none;").arg(AppColors::secondaryBlue.name()));
    avatar->setPixmap(FrameIcons::pixmap(customer ? FrameIcons::Icon::person : FrameIcons::Icon::business, 28, AppColors::primaryBlue));
    top->addWidget(avatar);
    auto* names = new QVBoxLayout();
    auto* titleRow = new QHBoxLayout();
    // The contact line repeats the person's name only when there is a business name. A party with
    // a business name, the name Ravi and no mobile number reads "Ravi  •  -"; without a business
    // name it is just "-".
    const bool business = hasBusinessName(p.businessName);
    auto* title = money_ui::pageTitle(partyShownName(p.businessName, p.name), header);
    title->setObjectName(QStringLiteral("partyDetailsTitle"));
    title->setStyleSheet(title->styleSheet() + QStringLiteral(" border: none;"));
    titleRow->addWidget(title);
    if (rights.hasPermissionFor({customer ? QStringLiteral("edit_customer") : QStringLiteral("edit_supplier"), QStringLiteral("Edit Parties")})) {
        auto* edit = new QToolButton(header);
        edit->setObjectName(QStringLiteral("partyEditButton"));
        edit->setIcon(FrameIcons::icon(FrameIcons::Icon::edit, 20, AppColors::primaryBlue));
        edit->setAutoRaise(true);
        // For the walking customer the button stays visible but disabled, with a tooltip that says
        // why. onEdit() tests the same condition again, since it is public and can be called
        // without the button.
        edit->setEnabled(!walking);
        edit->setToolTip(walking ? QStringLiteral("Cannot edit walking customer") : loc("txnActionEdit"));
        // The task that onEdit() returns is dropped on purpose of the slot's void result: a QCoro
        // task starts at once and runs on without being awaited. The delete, payment and print
        // handlers work the same way.
        connect(edit, &QToolButton::clicked, this, [this] { onEdit(); });
        titleRow->addWidget(edit);
    }
    if (rights.hasPermissionFor({customer ? QStringLiteral("delete_customer") : QStringLiteral("delete_supplier"), QStringLiteral("Delete Parties")})) {
        auto* del = new QToolButton(header);
        del->setObjectName(QStringLiteral("partyDeleteButton"));
        del->setText(QStringLiteral("🗑"));
        del->setAutoRaise(true);
        del->setEnabled(!walking);
        del->setToolTip(walking ? QStringLiteral("Cannot delete walking customer") : loc("delete"));
        connect(del, &QToolButton::clicked, this, [this] { onDelete(); });
        titleRow->addWidget(del);
    }
    titleRow->addStretch(1);
    names->addLayout(titleRow);
    QString contact = business ? p.name + QStringLiteral("  •  ") : QString();
    contact += p.mobileNo && !p.mobileNo->isEmpty() ? *p.mobileNo : QStringLiteral("-");
    auto* contactLabel = new QLabel(contact, header);
    contactLabel->setStyleSheet(QStringLiteral("color: %1; border: none;").arg(AppColors::textGrey.name()));
    names->addWidget(contactLabel);
    top->addLayout(names, 1);
    auto* group = money_ui::chip(p.groupName && !p.groupName->isEmpty() ? *p.groupName : QStringLiteral("-"), AppColors::primaryBlue, header);
    group->setObjectName(QStringLiteral("partyGroupChip"));
    group->setMaximumWidth(150);
    top->addWidget(group, 0, Qt::AlignTop);
    hcol->addLayout(top);
    auto* stats = new QHBoxLayout();
    stats->setSpacing(12);
    // First caption and colour, taken from the party passed in. Any direction other than 1, a
    // missing one included, starts as "to pay"; the balance watch below then overwrites both.
    const bool receive = p.typeOfBalance == 1;
    stats->addWidget(statCard(receive ? loc("msToReceive") : loc("msToPay"), m_balance, receive ? AppColors::successGreen : AppColors::errorRed,
                              false, header, &m_balanceCaption));
    QLabel* credit = nullptr;
    stats->addWidget(statCard(loc("creditLimit"), credit, AppColors::textDark, false, header));
    credit->setText(Utils::formatAmount(p.creditLimit.value_or(0.0)));
    stats->addWidget(statCard(loc("msTotalTransactions"), m_total, AppColors::primaryBlue, true, header));
    m_balance->setObjectName(QStringLiteral("partyBalanceValue"));
    m_total->setObjectName(QStringLiteral("partyTotalValue"));
    // Both figures start at zero. The balance changes when the watch reports, the total when
    // render() has loaded rows to add up.
    m_balance->setText(Utils::formatAmount(0));
    m_total->setText(Utils::formatAmount(0));
    hcol->addLayout(stats);
    root->addWidget(header);

    // History.
    auto* historyRow = new QHBoxLayout();
    auto* historyTitle = new QLabel(loc("msTransactionHistory"), this);
    historyTitle->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 15px;").arg(AppColors::primaryBlue.name()));
    historyRow->addWidget(historyTitle);
    historyRow->addStretch(1);
    m_search = new DesktopSearchField(loc("msSearch"), [this](const QString& t) { onSearch(t); }, {}, nullptr, 6, this);
    m_search->setObjectName(QStringLiteral("partyHistorySearch"));
    m_search->setFixedWidth(250);
    historyRow->addWidget(m_search);
    auto* print = money_ui::outlineButton(loc("txnActionPrint"), this);
    print->setObjectName(QStringLiteral("partyPrintStatement"));
    print->setToolTip(loc("txnActionPrint"));
    historyRow->addWidget(print);
    root->addLayout(historyRow);

    m_body = new QStackedWidget(this);
    auto* loading = progressPage(m_body);
    auto* empty = new QWidget(m_body);
    auto* ecol = new QVBoxLayout(empty);
    auto* emptyTitle = new QLabel(loc("msNoTransactionsFound"), empty);
    emptyTitle->setObjectName(QStringLiteral("partyHistoryEmpty"));
    emptyTitle->setAlignment(Qt::AlignCenter);
    QFont bf = emptyTitle->font();
    bf.setBold(true);
    emptyTitle->setFont(bf);
    auto* emptyText = new QLabel(loc("msNoTransactionsForParty"), empty);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textGrey.name()));
    ecol->addStretch(1);
    ecol->addWidget(emptyTitle);
    ecol->addWidget(emptyText);
    ecol->addStretch(1);
    m_failure = new QLabel(m_body);
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setWordWrap(true);
    auto* tablePage = new QWidget(m_body);
    auto* tcol = new QVBoxLayout(tablePage);
    tcol->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableWidget(0, 6, tablePage);
    m_table->setObjectName(QStringLiteral("partyHistoryTable"));
    m_table->setHorizontalHeaderLabels({loc("type"), loc("msCode"), loc("date"), loc("amount"), loc("msUnused"), loc("actions")});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->verticalHeader()->setDefaultSectionSize(40);
    // The first call sets the mode of all columns, so the fixed mode for the actions column has to
    // follow it; in the other order the stretch would override it and the width of 70 would not
    // hold.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Fixed);
    m_table->setColumnWidth(5, 70);
    tcol->addWidget(m_table, 1);
    TablePaginationFooter::Options po;
    po.itemsPerPage = kRowsPerPage;
    // Page numbers count from zero. Turning a page only redraws from m_rows and fetches nothing;
    // renderPage() then writes the new page back into the footer.
    po.onPageChanged = [this](int page) {
        m_page = std::max(0, page);
        renderPage();
    };
    m_pager = new TablePaginationFooter(po, tablePage);
    tcol->addWidget(m_pager);
    // The order of these four calls sets the page numbers render() uses: 0 loading, 1 empty, 2
    // failure, 3 table. A page inserted between them shifts the ones after it, so render() must
    // change along with it.
    m_body->addWidget(loading);
    m_body->addWidget(empty);
    m_body->addWidget(m_failure);
    m_body->addWidget(tablePage);
    root->addWidget(m_body, 1);

    // Payment shortcuts.
    if (!walking) {
        // Recolours a primary button by swapping the blue's hex code inside its style text. This
        // works only while that style spells the colour exactly as AppColors::primaryBlue.name()
        // does; otherwise nothing is replaced and the button stays as it was.
        auto button = [](QWidget* bar, const QString& text, const QColor& color) {
            auto* b = money_ui::primaryButton(text, bar);
            b->setStyleSheet(b->styleSheet().replace(AppColors::primaryBlue.name(), color.name()));
            return b;
        };
        root->addWidget(partyPaymentBar(this, QMargins(0, 10, 0, 14), 20, button, [this](qint64 type) { openPayment(type); }));
    }

    connect(print, &QPushButton::clicked, this, [this] { printStatement(); });
    // The one route from the history data to the screen: fetch and search return nothing here,
    // they only change the cubit's state.
    connect(m_transactions.get(), &CubitBase::changed, this, &PartyDetailsDesktop::render);
    if (m_parties)
        connect(m_parties.get(), &CubitBase::changed, this, &PartyDetailsDesktop::onPartyState);
    if (p.id) {
        // The caption and colour follow the stored direction: a payment in from a customer with
        // nothing open leaves an amount to pay back.
        QPointer<QLabel> balance(m_balance);
        // The callback holds guarded pointers instead of `this`, so a balance that arrives after
        // the labels are gone is ignored.
        QPointer<QLabel> caption(m_balanceCaption);
        // The handle is kept in a member because the cubit that made it is a temporary, gone at
        // the end of this statement. Amount and direction arrive together, so the caption cannot
        // lag behind the figure.
        m_balanceWatch = getIt().create<PartyCubit>()->watchBalance(*p.id, [balance, caption](double v, int type) {
            const bool receiving = qint64(type) == BalanceDirection::toReceive;
            if (balance) {
                balance->setText(Utils::formatAmount(v));
                // Setting a style sheet replaces the whole of the old one, so size, weight and
                // border are repeated from statCard() and only the colour differs. A change to the
                // value's style there has to be made here as well.
                balance->setStyleSheet(QStringLiteral("color: %1; font-size: 15px; font-weight: bold; border: none; background: transparent;")
                                           .arg((receiving ? AppColors::successGreen : AppColors::errorRed).name()));
            }
            if (caption)
                caption->setText(receiving ? loc("msToReceive") : loc("msToPay"));
        });
    }
    // Comes last so that a state change set off by the fetch finds the widgets built and render()
    // connected.
    reload();
}

PartyDetailsDesktop::~PartyDetailsDesktop()
{
    // Runs while the labels and the table still exist, as child widgets are destroyed only after
    // this body. The shared party cubit is left open for its other holders.
    m_transactions->close();
    loggerDavuveZaz().info(QStringLiteral("[Party] PartyDetailsDesktop dispose"));
}

// Only a customer can be the walking one, and an unset flag counts as no. The answer switches off
// edit and delete and leaves out the payment bar.
bool PartyDetailsDesktop::isWalkingCustomer() const
{
    return m_party && m_party->type == PartyType::customer && m_party->walkingCustomer.value_or(false);
}

// The label is null when the pane shows the placeholder, which gives an empty string; the two
// getters below behave alike.
QString PartyDetailsDesktop::balanceText() const
{
    return m_balance ? m_balance->text() : QString();
}

QString PartyDetailsDesktop::balanceCaptionText() const
{
    return m_balanceCaption ? m_balanceCaption->text() : QString();
}

QString PartyDetailsDesktop::totalText() const
{
    return m_total ? m_total->text() : QString();
}

void PartyDetailsDesktop::reload()
{
    if (m_party && m_party->id)
        m_transactions->fetchByParty(*m_party->id);
}

// Blanks around the text are cut, and an emptied field still goes to the cubit as an empty search.
// The current page is not touched here; render() pulls it back when fewer rows return.
void PartyDetailsDesktop::onSearch(const QString& text)
{
    if (m_party && m_party->id)
        m_transactions->searchInParty(*m_party->id, text.trimmed());
}

// Maps the cubit's state to a page of the stack. Loading and failure reset the total so that no
// old sum stands beside them, but leave m_rows and m_page alone, which is how a reload comes back
// to the same page.
void PartyDetailsDesktop::render()
{
    const auto& state = m_transactions->state();
    if (std::holds_alternative<TransactionLoading>(state)) {
        m_total->setText(Utils::formatAmount(0));
        m_body->setCurrentIndex(0);
        return;
    }
    if (const auto* failed = std::get_if<TransactionFailure>(&state)) {
        // The snackbar passes, so the message is also put on the failure page, where it stays
        // until the next state.
        CommonSnackbar::showError(failed->message);
        m_failure->setText(failed->message);
        m_total->setText(Utils::formatAmount(0));
        m_body->setCurrentIndex(2);
        return;
    }
    const auto* loaded = std::get_if<TransactionLoaded>(&state);
    // A state that is none of the three handled here leaves the view as it was.
    if (!loaded)
        return;
    // The rows are copied so that paging can go on from them while the cubit moves to another
    // state.
    m_rows = loaded->transactions;
    // A payment whose cheque bounced is listed, not counted.
    amounts::Money total;
    // Sums the loaded rows of all pages, or the hits of a search, not just the ten in view. The
    // direction is not looked at: a debit of 500 and a credit of 200 make 700, not 300.
    for (const auto& t : m_rows)
        if (!t.chequeBounced)
            total += amounts::Money::roundedFrom(t.amount);
    m_total->setText(Utils::formatAmount(total.rupees()));
    // Has to come before the page is clamped: the size is unsigned, so taking 1 from zero would
    // wrap round to a huge number.
    if (m_rows.empty()) {
        m_body->setCurrentIndex(1);
        return;
    }
    // Keeps the page where it is unless it now lies past the end. With 25 rows the last page is 24
    // / 10 = 2, so page 4 becomes 2 and page 1 stays.
    m_page = std::min(m_page, int((m_rows.size() - 1) / kRowsPerPage));
    m_body->setCurrentIndex(3);
    renderPage();
}

void PartyDetailsDesktop::renderPage()
{
    // Expects m_page to be in range, as render() leaves it. Page 2 of 25 rows starts at row 20 and
    // shows min(10, 25 - 20) = 5 rows.
    const int first = m_page * kRowsPerPage;
    const int count = std::min(kRowsPerPage, int(m_rows.size()) - first);
    m_table->clearContents();
    // A negative count, from a page past the end, becomes an empty table, and the loop below does
    // not run either.
    m_table->setRowCount(std::max(0, count));
    for (int r = 0; r < count; ++r) {
        const TransactionModel& t = m_rows[size_t(first + r)];
        m_table->setItem(r, 0, new QTableWidgetItem(typeNameOf(t)));
        m_table->setItem(r, 1, new QTableWidgetItem(t.receiptNo && !t.receiptNo->isEmpty() ? *t.receiptNo : QStringLiteral("-")));
        // A transaction without a date of its own shows the time it was created.
        m_table->setItem(r, 2, new QTableWidgetItem(ShownDates::format(t.transactionDate.value_or(t.createdAt))));
        auto* amount = new QTableWidgetItem(Utils::formatAmount(t.amount));
        amount->setForeground(t.transactionType == TransactionDirection::debit ? AppColors::errorRed : AppColors::successGreen);
        m_table->setItem(r, 3, amount);
        // Only an amount above zero is shown as unused; zero or less becomes a dash.
        m_table->setItem(r, 4, new QTableWidgetItem(t.balanceAmount > 0 ? Utils::formatAmount(t.balanceAmount) : QStringLiteral("-")));
        // The number in the object name is the row on this page, so the first row of page 2 is
        // again partyRowActions0. The button may be null, in which case the cell stays empty.
        if (QToolButton* more = rowActionsButton(t, QStringLiteral("partyRowActions%1").arg(r), m_table)) {
            more->setToolTip(loc("actions"));
            m_table->setCellWidget(r, 5, more);
        }
    }
    // Starts from the footer's present options so that the page size and the callback set in the
    // constructor survive.
    TablePaginationFooter::Options po = m_pager->options();
    po.currentPage = m_page;
    po.totalItems = int(m_rows.size());
    // Rounds up: 25 rows give (25 + 9) / 10 = 3 pages, and 20 rows give 29 / 10 = 2. It is set
    // before hasNextPage, which reads it: on page 2 of 3, 2 + 1 < 3 is false.
    po.totalPages = int((m_rows.size() + kRowsPerPage - 1) / kRowsPerPage);
    po.hasPreviousPage = m_page > 0;
    po.hasNextPage = m_page + 1 < po.totalPages;
    m_pager->setOptions(po);
}

// The party cubit is shared and changes for other reasons too, such as the refresh after an edit.
// m_deleting lets through only what follows a delete begun in this pane, and is cleared with the
// first success or failure so the outcome is told once.
void PartyDetailsDesktop::onPartyState()
{
    if (!m_deleting)
        return;
    const auto& state = m_parties->state();
    if (const auto* failed = std::get_if<PartyUpdateFailure>(&state)) {
        m_deleting = false;
        CommonSnackbar::showError(failed->errorMessage);
    } else if (std::holds_alternative<PartySuccess>(state)) {
        m_deleting = false;
        loggerDavuveZaz().info(QStringLiteral("[Party] PartyDetailsDesktop _PartyDetailsDesktopState _buildHeader delete PartySuccess"));
        CommonSnackbar::showSuccess(loc("msPartyDeleted"));
    }
}

QCoro::Task<QString> PartyDetailsDesktop::printStatement(bool openPrintDialog)
{
    if (!m_party)
        co_return QString();
    report_pdf::PartyDetailsPdfInput input;
    input.party = *m_party;
    // Takes the rows from the cubit's present state, so the statement covers all pages but, after
    // a search, only the hits. If nothing is loaded the list keeps its default.
    if (const auto* loaded = std::get_if<TransactionLoaded>(&m_transactions->state()))
        input.transactions = loaded->transactions;
    // What the party owes the business; nothing when the business owes the party.
    input.receivableBalance = m_party->typeOfBalance == 1 ? m_party->totalBalance.value_or(0.0) : 0.0;
    reports::ReportDocument document;
    document.source = std::move(input);
    auto writing = reports::writeDocumentPdf(this, std::move(document), true, openPrintDialog,
                                             QStringLiteral("[Party] PdfRepository generatePartyDetailsPdf"));
    const QString path = co_await std::move(writing);
    co_return path;
}

// Runs in a fixed order: permission, payment dialog, short pause, reload. A refusal or a dialog
// that saved nothing ends it with the history untouched.
QCoro::Task<void> PartyDetailsDesktop::openPayment(qint64 paymentType)
{
    QPointer<PartyDetailsDesktop> self(this);
    loggerDavuveZaz().info(paymentType == PaymentDirection::paymentIn ? QStringLiteral("[Party] PartyDetailsDesktop _PartyDetailsDesktopState build showCreatePaymentDialog")
                                            : QStringLiteral("[Party] PartyDetailsDesktop _PartyDetailsDesktopState build showCreatePaymentDialog paymentOut"));
    auto allowed = money_rights::allowedOn(this, money_rights::paymentKey(paymentType));
    if (!co_await std::move(allowed))
        co_return;
    PaymentFormArgs args;
    args.paymentType = paymentType;
    args.party = m_party;
    const bool saved = co_await ::showCreatePaymentDialog(this, args);
    // The pane can be destroyed while the dialog is open, for instance when another party is
    // picked, so the guarded pointer is tested before any member is used.
    if (!self || !saved)
        co_return;
    co_await QCoro::sleepFor(std::chrono::milliseconds(500));
    // Tested again because the pane may also go during the half-second pause.
    if (self)
        reload();
}

QCoro::Task<void> PartyDetailsDesktop::onEdit()
{
    QPointer<PartyDetailsDesktop> self(this);
    if (!m_party || !m_parties || isWalkingCustomer())
        co_return;
    const bool customer = m_party->type == PartyType::customer;
    auto allowed = money_rights::allowedOn(this, customer ? QStringLiteral("edit_customer") : QStringLiteral("edit_supplier"));
    if (!co_await std::move(allowed))
        co_return;
    // The form and the refresh work on these copies, not on members. Nothing after the form's wait
    // touches the pane, which may have been replaced by then.
    auto parties = m_parties;
    const PartyModel party = *m_party;
    QCoro::Task<QVariant> form = showRightSideModal([parties, party] { return new PartyFormDesktop(party, party.type, parties); }, this, 0.82, false);
    const QVariant result = co_await std::move(form);
    // An invalid or false result skips the refresh. Otherwise the shared cubit reloads, and the
    // change it signals passes by onPartyState() because no delete is under way.
    if (result.isValid() && result.toBool())
        co_await parties->refresh();
}

QCoro::Task<void> PartyDetailsDesktop::onDelete()
{
    QPointer<PartyDetailsDesktop> self(this);
    if (!m_party || !m_parties || isWalkingCustomer())
        co_return;
    loggerDavuveZaz().info(QStringLiteral("[Party] PartyDetailsDesktop _PartyDetailsDesktopState _buildHeader delete"));
    const bool customer = m_party->type == PartyType::customer;
    auto allowed = money_rights::allowedOn(this, customer ? QStringLiteral("delete_customer") : QStringLiteral("delete_supplier"));
    if (!co_await std::move(allowed))
        co_return;
    const DeleteAlertDialog::Options o{.title = loc("msDeleteParty"), .message = loc("msDeletePartyMessage")};
    const bool confirmed = co_await DeleteAlertDialog::confirmed(this, o);
    if (!self || !confirmed)
        co_return;
    loggerDavuveZaz().info(QStringLiteral("[Party] PartyDetailsDesktop _PartyDetailsDesktopState _buildHeader delete onDelete"));
    // Raised before the call, since the cubit may report its outcome while deleteParty() is still
    // running and onPartyState() ignores it without the flag.
    m_deleting = true;
    // The local shared pointer keeps the cubit alive until the delete has finished, even if the
    // pane goes first.
    auto parties = m_parties;
    const PartyModel party = *m_party;
    co_await parties->deleteParty(party);
}
