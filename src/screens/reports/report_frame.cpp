/*
 * Draws one report screen from its declaration and keeps the filter the report is read with. Each
 * choose method writes to `m_filter`, and `reload()` checks the ranges and asks the source for
 * page 0. The source answers through its `changed` signal, which runs `render()`, so no method
 * here waits for rows. The first read is held back until the screen is shown. Exports run as a
 * coroutine beside this, one at a time, sharing a cancel flag with the progress row.
 */
#include "screens/reports/report_frame.h"

#include "cubit/reports/report_presets.h"
#include "cubit/reports/report_support.h"
#include "platform/layout_mode.h"
#include "composition/service_locator.h"
#include "platform/logger/logger.h"
#include "generated/app_localizations.h"
#include "screens/reports/report_cell_delegate.h"
#include "screens/reports/report_phone_cards.h"
#include "screens/reports/report_table_model.h"
#include "utils/app_colors.h"
#include "widgets/common/app_icons.h"
#include "widgets/common/bare_layout.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "widgets/common/date_fields.h"
#include "widgets/common/desktop_search_field.h"
#include "widgets/common/plain_pick_lists.h"
#include "widgets/common/styled_frame.h"
#include "widgets/common/table_pagination_footer.h"
#include "widgets/empty_state_message.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QProgressBar>

#include <algorithm>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using report_screens::ShownReport;

namespace {

// Used for both the rows and the totals line under them, so the two share one look and their
// columns can be lined up. Word wrap is off because the rows have a fixed height of 34 pixels.
QTableView* reportTable(QWidget* parent)
{
    auto* t = new QTableView(parent);
    t->verticalHeader()->hide();
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setAlternatingRowColors(true);
    t->setWordWrap(false);
    t->horizontalHeader()->setHighlightSections(false);
    t->verticalHeader()->setDefaultSectionSize(34);
    return t;
}

} // namespace

