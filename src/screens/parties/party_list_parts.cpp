/*
 * Builds the widgets that the desktop and phone party lists share and ties them to a
 * PartyListCore. A face first builds the stack, fills its list page and places the bar there, then
 * calls show() whenever the holder's state changes. Typing and downloading go straight to the
 * core, while the filter and add buttons run the face's callbacks, which can use the two
 * coroutines here to ask and then act. The figures strip and the tab counts update themselves
 * through watches. The tabs view keeps its kinds, screens and stack pages in one common index
 * order.
 */
#include "screens/parties/party_list_parts.h"

#include "cubit/party/party_cubit.h"
#include "generated/app_localizations.h"
#include "widgets/common/access_denied_page.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "utils/utills.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/plain_pick_lists.h"
#include "widgets/common/tab_switcher.h"
#include "widgets/layouts/desktop/desktop_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Adds one caption-over-amount column to the row and returns the amount label for later updates.
// The equal stretch gives the columns the same share of the width; the amount reads as zero until
// the first figures arrive.
QLabel* figure(const QString& label, const QColor& color, const char* name, QHBoxLayout* row, QWidget* parent)
{
    auto* box = new QVBoxLayout();
    box->setSpacing(2);
    auto* caption = new QLabel(label, parent);
    caption->setAlignment(Qt::AlignCenter);
    caption->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(AppColors::textGrey.name()));
    auto* value = new QLabel(Utils::formatAmount(0), parent);
    value->setObjectName(QString::fromLatin1(name));
    value->setAlignment(Qt::AlignCenter);
    value->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(color.name()));
    box->addWidget(caption);
    box->addWidget(value);
    row->addLayout(box, 1);
    return value;
}

} // namespace

void PartyListFrame::buildStack(QWidget* owner)
{
    auto* root = new QVBoxLayout(owner);
    root->setContentsMargins(0, 0, 0, 0);
    stack = new QStackedWidget(owner);
    root->addWidget(stack);
    auto* loading = progressPage(stack);
    failure = new QLabel(stack);
    failure->setObjectName(QStringLiteral("partyListFailure"));
    failure->setAlignment(Qt::AlignCenter);
    failure->setWordWrap(true);
    page = new QWidget(stack);
    // The pages are added in the order of the Page enum, whose values serve as stack indexes:
    // loading 0, failure 1, list 2, blank 3. Changing one order without the other would show the
    // wrong page. Loading comes first and so is visible until show() picks another.
    stack->addWidget(loading);
    stack->addWidget(failure);
    stack->addWidget(page);
    stack->addWidget(new QWidget(stack));
}

// The core is kept by address in the signal handlers, so it must live as long as the bar can send
// signals. The caller places the returned layout.
QHBoxLayout* PartyListFrame::buildBar(QWidget* face, QWidget* parent, PartyListCore& core, const Look& look, std::function<void()> onFilter,
                                      std::function<void()> onAdd)
{
    auto* bar = new QHBoxLayout();
    if (look.barMargins)
        bar->setContentsMargins(*look.barMargins);
    bar->setSpacing(look.barSpacing);
    auto* searchBox = new QWidget(parent);
    searchBox->setObjectName(QStringLiteral("partySearchBox"));
    searchBox->setStyleSheet(QStringLiteral("#partySearchBox { border: 1px solid %1; border-radius: 8px; background: white; }").arg(AppColors::border.name()));
    auto* sl = new QHBoxLayout(searchBox);
    sl->setContentsMargins(8, 2, 2, 2);
    search = new QLineEdit(searchBox);
    search->setObjectName(QStringLiteral("partySearch"));
    search->setPlaceholderText(core.searchHint());
    search->setFrame(false);
    search->setMinimumHeight(look.searchHeight);
    filterButton = new QPushButton(searchBox);
    filterButton->setObjectName(QStringLiteral("partyFilterButton"));
    filterButton->setIcon(FrameIcons::icon(FrameIcons::Icon::list, look.filterIconSize, look.filterIconColor));
    filterButton->setFlat(true);
    filterButton->setFixedSize(look.filterSize, look.filterSize);
    filterButton->setToolTip(loc("msFilterParties"));
    if (look.pointingCursor)
        filterButton->setCursor(Qt::PointingHandCursor);
    sl->addWidget(search, 1);
    sl->addWidget(filterButton);
    bar->addWidget(searchBox, 1);
    // The handler starts the export and does not wait for it; the coroutine runs on by itself and
    // reports its outcome in toasts.
    PartyListCore* list = &core;
    auto* download = new CommonDownloadMenu([list, face](const QString& kind) { list->exportList(face, kind); }, look.downloadSize,
                                            look.downloadSize, parent);
    download->setObjectName(QStringLiteral("partyDownload"));
    bar->addWidget(download);
    // Without the right no button is made and addButton stays null, so code using it has to check.
    // The right is read once, when the bar is built.
    if (core.mayCreate()) {
        addButton = look.makeAdd(parent);
        addButton->setObjectName(QStringLiteral("partyAddButton"));
        addButton->setToolTip(core.addHint());
        bar->addWidget(addButton);
        QObject::connect(addButton, &QPushButton::clicked, addButton, [onAdd] { onAdd(); });
    }
    QObject::connect(search, &QLineEdit::textChanged, search, [list](const QString& text) { list->search(text); });
    QObject::connect(filterButton, &QPushButton::clicked, filterButton, [onFilter] { onFilter(); });
    return bar;
}

