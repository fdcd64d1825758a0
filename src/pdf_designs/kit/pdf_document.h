#pragma once

#include "pdf_designs/kit/pdf_blocks.h"

#include <QByteArray>
#include <QMarginsF>
#include <QSizeF>

#include <vector>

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
// Paints one page (white sheet, then its placements) with the page's top-left at (0, 0).
void paintPage(QPainter& p, const PagedDocument& doc, int page);
// The whole document as PDF bytes with embedded fonts. Throws std::runtime_error when the
// writer cannot paint.
QByteArray renderPdf(const PagedDocument& doc, const QString& title);

// Registers the program's font files (fonts/ next to the executable) once. Throws
// std::runtime_error naming the file when NotoSans-Regular.ttf or NotoSans-Bold.ttf cannot be
// loaded; the script faces are optional (logged when missing).
void ensureFonts();
// The folder holding the program's fonts.
QString fontFolder();

} // namespace pdfkit