// Order matters here: the header fields must exist before the opening filter is written into them,
// and the tables, models and stack before the source is connected and `render()` runs. Nothing is
// read yet, since `showEvent()` does that.
ReportFrame::ReportFrame(report_screens::ReportDeclaration declaration, QWidget* parent)
    : QWidget(parent)
    , m_d(std::move(declaration))
{
    setObjectName(QStringLiteral("reportFrame"));
    // A phone window shows the report in its own form: the page's bar says the title, the
    // filters stand one under the other, the rows are cards.
    const bool phone = LayoutMode::instance().isPhone();
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(phone ? 12 : 16, phone ? 8 : 12, phone ? 12 : 16, phone ? 8 : 12);
    col->setSpacing(8);

    auto* title = new QLabel(m_d.title, this);
    title->setObjectName(QStringLiteral("reportTitle"));
    QFont f = title->font();
    // A font sized in pixels reports a point size of -1, so it is scaled by its pixel size
    // instead. 10 points become 13, and 14 pixels become 18 after the fraction is cut.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 1.3);
    else
        f.setPixelSize(int(f.pixelSize() * 1.3));
    f.setBold(true);
    title->setFont(f);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(title);
    header->addStretch(1);
    col->addLayout(header);
    title->setVisible(!phone);

    // A declaration with a notice shows that text and nothing else. The source and most widgets
    // are never created, which is why `reload()`, `goToPage()` and `exportAs()` begin by testing
    // `m_source`.
    if (!m_d.notice.isEmpty()) {
        m_message = new EmptyStateMessage(AppIcons::pixmap(AppIcons::Icon::info, 64, AppColors::textGrey), m_d.notice, {}, this);
        col->addWidget(m_message, 1);
        return;
    }

    auto* filters = new QHBoxLayout;
    filters->setSpacing(8);
    buildHeader(filters, header);
    if (phone) {
        // From and To, and the two month fields, are passed as pairs. On a phone the original row
        // is never added to a parent layout, so nothing else would delete it.
        col->addLayout(report_phone::phoneFilterLines(filters, {{m_from, m_to}, {m_fromMonth, m_toMonth}}));
        delete filters;
    } else {
        col->addLayout(filters);
    }
    m_rangeError = new QLabel(this);
    m_rangeError->setObjectName(QStringLiteral("reportRangeError"));
    m_rangeError->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    m_rangeError->hide();
    col->addWidget(m_rangeError);
    m_pickNote = new QLabel(this);
    m_pickNote->setObjectName(QStringLiteral("reportPickNote"));
    m_pickNote->setStyleSheet(QStringLiteral("color: #8F6A00;"));
    m_pickNote->hide();
    col->addWidget(m_pickNote);

    m_cards = new QWidget(this);
    m_cards->setObjectName(QStringLiteral("reportCards"));
    auto* cardGrid = new QGridLayout(m_cards);
    cardGrid->setContentsMargins(0, 0, 0, 0);
    cardGrid->setHorizontalSpacing(12);
    cardGrid->setVerticalSpacing(8);
    m_cards->hide();
    col->addWidget(m_cards);

    // A file written a page at a time shows how far it is and may be stopped.
    m_exportRow = new QFrame(this);
    m_exportRow->setObjectName(QStringLiteral("reportExportProgress"));
    m_exportRow->setStyleSheet(QStringLiteral("#reportExportProgress { background: #F5F8FF; border: 1px solid #D6E0F5; border-radius: 6px; }"));
    auto* exportLine = new QHBoxLayout(m_exportRow);
    exportLine->setContentsMargins(12, 6, 12, 6);
    exportLine->setSpacing(12);
    auto* exportText = new QLabel(loc("rfExportWriting"), m_exportRow);
    exportText->setObjectName(QStringLiteral("reportExportText"));
    exportLine->addWidget(exportText);
    m_exportBar = new QProgressBar(m_exportRow);
    m_exportBar->setObjectName(QStringLiteral("reportExportBar"));
    // A range of 0 to 0 makes the bar run without a percentage, until a progress call brings a
    // known total.
    m_exportBar->setRange(0, 0);
    m_exportBar->setTextVisible(true);
    m_exportBar->setMinimumWidth(160);
    exportLine->addWidget(m_exportBar, 1);
    m_exportCancel = new QPushButton(loc("rfExportCancel"), m_exportRow);
    m_exportCancel->setObjectName(QStringLiteral("reportExportCancel"));
    exportLine->addWidget(m_exportCancel);
    // Cancelling only raises the flag, which the export reads when it next asks. The row hides at
    // once, but `m_exportCancelled` stays set until the export really ends, so a new one cannot
    // start in between.
    connect(m_exportCancel, &QPushButton::clicked, this, [this] {
        if (m_exportCancelled)
            *m_exportCancelled = true;
        m_exportRow->hide();
    });
    m_exportRow->hide();
    col->addWidget(m_exportRow);

    // The pages get their index from the order they are added: 0 loading, 1 the message with its
    // icon, 2 the table, 3 an empty page, 4 a plain line of text. A page put in between would
    // shift the later ones.
    m_stack = new QStackedWidget(this);
    auto* loading = progressPage(m_stack);
    m_stack->addWidget(loading);
    m_message = new EmptyStateMessage(AppIcons::pixmap(AppIcons::Icon::info, 64, AppColors::textGrey), loc("noData"), {}, m_stack);
    m_stack->addWidget(m_message);

    auto* tableHolder = new QWidget(m_stack);
    auto* tc = bareLayout<QVBoxLayout>(tableHolder, 0);
    if (m_d.tabs) {
        m_tabs = new QTabBar(tableHolder);
        m_tabs->setObjectName(QStringLiteral("reportTabs"));
        m_tabs->setExpanding(false);
        tc->addWidget(m_tabs);
        // QTabBar also emits this when its first tab is added, so `render()` can be entered
        // without a click.
        connect(m_tabs, &QTabBar::currentChanged, this, [this](int) { render(); });
        m_tabEmpty = new QLabel(tableHolder);
        m_tabEmpty->setObjectName(QStringLiteral("reportTabEmpty"));
        m_tabEmpty->setAlignment(Qt::AlignCenter);
        m_tabEmpty->setWordWrap(true);
        m_tabEmpty->setStyleSheet(QStringLiteral("color: %1; font-size: 15px;").arg(AppColors::textGrey.name()));
        m_tabEmpty->hide();
    }
    m_table = reportTable(tableHolder);
    m_table->setObjectName(QStringLiteral("reportTable"));
    m_model = new ReportTableModel(this);
    m_table->setModel(m_model);
    // A report whose cells carry a second line (the day book's person under the business name)
    // draws its rows two lines high.
    if (std::any_of(m_d.columns.begin(), m_d.columns.end(), [](const report_screens::ColumnSpec& c) { return c.secondLine >= 0; })) {
        // A view does not take ownership of its delegate, so the table is given as its parent.
        m_table->setItemDelegate(new ReportCellDelegate(m_table));
        m_table->verticalHeader()->setDefaultSectionSize(ReportCellDelegate::kTwoLineRowHeight);
    }
    m_totals = reportTable(tableHolder);
    m_totals->setObjectName(QStringLiteral("reportTotals"));
    m_totals->horizontalHeader()->hide();
    m_totals->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_totals->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for a single 34 pixel row, since the totals are one line and never scroll up or down.
    m_totals->setFixedHeight(36);
    // The last column spans the rest of the row, as the table's own last column does.
    m_totals->horizontalHeader()->setStretchLastSection(true);
    m_totals->setStyleSheet(QStringLiteral("QTableView { font-weight: bold; background: #F5F8FF; }"));
    m_totalsModel = new ReportTableModel(this);
    m_totals->setModel(m_totalsModel);
    // The totals have no visible header of their own to drag, so widths and sideways scrolling
    // flow one way, from the table to the totals. Without this the sums would drift away from
    // their columns.
    connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { m_totals->setColumnWidth(section, size); });
    connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, m_totals->horizontalScrollBar(), &QScrollBar::setValue);
    // Reaching the bottom asks for more rows, but only while the source says there are more, so a
    // report that is fully read asks for nothing.
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_source && value == m_table->verticalScrollBar()->maximum() && m_source->shown().hasMore)
            m_source->loadMore();
    });
    // The table starts in the report's own order: no column marked.
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(m_table->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int section, Qt::SortOrder order) { m_model->sort(section, order); });
    m_footer = new TablePaginationFooter(TablePaginationFooter::Options{}, tableHolder);
    // The footer starts empty, and its callback sends page clicks to `goToPage()`.
    m_footer->setOptions({0, 0, reports::kReportPageSize, false, false, 0, [this](int page) { goToPage(page); }});
    if (m_tabEmpty)
        tc->addWidget(m_tabEmpty, 1);
    tc->addWidget(m_table, 1);
    tc->addWidget(m_totals);
    if (phone) {
        // The card lists use the same two models as the tables, so whatever fills or sorts the
        // models shows in both forms. The tables are hidden rather than left out, because other
        // code here still uses them and their headers.
        auto* rows = new report_phone::ReportCardList(false, tableHolder);
        rows->setObjectName(QStringLiteral("reportPhoneRows"));
        rows->setModel(m_model);
        auto* totals = new report_phone::ReportCardList(true, tableHolder);
        totals->setObjectName(QStringLiteral("reportPhoneTotals"));
        totals->setModel(m_totalsModel);
        m_phoneRows = rows;
        m_phoneTotals = totals;
        m_table->hide();
        m_totals->hide();
        tc->addWidget(rows);
        tc->addWidget(totals);
        tc->addStretch(1);
        // The cards scroll on their own bar, so they need their own check for the end of the list.
        connect(rows->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, rows](int value) {
            if (m_source && value == rows->verticalScrollBar()->maximum() && m_source->shown().hasMore)
                m_source->loadMore();
        });
    }
    tc->addWidget(m_footer);
    m_stack->addWidget(tableHolder);
    m_stack->addWidget(new QWidget(m_stack));
    m_line = new QLabel(m_stack);
    m_line->setObjectName(QStringLiteral("reportMessageLine"));
    m_line->setAlignment(Qt::AlignCenter);
    m_line->setWordWrap(true);
    m_stack->addWidget(m_line);
    col->addWidget(m_stack, 1);

    // The factory creates the state holder here. A declaration without one leaves `m_source`
    // empty, and the screen then never loads.
    if (m_d.source)
        m_source = m_d.source();
    if (m_source)
        connect(m_source.get(), &report_screens::ReportSource::changed, this, &ReportFrame::render);

    // The opening period is this month. The preset is stored before `showPreset()`, which reads it
    // to decide whether From and To are visible.
    if (m_d.filters & report_screens::periodFilter) {
        m_filter.preset = reports::datePresetLabel(reports::DatePreset::thisMonth);
        const reports::ReportPeriod month = reports::datePresetPeriod(reports::DatePreset::thisMonth, QDate::currentDate());
        m_filter.from = month.from;
        m_filter.to = month.to;
        syncDates();
        showPreset();
    }
    if (m_d.filters & report_screens::oneDayFilter)
        m_filter.day = QDateTime::currentDateTime();
    if (m_d.filters & report_screens::monthRangeFilter) {
        const QDate today = QDate::currentDate();
        // Both ends start on the first of the current month, so on 17 June the range is June
        // alone.
        m_filter.fromMonth = m_filter.toMonth = QDate(today.year(), today.month(), 1);
    }
    // Draws the state before any read, so the screen is not left unset until the first change.
    render();
}

