#pragma once

#include "cubit/cubit.h"
#include "models/report_models/report_type.h"
#include "models/reports_model/report_page.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "services/reports/report_file_writer.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <variant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What one report screen is made of: its filters, its columns and the state holder it reads. The
// report frame draws every report screen from one of these.
namespace report_screens {

// The filters a report screen offers, from one set.
enum Filter : unsigned {
    periodFilter = 1u << 0,      // preset and From / To
    paymentModeFilter = 1u << 1, // cash, cheque, bank, internal
    categoryTypeFilter = 1u << 2,
    oneDayFilter = 1u << 3,      // the day of the point-of-sale reports and the day book
    searchFilter = 1u << 4,      // a search text, loaded when typing pauses
    monthRangeFilter = 1u << 5,  // from one month to another
    partyFilter = 1u << 6,       // one party of the company, picked by name
    partyTypeFilter = 1u << 7,   // customers, suppliers or both
    itemFilter = 1u << 8,        // one item of the company, picked by name
    hideInactiveFilter = 1u << 9, // leave out the days without movement
    customerFilter = 1u << 10,   // one customer of the company, or every customer
    terminalFilter = 1u << 11,   // one point-of-sale terminal, or every terminal
};

// How wide a column is drawn.
enum class SizeClass { narrow, normal, wide };

// The filter as the screen shows it; what a load and an export receive.
struct FilterValues {
    QString preset;
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;
    std::optional<int> paymentMode;
    QString categoryType = QStringLiteral("All");
    std::optional<QDateTime> day;
    QString search;
    QDate fromMonth; // the first day of each month
    QDate toMonth;
    // The party, customer or item the report is for, and its name as the picker shows it (a
    // party's business name, else its name). Empty: none chosen (every customer).
    QString pickedId;
    QString pickedName;
    // The terminal the report is for; empty: every terminal.
    QString terminalId;
    QString terminalName;
    std::optional<qint64> partyType; // 1 customers, 2 suppliers, none: both
    bool hideInactive = false;
    bool operator==(const FilterValues&) const = default;
};

// A column's source that is no column of the document: the row's place in the table, from 1.
inline constexpr int kRowPosition = -2;

// One column of a report table, over a column of the shown document's table.
struct ColumnSpec {
    int source = 0;        // the column of the document table (or kRowPosition)
    QString heading;       // empty: the document's own heading
    SizeClass size = SizeClass::normal;
    // The cell text; empty: by the document column's kind (amounts in Indian grouping).
    std::function<QString(const QVariant&)> format;
    // The cell's colour from its value and its row, none for the ordinary text colour.
    std::function<std::optional<QColor>(const QVariant& cell, const std::vector<QVariant>& row)> colour;
    // Rows may be ordered by this column (by the cell's value).
    bool sortable = false;
    // How the cells and the heading stand; none: numbers right, words left.
    std::optional<Qt::Alignment> alignment;
    // The cells in semi-bold.
    bool bold = false;
    // A second, smaller grey line under each cell: the text of this column of the document table
    // (-1: none); a row whose text there is empty shows one line.
    int secondLine = -1;
};

// What the frame shows of a report.
struct ShownReport {
    enum class Status { idle, loading, failed, loaded };
    Status status = Status::idle;
    QString message; // the failure
    // The rows of the shown page with the totals over the whole filter; shared, not copied, by
    // whoever shows or keeps it (a year's GSTR-1 is some 200,000 rows).
    std::shared_ptr<const reports::ReportDocument> document;
    std::int64_t totalCount = 0;
    int page = 0;
    int pageSize = 0; // 0: every row is shown at once
    // More rows follow the shown ones (read at the end of the table).
    bool hasMore = false;
    // Where each table (tab) of the document is paged on its own: each one's count and shown
    // page, by the table's place (`totalCount` and `page` above are those of the table last
    // turned). Empty: the count and page above are the report's.
    struct TablePage {
        std::int64_t totalCount = 0;
        int page = 0;
    };
    std::vector<TablePage> tablePages;
};

// What the table area says in place of rows.
struct StateMessage {
    enum class Look {
        message, // the icon over the title and its subtitle
        grey,    // one centred line in grey
        red,     // one centred line in red
        blank,   // nothing
    };
    QString title;
    QString subtitle;
    Look look = Look::message;
    bool failureIcon = false; // the error icon instead of the screen's own
};

// A report screen's own texts for each state that shows no rows.
struct ReportMessages {
    // Loaded without rows.
    StateMessage empty;
    // Before the first load; none: as `empty`.
    std::optional<StateMessage> initial;
    // A failed load. With a title the failure's text is the subtitle; without one the failure's
    // text, after `failurePrefix`, is the title (or the line).
    StateMessage failure;
    QString failurePrefix;
    // No party (or item) chosen yet.
    StateMessage pick;
    // A search that matched nothing, with %1 for the searched text; empty: as `empty`.
    QString searchEmpty;
};

// The frame's side of a report state holder.
class ReportSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Loads `page` of the filter.
    virtual QCoro::Task<void> load(FilterValues filter, int page) = 0;
    // What the holder's state shows; the same object until the next `changed` (hold no reference
    // across a load).
    virtual const ShownReport& shown() const = 0;
    // Exports the report as loaded (the shown filter, every row).
    virtual QCoro::Task<void> exportReport(reports::ExportFlags flags, reports::ExportScreen screen) = 0;
    // Adds the rows after the shown ones, where the report has more.
    virtual QCoro::Task<void> loadMore() { co_return; }
    // Loads `page` of the table `table` alone, where the tables are paged one by one (else `page`
    // of the report).
    virtual QCoro::Task<void> loadTablePage(FilterValues filter, int table, int page)
    {
        (void)table;
        auto task = load(std::move(filter), page);
        co_await std::move(task);
    }

signals:
    void changed();
};

