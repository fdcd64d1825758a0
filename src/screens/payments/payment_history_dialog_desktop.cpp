/*
 * Lists the payments or documents tied to one record, newest first, in a side panel with error,
 * empty and table pages. loadRows() picks its source from whichever argument is set and turns
 * ledger lines into uniform rows. The constructor, Refresh and Retry all go through reload(),
 * which stores either new rows or an error message and then calls render() to choose the page and
 * fill the table.
 */
#include "screens/payments/payment_history_dialog_desktop.h"

#include "cubit/payment/payment_cubit.h"
#include "cubit/transaction/transaction_cubit.h"
#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "screens/payments/shared/money_ui.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "platform/logger/logger.h"
#include "utils/shown_dates.h"
#include "utils/utills.h"
#include "widgets/common/right_side_modal.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The rows of a document's ledger transaction: its own payments and the payments linked to it.
std::vector<PaymentHistoryItem> documentRows(const TransactionCubit& transactions, const std::vector<TransactionPaymentModel>& lines,
                                             const QString& ownType)
{
    std::vector<PaymentHistoryItem> rows;
    for (const auto& line : lines) {
        // A line that names no payment transaction was paid on the document itself. It is dated by
        // the line and labelled with the document's own type, and it carries no receipt number.
        if (!line.paymentTransactionId) {
            auto own = transactions.transactionById(line.transactionId);
            if (!own)
                continue;
            rows.push_back({line.createdAt, ownType, line.amount, std::nullopt, own->balanceAmount, own->transactionType});
        } else {
            auto other = transactions.transactionById(*line.paymentTransactionId);
            // A line whose transaction cannot be found is left out, so the list can be shorter
            // than the lines read.
            if (!other)
                continue;
            // The amount is the linked part from the line, while the balance is that of the whole
            // other transaction. A payment of 1000 with 300 linked here and 700 open gives a row
            // of 300 with balance 700.
            rows.push_back({other->transactionDate.value_or(other->createdAt), other->typeName.value_or(ownType), line.amount,
                            other->receiptNo, other->balanceAmount, other->transactionType});
        }
    }
    return rows;
}

} // namespace

std::vector<PaymentHistoryItem> PaymentHistoryDialogDesktop::loadRows(const PaymentHistoryArgs& args)
{
    std::vector<PaymentHistoryItem> rows;
    const auto transactions = getIt().create<TransactionCubit>();
    const auto payments = getIt().create<PaymentCubit>();
    // The sources are tried in a fixed order and the first that is set wins: linked data, payment,
    // transaction, purchase, sale. An empty linked list counts as not set and falls through to the
    // ids. With none set, the result is empty.
    if (args.linkedPaymentData && !args.linkedPaymentData->empty()) {
        for (const auto& e : *args.linkedPaymentData) {
            const TransactionModel& t = e.transaction;
            // No balance or direction is passed on, so render() shows these rows with the amount
            // alone.
            rows.push_back({t.transactionDate.value_or(t.createdAt), t.typeName.value_or(QStringLiteral("Unknown")), e.amount, t.receiptNo,
                            std::nullopt, std::nullopt});
        }
    } else if (args.paymentId) {
        // The documents a payment settles: the link lines that point back at it.
        for (const auto& line : payments->linesSettledBy(*args.paymentId)) {
            // A line that belongs to the payment itself is not a document it settles; without this
            // check the payment would appear in its own list.
            if (line.transactionId == *args.paymentId)
                continue;
            auto doc = transactions->transactionById(line.transactionId);
            if (!doc)
                continue;
            rows.push_back({doc->transactionDate.value_or(doc->createdAt), doc->typeName.value_or(QStringLiteral("Unknown")), line.amount,
                            doc->receiptNo, doc->balanceAmount, doc->transactionType});
        }
    } else if (args.transactionId) {
        for (const auto& line : payments->linesOf(*args.transactionId)) {
            // A payment's own cash, cheque or bank line names no other transaction.
            if (!line.paymentTransactionId)
                continue;
            auto other = transactions->transactionById(*line.paymentTransactionId);
            if (!other)
                continue;
            rows.push_back({other->createdAt, other->typeName.value_or(QStringLiteral("Payment")), line.amount, std::nullopt,
                            other->balanceAmount, other->transactionType});
        }
        loggerDavuveZaz().info(QStringLiteral("[Payment Desktop] _getLinkedPayments items count: ") + QString::number(rows.size()));
    } else if (args.purchaseId) {
        rows = documentRows(*transactions, payments->linesOfPurchase(*args.purchaseId), QStringLiteral("Purchase"));
    } else if (args.saleId) {
        rows = documentRows(*transactions, payments->linesOfSale(*args.saleId), QStringLiteral("Sale"));
    }
    // The stable sort keeps rows of the same date in the order they were read, so a refresh does
    // not shuffle them. The comparison must stay strict, as the sort requires; ">=" would break
    // it.
    std::stable_sort(rows.begin(), rows.end(), [](const PaymentHistoryItem& a, const PaymentHistoryItem& b) { return a.date > b.date; });
    return rows;
}