// Each call in a failure state raises a toast again, so call it once per state change and not for
// a mere repaint.
bool PartyListFrame::show(const PartyListCore& core, bool blankOtherwise) const
{
    QString error;
    switch (core.shown(&error)) {
    case PartyListCore::Shown::failure:
        CommonSnackbar::showError(error);
        failure->setText(error);
        stack->setCurrentIndex(failurePage);
        return false;
    // A failed update leaves the stack on its present page, so a list already shown stays visible
    // under the toast, unless blankOtherwise is set.
    case PartyListCore::Shown::updateFailure:
        CommonSnackbar::showError(error);
        break;
    case PartyListCore::Shown::loading:
        stack->setCurrentIndex(loadingPage);
        return false;
    case PartyListCore::Shown::other:
        break;
    case PartyListCore::Shown::list:
        stack->setCurrentIndex(listPage);
        return true;
    }
    if (blankOtherwise)
        stack->setCurrentIndex(blankPage);
    return false;
}

void PartyListFrame::applyFilter(PartyListCore& core, const PartyFilterResult& result) const
{
    if (core.applyFilter(result)) {
        // The core has already searched for the empty text. Without the blocker, clearing the box
        // would emit textChanged and start the same search a second time.
        const QSignalBlocker block(search);
        search->clear();
    }
}

namespace party_list_parts {

QCoro::Task<void> askFilter(QWidget* face, qint64 type, PartyFilterResult current, std::function<void(const PartyFilterResult&)> apply)
{
    // The face can be closed while the filter dialog is open. The callback usually reaches into
    // the face, so it runs only if the face still exists and a filter was really chosen.
    QPointer<QWidget> self(face);
    auto asking = showPartyFilterModal(face, std::move(current), type);
    const auto result = co_await std::move(asking);
    if (self && result)
        apply(*result);
}

// Three steps in a fixed order: ask the right, show the form, reload. A refusal, a closed face or
// an unsaved form ends it without a reload.
QCoro::Task<void> addParty(QWidget* face, std::shared_ptr<PartyCubit> holder, qint64 type, std::function<QCoro::Task<bool>()> openForm)
{
    QPointer<QWidget> self(face);
    auto asking = PartyListCore::mayAdd(face, type);
    const bool allowed = co_await std::move(asking);
    if (!allowed)
        co_return;
    // The callable was taken by value and lives in this coroutine's frame, so the captures of a
    // coroutine lambda stay valid while its form is open.
    auto opening = openForm();
    const bool saved = co_await std::move(opening);
    // The holder is still owned here after the face has gone, but there is then no list left to
    // reload for.
    if (!self || !saved)
        co_return;
    auto refreshing = holder->refresh();
    co_await std::move(refreshing);
}

} // namespace party_list_parts

