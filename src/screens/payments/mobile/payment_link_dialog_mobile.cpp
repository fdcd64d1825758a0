/*
 * Lets the user spread a paid amount over the offered transactions, one card each. The link model
 * holds the amounts and the widgets are drawn from it: a tap changes the model and rebuilds all
 * cards through render(), while typing refreshes just the footer and that card's balance so the
 * field stays in place. Cards are numbered by their position in the offered list, and itemOf()
 * turns that number into a position in the model's items before the model is touched. The function
 * at the end pushes the page and turns its finished signal into the awaited result.
 */
#include "screens/payments/mobile/payment_link_dialog_mobile.h"

#include "utils/shown_dates.h"
#include "cubit/transaction/transaction_cubit.h"
#include "generated/app_localizations.h"
#include "screens/payments/mobile/money_phone_page.h"
#include "composition/service_locator.h"
#include "services/money/payment_status.h"
#include "utils/app_colors.h"
#include "models/shown_names.h"
#include "utils/utills.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/line_edit_release.h"
#include "widgets/common/styled_frame.h"
#include "widgets/common/tap_frame.h"
#include "widgets/common/touch_check_box.h"
#include "widgets/empty_state_message.h"
#include "utils/amounts/amount_text.h"

#include <QCheckBox>
#include <QCoro/QCoroSignal>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// A card that reports taps anywhere on it.
class TapCard : public QFrame {
public:
    std::function<void()> onTap;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The handler can rebuild the list and so discard this very card. The base call below it
        // still works because render() removes cards with deleteLater().
        if (isTapRelease(this, event) && isEnabled() && onTap)
            onTap();
        QFrame::mouseReleaseEvent(event);
    }
};

QLabel* plain(const QString& text, QWidget* parent, const QString& style = {})
{
    auto* l = new QLabel(text, parent);
    // The caller's style comes after the reset, so a border or background given there wins.
    l->setStyleSheet(QStringLiteral("border: none; background: transparent; ") + style);
    return l;
}

} // namespace

