/*
 * Shows the desktop party list: cards on the left, the selected party's details on the right, and
 * a tab page holding one such screen per allowed kind. The holder's changed signal leads to
 * render(), which settles the selection, rebuilds the cards and replaces the details only when
 * needed. Clicks on a card go through select(), which changes the selection without reloading. The
 * filter and add actions run as coroutines and come back through the holder, so the next state
 * redraws the list.
 */
#include "screens/parties/party_screen.h"

#include "cubit/party/party_cubit.h"
#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "screens/parties/party_card_desktop.h"
#include "screens/parties/party_details_desktop.h"
#include "screens/parties/party_form_desktop.h"
#include "screens/payments/shared/money_ui.h"
#include "utils/app_colors.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/plain_pick_lists.h"
#include "widgets/common/right_side_modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

PartyScreen::PartyScreen(qint64 partyType, QWidget* parent)
    : QWidget(parent)
    , m_core(partyType)
{
    setObjectName(partyType == PartyType::customer ? QStringLiteral("customerList") : QStringLiteral("supplierList"));
    // The stack comes first because it creates the page that the rest of the layout is built on.
    m_frame.buildStack(this);
    QWidget* page = m_frame.page;

    auto* row = bareLayout<QHBoxLayout>(page, 0);
    auto* pane = new QWidget(page);
    pane->setObjectName(QStringLiteral("partyListPane"));
    pane->setFixedWidth(380);
    pane->setStyleSheet(QStringLiteral("#partyListPane { background: white; border-right: 1px solid %1; }").arg(AppColors::lightBlue.darker(110).name()));
    auto* pcol = new QVBoxLayout(pane);
    pcol->setContentsMargins(12, 12, 12, 0);
    pcol->setSpacing(8);
    PartyListFrame::Look look;
    look.filterIconColor = AppColors::textGrey;
    // Called only for a user who may add parties; the frame then names the button and connects it.
    look.makeAdd = [](QWidget* parent) {
        QPushButton* add = money_ui::primaryButton(QStringLiteral("+"), parent);
        add->setFixedSize(40, 38);
        return add;
    };
    QHBoxLayout* bar = m_frame.buildBar(this, pane, m_core, look, [this] { openFilter(); }, [this] { openAddParty(); });
    pcol->addLayout(bar);
    m_scroll = new QScrollArea(pane);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_listBox = new QWidget(m_scroll);
    m_listLayout = new QVBoxLayout(m_listBox);
    m_listLayout->setContentsMargins(4, 4, 4, 4);
    m_listLayout->setSpacing(8);
    m_scroll->setWidget(m_listBox);
    pcol->addWidget(m_scroll, 1);
    pcol->addWidget(new PartyFiguresStrip(m_core, QStringLiteral("border-top: 1px solid %1;").arg(AppColors::border.name()), QMargins(4, 8, 4, 10), pane));
    row->addWidget(pane);
    m_detailsHost = new QWidget(page);
    m_detailsHost->setObjectName(QStringLiteral("partyDetailsHost"));
    m_detailsHost->setStyleSheet(QStringLiteral("#partyDetailsHost { background: %1; }").arg(AppColors::scafflodBackground.name()));
    m_detailsLayout = new QVBoxLayout(m_detailsHost);
    m_detailsLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_detailsHost, 1);

    // Paging follows the scroll position: each move lets the core decide whether the end is near
    // enough for another page.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { m_core.scrolled(m_scroll->verticalScrollBar()); });
    connect(m_core.holder().get(), &CubitBase::changed, this, &PartyScreen::render);
    // Started last, after the connection and the widgets, so that no state change is missed and
    // render() finds the layouts it fills.
    m_core.start();
}

PartyScreen::~PartyScreen() = default;

// For any state but a loaded list the cards and details stay as they were. Since show() returned
// true, loaded() cannot be null further down.
void PartyScreen::render()
{
    if (!m_frame.show(m_core, false))
        return;
    const std::optional<PartyModel> next = m_core.keptSelection(m_selected);
    // The details panel is rebuilt when the selected party differs from the stored one or no panel
    // exists yet. Loading another page with the same selection therefore refreshes the cards but
    // leaves the open panel alone.
    const bool changed = next != m_selected || !m_details;
    m_selected = next;
    renderCards(m_core.loaded()->partyList);
    if (changed)
        showDetails();
}