PartyFiguresStrip::PartyFiguresStrip(PartyListCore& core, const QString& style, const QMargins& margins, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("partySummary"));
    // The caller's rule body is bound to the strip's object name, so a border given there is not
    // drawn around the labels inside.
    setStyleSheet(QStringLiteral("#partySummary { %1 }").arg(style));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(margins);
    m_toReceive = figure(loc("msToReceive"), AppColors::successGreen, "summaryToReceive", row, this);
    m_toPay = figure(loc("msToPay"), AppColors::errorRed, "summaryToPay", row, this);
    m_net = figure(loc("msNetBalance"), AppColors::accentOrange, "summaryNet", row, this);
    // The watch is kept by the core, not by this widget, so the callback must be able to find the
    // strip already deleted. The labels are made before watching starts, so figures that arrive at
    // once have somewhere to go.
    QPointer<PartyFiguresStrip> self(this);
    core.watchFigures([self](const PartyListCore::Figures& figures) {
        if (!self)
            return;
        self->m_toReceive->setText(Utils::formatAmount(figures.toReceive));
        self->m_toPay->setText(Utils::formatAmount(figures.toPay));
        self->m_net->setText(Utils::formatAmount(figures.net()));
    });
}

PartyTabsView::PartyTabsView(std::optional<int> menuIndex, const Look& look, std::function<QWidget*(qint64, QWidget*)> makeScreen,
                             QWidget* parent)
    : QWidget(parent)
{
    auto* root = bareLayout<QVBoxLayout>(this, 0);
    m_types = PartyListCore::allowedTypes();
    // With no kind allowed the constructor stops here: the tab switcher and the stack stay null
    // and the screen list empty. The range checks in selectTab() and screenAt() then reject any
    // index before those pointers are used.
    if (m_types.empty()) {
        root->addWidget(new AccessDeniedPage(this));
        return;
    }
    m_selected = PartyListCore::startTab(menuIndex, m_types.size());
    QStringList labels;
    // The tabs start with a count of 0 and get their real numbers from the watches below.
    for (qint64 t : m_types)
        labels << PartyListCore::tabLabel(t, 0);
    m_tabs = new TabSwitcher(labels, m_selected, [this](int index) { selectTab(index); }, this);
    m_tabs->setObjectName(QStringLiteral("partyTabs"));
    if (look.tabMinimumHeight > 0) {
        for (auto* tab : m_tabs->findChildren<QPushButton*>())
            tab->setMinimumHeight(look.tabMinimumHeight);
    }
    auto* strip = new QWidget(this);
    if (!look.stripName.isEmpty()) {
        strip->setObjectName(look.stripName);
        strip->setStyleSheet(QStringLiteral("#%1 { background: white; }").arg(look.stripName));
    }
    auto* sl = new QHBoxLayout(strip);
    sl->setContentsMargins(look.stripMargins);
    sl->addWidget(m_tabs, look.fillWidth ? 1 : 0);
    if (!look.fillWidth)
        sl->addStretch(1);
    root->addWidget(strip);
    auto* rule = new QFrame(this);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::border.name()));
    root->addWidget(rule);
    m_stack = new QStackedWidget(this);
    const auto parties = getIt().create<PartyCubit>();
    // Tab, kind, screen and stack page share the index i. For a user with supplier rights alone,
    // index 0 is the supplier list everywhere.
    for (size_t i = 0; i < m_types.size(); ++i) {
        QWidget* screen = makeScreen(m_types[i], m_stack);
        m_screens.push_back(screen);
        m_stack->addWidget(screen);
        // The count callback holds a guarded pointer and its own copy of the index and kind, so it
        // does nothing once the tabs are gone.
        QPointer<TabSwitcher> tabs(m_tabs);
        const qint64 type = m_types[i];
        m_counts.push_back(parties->watchCount(type, [tabs, i, type](qint64 n) {
            if (tabs)
                tabs->tab(int(i))->setText(PartyListCore::tabLabel(type, n));
        }));
    }
    // The first page is set directly and not through selectTab(), so opening the view does not
    // mark a menu entry.
    m_stack->setCurrentIndex(m_selected);
    root->addWidget(m_stack, 1);
}

// Keeps the tab strip, the visible screen and the marked menu entry in step. The menu entry comes
// from the kind, not the tab position: a sole supplier tab at index 0 still marks entry 14.
void PartyTabsView::selectTab(int index)
{
    if (index < 0 || index >= int(m_screens.size()))
        return;
    m_selected = index;
    m_tabs->setSelectedIndex(index);
    m_stack->setCurrentIndex(index);
    DesktopPage::markMenuEntry(this, PartyListCore::menuIndexOf(m_types[size_t(index)]));
}

QWidget* PartyTabsView::screenAt(int index) const
{
    return index >= 0 && index < int(m_screens.size()) ? m_screens[size_t(index)] : nullptr;
}