ReportFrame::~ReportFrame() = default;

// Loads once, on the first show, so hiding the screen and showing it again does not read anew.
// `m_loadsAsked` counts only requests that passed the range checks. If a reversed range was chosen
// beforehand the count is still 0, and `reload()` runs here and shows the refusal again.
void ReportFrame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The opening read, when the screen is first shown: one opened with its period (its day, its
    // months, its party) already chosen has read that alone, and "This Month" is not read.
    if (m_opened)
        return;
    m_opened = true;
    if (m_loadsAsked == 0)
        reload();
}

// Copies the filter into the date fields, never the other way. A report without a period has no
// such fields, hence the tests.
void ReportFrame::syncDates()
{
    if (m_from)
        m_from->setSelectedDate(m_filter.from);
    if (m_to)
        m_to->setSelectedDate(m_filter.to);
}

void ReportFrame::choosePreset(const QString& label)
{
    // A label that names no preset changes nothing, neither the filter nor the rows.
    const std::optional<reports::DatePreset> preset = reports::datePresetFromLabel(label);
    if (!preset)
        return;
    m_filter.preset = label;
    showPreset();
    // "Custom" opens the From and To boxes on the dates shown; the rows stay until a day is picked.
    if (*preset == reports::DatePreset::custom)
        return;
    const reports::ReportPeriod period = reports::datePresetPeriod(*preset, QDate::currentDate());
    m_filter.from = period.from;
    m_filter.to = period.to;
    syncDates();
    reload();
}

