/*
 * Builds the card of one log entry: the constructor lays out the collapsed row once, and
 * setExpanded makes or drops the part below it. buildExpandedContent puts that part together from
 * the meta row, a view that buildChangedFields picks by action, and the raw JSON.
 * buildFieldsTable, buildNestedTable and buildRawDataToggle return null when they have nothing to
 * show, and the code that adds their widget checks for it first. A click on the raw toggle goes
 * back through setExpanded, so m_showRaw has to live in the card and not in the widgets it
 * governs. Labels, value texts and the diff come from ActivityLogFormat.
 */
#include "screens/activity_log/activity_log_card.h"

#include "screens/activity_log/activity_log_format.h"
#include "utils/app_colors.h"
#include "utils/utills.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/frame_icons.h"
#include "widgets/common/styled_frame.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using ActivityLogFormat::Json;

namespace {

// The colour is pasted into the style sheet as given, so it must be in a form that Qt style sheets
// read, such as #RRGGBB.
QLabel* smallLabel(const QString& text, QWidget* parent, bool bold = false, const QString& color = QStringLiteral("#8F9BB3"))
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: %1; font-size: 11px; %2").arg(color, bold ? QStringLiteral("font-weight: bold;") : QString()));
    return l;
}

// A small grey icon before a text, as one row.
QWidget* iconText(FrameIcons::Icon icon, QLabel* text, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = bareLayout<QHBoxLayout>(box, 4);
    auto* pic = new QLabel(box);
    pic->setPixmap(FrameIcons::pixmap(icon, 14, QColor::fromRgba(0xFF8F9BB3)));
    row->addWidget(pic);
    // The label may come without a parent, as the constructor's user label does; from here on the
    // box owns it.
    text->setParent(box);
    row->addWidget(text, 1);
    return box;
}

// Gives a style-sheet colour whose alpha is scaled from 0..1 to 0..255 and cut to a whole number:
// #43A047 at 0.12 becomes rgba(67,160,71,30), as 0.12 * 255 is 30.6.
QString tint(const QColor& c, double alpha)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(int(alpha * 255));
}

} // namespace

