/*
 * Writes the GSTR-1 report to a device step by step, so that its rows need not all be in memory at
 * once. openGstr1Stream opens the row pages, checks the months and picks the CSV, XLSX or PDF
 * stream. The shared base class then moves through head, sales, returns and tail, one step per
 * writeNext call, and the format classes fill in each step. Tax sums are gathered page by page for
 * the totals row of each table. The CSV goes out as it is made, the PDF through a page stream on
 * the same device, and the workbook only in the tail.
 */
#include "services/reports/gstr1_report_stream.h"

#include "repositories/state_repository.h"
#include "generated/app_localizations.h"
#include "pdf_designs/kit/pdf_document.h"
#include "pdf_designs/report/gstr1_report_pdf_design.h"
#include "services/reports/report_sources.h"
#include "services/reports/report_pdf_frame.h"
#include "services/reports/report_sheet_frame.h"
#include "sheet_designs/report/gstr1_sheet_design.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <stdexcept>

namespace reports {

namespace {

// The document the frames name and describe the file by (no rows: they are streamed).
ReportDocument headingDocument(const Gstr1Report& report)
{
    ReportDocument doc;
    doc.type = ReportType::gstr1;
    doc.stem = QStringLiteral("gstr1_report_");
    doc.landscape = true;
    doc.from = report.periodStart();
    // One second before periodEnd(), so that the last day shown lies inside the period: an end of
    // 1 April 00:00 gives 31 March 23:59:59.
    doc.to = report.periodEnd().addSecs(-1);
    doc.source = report;
    return doc;
}

void writeAll(QIODevice& out, const QByteArray& bytes)
{
    // A short write counts as a failure too, so a file cut off by a full disk is not taken for a
    // complete one.
    if (!bytes.isEmpty() && out.write(bytes) != bytes.size())
        throw std::runtime_error(("the file could not be written: " + out.errorString()).toStdString());
}

// The phases every GSTR-1 file goes through.
enum class Phase { head, sales, returns, tail, done };

// Keeps the order of the file in one place: a subclass says what a part looks like, never when it
// comes. The end steps run even when a table had no rows, so an empty period still gets its
// totals.
class Gstr1Stream : public ReportFileStream {
public:
    // `growing`: the pages start at one document and double up to `documentsPerPage`, for a file
    // whose content does not depend on where its pages end (CSV, XLSX): its first rows are written
    // as soon as the screen's first page is read, its later pages as large as before.
    Gstr1Stream(std::unique_ptr<Gstr1RowPages> pages, std::size_t documentsPerPage, bool growing)
        : m_pages(std::move(pages))
        , m_perPage(std::max<std::size_t>(1, documentsPerPage))
        , m_growing(growing)
    {
    }
    // Progress is counted in documents, not in rows or bytes, since one document can give several
    // rows.
    qint64 done() const override { return m_pages->documentsRead(); }
    qint64 total() const override { return m_pages->documents(); }

    // Does one step and answers whether to call again. True does not mean that bytes were written:
    // the XLSX stream leaves `out` untouched until the tail. After the first false, further calls
    // do nothing and answer false again.
    bool writeNext(QIODevice& out) override
    {
        switch (m_phase) {
        case Phase::head:
            head(out);
            m_phase = Phase::sales;
            return true;
        case Phase::sales: {
            std::vector<Gstr1SaleItem> rows;
            if (m_pages->nextSales(pageDocuments(), rows)) {
                sales(out, rows);
                return true;
            }
            // No page was left, so this step closes the sales table. The first returns are read on
            // the next call.
            salesEnd(out);
            m_phase = Phase::returns;
            return true;
        }
        case Phase::returns: {
            std::vector<Gstr1SaleReturnItem> rows;
            if (m_pages->nextReturns(pageDocuments(), rows)) {
                returns(out, rows);
                return true;
            }
            returnsEnd(out);
            m_phase = Phase::tail;
            return true;
        }
        case Phase::tail:
            // The phase stays at tail while tail() answers true, so the end of a file can take
            // many calls.
            if (tail(out))
                return true;
            m_phase = Phase::done;
            return false;
        case Phase::done: return false;
        }
        return false;
    }

protected:
    const Gstr1Report& report() const { return m_pages->report(); }
    virtual void head(QIODevice& out) = 0;
    virtual void sales(QIODevice& out, const std::vector<Gstr1SaleItem>& rows) = 0;
    virtual void salesEnd(QIODevice& out) = 0;
    virtual void returns(QIODevice& out, const std::vector<Gstr1SaleReturnItem>& rows) = 0;
    virtual void returnsEnd(QIODevice& out) = 0;
    // The end of the file, a part at a time; false once nothing is left.
    virtual bool tail(QIODevice&) { return false; }

private:
    // The documents of the next page (each asked once per page).
    std::size_t pageDocuments()
    {
        // With a limit of 100 the pages ask for 1, 2, 4 and so on up to 64 documents, then 100
        // each time. The size is not reset between sales and returns, so the returns go on from
        // the size the sales reached. Doubling stops at the limit, so m_page cannot grow without
        // end.
        if (!m_growing || m_page >= m_perPage)
            return m_perPage;
        const std::size_t documents = m_page;
        m_page *= 2;
        return documents;
    }