PaymentLinkDialogMobile::PaymentLinkDialogMobile(PaymentLinkArgs args, QWidget* parent)
    : PaymentLinkView(std::move(args), parent)
{
    setObjectName(QStringLiteral("paymentLinkDialogMobile"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 12);
    root->setSpacing(12);

    auto* header = styledFrame(this, QStringLiteral("linkHeaderCard"),
                               QStringLiteral("#linkHeaderCard{background:white;border-radius:8px;}"));
    auto* hcol = new QVBoxLayout(header);
    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(8);
    auto* linkIcon = plain(QString(), header);
    linkIcon->setObjectName(QStringLiteral("linkHeaderIcon"));
    linkIcon->setPixmap(FrameIcons::icon(FrameIcons::Icon::link, 22, AppColors::primaryBlue).pixmap(22, 22));
    titleRow->addWidget(linkIcon);
    auto* title = plain(loc("msPayLinkPayment"), header, QStringLiteral("font-weight:bold;font-size:16px;"));
    title->setObjectName(QStringLiteral("linkHeaderTitle"));
    titleRow->addWidget(title, 1);
    hcol->addLayout(titleRow);
    hcol->addWidget(plain(loc("msParty") + QStringLiteral(": ") + m_link.args().party.name, header));
    hcol->addWidget(plain(loc("msLinkPaidAmount") + QStringLiteral(": ") + Utils::formatAmount(m_link.args().paidAmount), header));
    auto* hrow = new QHBoxLayout();
    auto* autoLink = new QPushButton(FrameIcons::icon(FrameIcons::Icon::autoLink, 18, AppColors::primaryBlue), loc("msLinkAutoLink"), header);
    autoLink->setObjectName(QStringLiteral("linkAutoButton"));
    auto* reset = new QPushButton(FrameIcons::icon(FrameIcons::Icon::refresh, 18, AppColors::primaryBlue), loc("msReset"), header);
    reset->setObjectName(QStringLiteral("linkResetButton"));
    for (auto* b : {autoLink, reset}) {
        b->setMinimumHeight(40);
        b->setStyleSheet(QStringLiteral("QPushButton{color:%1;border:1px solid %1;border-radius:8px;background:white;}").arg(AppColors::primaryBlue.name()));
        hrow->addWidget(b, 1);
    }
    hcol->addLayout(hrow);
    root->addWidget(header);

    m_body = new QStackedWidget(this);
    auto* loading = progressPage(m_body);
    auto* empty = new EmptyStateMessage(FrameIcons::pixmap(FrameIcons::Icon::receipt, 56, AppColors::textGrey), loc("msLinkNoTransactions"),
                                        loc("pmnNoPendingTransactions"), m_body);
    empty->setObjectName(QStringLiteral("linkEmpty"));
    auto* scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(scroll);
    m_cards = new QVBoxLayout(list);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(10);
    scroll->setWidget(list);
    // render() uses the Page value as the stack index, so the order of these three calls must
    // match that enum: loading, empty, then the offered cards.
    m_body->addWidget(loading);
    m_body->addWidget(empty);
    m_body->addWidget(scroll);
    root->addWidget(m_body, 1);

    auto* footer = styledFrame(this, QStringLiteral("linkFooter"), QStringLiteral("#linkFooter{background:white;border-radius:8px;}"));
    auto* fcol = new QVBoxLayout(footer);
    auto* unusedRow = new QHBoxLayout();
    m_unusedCaption = new QLabel(loc("msLinkUnusedBalance") + QStringLiteral(":"), footer);
    m_unusedCaption->setObjectName(QStringLiteral("linkUnusedCaption"));
    m_unused = new QLabel(footer);
    m_unused->setObjectName(QStringLiteral("linkUnused"));
    m_unused->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    unusedRow->addWidget(m_unusedCaption, 1);
    unusedRow->addWidget(m_unused);
    m_overWarning = new QLabel(loc("msLinkExceeds"), footer);
    m_overWarning->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::errorRed.name()));
    m_done = new QPushButton(loc("msDone"), footer);
    m_done->setObjectName(QStringLiteral("linkDoneButton"));
    m_done->setMinimumHeight(46);
    m_done->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;font-weight:bold;border:none;border-radius:8px;}"
                                         "QPushButton:disabled{background:#B0BEC5;}")
                              .arg(AppColors::primaryBlue.name()));
    fcol->addLayout(unusedRow);
    fcol->addWidget(m_overWarning);
    fcol->addWidget(m_done);
    root->addWidget(footer);

    connect(autoLink, &QPushButton::clicked, this, &PaymentLinkDialogMobile::onAutoLink);
    connect(reset, &QPushButton::clicked, this, &PaymentLinkDialogMobile::onReset);
    connect(m_done, &QPushButton::clicked, this, &PaymentLinkDialogMobile::onDone);
    // Connected before fetch(), so a change reported during the call itself is not missed.
    connect(m_link.reader(), &CubitBase::changed, this, &PaymentLinkDialogMobile::onTransactions);
    // Gives the footer and the stack a proper state before any data has arrived.
    render();
    m_link.fetch();
}

PaymentLinkDialogMobile::~PaymentLinkDialogMobile()
{
    // This body runs before the base classes are torn down and before QWidget deletes its
    // children, so the amount fields still exist here, as does the model their handlers use.
    releaseLineEdits(this);
}

// The reader may report several changes. The cards are rebuilt only when takeLoaded() returns
// true, since a rebuild replaces every amount field.
void PaymentLinkDialogMobile::onTransactions()
{
    // A failed read shows the empty list.
    if (m_link.takeLoaded(nullptr))
        render();
}

int PaymentLinkDialogMobile::cardCount() const
{
    return int(m_link.model()->offered().size());
}

