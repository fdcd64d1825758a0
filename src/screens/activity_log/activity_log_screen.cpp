/*
 * Shows the activity log as a filterable list of cards, driven by the state of one cubit. The
 * Refresh and Sync buttons only ask the cubit to work; its changed signal then leads to render(),
 * which picks the loading, message or loaded page and, for loaded logs, refills the filter boxes
 * and then the card list. The filter choices live in members of the screen and are applied in
 * memory to the loaded logs, so changing a filter doesn't load them again. Typing in the search
 * field skips render() and goes straight to rebuildList(). A card hands its entry back to the
 * screen, which opens a page according to the entity type or copies the record ID.
 */
#include "screens/activity_log/activity_log_screen.h"

#include "routes/route_table.h"
#include "routes/navigator.h"
#include "screens/activity_log/activity_log_card.h"
#include "screens/activity_log/activity_log_format.h"
#include "composition/service_locator.h"
#include "utils/app_colors.h"
#include "utils/utills.h"
#include "widgets/common/back_button_row.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/desktop_search_field.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>

#include <exception>
#include <set>

namespace {

// The single colour argument fills both %1 places, so text and border always match. The label
// starts without text; rebuildList() writes the count into it.
QLabel* chip(const QColor& color, QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("color: %1; border: 1px solid %1; border-radius: 10px; padding: 2px 8px;").arg(color.name()));
    return l;
}

// Gives nullopt for a non-object, a missing key or a value that isn't a JSON number, so the text
// "2" doesn't count as 2. The object and key checks must come first, because operator[] on a const
// JSON value needs an existing key. Reading through double accepts 2.0 as 2 and cuts 2.9 down to
// 2.
std::optional<qint64> intMember(const nlohmann::ordered_json& map, const char* key)
{
    if (map.is_object() && map.contains(key) && map[key].is_number())
        return static_cast<qint64>(map[key].get<double>());
    return std::nullopt;
}

} // namespace