// Matches the whole name, ignoring case: "Purchase Bill" is red and "Receipt" green. Any other
// name, such as "Sale" or "Unknown", falls through to blue.
QColor PaymentHistoryDialogDesktop::typeColor(const QString& typeName)
{
    const QString t = typeName.toLower();
    if (t == QStringLiteral("purchase") || t == QStringLiteral("purchase bill"))
        return AppColors::errorRed;
    if (t == QStringLiteral("payment in") || t == QStringLiteral("receipt"))
        return AppColors::successGreen;
    if (t == QStringLiteral("payment out") || t == QStringLiteral("payment"))
        return AppColors::accentOrange;
    return AppColors::primaryBlue;
}

QString PaymentHistoryDialogDesktop::balanceLabel(std::optional<qint64> transactionType, double balance)
{
    // A missing direction does not equal credit, so such a row gets the ordinary balance wording.
    return (transactionType == TransactionDirection::credit ? loc("msHistoryUnused") : loc("msPayBalance")) + QStringLiteral(": ") + Utils::formatAmount(balance);
}

PaymentHistoryDialogDesktop::PaymentHistoryDialogDesktop(PaymentHistoryArgs args, QWidget* parent)
    : QWidget(parent)
    , m_args(std::move(args))
{
    setObjectName(QStringLiteral("paymentHistoryDialog"));
    setStyleSheet(QStringLiteral("#paymentHistoryDialog { background: white; }"));
    // The same test as in loadRows(), so the linked titles and count appear exactly when the rows
    // come from the linked data.
    const bool linked = m_args.linkedPaymentData && !m_args.linkedPaymentData->empty();
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(20, 16, 20, 16);
    auto* header = new QHBoxLayout();
    auto* titles = new QVBoxLayout();
    titles->addWidget(money_ui::pageTitle(linked ? loc("msHistoryLinkedTitle") : loc("msPayPaymentHistory"), this));
    QString partyLine = loc("msParty") + QStringLiteral(": ") + m_args.partyName;
    if (linked)
        partyLine += QStringLiteral(" (") + locFormat("msHistoryLinkedCount", {QString::number(m_args.linkedPaymentData->size())})
                     + QStringLiteral(")");
    titles->addWidget(new QLabel(partyLine, this));
    header->addLayout(titles, 1);
    auto* close = money_ui::outlineButton(loc("msClose"), this, AppColors::textGrey);
    header->addWidget(close, 0, Qt::AlignTop);
    root->addLayout(header);

    m_body = new QStackedWidget(this);
    m_errorText = new QLabel(m_body);
    m_errorText->setAlignment(Qt::AlignCenter);
    m_errorText->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::errorRed.name()));
    auto* errorPage = new QWidget(m_body);
    auto* ep = new QVBoxLayout(errorPage);
    ep->addStretch(1);
    ep->addWidget(m_errorText);
    auto* retry = money_ui::outlineButton(loc("retry"), errorPage);
    ep->addWidget(retry, 0, Qt::AlignCenter);
    ep->addStretch(1);
    auto* emptyPage = new QWidget(m_body);
    auto* mp = new QVBoxLayout(emptyPage);
    mp->addStretch(1);
    m_emptyTitle = new QLabel(linked ? loc("msHistoryNoLinked") : loc("msHistoryNone"), emptyPage);
    m_emptyTitle->setObjectName(QStringLiteral("historyEmptyTitle"));
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    QFont ef = m_emptyTitle->font();
    ef.setBold(true);
    m_emptyTitle->setFont(ef);
    m_emptyText = new QLabel(linked ? loc("msHistoryNoLinkedText") : loc("msHistoryNoneText"), emptyPage);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textGrey.name()));
    mp->addWidget(m_emptyTitle);
    mp->addWidget(m_emptyText);
    mp->addStretch(1);
    m_table = new QTableWidget(0, 3, m_body);
    m_table->setObjectName(QStringLiteral("historyTable"));
    m_table->setHorizontalHeaderLabels({loc("paymentDate"), loc("type"), loc("amount")});
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setAlternatingRowColors(true);
    // Leaves room for two lines, since the date cell may add a receipt number and the amount cell
    // a balance.
    m_table->verticalHeader()->setDefaultSectionSize(52);
    // render() selects these pages by number: 0 error, 1 empty, 2 table. A page inserted here
    // shifts those numbers.
    m_body->addWidget(errorPage);
    m_body->addWidget(emptyPage);
    m_body->addWidget(m_table);
    root->addWidget(m_body, 1);

    auto* footer = new QHBoxLayout();
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("historyCount"));
    footer->addWidget(m_count, 1);
    auto* refresh = money_ui::textButton(loc("msRefresh"), this);
    auto* closeBottom = money_ui::primaryButton(loc("msClose"), this);
    footer->addWidget(refresh);
    footer->addWidget(closeBottom);
    root->addLayout(footer);

    // Outside a side modal there is nothing for closeRightSideModal() to close, so the widget
    // closes itself. The explicit this-> is needed because the local variable close, a button,
    // hides the method of that name.
    auto closeMe = [this] {
        if (!closeRightSideModal(this))
            this->close();
    };
    connect(close, &QPushButton::clicked, this, closeMe);
    connect(closeBottom, &QPushButton::clicked, this, closeMe);
    connect(refresh, &QPushButton::clicked, this, &PaymentHistoryDialogDesktop::reload);
    connect(retry, &QPushButton::clicked, this, &PaymentHistoryDialogDesktop::reload);
    // Comes last because render() uses the count label, the stack and the table, which must all
    // exist by then.
    reload();
}