// Translates between two lists by transaction id, as their orders need not agree. With offered ids
// 7, 9, 12 and items 12, 7, index 0 gives 1, index 1 gives nothing and index 2 gives 0. Nothing
// means that the model holds no item for that card, which also covers an index out of range.
std::optional<int> PaymentLinkDialogMobile::itemOf(int offeredIndex) const
{
    const auto& offered = m_link.model()->offered();
    if (offeredIndex < 0 || offeredIndex >= int(offered.size()))
        return std::nullopt;
    const auto& items = m_link.model()->items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].transaction.id == offered[size_t(offeredIndex)].id)
            return int(i);
    }
    return std::nullopt;
}

void PaymentLinkDialogMobile::renderFooter()
{
    // Both figures come fresh from the model, so this can run after any change without a full
    // render(). Linking more than was paid turns the amount red, shows the warning and blocks Done
    // until it is corrected.
    const double unused = m_link.model()->unusedBalance();
    const bool over = m_link.model()->overLinked();
    m_unused->setText(Utils::formatAmount(unused));
    const QString style = QStringLiteral("font-weight: 600; color: %1;").arg((over ? AppColors::errorRed : AppColors::textDark).name());
    m_unusedCaption->setStyleSheet(style);
    m_unused->setStyleSheet(style);
    m_overWarning->setVisible(over);
    m_done->setEnabled(!over);
}

