/*
 * Reads one page of a report into the state and, for an export, reads the whole report again.
 * `Side` supplies the filter check, the repository query and the document, so the code here only
 * orders the steps. The loaded state is the source for everything later: another page, all rows
 * and the document take their filter from it and do nothing without it.
 */
#pragma once

// The definitions of PagedReportCubit; included by the one file of each report that instantiates
// it.

#include "cubit/reports/paged_report_cubit.h"
#include "repositories/reports/report_sql.h"
#include "generated/app_localizations.h"
#include "platform/logger/logger.h"

#include <algorithm>

template <typename Side>
QCoro::Task<void> PagedReportCubit<Side>::fetchPage(Filter filter, int page, std::optional<reports::KnownSummary<Totals>> known)
{
    const QString tag = QString::fromLatin1(Side::fetchTag);
    reports::LoadSteps steps;
    steps.section = Side::section;
    steps.logTag = tag;
    steps.loading = [this] { this->emitState(typename Side::Loading{}, true); };
    steps.failed = [this](const QString& message) { this->emitState(typename Side::Error{message}, true); };
    steps.run = [this, tag, filter, page, known] {
        const QString companyId = reports::requireCompanyId(loc("rsCompanyIdNotFound"));
        Side::check(filter);
        loggerDavuveZaz().info(tag + Side::logText(filter));
        // A negative page is read as page 0. The known count and totals are passed on only while
        // the session's company is the one of the last successful read; after a change of company
        // they would describe other data, so they are left out.
        const auto read = Side::template read<Side>(*m_repository, companyId, filter,
                                                    reports::PageRequest{std::max(0, page), reports::kReportPageSize},
                                                    companyId == m_companyId ? known : std::nullopt);
        loggerDavuveZaz().info(tag + QStringLiteral(" reports count:") + QString::number(read.rows.size()));
        m_companyId = companyId;
        this->emitState(Side::template loaded<Loaded>(read, filter), true);
    };
    auto load = reports::runLoad(this, &m_loads, std::move(steps));
    co_await std::move(load);
}

template <typename Side>
QCoro::Task<void> PagedReportCubit<Side>::loadPage(int page)
{
    const auto* loaded = std::get_if<Loaded>(&this->state());
    if (!loaded)
        co_return;
    // The copy keeps the filter and totals apart from the state, which the load replaces with
    // Loading.
    const Loaded current = *loaded;
    auto load = fetchPage(Side::template filterOf<Loaded>(current), page, reports::KnownSummary<Totals>{current.totalCount, current.totals});
    co_await std::move(load);
}

template <typename Side>
std::optional<reports::ReportPage<typename Side::Row, typename Side::Totals>> PagedReportCubit<Side>::allRows()
{
    const auto* loaded = std::get_if<Loaded>(&this->state());
    if (!loaded)
        return std::nullopt;
    // Reads for the company of the last successful load. No known summary is given, so the count
    // and totals shown on screen are not handed on to this read.
    return Side::template read<Side>(*m_repository, m_companyId, Side::template filterOf<Loaded>(*loaded), reports::PageRequest::all(),
                                     std::optional<reports::KnownSummary<Totals>>{});
}

template <typename Side>
std::optional<reports::ReportDocument> PagedReportCubit<Side>::document()
{
    const auto* loaded = std::get_if<Loaded>(&this->state());
    if (!loaded)
        return std::nullopt;
    // allRows() is empty only when the state is not Loaded, which was ruled out just above, so it
    // can be dereferenced.
    const auto all = *allRows();
    return Side::template document<Side>(all.rows, all.totals, Side::template filterOf<Loaded>(*loaded));
}

template <typename Side>
QCoro::Task<void> PagedReportCubit<Side>::generatePdf(reports::ExportFlags flags, reports::ExportScreen screen)
{
    auto run = reports::runExport(this, Side::section, [this] { return document(); }, flags, Side::exportTexts(), screen);
    co_await std::move(run);
}