// The order at the end matters: widgets first, then the connections, then the staff names, then a
// first render() and last loadLogs(). render() touches nearly every widget made here, and the
// changed signal must be connected before loading starts so that the resulting states reach the
// screen.
ActivityLogScreen::ActivityLogScreen(QWidget* parent)
    : QWidget(parent)
    , m_cubit(std::shared_ptr<ActivityLogCubit>(getIt().create<ActivityLogCubit>().release()))
{
    setObjectName(QStringLiteral("activityLogScreen"));
    auto* layout = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout();
    auto* title = new QLabel(QStringLiteral("Activity Logs"), this);
    QFont tf = title->font();
    tf.setBold(true);
    title->setFont(tf);
    bar->addWidget(new BackButtonRow({}, title, std::nullopt, this), 1);
    auto* refresh = new QToolButton(this);
    refresh->setObjectName(QStringLiteral("refreshButton"));
    refresh->setText(QStringLiteral("⟳"));
    bar->addWidget(refresh);
    m_syncButton = new QPushButton(QStringLiteral("Sync"), this);
    m_syncButton->setObjectName(QStringLiteral("syncButton"));
    m_syncButton->setFlat(true);
    bar->addWidget(m_syncButton);
    layout->addLayout(bar);

    auto* bodyHost = new QWidget(this);
    // Stacks the three pages of the screen, loading, message and loaded, of which render() shows
    // one at a time.
    m_body = new QStackedLayout(bodyHost);
    m_loading = progressPage(bodyHost);
    m_message = new QLabel(bodyHost);
    m_message->setObjectName(QStringLiteral("messageText"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);

    m_loaded = new QWidget(bodyHost);
    auto* loadedLayout = new QVBoxLayout(m_loaded);
    m_banner = new QLabel(m_loaded);
    m_banner->setObjectName(QStringLiteral("banner"));
    m_banner->setWordWrap(true);
    m_banner->setStyleSheet(QStringLiteral("background: rgba(67,160,71,25); padding: 8px; border-radius: 6px;"));
    loadedLayout->addWidget(m_banner);

    auto* counters = new QHBoxLayout();
    m_visibleChip = chip(AppColors::primaryBlue, m_loaded, QStringLiteral("visibleChip"));
    m_pendingChip = chip(AppColors::accentOrange, m_loaded, QStringLiteral("pendingChip"));
    counters->addWidget(m_visibleChip);
    counters->addWidget(m_pendingChip);
    counters->addStretch(1);
    m_filterToggle = new QPushButton(m_loaded);
    m_filterToggle->setObjectName(QStringLiteral("filterToggle"));
    counters->addWidget(m_filterToggle);
    loadedLayout->addLayout(counters);

    m_filterPanel = new QWidget(m_loaded);
    m_filterPanel->setObjectName(QStringLiteral("filterPanel"));
    auto* filters = new QHBoxLayout(m_filterPanel);
    // The callback runs rebuildList() rather than render(), so the combo boxes aren't cleared and
    // refilled on each change of the text. Before any logs are loaded it merely stores the text,
    // since rebuildList() then returns at once.
    m_search = new DesktopSearchField(QStringLiteral("Search by name, staff, or record ID..."), [this](const QString& text) {
        m_searchQuery = text;
        rebuildList();
    });
    m_search->setParent(m_filterPanel);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setFixedWidth(350);
    filters->addWidget(m_search);
    auto labelled = [this, filters](const QString& label, QComboBox* box, int width) {
        filters->addWidget(new QLabel(label, m_filterPanel));
        box->setFixedWidth(width);
        filters->addWidget(box);
    };
    m_entityFilter = new QComboBox(m_filterPanel);
    m_entityFilter->setObjectName(QStringLiteral("entityFilter"));
    labelled(QStringLiteral("Entity"), m_entityFilter, 180);
    m_actionFilter = new QComboBox(m_filterPanel);
    m_actionFilter->setObjectName(QStringLiteral("actionFilter"));
    labelled(QStringLiteral("Action"), m_actionFilter, 160);
    m_staffFilter = new QComboBox(m_filterPanel);
    m_staffFilter->setObjectName(QStringLiteral("staffFilter"));
    labelled(QStringLiteral("Staff"), m_staffFilter, 200);
    m_dateButton = new QPushButton(m_filterPanel);
    m_dateButton->setObjectName(QStringLiteral("dateFilter"));
    filters->addWidget(m_dateButton);
    m_clearButton = new QPushButton(QStringLiteral("Clear"), m_filterPanel);
    m_clearButton->setObjectName(QStringLiteral("clearFilters"));
    m_clearButton->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    m_clearButton->setFlat(true);
    filters->addWidget(m_clearButton);
    filters->addStretch(1);
    loadedLayout->addWidget(m_filterPanel);

    m_header = new QWidget(m_loaded);
    auto* header = new QHBoxLayout(m_header);
    header->setSpacing(16);
    header->addSpacing(50);
    // The fixed widths are asked from ActivityLogCard, so the header and the cards take them from
    // one place. Change a width there, not here.
    const struct {
        const char* text;
        int width; // 0: shares the free width
    } columns[] = {{"Activity", 0},
                   {"Record", 0},
                   {"User", ActivityLogCard::userColumnWidth()},
                   {"Date", ActivityLogCard::dateColumnWidth()},
                   {"Status", ActivityLogCard::statusColumnWidth()},
                   {"Actions", ActivityLogCard::actionsColumnWidth()}};
    for (const auto& c : columns) {
        auto* l = new QLabel(QString::fromLatin1(c.text), m_header);
        l->setStyleSheet(QStringLiteral("color: #8F9BB3; font-size: 11px; font-weight: bold;"));
        if (c.width)
            l->setFixedWidth(c.width);
        // A width of 0 turns into stretch 1, so Activity and Record split the remaining width
        // equally, while the fixed columns get stretch 0 and don't grow.
        header->addWidget(l, c.width ? 0 : 1);
    }
    header->addSpacing(46);
    loadedLayout->addWidget(m_header);

    auto* scroll = new QScrollArea(m_loaded);
    m_scroll = scroll;
    // Lets the list widget follow the width of the scroll area, so the cards fill the row instead
    // of staying at their size hint.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_list = new QWidget(scroll);
    m_list->setObjectName(QStringLiteral("logList"));
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setSpacing(10);
    scroll->setWidget(m_list);
    loadedLayout->addWidget(scroll, 1);

    m_emptyFilter = new QWidget(m_loaded);
    m_emptyFilter->setObjectName(QStringLiteral("emptyFilterState"));
    auto* ef = new QVBoxLayout(m_emptyFilter);
    auto* efTitle = new QLabel(QStringLiteral("No activity logs match the current filters"), m_emptyFilter);
    efTitle->setStyleSheet(QStringLiteral("font-weight: bold;"));
    ef->addWidget(efTitle, 0, Qt::AlignCenter);
    m_emptyFilterHint = new QLabel(m_emptyFilter);
    m_emptyFilterHint->setObjectName(QStringLiteral("emptyFilterHint"));
    ef->addWidget(m_emptyFilterHint, 0, Qt::AlignCenter);
    m_emptyFilterClear = new QPushButton(QStringLiteral("Clear filters"), m_emptyFilter);
    ef->addWidget(m_emptyFilterClear, 0, Qt::AlignCenter);
    loadedLayout->addWidget(m_emptyFilter, 1);

    m_body->addWidget(m_loading);
    m_body->addWidget(m_message);
    m_body->addWidget(m_loaded);
    layout->addWidget(bodyHost, 1);

    connect(refresh, &QToolButton::clicked, this, [this] { m_cubit->loadLogs(); });
    connect(m_syncButton, &QPushButton::clicked, this, [this] { m_cubit->syncPending(); });
    connect(m_filterToggle, &QPushButton::clicked, this, [this] {
        m_showFilters = !m_showFilters;
        render();
    });
    // Shared by the three combo boxes; it reads all of them again whichever one changed, then
    // renders.
    auto onPick = [this] {
        // rebuildFilters() clears and refills the boxes, which also emits currentIndexChanged.
        // Without this guard the half-filled boxes would overwrite the user's selections, and
        // render() would be entered again from within itself.
        if (m_updatingFilters)
            return;
        const QVariant e = m_entityFilter->currentData();
        m_selectedEntity = e.isValid() ? e.toString() : kAll;
        const QVariant a = m_actionFilter->currentData();
        m_selectedAction = a.isValid() ? a.toString() : kAll;
        const QVariant s = m_staffFilter->currentData();
        // The "All" item of the staff box is added without data, so its QVariant is invalid and
        // becomes nullopt, meaning no staff filter. The other two boxes store kAll as the data of
        // their "All" item instead.
        m_selectedUserId = s.isValid() ? std::optional<QString>(s.toString()) : std::nullopt;
        render();
    };
    connect(m_entityFilter, &QComboBox::currentIndexChanged, this, onPick);
    connect(m_actionFilter, &QComboBox::currentIndexChanged, this, onPick);
    connect(m_staffFilter, &QComboBox::currentIndexChanged, this, onPick);
    connect(m_dateButton, &QPushButton::clicked, this, &ActivityLogScreen::pickDateRange);
    connect(m_clearButton, &QPushButton::clicked, this, &ActivityLogScreen::clearFilters);
    connect(m_emptyFilterClear, &QPushButton::clicked, this, &ActivityLogScreen::clearFilters);
    connect(m_cubit.get(), &CubitBase::changed, this, &ActivityLogScreen::render);

    // The staff pick list, read once per opening.
    try {
        // A failure here must not stop the screen from opening: the list is left empty and the
        // staff box then offers just "All". The names aren't read again on refresh.
        m_staffNames = m_cubit->staffNames();
    } catch (const std::exception&) {
        m_staffNames.clear();
    }
    render();
    m_cubit->loadLogs();
}

// Closes the cubit while the widgets still exist, before the members and child widgets are
// destroyed.
ActivityLogScreen::~ActivityLogScreen()
{
    m_cubit->close();
}

// Each kind of filter counts once, and a date range is one filter although it has two dates. An
// entity choice plus a search text gives 2, which rebuildList() shows as "Filters (2)".
int ActivityLogScreen::activeFilterCount() const
{
    return int(m_selectedEntity != kAll) + int(m_selectedAction != kAll) + int(m_selectedUserId.has_value())
        + int(m_dateRange.has_value()) + int(!m_searchQuery.isEmpty());
}

// Case-insensitive substring search over the user, the display labels, the record ID and a few
// data fields; one hit is enough. The labels are those of the filter boxes, so a user can type the
// words seen there.
bool ActivityLogScreen::matchesSearch(const ActivityLogEntry& e, const QString& query) const
{
    const QString q = query.toLower();
    QStringList texts;
    if (e.userName)
        texts << *e.userName;
    if (e.userId)
        texts << *e.userId;
    texts << ActivityLogFormat::entityDisplayLabel(e.entityType) << ActivityLogFormat::actionDisplayLabel(e.action);
    if (e.entityId)
        texts << *e.entityId;
    // Just one of the two maps is searched. If newData is an object it wins, even when it lacks
    // the fields and oldData has them.
    const auto& data = e.newData.is_object() ? e.newData : e.oldData;
    if (data.is_object()) {
        for (const char* key : {"name", "party_name", "bill_no", "number", "invoice_number", "title"}) {
            auto it = data.find(key);
            // dump() would put quotes around a string, so strings are read directly. Other values
            // use their JSON text: a numeric bill_no of 1042 becomes "1042" and is found by typing
            // "104".
            if (it != data.end() && !it->is_null())
                texts << (it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump()));
        }
    }
    for (const QString& t : texts)
        if (t.toLower().contains(q))
            return true;
    return false;
}