void ReportFrame::chooseFrom(const QDateTime& day)
{
    chooseEnd(false, day);
}

void ReportFrame::chooseTo(const QDateTime& day)
{
    chooseEnd(true, day);
}

// Shared by both date fields. The picked day is widened to its start or its end, so choosing 5
// March in both covers that whole day instead of an empty span. Picking a day also turns the
// preset to custom, which keeps the two fields visible.
void ReportFrame::chooseEnd(bool end, const QDateTime& day)
{
    (end ? m_filter.to : m_filter.from) = end ? reports::endOfDay(day.date()) : reports::startOfDay(day.date());
    m_filter.preset = reports::datePresetLabel(reports::DatePreset::custom);
    showPreset();
    syncDates();
    reload();
}

void ReportFrame::showPreset()
{
    if (!m_preset)
        return;
    const std::optional<reports::DatePreset> preset = reports::datePresetFromLabel(m_filter.preset);
    // An empty or unknown label is shown as this month, though the stored filter is not altered.
    const reports::DatePreset shown = preset.value_or(reports::DatePreset::thisMonth);
    {
        // The combo's signals are held back while the text is set, so that this is not heard as a
        // choice by the user.
        const QSignalBlocker block(m_preset->comboBox());
        m_preset->comboBox()->setCurrentText(reports::datePresetText(shown));
    }
    const bool custom = shown == reports::DatePreset::custom;
    if (m_from)
        m_from->setVisible(custom);
    if (m_to)
        m_to->setVisible(custom);
}

