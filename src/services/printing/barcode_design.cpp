/*
 * Builds barcode label sheets as a hand-written PDF and sends them to a printer. Each item with a
 * positive label count is turned into a stack of rows, the stack's height decides the page height,
 * and the drawn page is then repeated for each copy. Text is converted to single bytes before it
 * is measured, so wrapping, centring and drawing all work on the same characters. Lengths inside
 * the layout are in points; millimetres are converted on entry. The size names link the offered
 * lists, the settings table and the page height, so they must agree character for character.
 */
#include "services/printing/barcode_label.h"

#include "platform/printing/printer_backend.h"
#include "services/printing/zint_symbols.h"
#include "session/session_manager.h"
#include "utils/amounts/amount_text.h"
#include "platform/logger/logger.h"

#include <QRegularExpression>

#include <cmath>
#include <exception>

namespace {

// Points per millimetre: the 40 mm content column becomes 113.386 points.
constexpr double mm = 72.0 / 25.4;

// Advance widths (1/1000 em) of the standard faces for the characters 32..126.
const short helvetica[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556, 556, 556, 556,
    556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667,
    556, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556, 333, 556,
    556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722,
    500, 500, 500, 334, 260, 334, 584};
const short helveticaBold[95] = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556, 556, 556, 556,
    556, 556, 556, 556, 333, 333, 584, 584, 584, 611, 975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722,
    611, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556, 333, 556,
    611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611, 611, 611, 389, 556, 333, 611, 556, 778,
    556, 556, 500, 389, 280, 389, 584};

// The text as the WinAnsi bytes the standard faces show; control characters dropped, the rupee
// sign as "Rs.", anything else beyond Latin-1 as "?".
QByteArray winAnsi(const QString& text)
{
    QByteArray out;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F))
            continue;
        if (u == 0x20B9) { // the rupee sign is not in the standard faces
            out.append("Rs.");
            continue;
        }
        out.append(u <= 0xFF ? char(u) : '?');
    }
    return out;
}

// The tables start at the space, hence the offset of 32: 'A' (65) reads entry 33, which is 667 in
// both faces. Bytes outside the tables, such as accented letters, count as 556, an estimate that
// only affects wrapping and centring.
double charWidth(unsigned char c, bool bold)
{
    if (c >= 32 && c <= 126)
        return (bold ? helveticaBold : helvetica)[c - 32];
    return 556;
}

// Spacing is added after each character, the last one included, just as the PDF spacing operator
// advances. "A1" at size 8 with spacing 2 gives (667 + 556) * 8 / 1000 + 4 = 13.784 points.
double widthOf(const QByteArray& bytes, double size, bool bold, double spacing)
{
    double w = 0;
    for (char ch : bytes)
        w += charWidth(static_cast<unsigned char>(ch), bold) * size / 1000.0 + spacing;
    return w;
}

// Parentheses delimit a PDF string and the backslash starts an escape, so an item name holding one
// of them unescaped would break the page's drawing commands.
QByteArray escaped(const QByteArray& bytes)
{
    QByteArray out;
    for (char c : bytes) {
        if (c == '(' || c == ')' || c == '\\')
            out.append('\\');
        out.append(c);
    }
    return out;
}

// Fixed notation matters: PDF numbers have no exponent form, and the decimal sign must be a point
// whatever the user's locale.
QByteArray num(double v)
{
    return QByteArray::number(v, 'f', 3);
}

