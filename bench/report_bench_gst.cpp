// The GST reports on the busy shop: GSTR-1 and the rate-wise report, a month and the year, each
// against its own statements run plainly.
#include "bench_memory.h"
#include "bench_paths.h"
#include "report_bench.h"

#include "cubit/reports/gstr1_report_cubit.h"
#include "repositories/gst_rate_report_repository.h"
#include "repositories/gstr1_report_repository.h"
#include "models/reports_model/report_page.h"
#include "services/reports/gstr1_report_stream.h"
#include "services/reports/report_sheet_frame.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <functional>
#include <set>
#include <string>

namespace {

using bench_memory::withPeak;

// Runs `work`; a file the program refuses (a worksheet cannot hold a full shop's year) is said
// once, as the program says it, instead of ending the run.
void refusedOnce(const std::string& name, const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        static std::set<std::string> said;
        if (said.insert(name).second)
            std::fprintf(stderr, "%s: refused: %s\n", name.c_str(), e.what());
    }
}

// The year's GSTR-1 file, the whole report laid out at once (as before streaming) and written a
// page of documents at a time, each against the statements it ran, replayed plainly.
void addGstr1ExportPaths(report_bench::Context& c, const std::shared_ptr<Gstr1ReportRepository>& gstr1, const QDate& first,
                         const QDate& last)
{
    auto dir = std::make_shared<QTemporaryDir>();
    CompanyModel company;
    company.id = shop::kCompany;
    company.businessName = QStringLiteral("Bench Traders");
    company.gstin = QStringLiteral("24ABCDE1234F1Z5");
    const reports::Gstr1Period year{std::nullopt, first.month(), first.year(), last.month(), last.year()};
    for (const reports::ReportFileFormat format : {reports::ReportFileFormat::csv, reports::ReportFileFormat::xlsx}) {
        const std::string kind = format == reports::ReportFileFormat::csv ? "CSV" : "XLSX";
        const std::string whole = "GSTR-1 export, the year, " + kind + " (whole report)";
        benchpaths::addReadPath(*c.db, c.plain, whole, 1, [=] {
            refusedOnce(whole, [&] { withPeak(whole, [&] {
                Gstr1ReportLoaded loaded;
                loaded.report = gstr1->fetchGstr1Report(shop::kCompany, std::nullopt, year.fromMonth, year.fromYear, year.toMonth, year.toYear);
                const reports::ReportDocument document = Gstr1ReportCubit::documentOf(loaded);
                const sheets::SheetContext context = reports::ReportSheetWriter::contextOf(company, document, 0);
                const QByteArray bytes = reports::ReportSheetWriter::build(*reports::reportSheetEntry(ReportType::gstr1), context, document, format);
                QFile out(dir->filePath(QStringLiteral("whole")));
                if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
                    std::fprintf(stderr, "%s: the file could not be written\n", whole.c_str());
            }); });
        });
        const std::string streamed = "GSTR-1 export, the year, " + kind + " (streamed)";
        benchpaths::addReadPath(*c.db, c.plain, streamed, 1, [=] {
            refusedOnce(streamed, [&] { withPeak(streamed, [&] {
                auto stream = reports::openGstr1Stream(*gstr1, shop::kCompany, year, company, format);
                QFile out(dir->filePath(QStringLiteral("streamed")));
                if (!out.open(QIODevice::WriteOnly))
                    return;
                while (stream->writeNext(out)) {
                }
            }); });
        });
    }
    // What the screen waits for before its bar moves: the documents read and the first page written.
    benchpaths::addReadPath(*c.db, c.plain, "GSTR-1 export, the year: first page", 5, [=] {
        refusedOnce("GSTR-1 export, the year: first page", [&] {
            auto stream = reports::openGstr1Stream(*gstr1, shop::kCompany, year, company, reports::ReportFileFormat::xlsx);
            QFile out(dir->filePath(QStringLiteral("first")));
            if (!out.open(QIODevice::WriteOnly))
                return;
            stream->writeNext(out); // the head
            stream->writeNext(out); // the first page of bills
        });
    });
}