void PaymentHistoryDialogDesktop::reload()
{
    try {
        // Assigned only when loading succeeds. If it throws, the earlier rows stay in m_rows and
        // the error page covers them until a later load succeeds and clears m_error.
        m_rows = loadRows(m_args);
        m_error.reset();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Payment Desktop] _loadPaymentHistory error: ") + QString::fromUtf8(e.what()));
        m_error = loc("msHistoryFailed");
    }
    render();
}

void PaymentHistoryDialogDesktop::render()
{
    // Set before the early returns, so the footer count is updated on each of the three pages.
    m_count->setText(loc("msHistoryTotalRecords") + QStringLiteral(": ") + QString::number(m_rows.size()));
    if (m_error) {
        m_errorText->setText(*m_error);
        m_body->setCurrentIndex(0);
        return;
    }
    if (m_rows.empty()) {
        m_body->setCurrentIndex(1);
        return;
    }
    m_body->setCurrentIndex(2);
    // The table is reused between loads. Lowering the row count deletes surplus rows, and setting
    // an item or cell widget replaces the one there, so old content needs no separate clearing.
    m_table->setRowCount(int(m_rows.size()));
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const auto& row = m_rows[size_t(r)];
        QString first = ShownDates::format(row.date);
        if (row.refNo && !row.refNo->isEmpty())
            first += QStringLiteral("\n") + loc("msHistoryReceipt") + QStringLiteral(": ") + *row.refNo;
        m_table->setItem(r, 0, new QTableWidgetItem(first));
        m_table->setCellWidget(r, 1, money_ui::chip(row.typeName, typeColor(row.typeName), m_table));
        QString amount = Utils::formatAmount(row.amount);
        // A settled or unknown balance adds no second line: 0 and a missing value show the amount
        // alone, while 250 adds a labelled line below it.
        if (row.balance && *row.balance > 0)
            amount += QStringLiteral("\n") + balanceLabel(row.transactionType, *row.balance);
        auto* item = new QTableWidgetItem(amount);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
        m_table->setItem(r, 2, item);
    }
}

QCoro::Task<void> showPaymentHistoryDialog(QWidget* context, PaymentHistoryArgs args)
{
    // The arguments are copied into the factory, which builds the dialog from its own copy
    // whenever the modal calls it.
    QCoro::Task<QVariant> dialog = showRightSideModal([args] { return new PaymentHistoryDialogDesktop(args); }, context, 0.6, true);
    // Waits until the modal is closed and drops its value, since the history returns nothing to
    // the caller.
    co_await std::move(dialog);
}
