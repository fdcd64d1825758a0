#include "pdf_designs/kit/pdf_document.h"

#include "pdf_designs/kit/text_layer.h"

#include "utils/logger/logger.h"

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

std::vector<Placement> PagedDocument::onPage(int page) const
{
    std::vector<Placement> out;
    for (const auto& p : placements)
        if (p.page == page)
            out.push_back(p);
    return out;
}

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

PagedDocument flow(std::vector<BlockPtr> blocks, const PageSetup& setup)
{
    PagedDocument doc;
    doc.setup = setup;
    doc.blocks = blocks;
    const double width = setup.contentWidth();
    const double pageH = setup.contentHeight();
    const double left = setup.margins.left();
    const double top = setup.margins.top();
    int page = 0;
    double used = 0;
    auto newPage = [&] {
        ++page;
        used = 0;
    };
    for (const auto& b : blocks) {
        if (!b)
            continue;
        if (b->kind() == QLatin1String("break")) {
            if (used > 0)
                newPage();
            continue;
        }
        auto* table = dynamic_cast<TableBlock*>(b.get());
        if (!table) {
            const double h = b->heightFor(width);
            if (h <= 0.0001)
                continue;
            if (used > 0 && used + h > pageH + 0.01)
                newPage();
            doc.placements.push_back({b, page, QRectF(left, top + used, width, h)});
            used += h;
            continue;
        }
        // A table: as many rows as fit; the header rows above the first run and, when the table
        // asks for it, above every continued run.
        const auto widths = table->columnWidths(width);
        const auto& rows = table->rows();
        const int headers = table->headerRowCount();
        const double line = table->lineWidth();
        double headerH = line;
        for (int i = 0; i < headers; ++i)
            headerH += table->rowHeightAt(i, widths) + line;
        int next = headers;
        const int total = int(rows.size());
        if (next >= total) {
            if (used > 0 && used + headerH > pageH)
                newPage();
            doc.placements.push_back({b, page, QRectF(left, top + used, width, headerH), headers, headers, true});
            used += headerH;
            continue;
        }
        bool first = true;
        while (next < total) {
            const bool withHeader = first || table->repeatsHeader();
            const double head = withHeader ? headerH : line;
            const double firstRow = table->rowHeightAt(next, widths) + line;
            if (used > 0 && used + head + firstRow > pageH + 0.01)
                newPage();
            if (head + firstRow > pageH + 0.01) {
                // A row taller than a page: its slices go on page after page, nothing cut off.
                if (withHeader && headers > 0) {
                    doc.placements.push_back({b, page, QRectF(left, top + used, width, headerH), headers, headers, true});
                    newPage();
                }
                const double rowH = firstRow + line;
                double done = 0;
                while (done < rowH - 0.01) {
                    const double slice = std::min(pageH, rowH - done);
                    Placement pl{b, page, QRectF(left, top, width, slice), next, next + 1, false};
                    pl.sliceTop = done;
                    doc.placements.push_back(pl);
                    done += slice;
                    used = slice;
                    if (done < rowH - 0.01)
                        newPage();
                }
                ++next;
                first = false;
                continue;
            }
            double h = head;
            int end = next;
            while (end < total) {
                const double rh = table->rowHeightAt(end, widths) + line;
                if (end > next && used + h + rh > pageH + 0.01)
                    break;
                if (end > next && h + rh > pageH + 0.01)
                    break;
                h += rh;
                ++end;
            }
            doc.placements.push_back({b, page, QRectF(left, top + used, width, h), next, end, withHeader});
            used += h;
            next = end;
            first = false;
            if (next < total && used + line + table->rowHeightAt(next, widths) > pageH + 0.01)
                newPage();
        }
    }
    doc.pageCount = page + 1;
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
        QPdfWriter writer(&buffer);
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
    loaded = true;
}

} // namespace pdfkit