// Breaks text into lines that fit `width`: at spaces where possible, else inside a word.
std::vector<QByteArray> wrap(const QByteArray& text, double width, double size, bool bold, double spacing)
{
    // Lines are filled greedily. Empty text gives no lines at all, so an item without a code gets
    // no code row.
    std::vector<QByteArray> lines;
    QByteArray current;
    const QList<QByteArray> words = text.split(' ');
    for (int i = 0; i < words.size(); ++i) {
        QByteArray word = words.at(i);
        QByteArray candidate = current.isEmpty() ? word : current + ' ' + word;
        if (widthOf(candidate, size, bold, spacing) <= width) {
            current = candidate;
            continue;
        }
        if (!current.isEmpty()) {
            lines.push_back(current);
            current.clear();
        }
        // Reached with a word that did not fit behind the current line, or is too wide by itself.
        // Each pass takes at least one character, so the loop ends even when the width is tiny. A
        // digit at size 8 with spacing 2 takes 6.448 points, so a 20-digit code splits into 17 and
        // 3 within 113.386 points.
        while (widthOf(word, size, bold, spacing) > width && word.size() > 1) {
            int n = 1;
            while (n < word.size() && widthOf(word.left(n + 1), size, bold, spacing) <= width)
                ++n;
            lines.push_back(word.left(n));
            word = word.mid(n);
        }
        // The remainder stays open, so following words may still join it on the same line.
        current = word;
    }
    if (!current.isEmpty())
        lines.push_back(current);
    return lines;
}

// Cuts characters off the end until the text fits, with no ellipsis. It is meant for rows that may
// take one line only, where wrap would add height.
QByteArray fitOneLine(const QByteArray& text, double width, double size, bool bold)
{
    QByteArray t = text;
    while (!t.isEmpty() && widthOf(t, size, bold, 0) > width)
        t.chop(1);
    return t;
}

// One row of the label stack: a text line or the barcode, with the gap above it.
struct Row {
    // The kind decides how the bytes are read: a text row holds WinAnsi bytes ready to draw, a
    // barcode row holds the code as UTF-8. The size, bold and spacing fields matter for text rows
    // only.
    enum Kind { text, barcode } kind = text;
    double gapBefore = 0;
    double height = 0;
    QByteArray bytes;
    double size = 0;
    bool bold = false;
    double spacing = 0;
};

// A size 8 row is therefore 9.2 points high.
constexpr double lineFactor = 1.15; // line height of the Helvetica faces, times the size

Row textRow(const QByteArray& bytes, double size, bool bold, double gap, double spacing = 0)
{
    Row r;
    r.kind = Row::text;
    r.gapBefore = gap;
    r.height = size * lineFactor;
    r.bytes = bytes;
    r.size = size;
    r.bold = bold;
    r.spacing = spacing;
    return r;
}

QString priceText(double price)
{
    return QStringLiteral("Rs. ") + QString::number(price, 'f', 2);
}

// Decides what a label shows, from top to bottom. The header and the two extra lines need both
// their switch in the config and some text; the barcode and price rows are added in every case.
std::vector<Row> labelRows(const BarcodeGeneratorItem& item, const ThermalLabelPrintConfig& config, double contentWidth)
{
    std::vector<Row> rows;
    if (config.showHeader && !item.header.isEmpty())
        rows.push_back(textRow(fitOneLine(winAnsi(item.header), contentWidth, 6, true), 6, true, 0));
    Row bar;
    bar.kind = Row::barcode;
    // The gap separates the bar from a header; as the first row it needs none.
    bar.gapBefore = rows.empty() ? 0 : 0.5;
    // The configured height is in quarter millimetres: 30 means 7.5 mm, or 21.26 points. An empty
    // code keeps this height as blank space.
    bar.height = config.barcodeHeight / 4.0 * mm;
    bar.bytes = item.code.toUtf8();
    rows.push_back(bar);
    bool first = true;
    // The code is wrapped without a line limit, because a shortened code could not be typed in by
    // hand. The spacing of 2 passed to wrap must equal the one given to the row, or the measured
    // lines would not match the drawn ones.
    for (const QByteArray& l : wrap(winAnsi(item.code), contentWidth, 8, false, 2)) {
        rows.push_back(textRow(l, 8, false, first ? 1 : 0, 2));
        first = false;
    }
    std::vector<QByteArray> name = wrap(winAnsi(item.itemName), contentWidth, 7, false, 0);
    // Unlike the code, the name may be cut: text beyond the second line is dropped.
    if (name.size() > 2)
        name.resize(2);
    first = true;
    for (const QByteArray& l : name) {
        rows.push_back(textRow(l, 7, false, first ? 0.3 : 0));
        first = false;
    }
    if (config.showLine1 && !item.line1.isEmpty())
        rows.push_back(textRow(fitOneLine(winAnsi(item.line1), contentWidth, 4, false), 4, false, 0.3));
    if (config.showLine2 && !item.line2.isEmpty())
        rows.push_back(textRow(fitOneLine(winAnsi(item.line2), contentWidth, 4, false), 4, false, 0.3));
    // The price goes in unshortened, since a price with digits missing would read as a different
    // amount.
    rows.push_back(textRow(winAnsi(priceText(item.price)), 7, true, 0.5));
    return rows;
}