    std::unique_ptr<Gstr1RowPages> m_pages;
    std::size_t m_perPage;
    bool m_growing;
    std::size_t m_page = 1; // the next page's documents while they grow
    Phase m_phase = Phase::head;
};

// The text of each step is gathered in m_csv and written out before the step ends, so memory use
// follows the page size and not the length of the report.
class Gstr1CsvStream : public Gstr1Stream {
public:
    Gstr1CsvStream(std::unique_ptr<Gstr1RowPages> pages, std::size_t perPage, sheets::SheetContext context, bool byteOrderMark)
        : Gstr1Stream(std::move(pages), perPage, true)
        , m_context(std::move(context))
        , m_byteOrderMark(byteOrderMark)
    {
    }

private:
    void flush(QIODevice& out) { writeAll(out, m_csv.take().toUtf8()); }
    void head(QIODevice& out) override
    {
        report_sheets::gstr1CsvHead(m_context, report(), m_csv);
        // The mark must be the first bytes of the file. The head is already in m_csv by now, but
        // nothing reaches the device before flush(), so the order holds.
        if (m_byteOrderMark)
            writeAll(out, QByteArray("\xEF\xBB\xBF"));
        flush(out);
    }
    void sales(QIODevice& out, const std::vector<Gstr1SaleItem>& rows) override
    {
        report_sheets::gstr1CsvLines(m_csv, rows, m_sums);
        flush(out);
    }
    void salesEnd(QIODevice& out) override
    {
        report_sheets::gstr1CsvSalesEnd(report(), m_sums, m_csv);
        // Sales and returns share m_sums. It is cleared after the sales totals have used it, or
        // the returns totals would include the sales.
        m_sums = {};
        flush(out);
    }
    void returns(QIODevice& out, const std::vector<Gstr1SaleReturnItem>& rows) override
    {
        report_sheets::gstr1CsvLines(m_csv, rows, m_sums);
        flush(out);
    }
    void returnsEnd(QIODevice& out) override
    {
        report_sheets::gstr1CsvReturnsEnd(report(), m_sums, m_csv);
        flush(out);
    }