// An entry must pass every filter that is set; the order of the logs is kept. The result holds
// copies, so the cubit's own list stays untouched.
std::vector<ActivityLogEntry> ActivityLogScreen::applyFilters(const std::vector<ActivityLogEntry>& logs) const
{
    std::vector<ActivityLogEntry> out;
    for (const auto& e : logs) {
        // Compares the stored value exactly, including case. This works because the pick lists
        // carry the raw entity type and action as item data and use the label for display only.
        if (m_selectedEntity != kAll && e.entityType != m_selectedEntity)
            continue;
        if (m_selectedAction != kAll && e.action != m_selectedAction)
            continue;
        // An entry without a user ID never equals a selected one, so it disappears as soon as a
        // staff member is picked.
        if (m_selectedUserId && e.userId != m_selectedUserId)
            continue;
        if (m_dateRange) {
            // The picked dates are calendar days of the user, so the time of the entry is
            // converted to local time before comparing.
            const QDateTime local = e.performedAt.toLocalTime();
            const QDateTime from(m_dateRange->first, QTime(0, 0));
            // The end is exclusive and lies 86400 seconds after midnight of the second date, which
            // makes that day part of the range. Picking 10 to 12 June keeps entries from 10 June
            // 00:00 up to, but not including, 13 June 00:00.
            const QDateTime to = QDateTime(m_dateRange->second, QTime(0, 0)).addSecs(86400);
            if (local < from || local >= to)
                continue;
        }
        if (!m_searchQuery.isEmpty() && !matchesSearch(e, m_searchQuery))
            continue;
        out.push_back(e);
    }
    return out;
}