// Turns the rows into PDF drawing commands. Rows are counted down from the top while PDF measures
// up from the bottom, so each position is flipped through the page height.
QByteArray pageContent(const std::vector<Row>& rows, double pageHeight, double boxLeft, double contentWidth)
{
    double total = 0;
    for (const Row& r : rows)
        total += r.gapBefore + r.height;
    // Centres the stack vertically. The caller makes the page at least 2 mm higher than the rows,
    // so this start is at least 1 mm below the top edge.
    double y = (pageHeight - total) / 2; // distance from the top
    QByteArray c;
    // Paints the whole page white, then sets black as the fill colour for the bars and text that
    // follow.
    c += "1 1 1 rg 0 0 " + num(boxLeft + contentWidth) + " " + num(pageHeight) + " re f\n0 0 0 rg\n";
    for (const Row& r : rows) {
        y += r.gapBefore;
        const double top = pageHeight - y;
        if (r.kind == Row::barcode) {
            if (!r.bytes.isEmpty()) {
                try {
                    // Encoding happens before any bar is written, so a code that cannot be encoded
                    // leaves a blank bar area and a log line while the other rows still print.
                    // Without the catch below, one such item would stop the whole job.
                    const SymbolModules m = encodeCode128(QString::fromUtf8(r.bytes));
                    // Ten modules of quiet zone on each side keep the symbol readable next to
                    // the label's edges.
                    const double module = contentWidth / (m.columns + 20);
                    int c0 = 0;
                    while (c0 < m.columns) {
                        if (!m.isDark(0, c0)) {
                            ++c0;
                            continue;
                        }
                        // Neighbouring dark modules are joined into one rectangle, which avoids
                        // hairline seams inside a wide bar. Two dark modules at the start become
                        // one rectangle at boxLeft + 10 modules, two modules wide.
                        int c1 = c0;
                        while (c1 < m.columns && m.isDark(0, c1))
                            ++c1;
                        c += num(boxLeft + (10 + c0) * module) + " " + num(top - r.height) + " " + num((c1 - c0) * module)
                            + " " + num(r.height) + " re f\n";
                        c0 = c1;
                    }
                } catch (const std::exception& e) {
                    loggerDavuveZaz().warning(QStringLiteral("[WindowsBarcodeDesign] No barcode for \"%1\": %2")
                                                  .arg(QString::fromUtf8(r.bytes), QString::fromUtf8(e.what())));
                }
            }
        } else {
            // The spacing after the last character is invisible, so it is taken off before
            // centring; otherwise spaced text would sit slightly to the left.
            const double w = widthOf(r.bytes, r.size, r.bold, r.spacing) - (r.bytes.isEmpty() ? 0 : r.spacing);
            const double x = boxLeft + (contentWidth - w) / 2;
            // Places the baseline a fifth of the font size above the bottom of the centred text
            // box, leaving room for descenders. At size 8 that is 0.6 + 1.6 = 2.2 points above the
            // row's bottom.
            const double baseline = top - r.height + (r.height - r.size) / 2 + 0.2 * r.size;
            // Each row opens its own text object, so its position counts from the page origin and
            // not from the previous row. The spacing is set each time because it would otherwise
            // carry over from the code rows. F1 and F2 must match the font names in the page
            // resources.
            c += "BT /" + QByteArray(r.bold ? "F2" : "F1") + " " + num(r.size) + " Tf " + num(r.spacing) + " Tc "
                + num(x) + " " + num(baseline) + " Td (" + escaped(r.bytes) + ") Tj ET\n";
        }
        y += r.height;
    }
    return c;
}

} // namespace