void addGstPaths(report_bench::Context& c)
{
    auto gstr1 = std::make_shared<Gstr1ReportRepository>(c.db);
    auto rates = std::make_shared<GstRateReportRepository>(c.db);
    const QDate first = c.start.date();
    const QDate month = first.addMonths(6); // a busy month in the middle of the year
    const QDate last = first.addMonths(11);
    const QDateTime monthFrom(QDate(month.year(), month.month(), 1), QTime(0, 0));
    const QDateTime monthTo(QDate(month.year(), month.month(), 1).addMonths(1).addDays(-1), QTime(23, 59, 59));
    const QDateTime yearFrom(QDate(first.year(), first.month(), 1), QTime(0, 0));
    const QDateTime yearTo(QDate(last.year(), last.month(), 1).addMonths(1).addDays(-1), QTime(23, 59, 59));

    // What the rows cover, once, so that a figure can be read against its size.
    if (benchpaths::selected("GSTR-1, the year")) {
        const Gstr1Report year = gstr1->fetchGstr1Report(shop::kCompany, std::nullopt, first.month(), first.year(), last.month(), last.year());
        std::fprintf(stderr, "GSTR-1 of the year: %zu sale rows, %zu return rows, %lld warnings\n", year.saleLines.size(),
                     year.saleReturnLines.size(), static_cast<long long>(year.warnings.size()));
    }

    auto readPath = [&](const std::string& name, int repetitions, std::function<void()> work) {
        benchpaths::addReadPath(*c.db, c.plain, name, repetitions, std::move(work));
    };
    readPath("GSTR-1, a month", 10,
             [=] { gstr1->fetchGstr1Report(shop::kCompany, std::nullopt, month.month(), month.year(), month.month(), month.year()); });
    readPath("GSTR-1, the year", 3,
             [=] { gstr1->fetchGstr1Report(shop::kCompany, std::nullopt, first.month(), first.year(), last.month(), last.year()); });
    // What the screen reads to open the year: the totals, each tab's row count, the first page of each tab.
    readPath("GSTR-1, the year: first page and totals (screen read)", 5, [=] {
        auto pages = gstr1->openRowPages(shop::kCompany, std::nullopt, first.month(), first.year(), last.month(), last.year());
        pages->unreadableDocuments();
        pages->saleRows();
        pages->returnRows();
        pages->saleRowsAt(0, reports::kReportPageSize);
        pages->returnRowsAt(0, reports::kReportPageSize);
    });
    readPath("GSTR-1, the year: a later page of sales (screen read)", 5, [=] {
        auto pages = gstr1->openRowPages(shop::kCompany, std::nullopt, first.month(), first.year(), last.month(), last.year());
        pages->saleRowsAt(pages->saleRows() / 2, reports::kReportPageSize);
    });
    readPath("GSTR-1 totals, the year", 10,
             [=] { gstr1->fetchGstr1Totals(shop::kCompany, std::nullopt, first.month(), first.year(), last.month(), last.year()); });
    readPath("GST rates, a month", 10, [=] { rates->fetchGstRateReport(shop::kCompany, monthFrom, monthTo); });
    readPath("GST rates, the year", 10, [=] { rates->fetchGstRateReport(shop::kCompany, yearFrom, yearTo); });
    // The period the report screen is set to: from the year's first day to the end of today (a
    // part-month at the end, where the row above takes whole months).
    const QDateTime screenFrom(c.start.date(), QTime(0, 0));
    const QDateTime screenTo(c.today.date(), QTime(23, 59, 59));
    readPath("GST rates, the screen's year", 10, [=] { rates->fetchGstRateReport(shop::kCompany, screenFrom, screenTo); });
    addGstr1ExportPaths(c, gstr1, first, last);
}

const bool kRegistered = report_bench::registerPaths("gst", addGstPaths);

} // namespace
