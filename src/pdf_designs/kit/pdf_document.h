#pragma once

#include "pdf_designs/kit/pdf_blocks.h"

#include <QByteArray>
#include <QMarginsF>
#include <QSizeF>

#include <memory>
#include <vector>

class QIODevice;
class QPainter;
class QPdfWriter;

namespace pdfkit {

struct PageSetup {
    QSizeF size{595.28, 841.89}; // A4 portrait
    QMarginsF margins{20, 20, 20, 20};
    double contentWidth() const { return size.width() - margins.left() - margins.right(); }
    double contentHeight() const { return size.height() - margins.top() - margins.bottom(); }
};

// One block (or one run of a table's rows) placed on a page.
struct Placement {
    BlockPtr block;
    int page = 0;
    QRectF rect;
    // For a table: rows [rowFrom, rowTo) and whether its header rows are repeated above them.
    int rowFrom = -1;
    int rowTo = -1;
    bool withHeader = false;
    // A row taller than a page is cut into slices, one per page: the slice starts this far down
    // the row (-1: not a slice).
    double sliceTop = -1;
};

// The blocks of a document flowed onto pages: a block that does not fit on the rest of a page
// moves whole to the next one; a table breaks between rows (repeating its header rows when it
// asks to); a row taller than a page goes on over the next pages; a page break block starts a
// new page.
struct PagedDocument {
    PageSetup setup;
    std::vector<BlockPtr> blocks;
    std::vector<Placement> placements;
    int pageCount = 1;

    // The placements of one page.
    std::vector<Placement> onPage(int page) const;
    // Every text on one page, in placement order (table rows of that page only).
    QStringList textsOnPage(int page) const;
};

PagedDocument flow(std::vector<BlockPtr> blocks, const PageSetup& setup = {});

// The page flow fed a block at a time, as flow() lays out its blocks. A table may be added open
// and fed more rows later (TableBlock::appendRows, then resume()): its runs are placed only once
// a page is full or the table is closed, so its pages are those of the whole table. Every page
// before page() is complete and may be painted and taken away.
class PageFlow {
public:
    explicit PageFlow(const PageSetup& setup = {});
    // Keeps every block added in the document (on by default).
    void keepBlocks(bool keep) { m_keepBlocks = keep; }
    // Adds a block; an open table before it is closed.
    void add(BlockPtr block);
    // Adds a table whose rows go on coming.
    void addOpen(std::shared_ptr<TableBlock> table);
    // Places what rows appended to the open table allow.
    void resume();
    // The open table takes no more rows: its last run is placed.
    void closeTable();
    // The first row of the open table not placed yet (-1: no open table).
    int openTableNext() const;
    // The page being filled.
    int page() const { return m_page; }
    const PageSetup& setup() const { return m_doc.setup; }
    // The placements not taken yet.
    const std::vector<Placement>& placements() const { return m_doc.placements; }
    // The placements of the pages before `page`, taken out of the flow.
    std::vector<Placement> takePagesBefore(int page);
    // The laid-out document (the placements not taken); the flow is done.
    PagedDocument finish();

private:
    void newPage();
    void flowTable();

    PagedDocument m_doc;
    bool m_keepBlocks = true;
    int m_page = 0;
    double m_used = 0;
    std::shared_ptr<TableBlock> m_table;
    bool m_tableOpen = false;
    int m_next = -1;
    bool m_first = true;
};
// Paints one page (white sheet, then its placements) with the page's top-left at (0, 0).
void paintPage(QPainter& p, const PagedDocument& doc, int page);
// The whole document as PDF bytes with embedded fonts. Throws std::runtime_error when the
// writer cannot paint.
QByteArray renderPdf(const PagedDocument& doc, const QString& title);

// A PDF painted onto `device` a page at a time as a flow completes its pages (the pages renderPdf
// gives for the same flow). Throws std::runtime_error when the writer cannot paint.
class PdfPageStream {
public:
    PdfPageStream(QIODevice* device, const PageSetup& setup, const QString& title);
    ~PdfPageStream();
    PdfPageStream(const PdfPageStream&) = delete;
    PdfPageStream& operator=(const PdfPageStream&) = delete;

    // Paints the flow's complete pages (those before its page()) and takes them out of it.
    void paintComplete(PageFlow& flow);
    // Finishes the flow, paints every page left and ends the file.
    void finish(PageFlow& flow);
    int pagesPainted() const { return m_painted; }

private:
    void paint(const std::vector<Placement>& placements, int from, int to);

    PageSetup m_setup;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    int m_painted = 0;
};

// Registers the program's font files (fonts/ next to the executable) once. Throws
// std::runtime_error naming the file when NotoSans-Regular.ttf or NotoSans-Bold.ttf cannot be
// loaded; the script faces are optional (logged when missing).
void ensureFonts();
// The folder holding the program's fonts.
QString fontFolder();

} // namespace pdfkit
