/*
 * Lays blocks out onto pages and writes the pages as PDF, either in one go or page after page
 * while a table is still growing. PageFlow keeps the current page and the height used on it, and
 * turns blocks into placements: a page, a rectangle and, for tables, a range of rows. paintPage
 * draws one page from its placements, and both renderPdf and PdfPageStream go through it. For a
 * growing table the order is addOpen, then appended rows with resume and paintComplete in turn,
 * then the stream's finish, which flows and paints what is left.
 */
#include "pdf_designs/kit/pdf_document.h"

#include "pdf_designs/kit/text_layer.h"

#include "platform/logger/logger.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace pdfkit {

// Copies the matches in the order they were placed, which is also the order paintPage draws them
// in.
std::vector<Placement> PagedDocument::onPage(int page) const
{
    std::vector<Placement> out;
    for (const auto& p : placements)
        if (p.page == page)
            out.push_back(p);
    return out;
}

// A table run gives the texts of its own rows, after those of the header rows if it draws them. A
// row sliced over several pages is listed in full on each of them.
QStringList PagedDocument::textsOnPage(int page) const
{
    QStringList out;
    for (const auto& p : onPage(page)) {
        auto* table = dynamic_cast<TableBlock*>(p.block.get());
        if (!table || p.rowFrom < 0) {
            out << allTexts(p.block);
            continue;
        }
        const auto& rows = table->rows();
        std::vector<int> shown;
        if (p.withHeader)
            for (int i = 0; i < table->headerRowCount(); ++i)
                shown.push_back(i);
        for (int i = p.rowFrom; i < p.rowTo; ++i)
            shown.push_back(i);
        for (int i : shown)
            for (const auto& c : rows[size_t(i)].cells)
                out << allTexts(c.block);
    }
    return out;
}

PageFlow::PageFlow(const PageSetup& setup)
{
    m_doc.setup = setup;
}

void PageFlow::newPage()
{
    ++m_page;
    m_used = 0;
}

// Ends a table still open before placing the block, so the content keeps its order. Tables may
// split between pages; another block goes whole onto one page.
void PageFlow::add(BlockPtr b)
{
    closeTable();
    if (m_keepBlocks)
        m_doc.blocks.push_back(b);
    if (!b)
        return;
    const PageSetup& setup = m_doc.setup;
    const double width = setup.contentWidth();
    const double pageH = setup.contentHeight();
    if (b->kind() == QLatin1String("break")) {
        if (m_used > 0)
            newPage();
        return;
    }
    auto table = std::dynamic_pointer_cast<TableBlock>(b);
    if (!table) {
        const double h = b->heightFor(width);
        // Blocks without height get no placement, so an optional part left out can't cause a page
        // break.
        if (h <= 0.0001)
            return;
        // The 0.01 point of slack keeps rounding in the summed heights from pushing out a block
        // that fits exactly. A block at the top of a page stays there whatever its height, as a
        // new page would give it no more room.
        if (m_used > 0 && m_used + h > pageH + 0.01)
            newPage();
        m_doc.placements.push_back({b, m_page, QRectF(setup.margins.left(), setup.margins.top() + m_used, width, h)});
        m_used += h;
        return;
    }
    m_table = table;
    m_tableOpen = false;
    // -1 marks a table whose flow has not begun; flowTable then starts at the first body row.
    m_next = -1;
    flowTable();
    m_table.reset();
}

void PageFlow::addOpen(std::shared_ptr<TableBlock> table)
{
    closeTable();
    if (m_keepBlocks)
        m_doc.blocks.push_back(table);
    m_table = std::move(table);
    m_tableOpen = true;
    m_next = -1;
    flowTable();
}

// To be called after rows were appended to the open table; does nothing when there is none.
void PageFlow::resume()
{
    if (m_table)
        flowTable();
}

void PageFlow::closeTable()
{
    if (!m_table)
        return;
    // With the flag cleared, flowTable no longer holds back the last run, so the remaining rows
    // are placed before the table is let go.
    m_tableOpen = false;
    flowTable();
    m_table.reset();
}

// The first row not yet placed, or -1 with no open table or one still waiting for its first body
// row.
int PageFlow::openTableNext() const
{
    return m_table ? m_next : -1;
}

