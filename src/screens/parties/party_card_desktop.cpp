/*
 * Draws one party as a desktop list card and supplies the avatar and balance column that the phone
 * card uses as well. A balance and its type code are reduced to one of three states, and label and
 * colour are both chosen from that state, at first drawing and again on each report of the balance
 * watch. The card changes nothing itself: taps and menu choices leave as signals carrying its copy
 * of the party, for the list to act on.
 */
#include "screens/parties/party_card_desktop.h"

#include "cubit/party/party_cubit.h"
#include "generated/app_localizations.h"
#include "models/reports_model/party_shown_name.h"
#include "models/stored_codes.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "utils/utills.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/popup_placement.h"
#include "widgets/common/tap_frame.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

// A missing balance counts as zero and so reads as balanced; a missing type counts as 0, which
// with a balance other than zero reads as to pay.
PartyCardDesktop::BalanceState PartyCardDesktop::balanceState(const PartyModel& party)
{
    return balanceState(party.totalBalance.value_or(0.0), party.typeOfBalance.value_or(0));
}

// Zero wins over the type, so (0, 1) is balanced. Otherwise the type alone decides and the sign is
// not looked at: (250, 1) is to receive, (250, 2) is to pay, and so is any type other than 1.
PartyCardDesktop::BalanceState PartyCardDesktop::balanceState(double balance, qint64 typeOfBalance)
{
    if (balance == 0.0)
        return BalanceState::balanced;
    return typeOfBalance == 1 ? BalanceState::toReceive : BalanceState::toPay;
}

QString PartyCardDesktop::balanceLabel(BalanceState state)
{
    switch (state) {
    case BalanceState::toReceive:
        return loc("msToReceive");
    case BalanceState::toPay:
        return loc("msToPay");
    default:
        return loc("msBalanced");
    }
}

QColor PartyCardDesktop::balanceColor(BalanceState state)
{
    switch (state) {
    case BalanceState::toReceive:
        return AppColors::successGreen;
    case BalanceState::toPay:
        return AppColors::errorRed;
    default:
        return AppColors::textGrey;
    }
}