// Rebuilds the whole column each time. The selection must be stored beforehand, as the highlight
// is worked out from it while the cards are made.
void PartyScreen::renderCards(const std::vector<PartyModel>& parties)
{
    // Items taken from a layout belong to the caller and are deleted here, the stretch included.
    // Their widgets are deleted later, because a click on a card can lead here while that card is
    // still sending its signal.
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    if (parties.empty()) {
        auto* empty = new QWidget(m_listBox);
        auto* col = new QVBoxLayout(empty);
        auto* title = new QLabel(m_core.emptyTitle(), empty);
        title->setObjectName(QStringLiteral("partyListEmpty"));
        title->setAlignment(Qt::AlignCenter);
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        auto* text = new QLabel(m_core.emptyHint(), empty);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        text->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textGrey.name()));
        col->addSpacing(120);
        col->addWidget(title);
        col->addWidget(text);
        m_listLayout->addWidget(empty);
        m_listLayout->addStretch(1);
        return;
    }
    for (const auto& p : parties) {
        auto* card = new PartyCardDesktop(p, m_selected && p == *m_selected, m_listBox);
        connect(card, &PartyCardDesktop::tapped, this, &PartyScreen::select);
        // Selecting first makes the details panel the one for this card's party, so the edit opens
        // for it. If the party was selected already, select() returns early and the present panel
        // is used.
        connect(card, &PartyCardDesktop::editRequested, this, [this](const PartyModel& party) {
            select(party);
            if (m_details)
                m_details->onEdit();
        });
        // Deleting takes the same path as editing: the panel of the selected party carries it out,
        // so the selection has to move first.
        connect(card, &PartyCardDesktop::deleteRequested, this, [this](const PartyModel& party) {
            select(party);
            if (m_details)
                m_details->onDelete();
        });
        m_listLayout->addWidget(card);
    }
    // The stretch takes the spare height, which keeps a few cards at the top instead of spreading
    // them over the pane.
    m_listLayout->addStretch(1);
}

// A second click on the selected card does nothing, so the open details panel is not thrown away.
void PartyScreen::select(const PartyModel& party)
{
    if (m_selected && *m_selected == party)
        return;
    m_selected = party;
    if (const auto* loaded = m_core.loaded())
        renderCards(loaded->partyList);
    showDetails();
}

// The old panel is deleted later, so it may finish a call of its own that led to this change. A
// panel is made even without a selection, as for an empty list; it then receives an empty party.
void PartyScreen::showDetails()
{
    if (m_details) {
        m_detailsLayout->removeWidget(m_details);
        m_details->deleteLater();
    }
    m_details = new PartyDetailsDesktop(m_selected, m_core.holder(), m_detailsHost);
    m_detailsLayout->addWidget(m_details);
}

void PartyScreen::applyFilter(const PartyFilterResult& result)
{
    // The check mark beside the symbol shows that a filter is active, and choosing the default
    // filter removes it.
    m_frame.filterButton->setText(PartyFilterModal::isDefault(result) ? QStringLiteral("⚲") : QStringLiteral("⚲✓"));
    m_frame.applyFilter(m_core, result);
}

QCoro::Task<void> PartyScreen::openFilter()
{
    auto asking = party_list_parts::askFilter(this, m_core.type(), m_core.filter(), [this](const PartyFilterResult& r) { applyFilter(r); });
    co_await std::move(asking);
}

QCoro::Task<void> PartyScreen::openAddParty()
{
    auto cubit = m_core.holder();
    const qint64 type = m_core.type();
    QPointer<PartyScreen> self(this);
    // The holder and the kind are captured by value, so the form does not read them from this
    // screen. The right check before it succeeds only while the screen is open, which gives the
    // modal a valid parent.
    auto adding = party_list_parts::addParty(this, cubit, type, [self, cubit, type]() -> QCoro::Task<bool> {
        QCoro::Task<QVariant> form = showRightSideModal([cubit, type] { return new PartyFormDesktop(std::nullopt, type, cubit); }, self, 0.82, false);
        const QVariant result = co_await std::move(form);
        // A form closed without a result gives an invalid value and counts as not saved, so the
        // list is not reloaded.
        co_return result.isValid() && result.toBool();
    });
    co_await std::move(adding);
}

// The same export the bar's download menu starts in the core, here as a task that a caller can
// wait for.
QCoro::Task<void> PartyScreen::exportList(QString kind)
{
    auto exporting = m_core.exportList(this, std::move(kind));
    co_await std::move(exporting);
}

// --- the tabs ---------------------------------------------------------------------------------

PartyTabScreen::PartyTabScreen(std::optional<int> menuIndex, QWidget* parent)
    : PartyTabsView(menuIndex, Look{QMargins(16, 6, 16, 0), false, 0, {}}, [](qint64 type, QWidget* stack) { return new PartyScreen(type, stack); }, parent)
{
    setObjectName(QStringLiteral("partyTabScreen"));
    setStyleSheet(QStringLiteral("#partyTabScreen { background: white; }"));
}

PartyScreen* PartyTabScreen::screen(int index) const
{
    // The cast holds because the factory passed in the constructor makes nothing but PartyScreen;
    // a different screen type there would break it. An index out of range gives null.
    return static_cast<PartyScreen*>(screenAt(index));
}
