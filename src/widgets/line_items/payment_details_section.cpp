/*
 * Edits a list of payments inside a collapsible card and hands the complete list to a callback
 * after an add, a removal or a field edit. The list in m_payments is the data; the row widgets are
 * drawn from it and write back by position. Typing changes only the list, while a change in the
 * number of rows, the accounts or the expanded state goes through rebuildBody, which draws the
 * body anew. The mode choices and the cash hint depend on accounts loaded through the account
 * cubit, and rows are drawn only once these have arrived.
 */
#include "widgets/line_items/payment_details_section.h"

#include "cubit/account/account_cubit.h"
#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "composition/service_locator.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/plain_pick_lists.h"
#include "widgets/line_items/collapsible_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

PaymentDetailsSection::PaymentDetailsSection(QList<PaymentRow> payments,
                                             std::function<void(const QList<PaymentRow>&)> onPaymentsChanged,
                                             std::optional<QString> cashAmountHint, QWidget* parent,
                                             std::unique_ptr<AccountCubit> accountCubit)
    : QWidget(parent)
    , m_payments(std::move(payments))
    , m_onChanged(std::move(onPaymentsChanged))
    , m_hint(std::move(cashAmountHint))
    , m_accountCubit(std::move(accountCubit))
{
    setObjectName(QStringLiteral("paymentDetailsSection"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    m_card = new CollapsibleCard(true, this);
    m_card->setTitle(loc("gridPaymentDetails"));
    m_card->setSubtitle(loc("gridPaymentSubtitle"));
    m_card->addButton()->setToolTip(loc("gridAddPayment"));
    m_card->addButton()->setObjectName(QStringLiteral("paymentAdd"));
    v->addWidget(m_card);
    // Expanding comes first because a collapsed card gets no rows, and addNewPayment needs the new
    // row's amount field to focus it.
    connect(m_card->addButton(), &QToolButton::clicked, this, [this] {
        m_card->setExpanded(true);
        addNewPayment();
    });
    connect(m_card, &CollapsibleCard::expandedChanged, this, [this] { rebuildBody(); });
    // A cubit passed to the constructor wins over the registered one.
    if (!m_accountCubit && getIt().isRegistered<AccountCubit>())
        m_accountCubit = getIt().create<AccountCubit>();
    if (m_accountCubit) {
        // Connected before loadAccounts so that a state emitted during that call is not missed.
        // Any state other than AccountLoaded brings the progress bar back, while m_accounts keeps
        // its last list.
        connect(m_accountCubit.get(), &CubitBase::changed, this, [this] {
            if (const auto* loaded = std::get_if<AccountLoaded>(&m_accountCubit->state())) {
                m_accounts = loaded->accounts;
                m_loaded = true;
            } else {
                m_loaded = false;
            }
            rebuildBody();
        });
        m_accountCubit->loadAccounts();
    }
    m_card->setBadge(int(m_payments.size()));
    rebuildBody();
}

PaymentDetailsSection::~PaymentDetailsSection()
{
    if (m_accountCubit)
        m_accountCubit->close();
}

// Takes over a list from outside without calling m_onChanged, so a callback that answers with
// setPayments does not loop. Rows are compared by count only: going from 2 to 3 redraws, going
// from 2 to 2 leaves the widgets alone.
void PaymentDetailsSection::setPayments(QList<PaymentRow> payments)
{
    const bool sameRows = payments.size() == m_payments.size();
    m_payments = std::move(payments);
    m_card->setBadge(int(m_payments.size()));
    // Fields keep what the user types; only a changed set of rows is drawn again.
    if (!sameRows)
        rebuildBody();
}

// While the card is collapsed or the accounts are loading, m_shownRows is empty and only m_hint is
// stored; makeRow reads it when the rows are next drawn.
void PaymentDetailsSection::setCashAmountHint(std::optional<QString> hint)
{
    if (hint == m_hint)
        return;
    m_hint = std::move(hint);
    // The hint follows the bill's total while the user types an amount: only the hint lines are
    // touched, the fields (and the focus in them) stay.
    for (qsizetype i = 0; i < qsizetype(m_shownRows.size()) && i < m_payments.size(); ++i) {
        if (QLabel* label = m_shownRows[size_t(i)].hint) {
            label->setText(m_hint.value_or(QString()));
            label->setVisible(m_hint && isCashAccount(m_payments[i].accountId));
        }
    }
}

// An id that matches no loaded account gives false, and an account without an id never matches.
bool PaymentDetailsSection::isCashAccount(const QString& id) const
{
    for (const auto& a : m_accounts)
        if (a.id == id)
            return a.type == AccountType::cash;
    return false;
}

void PaymentDetailsSection::addNewPayment()
{
    // The first account is the default. With no accounts the id is empty, which is the value the
    // mode list uses for Cheque.
    const PaymentRow row(m_accounts.empty() ? QString() : m_accounts.front().id.value_or(QString()), QString());
    // The callback receives this separate copy, so its reference stays valid even if the callback
    // replaces m_payments.
    QList<PaymentRow> next = m_payments;
    next.prepend(row);
    m_payments = next;
    m_card->setBadge(int(m_payments.size()));
    rebuildBody();
    // The new row comes first; its amount is what is typed next.
    if (!m_shownRows.empty() && m_shownRows.front().amount) {
        // After the new row is shown (a widget added to a shown layout appears one turn later).
        QPointer<QWidget> editor(m_shownRows.front().amount->editor());
        // A rebuild before the timer fires may delete the field, hence the guarded pointer.
        QTimer::singleShot(0, this, [editor] {
            if (editor)
                editor->setFocus(Qt::OtherFocusReason);
        });
    }
    if (m_onChanged)
        m_onChanged(next);
}

// Applies one field edit to the payment at this position and reports the new list. It does not
// rebuild, so the field being typed in keeps its focus and cursor. A position outside the list is
// ignored.
template <typename Change>
void PaymentDetailsSection::updatePayment(int position, Change change)
{
    if (position < 0 || position >= int(m_payments.size()))
        return;
    QList<PaymentRow> next = m_payments;
    change(next[position]);
    m_payments = next;
    if (m_onChanged)
        m_onChanged(next);
}

// Later payments move up by one: removing 0 of three puts the former 1 and 2 at 0 and 1. The
// rebuild is therefore required, as the handlers of the old widgets hold the old positions.
void PaymentDetailsSection::removePayment(int position)
{
    if (position < 0 || position >= int(m_payments.size()))
        return;
    QList<PaymentRow> next = m_payments;
    next.removeAt(position);
    m_payments = next;
    m_card->setBadge(int(m_payments.size()));
    rebuildBody();
    if (m_onChanged)
        m_onChanged(next);
}

// Builds the widgets for one payment; the position must be valid. Handlers capture the position
// and not the reference p, because each update assigns a new list to m_payments.
QWidget* PaymentDetailsSection::makeRow(int position)
{
    const PaymentRow& p = m_payments[position];
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("paymentRow"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 6, 0, 6);
    AppDropdown::Options mo;
    mo.label = loc("gridMode");
    mo.hintText = loc("gridSelectMode");
    mo.items.push_back({QString(), QStringLiteral("Cheque")});
    // The dropdown gets a value only if its list contains it. With accounts "3" and "5", a payment
    // on "7" shows no selection but keeps its id until the user picks a mode.
    bool known = p.isCheque();
    for (const auto& a : m_accounts) {
        mo.items.push_back({a.id.value_or(QString()), a.name});
        known = known || a.id == p.accountId;
    }
    if (known)
        mo.value = p.accountId;
    auto* amountBox = new QWidget(row);
    auto* av = new QVBoxLayout(amountBox);
    av->setContentsMargins(0, 0, 0, 0);
    auto* hint = new QLabel(m_hint.value_or(QString()), amountBox);
    hint->setObjectName(QStringLiteral("paymentCashHint"));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color:#8F9BB3;font-size:11px;"));
    hint->setVisible(m_hint && isCashAccount(p.accountId));
    QPointer<QLabel> hintGuard(hint);
    // The hint is switched here directly because updatePayment redraws nothing.
    mo.onChanged = [this, position, hintGuard](const QVariant& v) {
        const QString mode = v.isValid() ? v.toString() : QString();
        if (hintGuard)
            hintGuard->setVisible(m_hint && isCashAccount(mode));
        updatePayment(position, [&](PaymentRow& row) { row.accountId = mode; });
    };
    auto* mode = new AppDropdown(mo, row);
    mode->setObjectName(QStringLiteral("paymentMode"));
    CommonTextField::Options ao;
    ao.initialValue = p.amountText();
    ao.keyboardType = CommonTextField::KeyboardType::number;
    ao.maxLines = 1;
    ao.onChanged = [this, position](const QString& t) { updatePayment(position, [&](PaymentRow& row) { row.setAmountText(t); }); };
    auto* amount = new CommonTextField(loc("gridAmount"), ao, amountBox);
    amount->setObjectName(QStringLiteral("paymentAmount"));
    // Entries are appended, so rows must be made in ascending order for index i here to match
    // payment i.
    m_shownRows.push_back({hintGuard, amount});
    av->addWidget(amount);
    av->addWidget(hint);
    CommonTextField::Options ro;
    ro.initialValue = p.ref;
    ro.maxLines = 1;
    ro.onChanged = [this, position](const QString& t) { updatePayment(position, [&](PaymentRow& row) { row.ref = t; }); };
    auto* ref = new CommonTextField(loc("gridReferenceNo"), ro, row);
    ref->setObjectName(QStringLiteral("paymentRef"));
    auto* del = new QToolButton(row);
    del->setObjectName(QStringLiteral("paymentDelete"));
    del->setText(QStringLiteral("🗑"));
    del->setToolTip(loc("gridDeletePayment"));
    del->setFixedSize(32, 32);
    del->setAutoRaise(true);
    del->setStyleSheet(QStringLiteral("color:#D32F2F;"));
    // Queued so that the body holding this button is rebuilt after its click signal has returned.
    connect(del, &QToolButton::clicked, this, [this, position] {
        QMetaObject::invokeMethod(this, [this, position] { removePayment(position); }, Qt::QueuedConnection);
    });
    h->addWidget(mode, 2);
    h->addWidget(amountBox, 2);
    h->addWidget(ref, 2);
    h->addWidget(del, 0, Qt::AlignTop);
    return row;
}

// Leaves the body empty when collapsed, otherwise shows a progress bar, an empty notice or the
// rows. Only the last case refills m_shownRows.
void PaymentDetailsSection::rebuildBody()
{
    m_shownRows.clear();
    QVBoxLayout* body = m_card->body();
    // takeAt hands over the layout item, whose deletion does not delete its widget. The widget
    // goes through deleteLater since a rebuild may start from one of its own signals.
    while (QLayoutItem* item = body->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    if (!m_card->isExpanded())
        return;
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color:#E3E8F0;"));
    body->addWidget(line);
    if (!m_loaded) {
        auto* busy = new QProgressBar;
        busy->setObjectName(QStringLiteral("paymentLoading"));
        // Equal limits of zero make the bar show activity without a percentage.
        busy->setRange(0, 0);
        busy->setMaximumHeight(6);
        busy->setTextVisible(false);
        body->addWidget(busy);
        return;
    }
    if (m_payments.empty()) {
        auto* empty = new QLabel(loc("gridNoPayments"));
        empty->setObjectName(QStringLiteral("paymentEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setStyleSheet(QStringLiteral("color:#8F9BB3;padding:12px;"));
        body->addWidget(empty);
        return;
    }
    for (int i = 0; i < int(m_payments.size()); ++i) {
        // Lines go between rows only, so three payments get two.
        if (i > 0) {
            auto* d = new QFrame;
            d->setFrameShape(QFrame::HLine);
            d->setStyleSheet(QStringLiteral("color:#E3E8F0;"));
            body->addWidget(d);
        }
        body->addWidget(makeRow(i));
    }
}