// Each name here must also be in the table of getLabelConfig, and must keep its "(width*height
// mm)" part for labelHeightMm.
const QStringList& ThermalLabelUtility::twoInchSizes()
{
    static const QStringList sizes = {
        QStringLiteral("65 Lables (38*11 mm)"), QStringLiteral("48 Lables (48*24 mm)"),
        QStringLiteral("40 Lables (50*30 mm)"), QStringLiteral("30 Lables (57*32 mm)"),
        QStringLiteral("20 Lables (57*43 mm)"), QStringLiteral("15 Lables (57*57 mm)")};
    return sizes;
}

const QStringList& ThermalLabelUtility::threeInchSizes()
{
    static const QStringList sizes = {
        QStringLiteral("24 Lables (64*34 mm)"), QStringLiteral("18 Lables (70*40 mm)"),
        QStringLiteral("15 Lables (80*45 mm)"), QStringLiteral("10 Lables (80*60 mm)"),
        QStringLiteral("8 Lables (100*60 mm)"), QStringLiteral("6 Lables (100*80 mm)")};
    return sizes;
}

// Looks the size up by its exact name. The table holds the bar height for 2-inch printers and
// which optional lines have room.
ThermalLabelPrintConfig ThermalLabelUtility::getLabelConfig(const QString& labelSize, bool isThreeInch)
{
    struct RowDef {
        const char* name;
        int two;
        bool lines;
        bool line2;
    };
    static const RowDef table[] = {
        {"65 Lables (38*11 mm)", 30, false, false}, {"48 Lables (48*24 mm)", 50, true, false},
        {"40 Lables (50*30 mm)", 55, true, true},   {"30 Lables (57*32 mm)", 60, true, true},
        {"20 Lables (57*43 mm)", 65, true, true},   {"15 Lables (57*57 mm)", 70, true, true},
        {"24 Lables (64*34 mm)", 60, true, true},   {"18 Lables (70*40 mm)", 65, true, true},
        {"15 Lables (80*45 mm)", 70, true, true},   {"10 Lables (80*60 mm)", 75, true, true},
        {"8 Lables (100*60 mm)", 80, true, true},   {"6 Lables (100*80 mm)", 85, true, true},
    };
    for (std::size_t i = 0; i < std::size(table); ++i) {
        if (labelSize == QLatin1String(table[i].name)) {
            ThermalLabelPrintConfig c;
            // On 3-inch printers the bar grows by 10 quarter millimetres, but by 5 for the first,
            // lowest label: "48 Lables (48*24 mm)" goes from 50 to 60, which is 15 mm.
            c.barcodeHeight = table[i].two + (isThreeInch ? (i == 0 ? 5 : 10) : 0);
            c.showHeader = table[i].lines;
            c.showLine1 = table[i].lines;
            c.showLine2 = table[i].line2;
            return c;
        }
    }
    // An unknown name gets a tall bar and keeps the default of showing the header and both lines.
    ThermalLabelPrintConfig c;
    c.barcodeHeight = isThreeInch ? 90 : 80;
    return c;
}

std::optional<double> ThermalLabelUtility::labelHeightMm(const QString& labelSize)
{
    // The first group is the width, the second the height; only the second is used.
    static const QRegularExpression re(QStringLiteral("\\((\\d+(?:\\.\\d+)?)\\*(\\d+(?:\\.\\d+)?) mm\\)"));
    const QRegularExpressionMatch m = re.match(labelSize);
    if (!m.hasMatch())
        return std::nullopt;
    // The size's figures are plain digits with an optional fraction; one too large to hold gives
    // no height.
    const auto height = amounts::read(m.captured(2), {.minus = false});
    if (!height)
        return std::nullopt;
    return height.value;
}

double BarcodeDesign::textWidth(const QString& text, double size, bool bold, double letterSpacing)
{
    return widthOf(winAnsi(text), size, bold, letterSpacing);
}