    sheets::SheetContext m_context;
    bool m_byteOrderMark;
    sheets::CsvText m_csv{true};
    report_sheets::Gstr1LineSums m_sums;
};

// Rows go into the workbook through m_sheet during the head, sales and returns steps, and `out`
// gets its first bytes in the tail.
class Gstr1XlsxStream : public Gstr1Stream {
public:
    Gstr1XlsxStream(std::unique_ptr<Gstr1RowPages> pages, std::size_t perPage, sheets::SheetContext context)
        : Gstr1Stream(std::move(pages), perPage, true)
        , m_context(std::move(context))
        , m_sheet(QStringLiteral("GSTR 1 Report"))
    {
    }

private:
    // A part of rows from 1, placed at the next row of the sheet; answers the rows it took.
    template <typename Fill>
    void part(Fill fill)
    {
        sheets::Sheet piece;
        // `fill` starts at row 1 of its own piece and answers the row after its last one. For 50
        // rows it answers 51, so m_row moves on by 50; a piece without rows answers 1 and moves
        // nothing.
        const int after = fill(piece);
        m_sheet.write(piece, m_row);
        m_row += after - 1;
    }
    void head(QIODevice&) override
    {
        sheets::Sheet piece;
        // The head starts at row 1 of the sheet itself, so the row it answers is used as it is,
        // without the shift that part() makes.
        m_row = report_sheets::gstr1SheetHead(m_context, report(), piece);
        m_sheet.write(piece, 1);
    }
    void sales(QIODevice&, const std::vector<Gstr1SaleItem>& rows) override
    {
        part([&](sheets::Sheet& s) { return report_sheets::gstr1SheetLines(s, 1, rows, m_sums); });
    }
    void salesEnd(QIODevice&) override
    {
        part([&](sheets::Sheet& s) { return report_sheets::gstr1SheetSalesEnd(s, 1, report(), m_sums); });
        m_sums = {};
    }
    void returns(QIODevice&, const std::vector<Gstr1SaleReturnItem>& rows) override
    {
        part([&](sheets::Sheet& s) { return report_sheets::gstr1SheetLines(s, 1, rows, m_sums); });
    }
    void returnsEnd(QIODevice&) override
    {
        sheets::Sheet piece;
        report_sheets::gstr1SheetReturnsEnd(piece, 1, report(), m_sums);
        m_sheet.write(piece, m_row);
        // Done once all rows are in, so the widths can take account of the whole sheet.
        m_sheet.fitColumns(report_sheets::kGstr1SheetColumns);
    }
    // The workbook is made whole in its private folder, then copied into the file a part at a time.
    bool tail(QIODevice& out) override
    {
        // The first call closes the workbook and opens the result; m_written then keeps its read
        // position between calls. No row can be added after this point.
        if (!m_written) {
            m_written.emplace(m_sheet.close());
            if (!m_written->open(QIODevice::ReadOnly))
                throw std::runtime_error(("the workbook could not be read back: " + m_written->errorString()).toStdString());
        }
        // At most 4 MiB per call. A workbook of 10 MiB goes out as 4, 4 and 2, and the fourth call
        // reads nothing and ends the file.
        const QByteArray chunk = m_written->read(4 << 20);
        if (chunk.isEmpty()) {
            // read() gives an empty array both at the end of the file and on an error, so the
            // error state has to be asked before the file is called complete.
            if (m_written->error() != QFileDevice::NoError)
                throw std::runtime_error(("the workbook could not be read back: " + m_written->errorString()).toStdString());
            return false;
        }
        writeAll(out, chunk);
        return true;
    }

    sheets::SheetContext m_context;
    sheets::SheetStream m_sheet;
    int m_row = 1;
    report_sheets::Gstr1LineSums m_sums;
    // Declared after m_sheet, so it is destroyed first and the file is closed before the sheet
    // stream goes.
    std::optional<QFile> m_written;
};

// Three objects work together: m_flow lays blocks out on pages, m_pdf paints the pages onto the
// device, and m_table is the open table that both this class and the flow refer to while rows are
// added. The device given to head() is the one painted to throughout, so it must stay the same and
// stay open until returnsEnd() or release().
class Gstr1PdfStream : public Gstr1Stream {
public:
    Gstr1PdfStream(std::unique_ptr<Gstr1RowPages> pages, std::size_t perPage, report_pdf::PageHeading heading, pdfkit::PageSetup setup)
        // The first page settles the tables' column widths: its pages keep their size.
        : Gstr1Stream(std::move(pages), perPage, false)
        , m_heading(std::move(heading))
        , m_flow(setup)
    {
        m_flow.keepBlocks(false);
    }