// Resets the filters but leaves the panel open or closed as it was. The query is cleared here as
// well as in the field, so the result doesn't depend on the field reporting its change. The final
// render() brings the boxes back to "All".
void ActivityLogScreen::clearFilters()
{
    m_search->setText(QString());
    m_selectedEntity = kAll;
    m_selectedAction = kAll;
    m_dateRange.reset();
    m_selectedUserId.reset();
    m_searchQuery.clear();
    render();
}

// Passing nullopt removes the date filter. The two dates must be in ascending order: with the
// first after the second, applyFilters() would match nothing. pickDateRange() sorts them before
// calling this.
void ActivityLogScreen::setDateRange(std::optional<DateRange> range)
{
    m_dateRange = range;
    render();
}

void ActivityLogScreen::pickDateRange()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dateRangeDialog"));
    auto* form = new QFormLayout(&dialog);
    const int year = QDate::currentDate().year();
    // The limits move with the current year: in 2030 the dialog accepts 1 January 2025 to 1
    // January 2031.
    const QDate first(year - 5, 1, 1);
    const QDate last(year + 1, 1, 1);
    auto* from = new QDateEdit(m_dateRange ? m_dateRange->first : QDate::currentDate(), &dialog);
    auto* to = new QDateEdit(m_dateRange ? m_dateRange->second : QDate::currentDate(), &dialog);
    for (auto* edit : {from, to}) {
        edit->setCalendarPopup(true);
        edit->setDateRange(first, last);
    }
    form->addRow(QStringLiteral("From"), from);
    form->addRow(QStringLiteral("To"), to);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QPointer<ActivityLogScreen> self(this);
    // Sorts the two dates, so choosing From 12 June and To 5 June still gives 5 to 12 June.
    // Cancelling leaves the present range unchanged.
    if (dialog.exec() == QDialog::Accepted && self)
        setDateRange(DateRange{std::min(from->date(), to->date()), std::max(from->date(), to->date())});
}