void PaymentLinkDialogMobile::render()
{
    // Comes before the early return below, so the footer is right on the loading and empty pages
    // too.
    renderFooter();
    // Empties the layout down to the trailing stretch, which has no widget and is just deleted.
    // Card widgets go through deleteLater() because this may run inside a signal or mouse event of
    // one of them; deleting it at once would leave that handler on a dead object.
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    const Page shown = page();
    m_body->setCurrentIndex(int(shown));
    if (shown != Page::offered)
        return;
    const auto& offered = m_link.model()->offered();
    const double unused = m_link.model()->unusedBalance();
    for (int index = 0; index < int(offered.size()); ++index) {
        const auto item = itemOf(index);
        // Points into the model's own list, so nothing in this loop may add or remove items while
        // it is in use.
        const PaymentLinkModel::Item* it = item ? &m_link.model()->items()[size_t(*item)] : nullptr;
        const TransactionModel& t = it ? it->transaction : offered[size_t(index)];
        const bool selected = it && it->isSelected;
        const double linked = it ? it->linkedAmount : 0.0;
        // A card that already has an item stays usable even with nothing left to spend, so that it
        // can be unlinked. The others need an unused balance above the epsilon: at 0 left they are
        // faded and ignore taps.
        const bool enabled = it || unused > money::kAmountEpsilon;
        auto* card = new TapCard();
        card->setObjectName(QStringLiteral("linkCard%1").arg(index));
        card->setStyleSheet(QStringLiteral("#linkCard%1{background:white;border-radius:8px;border:%2;}")
                                .arg(index)
                                .arg(selected ? QStringLiteral("2px solid ") + AppColors::primaryBlue.name() : QStringLiteral("1px solid ") + AppColors::border.name()));
        // Disabling the card disables its children as well, so the check box stops responding
        // along with the card.
        card->setEnabled(enabled);
        if (!enabled) {
            auto* fade = new QGraphicsOpacityEffect(card);
            fade->setOpacity(0.5);
            card->setGraphicsEffect(fade);
        }
        // Captures the offered index and not the item position, which is looked up at the time of
        // the tap.
        card->onTap = [this, index] { tapCard(index); };
        auto* col = new QVBoxLayout(card);
        col->setContentsMargins(10, 8, 10, 8);
        auto* first = new QHBoxLayout();
        auto* check = new TouchCheckBox(card);
        check->setObjectName(QStringLiteral("linkCheck%1").arg(index));
        check->setChecked(selected);
        // setChecked() does not emit clicked, so drawing the model's state into the box cannot
        // toggle the link.
        connect(check, &QCheckBox::clicked, this, [this, index] { tapCard(index); });
        first->addWidget(check, 0, Qt::AlignTop);
        const QString kind = ShownNames::transactionKind(t);
        QString head = kind.isEmpty() ? QStringLiteral("Unknown") : kind;
        if (t.receiptNo && !t.receiptNo->isEmpty())
            head += QStringLiteral("  ") + loc("refNo") + QStringLiteral(": ") + t.formattedReceiptNo();
        auto* headLabel = plain(head, card, QStringLiteral("font-weight:600;"));
        // A long reference wraps rather than pushing the date past a narrow phone.
        headLabel->setWordWrap(true);
        first->addWidget(headLabel, 1);
        first->addWidget(plain(t.transactionDate ? ShownDates::onCard(*t.transactionDate) : QString(), card, QStringLiteral("font-size:12px;")), 0,
                         Qt::AlignTop);
        col->addLayout(first);
        auto* second = new QHBoxLayout();
        auto* figures = new QVBoxLayout();
        figures->addWidget(plain(loc("msTotal") + QStringLiteral(": ") + Utils::formatAmount(t.amount), card, QStringLiteral("font-size:12px;")));
        // What stays open after this link: a balance of 500 with 200 linked shows 300. An
        // unselected card shows the full 500, even if the model still holds an item for it.
        const double left = selected ? t.balanceAmount - linked : t.balanceAmount;
        auto* balance = plain(loc("msPayBalance") + QStringLiteral(": ") + Utils::formatAmount(left), card,
                              QStringLiteral("font-size:12px;color:%1;").arg((PaymentLinkModel::leftOpen(left) ? AppColors::errorRed : AppColors::successGreen).name()));
        // typeAmount() finds this label and the amount field by these numbered names, so the names
        // must stay the same in both places.
        balance->setObjectName(QStringLiteral("linkBalance%1").arg(index));
        figures->addWidget(balance);
        second->addLayout(figures, 1);
        if (selected) {
            // The linked amount reads as money: two decimals.
            auto* edit = new QLineEdit(Utils::toFixed(linked, 2), card);
            edit->setObjectName(QStringLiteral("linkAmount%1").arg(index));
            edit->setFixedWidth(120);
            edit->setPlaceholderText(loc("pmnLinkAmount"));
            // Accepts digits with at most one dot, such as "12", "12." or ".5", and also empty
            // text, so the field can be cleared while typing. A minus sign or a second dot is
            // refused. The field is the validator's parent because QLineEdit does not take
            // ownership of it.
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d*\\.?\\d*$")), edit));
            // textEdited fires for the user's typing and not for setText(), so putting the old
            // amount back in typeAmount() does not call it again.
            connect(edit, &QLineEdit::textEdited, this, [this, index](const QString& text) { typeAmount(index, text); });
            // The item is looked up when editing ends, and the model is left alone if the card has
            // none by then.
            connect(edit, &QLineEdit::editingFinished, this, [this, index] {
                if (const auto item = itemOf(index))
                    m_link.model()->settle(*item);
            });
            second->addWidget(edit);
        } else {
            second->addWidget(plain(Utils::formatAmount(0), card, QStringLiteral("color:%1;").arg(AppColors::textGrey.name())));
        }
        col->addLayout(second);
        m_cards->addWidget(card);
    }
    // Keeps a short list at the top instead of stretching the cards over the page. The clearing
    // loop removes it on the next render, so stretches do not pile up.
    m_cards->addStretch(1);
}

void PaymentLinkDialogMobile::tapCard(int index)
{
    if (index < 0 || index >= cardCount())
        return;
    const auto item = itemOf(index);
    if (!item) {
        // The same limit that disables a card in render(), repeated because this method is public
        // and can be reached without a tap on an enabled card.
        if (m_link.model()->unusedBalance() <= money::kAmountEpsilon)
            return;
        // With no item found for this card, itemFor() supplies the position to toggle from the
        // offered index.
        m_link.model()->toggle(m_link.model()->itemFor(index));
    } else {
        m_link.model()->toggle(*item);
    }
    // A toggle changes the unused balance, which decides whether the other cards are enabled, so
    // all of them are rebuilt.
    render();
}