    void release() override
    {
        // Drops the page stream, which was given a pointer to the output device, so that a stream
        // abandoned half way no longer holds on to it.
        m_pdf.reset();
        m_table.reset();
    }

private:
    void painted()
    {
        // Painting comes first, since only then is it known which placements are still waiting.
        m_pdf->paintComplete(m_flow);
        // The rows on painted pages are let go.
        int upTo = m_flow.openTableNext();
        // Rows may be let go only up to the first one that a waiting placement still needs. If the
        // next row to lay out is 120 and placements of this table start at rows 80 and 100, the
        // limit is 80. Placements of other blocks, or with a negative rowFrom, do not count.
        for (const pdfkit::Placement& p : m_flow.placements())
            if (p.block == m_table && p.rowFrom >= 0)
                upTo = std::min(upTo, p.rowFrom);
        if (m_table && upTo > 0)
            m_table->releaseRows(upTo);
    }
    void head(QIODevice& out) override
    {
        // Made here and not in the constructor because the device is known only from the first
        // writeNext call.
        m_pdf = std::make_unique<pdfkit::PdfPageStream>(&out, m_flow.setup(), QString());
        for (pdfkit::BlockPtr& b : report_pdf::gstr1PageHead(m_heading, report()))
            m_flow.add(std::move(b));
        m_table = report_pdf::gstr1SalesTable(m_heading);
        // The table is added open, while it has no data rows yet; rows() appends to it and the
        // flow carries on from where it stopped.
        m_flow.addOpen(m_table);
        painted();
    }
    // The first page of a table settles its column widths, over its rows and a totals row of the
    // period's own totals (as the whole table measures its Totals row).
    template <typename Row>
    void rows(const std::vector<Row>& lines, bool returns)
    {
        // Has to be asked before the append below, while the table holds no more than its header
        // rows.
        const bool first = m_table->rows().size() <= std::size_t(m_table->headerRowCount());
        m_table->appendRows(report_pdf::gstr1Rows(lines, m_sums));
        if (first) {
            const Gstr1TaxTotals& t = returns ? report().returnTax : report().saleTax;
            // m_sums covers only the rows read so far, while the final totals can be much wider,
            // say 12,34,567.00 against 950.00. Measuring with the period's totals keeps the last
            // row from outgrowing columns that are already painted.
            const report_pdf::Gstr1PdfSums periodSums{t.igst, t.cgst, t.sgst};
            m_table->settleWidths(m_flow.setup().contentWidth(),
                                  {returns ? report_pdf::gstr1ReturnsTotals(m_heading, report(), periodSums)
                                           : report_pdf::gstr1SalesTotals(m_heading, report(), periodSums)});
        }
        // Layout goes on only after the widths are settled, because the width of a column decides
        // how its text wraps and so how tall the rows are.
        m_flow.resume();
        painted();
    }
    void sales(QIODevice&, const std::vector<Gstr1SaleItem>& lines) override { rows(lines, false); }
    void returns(QIODevice&, const std::vector<Gstr1SaleReturnItem>& lines) override { rows(lines, true); }
    void salesEnd(QIODevice&) override
    {
        // The totals row must be appended before closeTable(), and the sums cleared only after it
        // has used them. The returns table then takes over m_table and starts with sums of zero.
        m_table->appendRows({report_pdf::gstr1SalesTotals(m_heading, report(), m_sums)});
        m_flow.closeTable();
        m_sums = {};
        for (pdfkit::BlockPtr& b : report_pdf::gstr1BetweenTables())
            m_flow.add(std::move(b));
        m_table = report_pdf::gstr1ReturnsTable(m_heading);
        m_flow.addOpen(m_table);
        painted();
    }
    void returnsEnd(QIODevice&) override
    {
        m_table->appendRows({report_pdf::gstr1ReturnsTotals(m_heading, report(), m_sums)});
        m_flow.closeTable();
        m_table.reset();
        // finish() takes the place of painted() here: no more rows will come, so the last page can
        // be completed as well.
        m_pdf->finish(m_flow);
    }