// The row is filled from the entry once and has no refresh; the card keeps its own copy, so the
// caller's entry may change or go away afterwards.
ActivityLogCard::ActivityLogCard(const ActivityLogEntry& entry, std::function<void(const ActivityLogEntry&)> onView,
                                 QWidget* parent)
    : QFrame(parent)
    , m_entry(entry)
    , m_onView(std::move(onView))
{
    setObjectName(QStringLiteral("activityCard"));
    // The selector names the card itself, so the border and background are not passed on to the
    // labels and frames inside it.
    setStyleSheet(QStringLiteral("#activityCard { background: white; border: 1px solid #E4E9F2; border-radius: 8px; }"));
    m_layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    row->setSpacing(16);
    const QColor color = ActivityLogFormat::actionColor(entry.action);

    auto* icon = new QLabel(QStringLiteral("●"), this);
    icon->setFixedSize(40, 40);
    icon->setAlignment(Qt::AlignCenter);
    // A radius of half the fixed 40 px side turns the square label into a circle.
    icon->setStyleSheet(QStringLiteral("border-radius: 20px; background: %1; color: %2;").arg(tint(color, 0.12), color.name()));
    row->addWidget(icon);

    auto* activity = new QHBoxLayout();
    auto* title = new QLabel(ActivityLogFormat::displayTitle(entry), this);
    title->setObjectName(QStringLiteral("cardTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto* badge = new QLabel(ActivityLogFormat::actionLabel(entry.action), this);
    badge->setObjectName(QStringLiteral("actionBadge"));
    badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 6px; padding: 2px 6px;").arg(color.name(), tint(color, 0.12)));
    activity->addWidget(title, 1);
    activity->addWidget(badge);
    // Title and record get equal stretch, 3 each, and so share what the fixed-width cells leave
    // over. A header row lines up only if it uses the same stretches and column widths.
    row->addLayout(activity, 3);

    auto* record = new QLabel(ActivityLogFormat::extractEntityName(entry), this);
    record->setObjectName(QStringLiteral("cardRecord"));
    row->addWidget(record, 3);

    // Falls back from the user's name to the id and then to a fixed text. Only a missing name
    // falls back; one that is present but empty is shown empty. The meta row uses the same chain.
    const QString user = entry.userName.value_or(entry.userId.value_or(QStringLiteral("Unknown user")));
    auto* userLabel = new QLabel(user);
    userLabel->setObjectName(QStringLiteral("cardUser"));
    QWidget* userCell = iconText(FrameIcons::Icon::person, userLabel, this);
    userCell->setFixedWidth(userColumnWidth());
    row->addWidget(userCell);

    auto* date = new QLabel(Utils::formatDate(entry.performedAt, QStringLiteral("MMM d, yyyy h:mm a"), true), this);
    date->setObjectName(QStringLiteral("cardDate"));
    date->setFixedWidth(dateColumnWidth());
    row->addWidget(date);

    const QColor statusColor = entry.isSynced ? QColor::fromRgba(0xFF43A047) : AppColors::accentOrange;
    auto* status = new QLabel(entry.isSynced ? QStringLiteral("Synced") : QStringLiteral("Pending"), this);
    status->setObjectName(QStringLiteral("cardStatus"));
    status->setFixedWidth(statusColumnWidth());
    status->setAlignment(Qt::AlignCenter);
    status->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px;").arg(statusColor.name(), tint(statusColor, 0.12)));
    row->addWidget(status);

    auto* actions = new QWidget(this);
    actions->setFixedWidth(actionsColumnWidth());
    auto* actionsRow = new QHBoxLayout(actions);
    actionsRow->setContentsMargins(0, 0, 0, 0);
    // Without a record id there is nothing to open, so both m_view and m_busy stay null. They are
    // made together, and setNavigating relies on that.
    if (entry.entityId && !entry.entityId->isEmpty()) {
        m_view = new QPushButton(QStringLiteral("View ") + ActivityLogFormat::entityLabel(entry), actions);
        m_view->setObjectName(QStringLiteral("viewButton"));
        m_busy = new CircularProgressIndicator(actions, 18);
        m_busy->hide();
        actionsRow->addWidget(m_view);
        actionsRow->addWidget(m_busy);
        // An empty callback is allowed and makes the click do nothing; calling an empty
        // std::function would throw. The click does not switch to the busy sign by itself: that
        // takes a call to setNavigating.
        connect(m_view, &QPushButton::clicked, this, [this] {
            if (m_onView)
                m_onView(m_entry);
        });
    }
    // The cell is added even when it holds no button, so its fixed width keeps the columns of all
    // cards in line.
    row->addWidget(actions);

    m_expand = new QPushButton(QStringLiteral("▾"), this);
    m_expand->setObjectName(QStringLiteral("expandButton"));
    m_expand->setFlat(true);
    // A sign, not a word: the theme's button padding would leave it no room in 30 px.
    m_expand->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; }"));
    m_expand->setFixedWidth(30);
    row->addWidget(m_expand);
    connect(m_expand, &QPushButton::clicked, this, [this] { setExpanded(!m_expanded); });
    // The row sits in the outer vertical layout, which leaves room below it for setExpanded to
    // append the expanded content.
    m_layout->addLayout(row);
}

// Measures with the application's font, so it needs a running QApplication, and the result changes
// if that font does. The constructor calls it for each card.
int ActivityLogCard::dateColumnWidth()
{
    // Every month's short name with the widest day, hour and minute figures.
    const QFontMetrics fm(QApplication::font());
    int widest = 0;
    for (int month = 1; month <= 12; ++month) {
        const QDateTime sample(QDate(2026, month, 28), QTime(12, 58));
        widest = std::max(widest, fm.horizontalAdvance(Utils::formatDate(sample, QStringLiteral("MMM d, yyyy h:mm a"), true)));
    }
    // 130 px is the least width: a widest text of 120 px gives 126 and so 130, while one of 140 px
    // gives 146.
    return std::max(130, widest + 6);
}

// Asks a button that is never shown for its size hint, so the style's padding is counted in. A new
// entity label longer than the one measured here must take its place, or its button may be cut
// off.
int ActivityLogCard::actionsColumnWidth()
{
    // The longest "View" label of the entity labels, with the button's own padding.
    QPushButton probe(QStringLiteral("View Stock Transaction"));
    return std::max(180, probe.sizeHint().width() + 8);
}

// Swaps the "View" button and the busy indicator within the same cell, so the row's other columns
// do not move.
void ActivityLogCard::setNavigating(bool navigating)
{
    // A card for an entry without a record id has neither widget; this one test covers m_busy too.
    if (!m_view)
        return;
    m_view->setVisible(!navigating);
    m_busy->setVisible(navigating);
}

// Drops the old content and builds it afresh even when the state does not change. The raw toggle
// depends on this: it calls setExpanded(true) on a card that is already open.
void ActivityLogCard::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_expand->setText(expanded ? QStringLiteral("▴") : QStringLiteral("▾"));
    if (m_expandedContent) {
        // Deletion has to wait for the event loop: the call may come from the click of the raw
        // toggle, which is a child of this very content, and deleting it at once would destroy the
        // button while its signal is still being delivered.
        m_expandedContent->deleteLater();
        // Cleared at once, so that a later collapse or rebuild does not touch the widget already
        // due for deletion.
        m_expandedContent = nullptr;
    }
    if (expanded) {
        m_expandedContent = buildExpandedContent();
        m_layout->addWidget(m_expandedContent);
    }
}