void PaymentLinkDialogMobile::typeAmount(int index, const QString& text)
{
    const auto item = itemOf(index);
    if (!item)
        return;
    // Text that gives no number counts as 0, so clearing the field sets the linked amount to zero
    // and leaves the card in place.
    const double amount = amounts::readNumber(text).value_or(0.0);
    if (m_link.model()->setLinkedAmount(*item, amount) == PaymentLinkModel::AmountResult::overBalance) {
        CommonSnackbar::showError(loc("msLinkOverBalance"));
        // The box shows the amount the card is linked with again.
        if (auto* edit = findChild<QLineEdit*>(QStringLiteral("linkAmount%1").arg(index)))
            edit->setText(Utils::toFixed(m_link.model()->items()[size_t(*item)].linkedAmount, 2));
    }
    // render() is avoided here because it would replace the field under the user's cursor and lose
    // the focus.
    renderFooter();
    // Read after setLinkedAmount(), so a refused amount shows the balance of the amount still
    // linked. With 500 open and 120.50 linked, 379.50 is left.
    const auto& it = m_link.model()->items()[size_t(*item)];
    const double left = it.transaction.balanceAmount - it.linkedAmount;
    if (auto* balance = findChild<QLabel*>(QStringLiteral("linkBalance%1").arg(index))) {
        balance->setText(loc("msPayBalance") + QStringLiteral(": ") + Utils::formatAmount(left));
        // setStyleSheet() replaces the whole style, so the border and background reset from
        // plain() has to be repeated here.
        balance->setStyleSheet(QStringLiteral("border:none;background:transparent;font-size:12px;color:%1;")
                                   .arg((PaymentLinkModel::leftOpen(left) ? AppColors::errorRed : AppColors::successGreen).name()));
    }
}

QCoro::Task<std::optional<std::vector<PaymentLinkEntry>>> showPaymentLinkDialogMobile(QWidget* context, PaymentLinkArgs args)
{
    // Created without a parent: pushPage() places it on a page, or deletes it when there is no
    // navigator.
    auto* page = new PaymentLinkDialogMobile(std::move(args));
    // Shared by the signal handler and this coroutine, so the links can still be read after the
    // page and its connections are gone.
    auto result = std::make_shared<std::optional<std::vector<PaymentLinkEntry>>>();
    QPointer<PaymentLinkDialogMobile> guard(page);
    // The links are stored before the page closes, since closing is what lets the waiting
    // coroutine go on. Links that are present but empty still close with a valid value, so
    // "nothing linked" stays distinct from a cancel.
    QObject::connect(page, &PaymentLinkDialogMobile::finished, page, [result, guard](const auto& links) {
        *result = links;
        if (guard)
            money_phone::closePage(guard, links ? QVariant(true) : QVariant());
    });
    auto* cancel = new QPushButton(loc("cancel"));
    cancel->setObjectName(QStringLiteral("linkCancelButton"));
    cancel->setFlat(true);
    cancel->setStyleSheet(QStringLiteral("QPushButton{color:white;border:none;font-weight:600;}"));
    // The page is the connection's context, so the handler is dropped with it. Closing without a
    // result gives an invalid value, the same as the back arrow.
    QObject::connect(cancel, &QPushButton::clicked, page, [guard] {
        if (guard)
            money_phone::closePage(guard);
    });
    auto pushing = money_phone::pushPage(context, loc("msPayLinkPayment"), page, {cancel});
    const QVariant closed = co_await std::move(pushing);
    // Invalid after Cancel, the back arrow or a missing navigator. In these cases the stored links
    // are not consulted.
    if (!closed.isValid())
        co_return std::nullopt;
    co_return *result;
}