// No mode stays distinct from mode 0: an empty optional reaches the holder as empty, while 0 is
// passed on as a mode.
void ReportFrame::choosePaymentMode(std::optional<int> mode)
{
    m_filter.paymentMode = mode;
    reload();
}

void ReportFrame::chooseCategoryType(const QString& type)
{
    m_filter.categoryType = type;
    reload();
}

// The full moment is kept, not just the date, and the source receives it as it is.
void ReportFrame::chooseDay(const QDateTime& day)
{
    m_filter.day = day;
    reload();
}

// Typing does not read at once. Each change restarts the pause, so a quickly typed word does not
// ask once per letter. The text is stored right away, so any other choice made meanwhile already
// reads with it.
void ReportFrame::typeSearch(const QString& text)
{
    if (text == m_filter.search)
        return;
    m_filter.search = text;
    if (m_searchPause)
        m_searchPause->start();
}

void ReportFrame::chooseMonths(const QDate& fromMonth, const QDate& toMonth)
{
    // Months are brought to their first day so that `reload()` compares months and not days.
    // Without it 17 May to 3 May would be refused, although both mean May.
    m_filter.fromMonth = QDate(fromMonth.year(), fromMonth.month(), 1);
    m_filter.toMonth = QDate(toMonth.year(), toMonth.month(), 1);
    // The fields show the months asked for; they draw only what they are given.
    if (m_fromMonth)
        m_fromMonth->setSelectedMonth(m_filter.fromMonth);
    if (m_toMonth)
        m_toMonth->setSelectedMonth(m_filter.toMonth);
    reload();
}

// The id and the name are stored together before the read, so the two cannot belong to different
// parties.
void ReportFrame::chooseParty(const QString& id, const QString& name)
{
    m_filter.pickedId = id;
    m_filter.pickedName = name;
    reload();
}

void ReportFrame::chooseTerminal(const QString& id, const QString& name)
{
    // An empty id stands for no particular terminal, and the counter-wise source turns it into an
    // absent value.
    m_filter.terminalId = id;
    m_filter.terminalName = name;
    reload();
}

void ReportFrame::chooseHideInactive(bool hide)
{
    m_filter.hideInactive = hide;
    reload();
}

void ReportFrame::choosePartyType(std::optional<qint64> type)
{
    m_filter.partyType = type;
    reload();
}

// The common end of every filter change. A reversed range is refused with a message and no
// request, so the rows already shown stay. Equal ends are accepted, and an end that is not set
// skips its check. A valid filter starts again at page 0, because the old page number means
// nothing in a new result.
void ReportFrame::reload()
{
    if (!m_source)
        return;
    if (m_filter.fromMonth.isValid() && m_filter.toMonth.isValid() && m_filter.fromMonth > m_filter.toMonth) {
        m_rangeError->setText(loc("reportScreensMonthsReversed"));
        m_rangeError->show();
        return;
    }
    if (m_filter.from && m_filter.to && *m_filter.from > *m_filter.to) {
        m_rangeError->setText(reports::periodRefusedText());
        m_rangeError->show();
        return;
    }
    m_rangeError->hide();
    // This read already carries the typed text, so a pending pause would only repeat it.
    if (m_searchPause)
        m_searchPause->stop();
    ++m_loadsAsked;
    m_source->load(m_filter, 0);
}