// Runs only on expansion, so collapsed cards carry none of these widgets. The caller adds the
// returned box to the card's layout.
QWidget* ActivityLogCard::buildExpandedContent()
{
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("expandedContent"));
    auto* layout = new QVBoxLayout(box);
    auto* divider = new QFrame(box);
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);

    auto* meta = new QHBoxLayout();
    auto* metaUser = smallLabel(m_entry.userName.value_or(m_entry.userId.value_or(QStringLiteral("Unknown user"))), box);
    metaUser->setObjectName(QStringLiteral("metaUser"));
    meta->addWidget(iconText(FrameIcons::Icon::person, metaUser, box));
    auto* source = smallLabel(m_entry.source, box);
    source->setObjectName(QStringLiteral("metaSource"));
    meta->addWidget(iconText(FrameIcons::Icon::devices, source, box));
    if (m_entry.entityId && !m_entry.entityId->isEmpty())
        meta->addWidget(smallLabel(QStringLiteral("# ") + ActivityLogFormat::shortId(m_entry.entityId), box));
    meta->addStretch(1);
    layout->addLayout(meta);
    // Null when the action's record has no field to show; the meta row then stands without a
    // change view.
    if (QWidget* changes = buildChangedFields())
        layout->addWidget(changes);
    if (QWidget* raw = buildRawDataToggle())
        layout->addWidget(raw);
    return box;
}

// Frames `content` under a bold title and takes it over; `name` becomes the object name of the
// whole section, not of the frame inside.
QWidget* ActivityLogCard::buildSection(const QString& title, QWidget* content, const QString& name)
{
    auto* section = new QWidget(this);
    section->setObjectName(name);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(smallLabel(title, section, true));
    auto* frame = styledFrame(section, QStringLiteral("sectionBox"),
                              QStringLiteral("#sectionBox { background: #F7F9FC; border: 1px solid #E4E9F2; border-radius: 6px; }"));
    auto* inner = new QVBoxLayout(frame);
    // The content was made as a child of the card or of another box; moving it here makes it go
    // away with the section.
    content->setParent(frame);
    inner->addWidget(content);
    layout->addWidget(frame);
    return section;
}

// Shows a list of records as a grid, one row per record. Returns null for anything but a non-empty
// array that starts with an object, and also when that object has no column to show.
QWidget* ActivityLogCard::buildNestedTable(const Json& list, const QString& caption, bool insideSection)
{
    if (!list.is_array() || list.empty() || !list.front().is_object())
        return nullptr;
    QStringList columns;
    // The first record alone decides the columns and their order; keys that only later records
    // have get no column.
    const Json& first = list.front();
    for (auto it = first.begin(); it != first.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        if (!ActivityLogFormat::isHiddenKey(key) && !ActivityLogFormat::hasNameCompanion(key, first))
            columns << key;
    }
    if (columns.isEmpty())
        return nullptr;
    auto* holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("nestedTable"));
    auto* outer = new QVBoxLayout(holder);
    // Inside a section the section's title already carries the caption, so it would appear twice.
    if (!insideSection)
        outer->addWidget(smallLabel(caption, holder));
    auto* grid = new QGridLayout();
    grid->setSpacing(1);
    for (int c = 0; c < columns.size(); ++c) {
        auto* h = new QLabel(ActivityLogFormat::fieldLabel(columns[c]), holder);
        h->setStyleSheet(QStringLiteral("font-weight: bold; background: %1;").arg(tint(AppColors::primaryBlue, 0.06)));
        grid->addWidget(h, 0, c);
        // Columns with "name" in their key get three times the stretch: beside "quantity",
        // "product_name" takes three quarters of the stretch.
        grid->setColumnStretch(c, columns[c].contains(QStringLiteral("name")) ? 3 : 1);
    }
    // Row 0 holds the headings.
    int r = 1;
    for (const auto& rec : list) {
        for (int c = 0; c < columns.size(); ++c) {
            const std::string k = columns[c].toStdString();
            // The key is tested first because operator[] on a const JSON object must not be given
            // a missing key. A record that lacks the key, or is no object, leaves v null, and
            // formatValue turns that into the text "null".
            const Json* v = rec.is_object() && rec.contains(k) ? &rec[k] : nullptr;
            grid->addWidget(new QLabel(ActivityLogFormat::formatValue(v), holder), r, c);
        }
        ++r;
    }
    outer->addLayout(grid);
    return holder;
}

