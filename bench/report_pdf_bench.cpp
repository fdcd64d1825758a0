/*
 * Measures how long two reports take to become PDF bytes, beside a bare grid of the same texts
 * that shows what the PDF writer alone costs. Rows are fetched first and held through shared
 * pointers, so both sides of a comparison work on identical data and no query falls inside the
 * timing. The design side lays the report out into a paged document and then renders it, while the
 * floor side paints cell by cell. The invoice path also reports how far memory rose at its peak.
 */
#include "bench_memory.h"
#include "bench_paths.h"
#include "report_bench.h"

#include "report_shop_data.h"

#include "repositories/day_book_report_repository.h"
#include "repositories/reports/invoice_report_repository.h"
#include "pdf_designs/kit/pdf_document.h"
#include "pdf_designs/report/day_book_report_pdf_design.h"
#include "pdf_designs/report/register_report_pdf_designs.h"

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>

// The invoice register of the first 15,000 bills (about 500 landscape pages), and the day book of
// the busiest day, each through its design, the page flow and the PDF writer, against the same
// cell texts drawn straight onto a PDF writer in a fixed grid. The rows are read before the timing.
namespace {

using bench_memory::memoryKb;
using bench_memory::resetPeak;

// Gives 17 texts for a bill, which has to agree with the 17 columns floorPdf asks for, as the grid
// sizes its cells from that number.
QStringList cellTexts(const InvoiceReportRow& r)
{
    using namespace report_pdf;
    return {QString::number(r.srNo),        r.invoiceNo,
            dateText(r.date),               r.displayName(),
            fixed2(r.quantity),             amountText(r.subtotal),
            amountText(r.cgst),             amountText(r.sgst),
            amountText(r.igst),             amountText(r.additionalCharges),
            amountText(r.chargesCgst),      amountText(r.chargesSgst),
            amountText(r.chargesIgst),      amountText(r.discount),
            amountText(r.taxableValue),     amountText(r.totalTax),
            amountText(r.totalValue)};
}

// The rows' cell texts drawn once each in a grid of `columns` fixed rows, page after page: the
// floor a report's design and page flow are measured against.
struct Grid {
    // Page, row height and inset are in points, as the writer is set to 72 dots per inch.
    QSizeF page;
    double fontSize;
    double rowHeight;
    int columns;
    // Space left free on all four sides of a cell, so it comes off the width and the height twice:
    // a row of 18 with an inset of 6 leaves 6 for the text.
    double inset;
};

// Paints the rows top to bottom and returns the finished PDF. `textsOf` turns one row into its
// cell texts and runs inside the timing, so formatting the numbers counts towards the floor too.
template <typename Rows, typename TextsOf>
QByteArray gridPdf(const Grid& g, const Rows& rows, TextsOf textsOf)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots per inch one painter unit is one point, which lets the grid's sizes be used as
    // coordinates unchanged.
    writer.setResolution(72);
    // ExactMatch keeps the size as given instead of snapping it to a standard page of nearly the
    // same size. Size and margins are set before the painter starts, so they hold from the first
    // page.
    writer.setPageSize(QPageSize(g.page, QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    pdfkit::TextStyle style;
    style.size = g.fontSize;
    p.setFont(style.font());
    // A border of 20 points stays free on each side. On the landscape page that leaves 801.89
    // across, about 47.2 for each of 17 columns, and a bottom limit of 575.28.
    const double width = g.page.width() - 40, rowH = g.rowHeight, top = 20, bottom = g.page.height() - 20;
    const double cell = width / g.columns;
    double y = top;
    for (const auto& r : rows) {
        // Tested before drawing, so a row is never split and a new page starts only when a row is
        // waiting for it. With rows of 18 the 30th ends at 560 and fits, while the 31st would end
        // at 578 and moves on: 30 rows a page.
        if (y + rowH > bottom) {
            writer.newPage();
            y = top;
        }
        const QStringList texts = textsOf(r);
        // Runs over the texts, not the columns, so more texts than columns would be drawn past the
        // right border.
        for (int c = 0; c < texts.size(); ++c)
            p.drawText(QRectF(20 + c * cell + g.inset, y + g.inset, cell - 2 * g.inset, rowH - 2 * g.inset), Qt::AlignVCenter | Qt::AlignLeft,
                       texts[c]);
        y += rowH;
    }
    // Ending the painter completes the PDF in the buffer, so it has to come before the bytes are
    // returned.
    p.end();
    return bytes;
}

// The invoice register's texts on landscape pages.
QByteArray floorPdf(const std::vector<InvoiceReportRow>& rows)
{
    // At 30 rows a page, 15,000 bills fill 500 pages.
    return gridPdf(Grid{QSizeF(841.89, 595.28), 7, 18, 17, 6}, rows, [](const InvoiceReportRow& r) { return cellTexts(r); });
}

// The day book's cell texts on portrait pages.
QByteArray dayBookFloorPdf(const DayBookReport& report)
{
    // Ten texts for ten columns. Rows of 25 put 32 entries on a page, the last ending at 820
    // against a limit of 821.89. An entry without a payment mode is drawn as "Cash".
    return gridPdf(Grid{QSizeF(595.28, 841.89), 8, 25, 10, 5}, report.entries, [](const DayBookTransactionItem& e) {
        using namespace report_pdf;
        return QStringList{dateText(e.date), e.voucherType, e.voucherNo, dayBookPartyText(e), e.voucherType,
                           e.paymentMode.value_or(QStringLiteral("Cash")), amountText(e.billAmount), debitCreditText(e.moneyOut),
                           debitCreditText(e.moneyIn), amountText(e.totalAmount)};
    });
}

// The day book of the shop's busiest day through its design, the page flow and the PDF writer.
void addDayBookPdfPath(report_bench::Context& context, const CompanyModel& company)
{
    auto dayBook = std::make_shared<DayBookReportRepository>(context.db);
    const QDate busiest = report_shop::busiestDay(*context.db);
    // Fetched once and shared by the design and the floor, so both draw the same entries.
    auto report = std::make_shared<DayBookReport>(dayBook->fetchDayBookReport(shop::kCompany, QDateTime(busiest, QTime(12, 0)), QString()));
    const report_pdf::PageHeading heading{company, QStringLiteral("Gujarat"), QStringLiteral("Day Book Report"),
                                          report_pdf::ReportTheme::current()};
    benchpaths::addPath(
        "report-pdf/day-book-busiest-day", 10,
        [report, heading] {
            return benchpaths::timed([&] {
                const pdfkit::PagedDocument doc = pdfkit::flow(report_pdf::dayBookReportPage(heading, *report));
                const QByteArray pdf = pdfkit::renderPdf(doc, QString());
                // Static, so the size line is printed in the first repetition only.
                static bool told = false;
                if (!told) {
                    std::fprintf(stderr, "report-pdf/day-book-busiest-day: %zu entries, %d pages, %lld bytes\n", report->entries.size(),
                                 doc.pageCount, static_cast<long long>(pdf.size()));
                    told = true;
                }
            });
        },
        [report] { return benchpaths::timed([&] { dayBookFloorPdf(*report); }); });
}

void addReportPdfPaths(report_bench::Context& context)
{
    // Leaves before the year's bills are read when neither path is wanted. Selecting either one is
    // enough to run the whole set-up below.
    if (!benchpaths::selected("report-pdf/invoice-500-pages") && !benchpaths::selected("report-pdf/day-book-busiest-day"))
        return;
    const std::shared_ptr<AppDatabase> db = context.db;
    auto invoices = std::make_shared<InvoiceReportRepository>(db);
    auto rows = std::make_shared<std::vector<InvoiceReportRow>>(
        invoices->getInvoiceReport(shop::kCompany, reports::ReportPeriod{context.start, context.today}));
    // Caps the register so its length does not grow with the shop; a shop with fewer bills keeps
    // them all and gets fewer pages.
    if (rows->size() > 15000)
        rows->resize(15000);
    // Done ahead of both paths, so preparing the fonts is not charged to the first timed run.
    pdfkit::ensureFonts();
    CompanyModel company;
    company.businessName = QStringLiteral("Bench Traders");
    company.location = QStringLiteral("Station Road, Surat");
    company.gstin = QStringLiteral("24ABCDE1234F1Z5");
    const report_pdf::PageHeading heading{company, QStringLiteral("Gujarat"), QStringLiteral("Invoice Report"),
                                          report_pdf::ReportTheme::current()};
    const report_pdf::Period period{context.start, context.today};
    benchpaths::addPath(
        "report-pdf/invoice-500-pages", 3,
        [rows, heading, period] {
            // The peak is reset before the starting figure is read, so that an earlier path's
            // higher peak does not count as growth here.
            resetPeak();
            const long before = memoryKb("VmRSS:");
            const double seconds = benchpaths::timed([&] {
                pdfkit::PageSetup setup;
                // Swaps the default page's sides to turn it. The new size is built from both old
                // values before it is assigned.
                setup.size = QSizeF(setup.size.height(), setup.size.width());
                const pdfkit::PagedDocument doc = pdfkit::flow(report_pdf::invoiceReportPage(heading, period, *rows), setup);
                const QByteArray pdf = pdfkit::renderPdf(doc, QString());
                static bool told = false;
                if (!told) {
                    std::fprintf(stderr, "report-pdf/invoice-500-pages: %zu rows, %d pages, %lld bytes\n", rows->size(), doc.pageCount,
                                 static_cast<long long>(pdf.size()));
                    told = true;
                }
            });
            // VmHWM is the highest resident size and VmRSS the current one, both in kB: from
            // 300,000 before to a peak of 812,000 is 512,000, printed as 500 MB. It is read after
            // the timing ends, so it adds nothing to the seconds.
            std::fprintf(stderr, "report-pdf/invoice-500-pages: peak memory growth %ld MB\n", (memoryKb("VmHWM:") - before) / 1024);
            return seconds;
        },
        [rows] { return benchpaths::timed([&] { floorPdf(*rows); }); });
    addDayBookPdfPath(context, company);
}

const bool kRegistered = report_bench::registerPaths("report-pdf", addReportPdfPaths);

} // namespace
