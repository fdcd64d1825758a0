/*
 * Draws the phone party list, with its search bar, scrolled cards and figures strip, and the tab
 * page that makes one such list per party type. The list core holds the filter and the party
 * holder; the holder's changed signal leads to render, which asks the frame what to show and then
 * matches the cards to the loaded parties. Scrolling, pulling down and filtering go to the core or
 * its holder, and new data is drawn through that same signal. Avatar and balance column come from
 * PartyCardDesktop's static helpers, so both layouts read a balance alike.
 */
#include "screens/parties/mobile/party_screen_mobile.h"

#include "cubit/party/party_cubit.h"
#include "generated/app_localizations.h"
#include "models/reports_model/party_shown_name.h"
#include "models/stored_codes.h"
#include "screens/parties/mobile/party_details_mobile.h"
#include "screens/parties/mobile/party_form_mobile.h"
#include "screens/parties/party_card_desktop.h"
#include "utils/app_colors.h"
#include "utils/utills.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/drop_shadow.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/plain_pick_lists.h"
#include "widgets/common/pull_to_refresh.h"
#include "widgets/common/tap_frame.h"
#include "widgets/empty_state_message.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

// --- the card ---------------------------------------------------------------------------------

PartyCardMobile::PartyCardMobile(const PartyModel& party, QWidget* parent)
    : QFrame(parent)
    , m_party(party)
{
    setObjectName(QStringLiteral("partyCardMobile"));
    setCursor(Qt::PointingHandCursor);
    // The rule names the card itself, so its border does not spread to the child labels, which are
    // QFrames too. A party in conflict gets a red outline.
    setStyleSheet(party.hasConflict ? QStringLiteral("#partyCardMobile { background: white; border: 1.2px solid %1; border-radius: 8px; }")
                                          .arg(AppColors::errorRed.name())
                                    : QStringLiteral("#partyCardMobile { background: white; border: none; border-radius: 8px; }"));
    addDropShadow(this, 4, QPointF(0, 2), 13);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(PartyCardDesktop::avatar(party, 44, 24, this), 0, Qt::AlignTop);

    auto* names = new QVBoxLayout();
    names->setSpacing(2);
    const bool business = hasBusinessName(party.businessName);
    auto* titleLine = new QHBoxLayout();
    titleLine->setSpacing(8);
    auto* title = new QLabel(partyShownName(party.businessName, party.name), this);
    title->setObjectName(QStringLiteral("partyCardTitle"));
    title->setWordWrap(true);
    QFont bf = title->font();
    bf.setBold(true);
    title->setFont(bf);
    title->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    titleLine->addWidget(title, 1);
    if (party.hasConflict) {
        auto* badge = new QLabel(loc("msConflict"), this);
        badge->setObjectName(QStringLiteral("partyCardConflict"));
        badge->setStyleSheet(QStringLiteral("color: %1; background: #FFEBEE; border: 1px solid %1; border-radius: 8px; padding: 0 6px;"
                                            " font-size: 11px; font-weight: bold;")
                                 .arg(AppColors::errorRed.name()));
        titleLine->addWidget(badge, 0, Qt::AlignTop);
    }
    names->addLayout(titleLine);
    if (business) {
        auto* second = new QLabel(party.name, this);
        second->setObjectName(QStringLiteral("partyCardName"));
        second->setStyleSheet(QStringLiteral("border: none; background: transparent; color: #8F9BB3; font-size: 12px;"));
        names->addWidget(second);
    }
    names->addSpacing(4);
    auto* mobile = new QLabel(party.mobileNo && !party.mobileNo->isEmpty() ? *party.mobileNo : QStringLiteral("-"), this);
    mobile->setObjectName(QStringLiteral("partyCardMobileNo"));
    mobile->setStyleSheet(QStringLiteral("border: none; background: transparent; color: %1; font-size: 13px;").arg(AppColors::textGrey.name()));
    names->addWidget(mobile);
    row->addLayout(names, 1);

    // The amount text starts as a formatted zero, while label and colour come from the loaded
    // party; for a party with an id, the watch set up inside balanceColumn then writes all three
    // together. The title's bold font is passed on so the amount matches it.
    PartyCardDesktop::BalanceColumn balance = PartyCardDesktop::balanceColumn(party, Utils::formatAmount(0), bf, this);
    m_amount = balance.amount;
    m_label = balance.label;
    // The handle moves into the card, so the watch is held as long as the card that shows its
    // values.
    m_watch = std::move(balance.watch);
    row->addLayout(balance.layout);
    // A box layout's addLayout takes no alignment, so it is set afterwards; the column then stays
    // level with the title when a long name wraps.
    row->setAlignment(balance.layout, Qt::AlignTop);
}

QString PartyCardMobile::amountText() const
{
    return m_amount->text();
}