void ReportFrame::goToPage(int page)
{
    if (!m_source)
        return;
    const ShownReport shown = m_source->shown();
    // Clicks are ignored until the current page has loaded, and in reports without a page size.
    if (shown.status != ShownReport::Status::loaded || shown.pageSize <= 0)
        return;
    // A report whose tabs page one by one turns the page of the tab shown.
    const int tab = m_tabs ? std::max(0, m_tabs->currentIndex()) : 0;
    // Only a source that gives a page for this tab is turned by tab. Otherwise the page belongs to
    // the whole report and is handled below.
    if (size_t(tab) < shown.tablePages.size()) {
        if (page == shown.tablePages[size_t(tab)].page)
            return;
        ++m_loadsAsked;
        m_source->loadTablePage(m_filter, tab, page);
        return;
    }
    if (page == shown.page)
        return;
    ++m_loadsAsked;
    m_source->load(m_filter, page);
}

// Gathers what the export needs from the screen and starts it. The callbacks hold a QPointer, not
// `this`, because the export may outlive the frame.
void ReportFrame::exportAs(reports::ExportFlags flags)
{
    if (!m_source)
        return;
    QPointer<ReportFrame> self(this);
    reports::ExportScreen screen;
    screen.isShown = [self] { return !self.isNull(); };
    // A column the user sorted by: the file lists the rows in the same order.
    if (m_model->sortColumn() >= 0) {
        const int tab = m_tabs ? std::max(0, m_tabs->currentIndex()) : 0;
        const ShownReport shown = m_source->shown();
        // The column count of the table on screen is kept to compare with the file's table. A file
        // with 11 columns against 9 shown keeps its own order, since the sorted column's number
        // could mean another column there.
        const int columns = shown.document && size_t(tab) < shown.document->tables.size()
                                ? int(shown.document->tables[size_t(tab)].columns.size())
                                : 0;
        screen.arrange = [self, tab, columns](reports::ReportDocument& doc) {
            if (self && size_t(tab) < doc.tables.size() && int(doc.tables[size_t(tab)].columns.size()) == columns)
                self->m_model->arrange(doc.tables[size_t(tab)]);
        };
    }
    // The flag exists from the start of an export to its end, including the time a cancelled one
    // needs to stop.
    if (m_exportCancelled)
        return; // one file at a time
    // The returned task may be dropped: a QCoro task starts at once and runs on without its
    // handle. Both arguments are passed by value, so they live as long as the coroutine does.
    runExport(flags, std::move(screen));
}

QCoro::Task<void> ReportFrame::runExport(reports::ExportFlags flags, reports::ExportScreen screen)
{
    QPointer<ReportFrame> self(this);
    // Shared by the frame and the export, so the export can still read it after the frame is gone.
    auto cancelled = std::make_shared<bool>(false);
    m_exportCancelled = cancelled;
    screen.progress = [self](qint64 done, qint64 total) {
        if (self)
            self->showExportProgress(done, total);
    };
    screen.cancelled = [cancelled] { return *cancelled; };
    auto task = m_source->exportReport(flags, std::move(screen));
    co_await std::move(task);
    // The frame may have been closed during the wait, and then no member may be touched.
    if (!self)
        co_return;
    // Clearing the flag is what allows the next export.
    m_exportCancelled.reset();
    m_exportRow->hide();
}

void ReportFrame::showExportProgress(qint64 done, qint64 total)
{
    // Progress that arrives after a cancel is dropped, or it would bring the hidden row back.
    if (!m_exportCancelled || *m_exportCancelled)
        return;
    if (total > 0) {
        m_exportBar->setRange(0, 1000);
        // Scaled to thousandths: 250 of 400 gives 625. The clamp keeps a count that runs past its
        // total from leaving the range.
        m_exportBar->setValue(int(std::clamp<qint64>(done * 1000 / total, 0, 1000)));
    } else {
        m_exportBar->setRange(0, 0);
    }
    // The row first appears here, so an export that reports no progress never shows it.
    m_exportRow->show();
}