// Refills the three pick lists from the current state and puts the user's selections back. The
// entity and action choices come from the unfiltered logs, so picking one filter doesn't remove
// choices from the others.
void ActivityLogScreen::rebuildFilters(const ActivityLogLoaded& loaded)
{
    // Must stay set until the last setCurrentIndex() below, because clearing, adding and selecting
    // items all can fire the handler that reads the boxes.
    m_updatingFilters = true;
    // The sets drop duplicates and sort by the stored value, not by the label shown, so the
    // visible order may not be alphabetical.
    std::set<QString> entities;
    std::set<QString> actions;
    for (const auto& e : loaded.logs) {
        entities.insert(e.entityType);
        actions.insert(e.action);
    }
    auto fill = [](QComboBox* box, const std::set<QString>& values, const QString& selected, auto label) {
        box->clear();
        box->addItem(QStringLiteral("All"), kAll);
        for (const auto& v : values)
            box->addItem(label(v), v);
        // clear() has lost the selection, so the item is looked up again by its stored value
        // rather than by its former position, which may have shifted.
        const int at = box->findData(selected);
        box->setCurrentIndex(at < 0 ? 0 : at);
    };
    fill(m_entityFilter, entities, m_selectedEntity, [](const QString& v) { return ActivityLogFormat::entityDisplayLabel(v); });
    fill(m_actionFilter, actions, m_selectedAction, [](const QString& v) { return ActivityLogFormat::actionDisplayLabel(v); });
    m_staffFilter->clear();
    m_staffFilter->addItem(QStringLiteral("All"));
    for (const auto& [id, name] : m_staffNames)
        m_staffFilter->addItem(name, id);
    const int at = m_selectedUserId ? m_staffFilter->findData(*m_selectedUserId) : 0;
    m_staffFilter->setCurrentIndex(at < 0 ? 0 : at);
    m_updatingFilters = false;
}

// Maps the cubit's state to a page. It may be called at any time after construction of the
// widgets, and each call rebuilds the filters and cards when logs are loaded.
void ActivityLogScreen::render()
{
    const auto& state = m_cubit->state();
    const auto* loaded = std::get_if<ActivityLogLoaded>(&state);
    const bool syncing = loaded && loaded->isSyncing;
    // Set before the early returns below, so the button is reset on the failure and loading pages
    // too.
    m_syncButton->setText(syncing ? QStringLiteral("Syncing...") : QStringLiteral("Sync"));
    m_syncButton->setEnabled(!syncing);

    if (const auto* failure = std::get_if<ActivityLogFailure>(&state)) {
        m_message->setText(failure->message);
        m_body->setCurrentWidget(m_message);
        return;
    }
    // A state that is neither a failure nor loaded shows the progress page.
    if (!loaded) {
        m_body->setCurrentWidget(m_loading);
        return;
    }
    // Concerns a log that is empty before filtering. Logs that exist but are all filtered out stay
    // on the loaded page, where rebuildList() shows its own empty state with a button to clear the
    // filters.
    if (loaded->logs.empty()) {
        m_message->setText(QStringLiteral("No activity logs available"));
        m_body->setCurrentWidget(m_message);
        return;
    }
    m_body->setCurrentWidget(m_loaded);
    m_banner->setVisible(loaded->message && !loaded->message->isEmpty());
    m_banner->setText(loaded->message.value_or(QString()));
    rebuildFilters(*loaded);
    rebuildList();
}