// A summary card of a screen that draws its own: its title, its figure as written and the
// figure's colour (none: the ordinary text colour).
struct SummaryCard {
    QString title;
    QString figure;
    std::optional<QColor> colour;
};

// The declaration of one report screen.
struct ReportDeclaration {
    ReportType type = ReportType::salesReport;
    QString title;
    unsigned filters = 0;
    // Empty: every column of the document, as it comes.
    std::vector<ColumnSpec> columns;
    // The summary figures are drawn as cards above the table (else the totals row is pinned).
    bool cards = false;
    // The cards' titles on screen by the document's title; a title not listed shows as it comes.
    std::vector<std::pair<QString, QString>> cardTitles;
    // How each card's figure is written, by the card's place; a card not listed by its value's type
    // (a real as an amount).
    std::vector<reports::ColumnKind> cardKinds;
    // The screen's own cards made of the document (their titles, figures and colours), in place
    // of one card per summary figure; empty: the summary's cards.
    std::function<std::vector<SummaryCard>(const reports::ReportDocument&)> cardsOf;
    // The totals row stays under the table beside the cards.
    bool totalsWithCards = false;
    // The day filter's caption and how it writes the day; empty: the frame's own.
    QString dayLabel;
    QString dayPattern;
    // The search field's hint; empty: the frame's own.
    QString searchHint;
    // Each table of the document under a tab of its own.
    bool tabs = false;
    // What a tab without rows says instead of an empty grid, by the tab's place.
    std::vector<QString> tabEmptyTexts;
    // A notice instead of a report (the reports still to come).
    QString notice;
    ReportMessages messages;
    std::function<std::unique_ptr<ReportSource>()> source;
};

// The declaration of `type`.
ReportDeclaration declarationFor(ReportType type);
// What the screen of `type` says in place of its rows, in the language in effect.
ReportMessages messagesFor(ReportType type);

// The state holders' states share one shape: initial, loading, loaded, failed (with `message`).
template <typename State>
ShownReport shownOf(const State& state, const std::function<void(ShownReport&, const std::variant_alternative_t<2, State>&)>& loaded)
{
    ShownReport shown;
    switch (state.index()) {
    case 1:
        shown.status = ShownReport::Status::loading;
        break;
    case 2:
        shown.status = ShownReport::Status::loaded;
        loaded(shown, std::get<2>(state));
        break;
    case 3:
        shown.status = ShownReport::Status::failed;
        shown.message = std::get<3>(state).message;
        break;
    default:
        break;
    }
    return shown;
}

// A report source over one state holder of type `Holder`.
template <typename Holder>
class HolderSource : public ReportSource {
public:
    using Loader = std::function<QCoro::Task<void>(Holder&, const FilterValues&, int page)>;
    using Shower = std::function<ShownReport(const Holder&)>;
    using Exporter = std::function<QCoro::Task<void>(Holder&, const FilterValues&, reports::ExportFlags, reports::ExportScreen)>;
    using More = std::function<QCoro::Task<void>(Holder&)>;
    using TablePager = std::function<QCoro::Task<void>(Holder&, int table, int page)>;

    HolderSource(std::unique_ptr<Holder> holder, Loader load, Shower show, Exporter exporter)
        : m_holder(std::move(holder))
        , m_load(std::move(load))
        , m_show(std::move(show))
        , m_export(std::move(exporter))
    {
        QObject::connect(m_holder.get(), &CubitBase::changed, this, [this] {
            m_shown.reset();
            emit changed();
        });
    }
    ~HolderSource() override { m_holder->close(); }

    void setLoadMore(More more) { m_more = std::move(more); }
    void setTablePager(TablePager pager) { m_tablePager = std::move(pager); }
    QCoro::Task<void> load(FilterValues filter, int page) override
    {
        m_filter = filter;
        auto task = m_load(*m_holder, filter, page);
        co_await std::move(task);
    }
    // Laid out once per state: a report's document (every row of an unpaged one) is built when the
    // state is first looked at, not at every look.
    const ShownReport& shown() const override
    {
        if (!m_shown)
            m_shown = m_show(*m_holder);
        return *m_shown;
    }
    QCoro::Task<void> exportReport(reports::ExportFlags flags, reports::ExportScreen screen) override
    {
        auto task = m_export(*m_holder, m_filter, flags, std::move(screen));
        co_await std::move(task);
    }
    QCoro::Task<void> loadTablePage(FilterValues filter, int table, int page) override
    {
        if (!m_tablePager) {
            auto whole = load(std::move(filter), page);
            co_await std::move(whole);
            co_return;
        }
        auto task = m_tablePager(*m_holder, table, page);
        co_await std::move(task);
    }
    QCoro::Task<void> loadMore() override
    {
        if (!m_more)
            co_return;
        auto task = m_more(*m_holder);
        co_await std::move(task);
    }
    Holder& holder() { return *m_holder; }

private:
    std::unique_ptr<Holder> m_holder;
    Loader m_load;
    Shower m_show;
    Exporter m_export;
    More m_more;
    TablePager m_tablePager;
    FilterValues m_filter;
    mutable std::optional<ShownReport> m_shown;
};

} // namespace report_screens