QString PartyCardMobile::labelText() const
{
    return m_label->text();
}

// The signal carries the party as it was loaded, not the balance the watch has written to the
// labels since.
void PartyCardMobile::mouseReleaseEvent(QMouseEvent* event)
{
    if (isTapRelease(this, event))
        emit tapped(m_party);
    QFrame::mouseReleaseEvent(event);
}

// --- the list ---------------------------------------------------------------------------------

PartyScreenMobile::PartyScreenMobile(qint64 partyType, QWidget* parent)
    : QWidget(parent)
    , m_core(code(partyType == PartyType::supplier ? PartyType::supplier : PartyType::customer))
{
    setObjectName(m_core.type() == 1 ? QStringLiteral("customerListMobile") : QStringLiteral("supplierListMobile"));
    m_frame.buildStack(this);
    QWidget* page = m_frame.page;

    auto* col = bareLayout<QVBoxLayout>(page, 0);
    PartyListFrame::Look look;
    // Narrow margins and gaps: beside the filter, download and add buttons (a finger's size
    // each) the search field keeps room for its whole hint on a 360 px phone in every language.
    look.barMargins = QMargins(12, 12, 12, 4);
    look.barSpacing = 6;
    look.searchHeight = 40;
    look.filterIconSize = 20;
    look.filterIconColor = AppColors::primaryBlue;
    look.filterSize = 48;
    look.pointingCursor = false;
    look.downloadSize = 48;
    look.makeAdd = [](QWidget* parent) {
        auto* add = new QPushButton(QStringLiteral("+"), parent);
        add->setFixedSize(48, 48);
        add->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;font-size:24px;border:none;border-radius:8px;}")
                               .arg(AppColors::primaryBlue.name()));
        return add;
    };
    // The callbacks start coroutines and drop the returned task; a QCoro task begins running at
    // the call and goes on without being awaited.
    QHBoxLayout* bar = m_frame.buildBar(this, page, m_core, look, [this] { openFilter(); }, [this] { openAddParty(); });
    // A filter other than the cleared one is marked on its button.
    m_filterBadge = new QLabel(QStringLiteral("✓"), m_frame.filterButton);
    m_filterBadge->setObjectName(QStringLiteral("partyFilterBadge"));
    m_filterBadge->setFixedSize(14, 14);
    m_filterBadge->setAlignment(Qt::AlignCenter);
    m_filterBadge->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 7px; font-size: 9px;").arg(AppColors::successGreen.name()));
    // The badge lies on the button without a layout: at 14 by 14 it covers x 24 to 38 and y 2 to
    // 16, inside the 48 asked for the button.
    m_filterBadge->move(24, 2);
    m_filterBadge->hide();
    col->addLayout(bar);
    m_scroll = new QScrollArea(page);
    m_scroll->setObjectName(QStringLiteral("partyListScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listBox = new QWidget(m_scroll);
    m_listBox->setObjectName(QStringLiteral("partyListBox"));
    m_listBox->setStyleSheet(QStringLiteral("#partyListBox { background: %1; }").arg(AppColors::scafflodBackground.name()));
    m_listLayout = new QVBoxLayout(m_listBox);
    m_listLayout->setContentsMargins(16, 16, 16, 16);
    m_listLayout->setSpacing(12);
    m_scroll->setWidget(m_listBox);
    col->addWidget(m_scroll, 1);
    col->addWidget(new PartyFiguresStrip(m_core, QStringLiteral("background: white; border-top: 1px solid %1;").arg(AppColors::border.name()),
                                         QMargins(8, 8, 8, 10), page));

    // Both signals report to the core. The range signal covers what the value signal misses: added
    // cards or a resized window change how far the list can scroll without moving the position.
    const auto scrolled = [this] { m_core.scrolled(m_scroll->verticalScrollBar()); };
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, scrolled);
    // Pulling the list down from its top loads the first page again (same filters and search);
    // the list pulls even when it is too short to scroll.
    m_pull = new PullToRefresh(m_scroll, [this] { m_core.holder()->refresh(); });
    connect(m_core.holder().get(), &CubitBase::changed, this, &PartyScreenMobile::render);
    // Started last, so a change reported during the start finds the widgets built and the
    // connection made.
    m_core.start();
}

PartyScreenMobile::~PartyScreenMobile() = default;

// Reads the cards from the layout, in the order shown. The closing stretch has no widget and the
// empty message is of another class, so the cast drops both; cards already taken out for deletion
// are not counted.
std::vector<PartyCardMobile*> PartyScreenMobile::cards() const
{
    std::vector<PartyCardMobile*> out;
    for (int i = 0; i < m_listLayout->count(); ++i) {
        if (auto* c = qobject_cast<PartyCardMobile*>(m_listLayout->itemAt(i)->widget()))
            out.push_back(c);
    }
    return out;
}