PartyCardDesktop::PartyCardDesktop(const PartyModel& party, bool selected, QWidget* parent)
    : QFrame(parent)
    , m_party(party)
{
    setObjectName(QStringLiteral("partyCard"));
    setCursor(Qt::PointingHandCursor);
    // Conflict outranks selection for the border colour; a selected card in conflict still shows
    // its selection by the thicker border and the tinted ground.
    const QColor border = party.hasConflict ? AppColors::errorRed : selected ? AppColors::primaryBlue : AppColors::border;
    QColor ground = AppColors::primaryBlue;
    ground.setAlphaF(0.08);
    // The ground needs the HexArgb form, since the plain colour name leaves out the alpha and the
    // tint would turn into solid blue.
    setStyleSheet(QStringLiteral("#partyCard { background: %1; border: %2px solid %3; border-radius: 6px; }")
                      .arg(selected ? ground.name(QColor::HexArgb) : QStringLiteral("white"))
                      .arg(selected ? 2 : 1)
                      .arg(border.name()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    row->addWidget(avatar(party, 36, 18, this), 0, Qt::AlignTop);

    auto* names = new QVBoxLayout();
    names->setSpacing(2);
    const bool business = hasBusinessName(party.businessName);
    auto* titleLine = new QHBoxLayout();
    auto* title = new QLabel(partyShownName(party.businessName, party.name), this);
    title->setObjectName(QStringLiteral("partyCardTitle"));
    QFont bf = title->font();
    bf.setBold(true);
    title->setFont(bf);
    title->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    titleLine->addWidget(title);
    if (party.hasConflict) {
        auto* badge = new QLabel(loc("msConflict"), this);
        badge->setStyleSheet(QStringLiteral("color: %1; background: #FFEBEE; border: 1px solid %1; border-radius: 8px; padding: 0 6px;"
                                            " font-size: 11px; font-weight: bold;")
                                 .arg(AppColors::errorRed.name()));
        titleLine->addWidget(badge);
    }
    titleLine->addStretch(1);
    names->addLayout(titleLine);
    if (business) {
        auto* second = new QLabel(party.name, this);
        second->setStyleSheet(QStringLiteral("border: none; background: transparent; color: %1;").arg(AppColors::textDark.name()));
        names->addWidget(second);
    }
    auto* mobile = new QLabel(party.mobileNo && !party.mobileNo->isEmpty() ? *party.mobileNo : QStringLiteral("-"), this);
    mobile->setStyleSheet(QStringLiteral("border: none; background: transparent; color: %1;").arg(AppColors::textGrey.name()));
    names->addWidget(mobile);
    row->addLayout(names, 1);

    // Unlike on the phone card, the amount starts from the loaded balance, so it agrees with label
    // and colour before the watch first reports.
    BalanceColumn balance = balanceColumn(party, Utils::formatAmount(party.totalBalance.value_or(0.0)), bf, this);
    m_amount = balance.amount;
    m_label = balance.label;
    m_watch = std::move(balance.watch);
    row->addLayout(balance.layout);
}

// Half the size as corner radius makes the square label a circle: 36 gives 18, 44 gives 22. Any
// type other than customer gets the business icon.
QLabel* PartyCardDesktop::avatar(const PartyModel& party, int size, int iconSize, QWidget* parent)
{
    auto* avatar = new QLabel(parent);
    avatar->setFixedSize(size, size);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px; border: none;").arg(AppColors::secondaryBlue.name()).arg(size / 2));
    avatar->setPixmap(
        FrameIcons::pixmap(party.type == PartyType::customer ? FrameIcons::Icon::person : FrameIcons::Icon::business, iconSize, AppColors::primaryBlue));
    return avatar;
}

// The labels belong to the given parent, but the layout has no owner until the caller adds it to a
// row. The caller must also keep the returned watch for as long as the labels are to follow the
// balance.
PartyCardDesktop::BalanceColumn PartyCardDesktop::balanceColumn(const PartyModel& party, const QString& amountText, const QFont& bold,
                                                                QWidget* parent)
{
    const BalanceState state = balanceState(party);
    BalanceColumn c{new QVBoxLayout(), new QLabel(amountText, parent), new QLabel(balanceLabel(state), parent), {}};
    c.layout->setSpacing(2);
    c.amount->setObjectName(QStringLiteral("partyCardAmount"));
    c.amount->setAlignment(Qt::AlignRight);
    c.amount->setFont(bold);
    c.amount->setStyleSheet(QStringLiteral("border: none; background: transparent; color: %1;").arg(balanceColor(state).name()));
    c.label->setObjectName(QStringLiteral("partyCardBalanceLabel"));
    c.label->setAlignment(Qt::AlignRight);
    c.label->setStyleSheet(QStringLiteral("border: none; background: transparent; color: %1; font-size: 12px;").arg(AppColors::textGrey.name()));
    c.layout->addWidget(c.amount);
    c.layout->addWidget(c.label);

    // A party without an id has nothing to watch: its handle stays empty and the labels keep their
    // first values.
    if (party.id) {
        // Amount, direction and colour follow the stored balance together: a payment can turn a
        // party from receiving to paying.
        QPointer<QLabel> amount(c.amount);
        QPointer<QLabel> label(c.label);
        // The cubit is made for this call and not stored here; the handle is what the caller
        // keeps. The callback holds guarded pointers and tests each label on its own, so a report
        // that comes after a label is deleted leaves it alone.
        c.watch = getIt().create<PartyCubit>()->watchBalance(*party.id, [amount, label](double value, int type) {
            const BalanceState now = balanceState(value, type);
            if (amount) {
                amount->setText(Utils::formatAmount(value));
                amount->setStyleSheet(QStringLiteral("border: none; background: transparent; color: %1;").arg(balanceColor(now).name()));
            }
            if (label)
                label->setText(balanceLabel(now));
        });
    }
    return c;
}

QString PartyCardDesktop::labelText() const
{
    return m_label ? m_label->text() : QString();
}

// Gives the text on screen, which follows the watch, while m_party keeps the balance it was loaded
// with.
QString PartyCardDesktop::amountText() const
{
    return m_amount->text();
}

void PartyCardDesktop::mouseReleaseEvent(QMouseEvent* event)
{
    if (isTapRelease(this, event))
        emit tapped(m_party);
    QFrame::mouseReleaseEvent(event);
}

void PartyCardDesktop::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu is the window's and returns at once: the list replaces its cards (this one with
    // them) when the parties change, which may happen while the menu is open.
    QMenu* menu = popup_placement::menuFor(this);
    menu->addAction(loc("txnActionEdit"))->setData(QStringLiteral("edit"));
    // Choices are told apart by this data and not by the action's text, which changes with the
    // language.
    menu->addAction(loc("delete"))->setData(QStringLiteral("delete"));
    QPointer<PartyCardDesktop> self(this);
    popup_placement::popupFrom(
        menu, this,
        [self](const QVariant& chosen) {
            // The card may have been replaced while the menu was open; the choice is then dropped,
            // as there is no card left to send the signal. A value that is neither word does
            // nothing.
            if (!self)
                return;
            if (chosen.toString() == QLatin1String("edit"))
                emit self->editRequested(self->m_party);
            else if (chosen.toString() == QLatin1String("delete"))
                emit self->deleteRequested(self->m_party);
        },
        event->globalPos());
}
