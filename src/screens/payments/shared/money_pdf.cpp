/*
 * Draws a tabular document on A4 pages, either into PDF bytes or on a printer. render() and
 * print() each set up a device and hand it to the same paint(), which works in points scaled to
 * that device, so both outputs share one layout. writeFile() stores what render() returns, and
 * safeFilePart() cleans text for use in a file name.
 */
#include "screens/payments/shared/money_pdf.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

#include <stdexcept>

namespace {

QString fontFamily()
{
    // The family is looked up once and kept for the whole run, so a font registered after the
    // first call is not noticed.
    static const QString family = [] {
        for (const QString& f : QFontDatabase::families()) {
            if (f == QStringLiteral("Noto Sans"))
                return f;
        }
        return QStringLiteral("Sans Serif");
    }();
    return family;
}

// Draws the document page by page on `device`, whose resolution is `dpi`.
void paint(QPainter& p, QPagedPaintDevice& device, const MoneyPdfDocument& doc)
{
    const QRect page = p.viewport();
    const int margin = int(device.logicalDpiX() * 20.0 / 72.0);
    const QRect area = page.adjusted(margin, margin, -margin, -margin);
    // Converts points to device pixels, cutting off the fraction: at 300 dpi pt(16) is 16 * 300 /
    // 72 = 66. Fixed pixel numbers would change size with the device's resolution.
    const auto pt = [&](double points) { return int(points * device.logicalDpiY() / 72.0); };
    QFont regular(fontFamily());
    regular.setPointSizeF(9);
    QFont bold = regular;
    bold.setBold(true);
    QFont title = bold;
    title.setPointSizeF(15);

    int y = area.top();
    // The painter stays active across the page break; only y has to go back to the top.
    const auto newPage = [&] {
        device.newPage();
        y = area.top();
    };
    p.setFont(title);
    p.drawText(QRect(area.left(), y, area.width(), pt(22)), Qt::AlignLeft | Qt::AlignVCenter, doc.title);
    y += pt(26);
    p.setFont(regular);
    for (const QString& line : doc.headerLines) {
        p.drawText(QRect(area.left(), y, area.width(), pt(13)), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += pt(13);
    }
    y += pt(8);
    const int columns = int(doc.columns.size());
    if (columns > 0) {
        // The check above keeps this from dividing by zero. Columns are equally wide, and pixels
        // left over by the integer division stay empty at the right.
        const int colWidth = area.width() / columns;
        const int rowHeight = pt(16);
        const auto drawRow = [&](const QStringList& cells, bool header) {
            // Tested before anything of the row is drawn, so a row is never split between two
            // pages.
            if (y + rowHeight > area.bottom()) {
                newPage();
            }
            if (header)
                p.fillRect(QRect(area.left(), y, area.width(), rowHeight), QColor(0xEE, 0xF2, 0xF8));
            p.setFont(header ? bold : regular);
            // Both limits matter: a short row leaves its last columns blank, and cells beyond the
            // column count are not drawn.
            for (int c = 0; c < columns && c < cells.size(); ++c) {
                const bool right = std::find(doc.rightAligned.begin(), doc.rightAligned.end(), c) != doc.rightAligned.end();
                const QRect cell(area.left() + c * colWidth + pt(3), y, colWidth - pt(6), rowHeight);
                p.drawText(cell, (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                           p.fontMetrics().elidedText(cells[c], Qt::ElideRight, cell.width()));
            }
            p.setPen(QColor(0xDD, 0xDD, 0xDD));
            p.drawLine(area.left(), y + rowHeight, area.right(), y + rowHeight);
            // Text is drawn with the pen too, so without this the next row would come out in the
            // grey of the rule.
            p.setPen(Qt::black);
            y += rowHeight;
        };
        drawRow(doc.columns, true);
        for (const QStringList& row : doc.rows)
            drawRow(row, false);
    }
    y += pt(10);
    p.setFont(bold);
    for (const QString& line : doc.footerLines) {
        if (y + pt(14) > area.bottom())
            newPage();
        p.drawText(QRect(area.left(), y, area.width(), pt(14)), Qt::AlignRight | Qt::AlignVCenter, line);
        y += pt(14);
    }
}

} // namespace

namespace money_pdf {

QByteArray render(const MoneyPdfDocument& document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        throw std::runtime_error("Could not open the PDF buffer");
    {
        // The inner scope destroys the painter and the writer before the buffer is closed and the
        // bytes are checked.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(document.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        // The writer gets no margins of its own because paint() already insets the page by 20
        // points.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(300);
        writer.setTitle(document.title);
        QPainter painter;
        if (!painter.begin(&writer))
            throw std::runtime_error("Could not start drawing the PDF");
        paint(painter, writer, document);
        painter.end();
    }
    buffer.close();
    if (bytes.isEmpty())
        throw std::runtime_error("The PDF came out empty");
    return bytes;
}

void writeFile(const MoneyPdfDocument& document, const QString& path)
{
    const QByteArray bytes = render(document);
    QFile file(path);
    // A write of fewer bytes than rendered counts as a failure, just like a file that does not
    // open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error(("Could not write " + path).toStdString());
}

bool print(QWidget* parent, const MoneyPdfDocument& document)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(document.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDocName(QStringLiteral("Document"));
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    paint(painter, printer, document);
    painter.end();
    return true;
}

QString safeFilePart(const QString& text)
{
    QString out = text;
    // The order matters: blanks become underscores before the removal that would drop them, and
    // ".." is replaced last because the removal can bring dots together. "A/B Co" gives "AB_Co",
    // "./." gives "_", and text with nothing left gives "party".
    out.replace(QRegularExpression(QStringLiteral("\\s")), QStringLiteral("_"));
    out.remove(QRegularExpression(QStringLiteral("[^\\w\\-.]"), QRegularExpression::UseUnicodePropertiesOption));
    out.replace(QStringLiteral(".."), QStringLiteral("_"));
    return out.isEmpty() ? QStringLiteral("party") : out;
}

} // namespace money_pdf
