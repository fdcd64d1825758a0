#pragma once

#include "cubit/cubit.h"
#include "cubit/reports/report_support.h"
#include "models/reports_model/report_page.h"
#include "services/reports/report_export.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <concepts>
#include <memory>
#include <optional>
#include <variant>

// The filter of a report read by period and payment mode (1 cash, 2 cheque, 3 bank, 4 internal,
// none for all).
struct PeriodAndPaymentMode {
    reports::ReportPeriod period;
    std::optional<qint64> paymentMode;
};

namespace reports {

// The texts of an export whose failures speak of the PDF ("No data available to generate PDF").
ExportTexts pdfExportTexts(const QString& logTag);

// A report read by period alone; its loaded state carries `period`.
struct ByPeriod {
    using Filter = ReportPeriod;
    // One page of the report, with the count and totals over the whole filter and the filter it
    // was loaded with.
    template <typename Row, typename Totals>
    struct LoadedOf : ReportPage<Row, Totals> {
        ReportPeriod period;
        bool operator==(const LoadedOf&) const = default;
    };
    static void check(const Filter& period);
    static QString logText(const Filter& period);
    template <typename Loaded>
    static Filter filterOf(const Loaded& loaded)
    {
        return loaded.period;
    }
    template <typename Loaded, typename Page>
    static Loaded loaded(const Page& read, const Filter& period)
    {
        return Loaded{read, period};
    }
    template <typename Side, typename... Rest>
    static auto read(typename Side::Repository& repository, const QString& companyId, const Filter& period, Rest... rest)
    {
        return (repository.*Side::readPage)(companyId, period, rest...);
    }
    template <typename Side, typename Rows, typename Totals>
    static ReportDocument document(const Rows& rows, const Totals& totals, const Filter& period)
    {
        return Side::makeDocument(rows, totals, period);
    }
};

// A report read by period and payment mode (another mode is refused); its loaded state carries
// `period` and `paymentMode`.
struct ByPeriodAndPaymentMode {
    using Filter = PeriodAndPaymentMode;
    template <typename Row, typename Totals>
    struct LoadedOf : ByPeriod::LoadedOf<Row, Totals> {
        std::optional<qint64> paymentMode;
        bool operator==(const LoadedOf&) const = default;
    };
    static void check(const Filter& filter);
    static QString logText(const Filter& filter);
    template <typename Loaded>
    static Filter filterOf(const Loaded& loaded)
    {
        return {loaded.period, loaded.paymentMode};
    }
    template <typename Loaded, typename Page>
    static Loaded loaded(const Page& read, const Filter& filter)
    {
        return Loaded{{read, filter.period}, filter.paymentMode};
    }
    template <typename Side, typename... Rest>
    static auto read(typename Side::Repository& repository, const QString& companyId, const Filter& filter, Rest... rest)
    {
        return (repository.*Side::readPage)(companyId, filter.period, filter.paymentMode, rest...);
    }
    template <typename Side, typename Rows, typename Totals>
    static ReportDocument document(const Rows& rows, const Totals& totals, const Filter& filter)
    {
        return Side::makeDocument(rows, totals, filter.period, filter.paymentMode);
    }
};

// The states of a paged report of `R` rows with `T` totals read by the filter `By` (ByPeriod or
// ByPeriodAndPaymentMode), and the types the holder needs of them: a report's side derives from
// it and adds what is its own.
template <typename R, typename T, typename By>
struct PagedReportStates : By {
    using Row = R;
    using Totals = T;
    struct Initial {
        bool operator==(const Initial&) const = default;
    };
    struct Loading {
        bool operator==(const Loading&) const = default;
    };
    using Loaded = typename By::template LoadedOf<R, T>;
    struct Error {
        QString message;
        bool operator==(const Error&) const = default;
    };
    using State = std::variant<Initial, Loading, Loaded, Error>;
};

} // namespace reports

// The holder of a report read a page at a time from its repository and exported whole: the
// latest load wins, a later page of the same filter reuses the count and totals of the first.
// `Side` names the report's types and what differs:
//   State, Loading, Loaded, Error, Row, Totals, Repository;
//   its filter (reports::ByPeriod or reports::ByPeriodAndPaymentMode);
//   section (the right it needs), fetchTag (the log tag of a load), readPage (the repository's
//   page query), makeDocument (the report's document), exportTexts().
template <typename Side>
class PagedReportCubit : public Cubit<typename Side::State> {
public:
    using Row = typename Side::Row;
    using Totals = typename Side::Totals;
    using Loaded = typename Side::Loaded;
    using Filter = typename Side::Filter;

    // Loads another page of the filter last loaded; nothing before a load.
    QCoro::Task<void> loadPage(int page);
    // The report as loaded, every row read again for its filter; none before a load.
    std::optional<reports::ReportDocument> document();
    // Every row of the filter loaded, with the count and totals; none before a load.
    std::optional<reports::ReportPage<Row, Totals>> allRows();
    // Exports every line of the report as loaded (XLSX, CSV or PDF, printed or saved).
    QCoro::Task<void> generatePdf(reports::ExportFlags flags, reports::ExportScreen screen = {});

protected:
    PagedReportCubit(typename Side::State initial, std::shared_ptr<typename Side::Repository> repository, QObject* parent)
        : Cubit<typename Side::State>(std::move(initial), parent)
        , m_repository(std::move(repository))
    {
    }

    // Loads `page` (from 0) of the filter; `known` (the count and totals of this same filter from
    // an earlier page) spares summing the whole filter again.
    QCoro::Task<void> fetchPage(Filter filter, int page, std::optional<reports::KnownSummary<Totals>> known);
    // Loads `page` (from 0) of the period's lines paid in `paymentMode` (none for all), of a report
    // read by period and payment mode.
    QCoro::Task<void> fetchPeriodAndModePage(std::optional<QDateTime> fromDate, std::optional<qint64> paymentMode,
                                             std::optional<QDateTime> toDate, int page)
        requires std::same_as<Filter, PeriodAndPaymentMode>
    {
        auto load = fetchPage(PeriodAndPaymentMode{reports::ReportPeriod{fromDate, toDate}, paymentMode}, page, std::nullopt);
        co_await std::move(load);
    }

    std::shared_ptr<typename Side::Repository> m_repository;
    reports::LoadSequence m_loads;
    QString m_companyId;
};