    report_pdf::PageHeading m_heading;
    pdfkit::PageFlow m_flow;
    std::unique_ptr<pdfkit::PdfPageStream> m_pdf;
    std::shared_ptr<pdfkit::TableBlock> m_table;
    report_pdf::Gstr1PdfSums m_sums;
};

QString stateNameOf(const CompanyModel& company)
{
    return report_sources::stateName(company);
}

} // namespace

// Picks the stream for the format. Everything needed from `pages` (the months, the heading, the
// row counts) is read before the pages are moved into the stream, after which the local pointer is
// empty.
std::unique_ptr<ReportFileStream> openGstr1Stream(Gstr1ReportRepository& repository, const QString& companyId, const Gstr1Period& period,
                                                  const CompanyModel& company, ReportFileFormat format, std::size_t documentsPerPage)
{
    std::unique_ptr<Gstr1RowPages> pages =
        repository.openRowPages(companyId, period.customerId, period.fromMonth, period.fromYear, period.toMonth, period.toYear);
    // The months are named before anything is written (a month outside 1 to 12 fails the file).
    report_pdf::gstr1MonthName(pages->report().fromMonth);
    report_pdf::gstr1MonthName(pages->report().toMonth);
    const ReportDocument heading = headingDocument(pages->report());
    switch (format) {
    case ReportFileFormat::csv: {
        const ReportSheetEntry* entry = reportSheetEntry(ReportType::gstr1);
        return std::make_unique<Gstr1CsvStream>(std::move(pages), documentsPerPage,
                                                ReportSheetWriter::contextOf(company, heading, QDateTime::currentMSecsSinceEpoch()),
                                                entry ? entry->csvByteOrderMark : false);
    }
    case ReportFileFormat::xlsx:
        // A period with more rows than a worksheet holds is refused before anything is written
        // (the tabs' rows are counted from the GST sums), not when the sheet runs over.
        ReportSheetWriter::refuseOverflow(pages->saleRows() + pages->returnRows());
        return std::make_unique<Gstr1XlsxStream>(std::move(pages), documentsPerPage,
                                                 ReportSheetWriter::contextOf(company, heading, QDateTime::currentMSecsSinceEpoch()));
    case ReportFileFormat::pdf: {
        pdfkit::ensureFonts();
        const ReportPdfEntry* entry = reportPdfEntry(ReportType::gstr1);
        report_pdf::PageHeading h{company, stateNameOf(company), loc(entry ? entry->titleKey : "rpd2TitleGstr1"),
                                  report_pdf::ReportTheme::current()};
        pdfkit::PageSetup setup;
        // Swapping width and height turns the page to landscape. A missing entry counts as
        // landscape, just as the title above has its own default key.
        if (!entry || entry->landscape)
            setup.size = QSizeF(setup.size.height(), setup.size.width());
        return std::make_unique<Gstr1PdfStream>(std::move(pages), documentsPerPage, std::move(h), setup);
    }
    }
    // Reached only by a value outside the three formats, as each case above returns.
    throw std::runtime_error("unknown file format");
}

// Bundles what a caller needs to save the report in any format. The lambdas hold the shared
// pointers and the period by value, so they can run long after this function has returned, and
// each call of `open` starts a new stream with its own pages.
StreamedReport gstr1StreamedReport(std::shared_ptr<Gstr1ReportRepository> repository, std::shared_ptr<ReportFileWriter> writer,
                                   QString companyId, Gstr1Period period)
{
    StreamedReport r;
    r.open = [repository, companyId, period](const CompanyModel& company, ReportFileFormat format) {
        return openGstr1Stream(*repository, companyId, period, company, format);
    };
    // A file name is asked for without opening the report, so the document carries only its type
    // and an empty Gstr1Report, and no rows are read.
    r.fileName = [](ReportFileFormat format, qint64 epochMs) {
        ReportDocument doc;
        doc.type = ReportType::gstr1;
        doc.source = Gstr1Report{};
        if (format == ReportFileFormat::pdf) {
            const ReportPdfEntry* e = reportPdfEntry(ReportType::gstr1);
            return ReportPdfWriter::fileName(*e, doc, epochMs);
        }
        return ReportSheetWriter::fileName(*reportSheetEntry(ReportType::gstr1), doc, format, epochMs);
    };
    // The wording is left to the shared writer, so a failed stream reads like the failure of any
    // other report.
    r.failureText = [writer](ReportFileFormat format, const QString& cause) {
        ReportDocument doc;
        doc.type = ReportType::gstr1;
        doc.source = Gstr1Report{};
        return writer->failureText(doc, format, cause);
    };
    return r;
}

} // namespace reports