// Can be entered again for the same table: m_next and m_first carry the position from call to
// call, and rows held back are simply gathered anew.
void PageFlow::flowTable()
{
    const PageSetup& setup = m_doc.setup;
    const double width = setup.contentWidth();
    const double pageH = setup.contentHeight();
    const double left = setup.margins.left();
    const double top = setup.margins.top();
    const BlockPtr b = m_table;
    TableBlock* table = m_table.get();
    // An open table without body rows yet waits for them (its widths are worked out with rows).
    if (m_tableOpen && int(table->rows().size()) <= table->headerRowCount())
        return;
    // A table: as many rows as fit; the header rows above the first run and, when the table
    // asks for it, above every continued run. An open table places a run only once the page is
    // full (or the table is closed), so its pages are those of the whole table.
    const auto widths = table->columnWidths(width);
    const auto& rows = table->rows();
    const int headers = table->headerRowCount();
    const double line = table->lineWidth();
    // One line on top, then each header row with the line below it: with 0.5 lines and rows of 12
    // and 10 this is 0.5 + 12.5 + 10.5 = 23.5.
    double headerH = line;
    for (int i = 0; i < headers; ++i)
        headerH += table->rowHeightAt(i, widths) + line;
    const int total = int(rows.size());
    if (m_next < 0) {
        m_next = headers;
        m_first = true;
    }
    // A closed table without body rows still shows its header; the empty row range makes the
    // placement draw nothing else.
    if (m_next >= total && m_first) {
        if (m_tableOpen)
            return;
        if (m_used > 0 && m_used + headerH > pageH)
            newPage();
        m_doc.placements.push_back({b, m_page, QRectF(left, top + m_used, width, headerH), headers, headers, true});
        m_used += headerH;
        m_first = false;
        return;
    }
    while (m_next < total) {
        const bool withHeader = m_first || table->repeatsHeader();
        // A run without header rows still needs the line along its top.
        const double head = withHeader ? headerH : line;
        const double firstRow = table->rowHeightAt(m_next, widths) + line;
        // The header and the first row of the run must fit together, so a header is not left alone
        // at the foot of a page.
        if (m_used > 0 && m_used + head + firstRow > pageH + 0.01)
            newPage();
        // Also taken when the row alone would fit but not with its header: on a 700 point page a
        // header of 300 gets a page to itself and a row of 500 follows in one slice. The check
        // above has already moved to an empty page.
        if (head + firstRow > pageH + 0.01) {
            // A row taller than a page: its slices go on page after page, nothing cut off.
            if (withHeader && headers > 0) {
                m_doc.placements.push_back({b, m_page, QRectF(left, top + m_used, width, headerH), headers, headers, true});
                newPage();
            }
            // firstRow holds the line below the row; the second line is the one above it.
            const double rowH = firstRow + line;
            double done = 0;
            while (done < rowH - 0.01) {
                const double slice = std::min(pageH, rowH - done);
                Placement pl{b, m_page, QRectF(left, top, width, slice), m_next, m_next + 1, false};
                // How far into the row the slice starts. With a page of 700 and a rowH of 1500,
                // the slices are 700, 700 and 100 high and start at 0, 700 and 1400; what follows
                // goes on below the last 100.
                pl.sliceTop = done;
                m_doc.placements.push_back(pl);
                done += slice;
                m_used = slice;
                if (done < rowH - 0.01)
                    newPage();
            }
            ++m_next;
            m_first = false;
            continue;
        }
        double h = head;
        int end = m_next;
        // The first row is taken unchecked, as it was found to fit above. With 100 used, a head of
        // 20, rows of 30 and a page of 200, two rows reach 180 and the third, at 210, ends the
        // run.
        while (end < total) {
            const double rh = table->rowHeightAt(end, widths) + line;
            if (end > m_next && m_used + h + rh > pageH + 0.01)
                break;
            if (end > m_next && h + rh > pageH + 0.01)
                break;
            h += rh;
            ++end;
        }
        // Nothing is recorded here, so the next call starts from the same row. A page break made
        // above is not repeated, since m_used is then 0.
        if (end >= total && m_tableOpen)
            return; // the run may take rows still to come
        m_doc.placements.push_back({b, m_page, QRectF(left, top + m_used, width, h), m_next, end, withHeader});
        m_used += h;
        m_next = end;
        m_first = false;
        if (m_next < total && m_used + line + table->rowHeightAt(m_next, widths) > pageH + 0.01)
            newPage();
    }
}

// Closes an open table and moves the document out, so the flow is spent afterwards. An empty flow
// still gives one page, and pages already taken out count in pageCount though their placements are
// gone.
PagedDocument PageFlow::finish()
{
    closeTable();
    m_doc.pageCount = m_page + 1;
    return std::move(m_doc);
}

// Moves the placements of earlier pages out, keeping the order in both lists, so a long document
// need not hold them all.
std::vector<Placement> PageFlow::takePagesBefore(int page)
{
    std::vector<Placement> out;
    std::vector<Placement> kept;
    for (Placement& p : m_doc.placements)
        (p.page < page ? out : kept).push_back(std::move(p));
    m_doc.placements = std::move(kept);
    return out;
}

PagedDocument flow(std::vector<BlockPtr> blocks, const PageSetup& setup)
{
    PageFlow f(setup);
    // The list is moved into the document whole at the end, so the flow need not gather it block
    // by block.
    f.keepBlocks(false);
    for (const auto& b : blocks)
        f.add(b);
    PagedDocument doc = f.finish();
    doc.blocks = std::move(blocks);
    return doc;
}