// Lists the shown fields of one record as label and value lines, with lists of records as nested
// tables. Null when `map` is no object or has no field left after shownFields.
QWidget* ActivityLogCard::buildFieldsTable(const QString& title, const Json& map, const QString& name)
{
    const QStringList keys = ActivityLogFormat::shownFields(map);
    if (keys.isEmpty())
        return nullptr;
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const QString& key : keys) {
        // The key comes from this same map, so the lookup finds it.
        const Json& v = map[key.toStdString()];
        if (ActivityLogFormat::isListOfMaps(v)) {
            if (QWidget* t = buildNestedTable(v, ActivityLogFormat::fieldLabel(key), false))
                layout->addWidget(t);
            // A list of records gets no plain line, even when its table came back null.
            continue;
        }
        auto* line = new QHBoxLayout();
        auto* label = new QLabel(ActivityLogFormat::fieldLabel(key), content);
        label->setFixedWidth(110);
        line->addWidget(label);
        auto* value = new QLabel(ActivityLogFormat::formatValue(&v), content);
        value->setObjectName(QStringLiteral("fieldValue"));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->addWidget(value, 1);
        layout->addLayout(line);
    }
    return buildSection(title, content, name);
}

// Shows an update as the changed fields, or as the whole new record when no plain field differs,
// followed by one section for each list of records. The box is returned even if nothing went into
// it.
QWidget* ActivityLogCard::buildDiffTable()
{
    std::vector<ActivityLogFormat::Change> changes;
    QStringList listKeys;
    // Plain fields that differ arrive in `changes`, lists of records in `listKeys`; a key is in at
    // most one of them.
    ActivityLogFormat::diff(m_entry.oldData, m_entry.newData, changes, listKeys);
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!changes.empty()) {
        auto* content = new QWidget(box);
        auto* lines = new QVBoxLayout(content);
        lines->setContentsMargins(0, 0, 0, 0);
        for (const auto& ch : changes) {
            auto* line = new QHBoxLayout();
            auto* label = new QLabel(ActivityLogFormat::fieldLabel(ch.key), content);
            label->setFixedWidth(110);
            line->addWidget(label);
            auto* chips = new QVBoxLayout();
            // A side without a value gets no chip: a price going from 10 to 12 shows "− 10" and "+
            // 12", while a field that was empty before shows only the new chip.
            if (!ch.oldText.isEmpty() && ch.oldText != QLatin1String("null")) {
                auto* oldChip = new QLabel(QStringLiteral("\u2212 ") + ch.oldText, content);
                oldChip->setObjectName(QStringLiteral("oldChip"));
                oldChip->setStyleSheet(QStringLiteral("color: #D32F2F; background: %1;").arg(tint(QColor::fromRgba(0xFFD32F2F), 0.08)));
                chips->addWidget(oldChip);
            }
            if (!ch.newText.isEmpty() && ch.newText != QLatin1String("null")) {
                auto* newChip = new QLabel(QStringLiteral("+ ") + ch.newText, content);
                newChip->setObjectName(QStringLiteral("newChip"));
                newChip->setStyleSheet(QStringLiteral("color: #43A047; background: %1;").arg(tint(QColor::fromRgba(0xFF43A047), 0.08)));
                chips->addWidget(newChip);
            }
            line->addLayout(chips, 1);
            lines->addLayout(line);
        }
        // The number counts changed fields, not chips: two fields with an old and a new chip each
        // still give "Changes (2)".
        layout->addWidget(buildSection(QStringLiteral("Changes (%1)").arg(changes.size()), content, QStringLiteral("changesSection")));
    } else if (QWidget* record = buildFieldsTable(QStringLiteral("Record"), m_entry.newData, QStringLiteral("recordSection"))) {
        layout->addWidget(record);
    }
    // Lists are shown as they stand, without comparing the two sides, so an unchanged list appears
    // too.
    for (const QString& key : listKeys) {
        const std::string k = key.toStdString();
        // The new list wins, and the old one serves when the new is missing or null. diff names a
        // key here only if one side holds it, so the fallback finds it in oldData; on a mutable
        // JSON object operator[] would otherwise insert a null entry.
        const Json& list = m_entry.newData.is_object() && m_entry.newData.contains(k) && !m_entry.newData[k].is_null()
            ? m_entry.newData[k]
            : m_entry.oldData[k];
        if (QWidget* t = buildNestedTable(list, ActivityLogFormat::fieldLabel(key), true))
            layout->addWidget(buildSection(ActivityLogFormat::fieldLabel(key), t, QStringLiteral("listSection")));
    }
    return box;
}