// Applies the filters and updates everything that depends on them: counts, button texts, cards and
// the empty state. The search field calls it directly, in any state, hence the check for loaded
// logs.
void ActivityLogScreen::rebuildList()
{
    const auto* loaded = std::get_if<ActivityLogLoaded>(&m_cubit->state());
    if (!loaded)
        return;
    const auto shown = applyFilters(loaded->logs);
    // Both chips count after filtering. If 12 of 40 logs pass and 3 of those aren't synced, they
    // read "12 Visible" and "3 Pending Upload".
    const int pending = static_cast<int>(std::count_if(shown.begin(), shown.end(), [](const auto& e) { return !e.isSynced; }));
    m_visibleChip->setText(QStringLiteral("%1 Visible").arg(shown.size()));
    m_pendingChip->setText(QStringLiteral("%1 Pending Upload").arg(pending));
    const int n = activeFilterCount();
    m_filterToggle->setText((n == 0 ? QStringLiteral("Filters") : QStringLiteral("Filters (%1)").arg(n))
                            + (m_showFilters ? QStringLiteral(" ▴") : QStringLiteral(" ▾")));
    m_filterToggle->setStyleSheet(n > 0 ? QStringLiteral("color: %1; font-weight: 600;").arg(AppColors::primaryBlue.name())
                                        : QStringLiteral("color: #8F9BB3;"));
    m_filterPanel->setVisible(m_showFilters);
    m_clearButton->setVisible(hasActiveFilters());
    m_dateButton->setText(m_dateRange ? Utils::formatDate(QDateTime(m_dateRange->first, QTime(0, 0)), QStringLiteral("MMM d"))
                                            + QStringLiteral(" – ")
                                            + Utils::formatDate(QDateTime(m_dateRange->second, QTime(0, 0)), QStringLiteral("MMM d, yyyy"))
                                      : QStringLiteral("Any date"));

    // Taking an item out of the layout doesn't delete its widget, so both are disposed of
    // separately. deleteLater() keeps a card alive until control is back in the event loop, in
    // case one of its handlers is still running. The trailing stretch is an item without a widget,
    // which is why widget() is checked.
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    for (const auto& e : shown)
        m_listLayout->addWidget(new ActivityLogCard(e, [this](const ActivityLogEntry& entry) { navigateToEntity(entry); }, m_list));
    // Pushes the cards to the top when they don't fill the area. The loop above removes it on the
    // next rebuild, so stretches don't pile up.
    m_listLayout->addStretch(1);

    // The header and list give way to the empty state and come back together, so exactly one of
    // the two views takes up the space.
    const bool none = shown.empty();
    m_header->setVisible(!none);
    m_scroll->setVisible(!none);
    m_emptyFilter->setVisible(none);
    // Uses the pending count held by the state, not the filtered one above, so it can mention
    // pending logs that the filters hide.
    m_emptyFilterHint->setText(loaded->pendingCount >= 1
                                   ? QStringLiteral("%1 pending logs are still stored on this device.").arg(loaded->pendingCount)
                                   : QStringLiteral("Try clearing one or more filters."));
    m_emptyFilterClear->setVisible(hasActiveFilters());
}

// Opens the page that belongs to the entry's type, compared in lower case. An entry without a
// record ID does nothing. The ID itself isn't passed to the routes; it serves for the party check
// and the clipboard.
void ActivityLogScreen::navigateToEntity(const ActivityLogEntry& entry)
{
    if (!entry.entityId || entry.entityId->isEmpty())
        return;
    const QString type = entry.entityType.toLower();
    Navigator* navigator = Navigator::of(this);
    auto open = [navigator](const QString& route, const QVariant& arg) {
        // Without a navigator around this widget the click has no effect, instead of dereferencing
        // null.
        if (navigator)
            navigator->push(RouteTable::fadeRouteByName(route, arg));
    };
    // Prefers the type in newData and falls back to oldData when newData has no numeric one.
    auto txType = [&entry] {
        auto v = intMember(entry.newData, "transaction_type");
        return v ? v : intMember(entry.oldData, "transaction_type");
    };
    if (type == QLatin1String("customer") || type == QLatin1String("supplier") || type == QLatin1String("party")) {
        // The record is looked up first, so a party that can't be found gives an error message
        // instead of opening the list.
        if (!m_cubit->partyExists(*entry.entityId))
            CommonSnackbar::showError(QStringLiteral("Party record not found"));
        else
            open(QStringLiteral("/parties"), QVariant());
    } else if (type == QLatin1String("sale") || type == QLatin1String("quotation")) {
        open(QStringLiteral("/sales"), QVariant());
    } else if (type == QLatin1String("purchase")) {
        open(QStringLiteral("/purchases"), QVariant());
    } else if (type == QLatin1String("product")) {
        open(QStringLiteral("/items"), 2);
    } else if (type == QLatin1String("transaction") || type == QLatin1String("payment")) {
        // An empty optional doesn't equal 2, so an entry with no transaction type in either map
        // goes to the payment-in page, like every type other than 2.
        if (txType() == 2)
            open(QStringLiteral("/payment-out"), 13);
        else
            open(QStringLiteral("/payment-in"), 8);
    } else if (type == QLatin1String("advance_payment")) {
        open(QStringLiteral("/payment-in"), 8);
    } else if (type == QLatin1String("account")) {
        open(QStringLiteral("/bank"), 15);
    } else if (type == QLatin1String("stock_adjustment") || type == QLatin1String("stock_transaction")
               || type == QLatin1String("stocktransaction")) {
        open(QStringLiteral("/stock_transaction_history"), 4);
    } else if (type == QLatin1String("pos_session")) {
        if (navigator)
            navigator->pushNamed(QStringLiteral("/pos_terminal_selection"));
    } else {
        // Types without a page of their own still give the user something to use: the ID goes to
        // the clipboard and a message confirms it.
        QApplication::clipboard()->setText(*entry.entityId);
        CommonSnackbar::showSuccess(QStringLiteral("ID copied to clipboard"));
    }
}