void paintPage(QPainter& p, const PagedDocument& doc, int page)
{
    p.fillRect(QRectF(QPointF(0, 0), doc.setup.size), Qt::white);
    for (const auto& pl : doc.onPage(page)) {
        auto* table = dynamic_cast<TableBlock*>(pl.block.get());
        if (table && pl.rowFrom >= 0 && pl.sliceTop >= 0) {
            p.save();
            p.setClipRect(pl.rect, Qt::IntersectClip);
            // Shifts the row up by the part already shown and lets the clip cut off the rest: for
            // a slice at 20 with sliceTop 700, the row is painted from -680.
            table->paintRows(p, pl.rect.translated(0, -pl.sliceTop), pl.rowFrom, pl.rowTo, false);
            p.restore();
        } else if (table && pl.rowFrom >= 0)
            table->paintRows(p, pl.rect, pl.rowFrom, pl.rowTo, pl.withHeader);
        else
            pl.block->paint(p, pl.rect);
    }
}

QByteArray renderPdf(const PagedDocument& doc, const QString& title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the writer before the buffer is closed and the bytes are
        // checked. The painter is declared after the writer, so it goes first, even when an
        // exception is thrown.
        QPdfWriter writer(&buffer);
        // At 72 dots per inch one painter unit is one point, so the placements' rectangles are
        // used unscaled.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(doc.setup.size, QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Orvane Pro"));
        QPainter painter;
        if (!painter.begin(&writer))
            throw std::runtime_error("the PDF writer could not start");
        for (int i = 0; i < doc.pageCount; ++i) {
            if (i > 0)
                writer.newPage();
            paintPage(painter, doc, i);
        }
        painter.end();
    }
    buffer.close();
    if (bytes.isEmpty())
        throw std::runtime_error("the PDF writer produced no data");
    return bytes;
}

// The writer does not own the device, which must outlive the stream.
PdfPageStream::PdfPageStream(QIODevice* device, const PageSetup& setup, const QString& title)
    : m_setup(setup)
    , m_writer(std::make_unique<QPdfWriter>(device))
    , m_painter(std::make_unique<QPainter>())
{
    m_writer->setResolution(72);
    m_writer->setPageSize(QPageSize(setup.size, QPageSize::Point, QString(), QPageSize::ExactMatch));
    m_writer->setPageMargins(QMarginsF(0, 0, 0, 0));
    m_writer->setTitle(title);
    m_writer->setCreator(QStringLiteral("Orvane Pro"));
    if (!m_painter->begin(m_writer.get()))
        throw std::runtime_error("the PDF writer could not start");
}

// Ends painting when finish was not reached, while the writer still exists.
PdfPageStream::~PdfPageStream()
{
    if (m_painter->isActive())
        m_painter->end();
}

void PdfPageStream::paint(const std::vector<Placement>& placements, int from, int to)
{
    PagedDocument pages;
    pages.setup = m_setup;
    pages.placements = placements;
    for (int page = from; page < to; ++page) {
        // The writer starts out with a first page, so a new one is begun just before later pages.
        // m_painted counts across calls, which must therefore pass pages in order and without
        // gaps.
        if (m_painted > 0)
            m_writer->newPage();
        paintPage(*m_painter, pages, page);
        ++m_painted;
    }
}

// Writes the pages before the flow's current one, which may still take content. With 2 pages
// painted and the flow on page 5, pages 2, 3 and 4 are written and their placements dropped from
// the flow.
void PdfPageStream::paintComplete(PageFlow& flow)
{
    const int upTo = flow.page();
    if (upTo <= m_painted)
        return;
    paint(flow.takePagesBefore(upTo), m_painted, upTo);
}

// Placements keep their page numbers from the whole document, so painting goes on at m_painted
// through the last page.
void PdfPageStream::finish(PageFlow& flow)
{
    PagedDocument rest = flow.finish();
    paint(rest.placements, m_painted, rest.pageCount);
    if (!m_painter->end())
        throw std::runtime_error("the PDF writer could not finish");
}

QString fontFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/fonts");
}

void ensureFonts()
{
    static bool loaded = false;
    if (loaded)
        return;
    struct FontFile {
        const char* name;
        bool required;
    };
    const FontFile files[] = {{"NotoSans-Regular.ttf", true},           {"NotoSans-Bold.ttf", true},
                              {"NotoSansGujarati-Regular.ttf", false},   {"NotoSansGujarati-Bold.ttf", false},
                              {"NotoSansDevanagari-Regular.ttf", false}, {"NotoSansDevanagari-Bold.ttf", false}};
    for (const auto& f : files) {
        const QString path = fontFolder() + QLatin1Char('/') + QLatin1String(f.name);
        const int id = QFile::exists(path) ? QFontDatabase::addApplicationFont(path) : -1;
        if (id < 0) {
            if (f.required)
                throw std::runtime_error(("font asset fonts/" + std::string(f.name) + " could not be loaded").c_str());
            loggerDavuveZaz().warning(QStringLiteral("Gujarati font not found, using fallback: ") + path);
            continue;
        }
        // Its twin without text, for the shaped glyphs of words that carry a text layer.
        addGlyphOnlyFace(path);
    }
    // Set after the whole list has gone through, so a required face that fails throws again on the
    // next call instead of being passed over.
    loaded = true;
}

} // namespace pdfkit