// Picks the view by action, ignoring case: a created record exists only as new data and a deleted
// one only as old data, while an update compares both. May return null.
QWidget* ActivityLogCard::buildChangedFields()
{
    const QString action = m_entry.action.toLower();
    if (action == QLatin1String("create"))
        return buildFieldsTable(QStringLiteral("New Record"), m_entry.newData, QStringLiteral("newRecordSection"));
    if (action == QLatin1String("delete"))
        return buildFieldsTable(QStringLiteral("Deleted Record"), m_entry.oldData, QStringLiteral("deletedRecordSection"));
    if (action == QLatin1String("update"))
        return buildDiffTable();
    // Other actions, such as "sent" or "start", show one record: the new data if it is an object,
    // otherwise the old.
    const Json& data = m_entry.newData.is_object() ? m_entry.newData : m_entry.oldData;
    return buildFieldsTable(QStringLiteral("Details"), data, QStringLiteral("detailsSection"));
}

// Makes the button and, while m_showRaw is set, one read-only text box for each side that is an
// object. Null when neither side is, as there would be nothing to reveal.
QWidget* ActivityLogCard::buildRawDataToggle()
{
    const bool hasOld = m_entry.oldData.is_object();
    const bool hasNew = m_entry.newData.is_object();
    if (!hasOld && !hasNew)
        return nullptr;
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toggle = new QPushButton(m_showRaw ? QStringLiteral("Hide raw data") : QStringLiteral("Show raw data"), box);
    toggle->setObjectName(QStringLiteral("rawToggle"));
    toggle->setFlat(true);
    layout->addWidget(toggle, 0, Qt::AlignLeft);
    if (m_showRaw) {
        auto* columns = new QHBoxLayout();
        // Captures only the box, which owns the widgets; the returned layout has no owner until
        // addLayout takes it.
        auto part = [box](const QString& caption, const Json& map) {
            auto* v = new QVBoxLayout();
            v->addWidget(smallLabel(caption, box));
            auto* text = new QPlainTextEdit(QString::fromStdString(map.dump(2)), box);
            // The object name follows from the caption, so the caption texts passed below must
            // stay in step with this comparison.
            text->setObjectName(caption == QLatin1String("Old Data") ? QStringLiteral("rawOld") : QStringLiteral("rawNew"));
            text->setReadOnly(true);
            text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
            v->addWidget(text);
            return v;
        };
        if (hasOld)
            columns->addLayout(part(QStringLiteral("Old Data"), m_entry.oldData), 1);
        if (hasNew)
            columns->addLayout(part(QStringLiteral("New Data"), m_entry.newData), 1);
        layout->addLayout(columns);
    }
    // The click flips the flag and rebuilds the whole expanded part, this button included. The
    // flag is not reset on collapse, so a card opened again shows the raw data as it was left.
    connect(toggle, &QPushButton::clicked, this, [this] {
        m_showRaw = !m_showRaw;
        setExpanded(true);
    });
    return box;
}