void PartyScreenMobile::render()
{
    if (m_frame.show(m_core, true))
        renderCards(m_core.loaded()->partyList);
}

void PartyScreenMobile::renderCards(const std::vector<PartyModel>& parties)
{
    // Cards already shown for the same parties stay (an appended page adds only its own).
    std::vector<PartyCardMobile*> shown = cards();
    // Counts the leading cards whose party is unchanged. With 20 cards shown and 40 parties
    // loaded, the first 20 equal, keep is 20 and 20 cards are added; if the party at index 4
    // differs, keep is 4 and cards are rebuilt from there on, even later ones that still match.
    size_t keep = 0;
    while (keep < shown.size() && keep < parties.size() && shown[keep]->party() == parties[keep])
        ++keep;
    // Taking at one index empties the tail, as later items move down and takeAt gives null past
    // the end. Cards fill the layout from index 0, so keep is also a layout index, and the old
    // stretch goes with the tail. Deleting an item leaves its widget alone; deleteLater keeps a
    // card from being destroyed while one of its own events is running.
    while (QLayoutItem* item = m_listLayout->takeAt(int(keep))) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    if (parties.empty()) {
        auto* empty = new EmptyStateMessage(FrameIcons::pixmap(FrameIcons::Icon::person, 56, AppColors::textGrey),
                                            m_core.emptyTitle(), m_core.emptyHint(), m_listBox);
        empty->setObjectName(QStringLiteral("partyListEmpty"));
        // Sixty percent of the window height at this moment, 480 for a window of 800; a later
        // resize does not change it.
        empty->setMinimumHeight(int(window()->height() * 0.6));
        m_listLayout->addWidget(empty);
        return;
    }
    for (size_t i = keep; i < parties.size(); ++i) {
        auto* card = new PartyCardMobile(parties[i], m_listBox);
        connect(card, &PartyCardMobile::tapped, this, [this](const PartyModel& p) { openDetails(p); });
        m_listLayout->addWidget(card);
    }
    m_listLayout->addStretch(1);
}

void PartyScreenMobile::applyFilter(const PartyFilterResult& result)
{
    // Set before the frame applies the filter, so the button's mark and the list follow the same
    // result.
    m_filterBadge->setVisible(!PartyFilterModal::isDefault(result));
    m_frame.applyFilter(m_core, result);
}

QCoro::Task<void> PartyScreenMobile::openFilter()
{
    auto asking = party_list_parts::askFilter(this, m_core.type(), m_core.filter(), [this](const PartyFilterResult& r) { applyFilter(r); });
    co_await std::move(asking);
}

QCoro::Task<void> PartyScreenMobile::openAddParty()
{
    // The form saves through the same party holder as this list, and the shared pointer keeps the
    // holder alive even if the list is destroyed while the form is open.
    auto cubit = m_core.holder();
    const qint64 type = m_core.type();
    QPointer<PartyScreenMobile> self(this);
    auto adding = party_list_parts::addParty(this, cubit, type, [self, cubit, type]() -> QCoro::Task<bool> {
        auto pushing = pushPartyForm(self, new AddPartyScreenMobile(type, cubit, nullptr));
        const bool saved = co_await std::move(pushing);
        co_return saved;
    });
    co_await std::move(adding);
}

// Takes the party by value: the card it came from can be replaced while the details page is open,
// and a reference into that card would then dangle.
QCoro::Task<void> PartyScreenMobile::openDetails(PartyModel party)
{
    QPointer<PartyScreenMobile> self(this);
    auto cubit = m_core.holder();
    auto opening = openPartyDetailsMobile(this, std::move(party));
    const bool changed = co_await std::move(opening);
    // The list may be gone once the page closes, so self is checked first. The refresh runs on the
    // local copy of the holder, which stays valid if the list is destroyed meanwhile.
    if (self && changed)
        co_await cubit->refresh();
}

// --- the tabs ---------------------------------------------------------------------------------

PartyTabScreenMobile::PartyTabScreenMobile(std::optional<int> menuIndex, QWidget* parent)
    : PartyTabsView(menuIndex, Look{QMargins(12, 8, 12, 4), true, 48, QStringLiteral("partyTabStrip")},
                    [](qint64 type, QWidget* stack) { return new PartyScreenMobile(type, stack); }, parent)
{
    setObjectName(QStringLiteral("partyTabScreenMobile"));
}

PartyScreenMobile* PartyTabScreenMobile::screen(int index) const
{
    // The cast is unchecked; it holds because the factory given to PartyTabsView in the
    // constructor makes PartyScreenMobile pages and no others.
    return static_cast<PartyScreenMobile*>(screenAt(index));
}