QByteArray BarcodeDesign::buildLabelPdf(const std::vector<BarcodeGeneratorItem>& items, const QString& labelSize,
                                        bool isThreeInch)
{
    // The content sits against the right edge, so the left margin is 40 mm on the 80 mm page and
    // 27 mm on the 67 mm one.
    const double pageWidth = (isThreeInch ? 80 : 67) * mm;
    const double contentWidth = 40 * mm;
    const double boxLeft = pageWidth - contentWidth;
    // A size name without a readable height falls back to 25 mm.
    const double nominal = ThermalLabelUtility::labelHeightMm(labelSize).value_or(25) * mm;
    const ThermalLabelPrintConfig config = ThermalLabelUtility::getLabelConfig(labelSize, isThreeInch);

    // References are written as numbers before the file is put together, so the order here is
    // fixed: 1 catalog, 2 page tree, 3 and 4 fonts, then a content stream and a page for each
    // label.
    std::vector<QByteArray> objects; // object n+1 is objects[n]
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back(QByteArray()); // the page tree, filled in last
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    QByteArray kids;
    int pageCount = 0;
    for (const BarcodeGeneratorItem& item : items) {
        if (item.numberOfLabels <= 0)
            continue;
        const std::vector<Row> rows = labelRows(item, config, contentWidth);
        double needed = 0;
        for (const Row& r : rows)
            needed += r.gapBefore + r.height;
        // On "65 Lables (38*11 mm)" with 2-inch paper, one line each of code and name needs 48.36
        // points. With the 2 mm margin that is 54.03, so the page outgrows the nominal 31.18.
        const double pageHeight = std::max(nominal, needed + 2 * mm);
        const QByteArray content = pageContent(rows, pageHeight, boxLeft, contentWidth);
        for (int copy = 0; copy < item.numberOfLabels; ++copy) {
            // The number must be taken before the push. The first label gets content 5 and page 6,
            // the next 7 and 8.
            const int contentObj = int(objects.size()) + 1;
            objects.push_back("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream");
            const int pageObj = int(objects.size()) + 1;
            objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + num(pageWidth) + " " + num(pageHeight)
                              + "] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> /Contents "
                              + QByteArray::number(contentObj) + " 0 R >>");
            kids += QByteArray::number(pageObj) + " 0 R ";
            ++pageCount;
        }
    }
    // The tree needs the numbers of the finished pages, so its reserved slot is filled only now.
    objects[1] = "<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " + QByteArray::number(pageCount) + " >>";

    QByteArray pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<qsizetype> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The cross-reference table needs the exact byte position of each object, so it is noted
        // just before the object is written. Anything inserted earlier in the file afterwards
        // would make these offsets wrong.
        offsets.push_back(pdf.size());
        pdf += QByteArray::number(qulonglong(i + 1)) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(qulonglong(objects.size() + 1)) + "\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes, including the space before the line break, because
    // readers find entries by multiplying.
    for (qsizetype o : offsets)
        pdf += QByteArray::number(qlonglong(o)).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(qulonglong(objects.size() + 1)) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(qlonglong(xref)) + "\n%%EOF\n";
    return pdf;
}

bool BarcodeDesign::printBarcodeLabels(const std::vector<BarcodeGeneratorItem>& items, const QString& labelSize,
                                       const PrinterModel& printer, QString* error)
{
    bool result = false;
    try {
        const std::optional<QString> stored = SessionManager::getLablePaperSize();
        // Only a stored "2inch" selects the narrow layout; any other value, or none, means 3-inch.
        const bool isThreeInch = !(stored && *stored == QLatin1String("2inch"));
        const QByteArray pdf = buildLabelPdf(items, labelSize, isThreeInch);
        const PrintJobResult job = PrinterBackend::instance().printPdf(printer.name, pdf, QStringLiteral("Document"));
        // A refused job is reported through the result, an exception through the catch below; both
        // end in false. The error text is left untouched on success.
        result = job.ok;
        if (!job.ok && error)
            *error = job.error;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[WindowsBarcodeDesign] Print error: ") + QString::fromUtf8(e.what()));
        if (error)
            *error = QString::fromUtf8(e.what());
        result = false;
    }
    loggerDavuveZaz().info(QStringLiteral("[WindowsBarcodeDesign] Barcode labels print result: %1 for labelSize: %2")
                               .arg(result ? QStringLiteral("true") : QStringLiteral("false"), labelSize));
    return result;
}
