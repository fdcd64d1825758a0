/*
 * Collects the byte stream for an ESC/POS receipt printer, one call appending after another to a
 * single buffer, so the order of calls is the order on paper. Plain ASCII text is sent as
 * characters; other text is drawn into an image and sent as dots, since the printer's code page
 * may not hold it. Both image paths share one rule for which pixels print black.
 */
#include "services/printing/esc_pos_builder.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <cmath>

namespace {

QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray out;
    out.reserve(int(values.size()));
    for (int v : values)
        out.append(char(v & 0xFF));
    return out;
}

} // namespace

// The dot width is the printable line: 72 bytes of dots for 3-inch paper, 48 for the other size.
// The reset command comes first so that settings left by an earlier job do not affect this one.
EscPosCommandBuilder::EscPosCommandBuilder(ThermalPrinterSize size)
    : m_dotWidth(size == ThermalPrinterSize::inch3 ? 576 : 384)
{
    m_bytes.append(bytesOf({0x1B, 0x40}));
}

// Keeps line breaks but drops other control characters, tabs and escapes included, so text from a
// document cannot act as a printer command.
QString EscPosCommandBuilder::cleanText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\n' || (u >= 0x20 && u != 0x7F && !(u >= 0x80 && u <= 0x9F)))
            out.append(c);
    }
    return out;
}

// Accepts only printable ASCII and line breaks, so a single accented letter sends the whole text
// down the image path.
bool EscPosCommandBuilder::fitsCodePage(const QString& text)
{
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u != '\n' && (u < 0x20 || u > 0x7E))
            return false;
    }
    return true;
}

// Blends the pixel over white first, so transparent areas stay unprinted, then compares its
// brightness with the middle. Pure red gives 76 and prints; pure green gives 150 and does not.
bool EscPosCommandBuilder::isBlack(QRgb pixel)
{
    const double a = qAlpha(pixel) / 255.0;
    const double r = qRed(pixel) * a + 255 * (1 - a);
    const double g = qGreen(pixel) * a + 255 * (1 - a);
    const double b = qBlue(pixel) * a + 255 * (1 - a);
    return std::lround(0.299 * r + 0.587 * g + 0.114 * b) < 128;
}

// Sets alignment, bold, underline, size and inverse before the text, so nothing set through raw()
// carries into it, and clears them again afterwards.
void EscPosCommandBuilder::textBytes(const QByteArray& bytes, bool bold)
{
    m_bytes.append(bytesOf({0x1B, 0x61, 0x00, 0x1B, 0x45, bold ? 0x01 : 0x00, 0x1B, 0x2D, 0x00, 0x1D, 0x21, 0x00, 0x1D, 0x42, 0x00}));
    m_bytes.append(bytes);
    m_bytes.append(bytesOf({0x0D, 0x0A}));
    m_bytes.append(bytesOf({0x1B, 0x45, 0x00, 0x1B, 0x2D, 0x00, 0x1D, 0x21, 0x00, 0x1D, 0x42, 0x00, 0x1B, 0x61, 0x00}));
}

void EscPosCommandBuilder::text(const QString& text, bool bold)
{
    const QString clean = cleanText(text);
    if (fitsCodePage(clean)) {
        textBytes(clean.toUtf8(), bold);
        return;
    }
    // Drawing fonts needs a GUI application. Without one, each unsupported UTF-16 unit is replaced
    // by a question mark, which keeps the line length.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QString ascii = clean;
        for (QChar& c : ascii) {
            if (c != QLatin1Char('\n') && (c.unicode() < 0x20 || c.unicode() > 0x7E))
                c = QLatin1Char('?');
        }
        textBytes(ascii.toUtf8(), bold);
        return;
    }
    // The drawn strip holds one line, so line breaks are split here.
    for (const QString& line : clean.split(QLatin1Char('\n')))
        rasterText(line, bold);
}

void EscPosCommandBuilder::rasterText(const QString& line, bool bold)
{
    // One printed line of font A is 24 dots high and 12 dots a character: leading spaces keep
    // their width so centred texts stay centred.
    int spaces = 0;
    while (spaces < line.size() && line.at(spaces) == QLatin1Char(' '))
        ++spaces;
    // The strip spans the full paper width; text that runs past its right edge is cut, not
    // wrapped.
    QImage img(m_dotWidth, 24, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        QFont font;
        font.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Devanagari"), QStringLiteral("Noto Sans Gujarati")});
        font.setPixelSize(19);
        font.setBold(bold);
        font.setStyleStrategy(QFont::NoAntialias);
        p.setFont(font);
        p.setPen(Qt::black);
        // Four leading spaces start the text at dot 48, where printed characters would also start.
        p.drawText(QRect(spaces * 12, 0, m_dotWidth - spaces * 12, 24), Qt::AlignLeft | Qt::AlignVCenter,
                   line.mid(spaces));
    }
    rasterImage(img, 0, m_dotWidth / 8);
}

void EscPosCommandBuilder::separator()
{
    text(QString(lineChars(), QLatin1Char('-')));
}

void EscPosCommandBuilder::raw(const QByteArray& bytes)
{
    m_bytes.append(bytes);
}

// The data is stored in the printer first and printed by the last command.
void EscPosCommandBuilder::qrCode(const QString& text)
{
    const QByteArray data = text.toUtf8();
    // The length counts the three parameter bytes as well and is sent low byte first: 300 bytes of
    // text give 303, sent as 0x2F 0x01.
    const int len = int(data.size()) + 3;
    m_bytes.append(bytesOf({0x1D, 0x28, 0x6B, len & 0xFF, (len >> 8) & 0xFF, 0x31, 0x50, 0x30}));
    m_bytes.append(data);
    m_bytes.append(bytesOf({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x43, 0x03}));
    m_bytes.append(bytesOf({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x45, 0x01}));
    m_bytes.append(bytesOf({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x51, 0x30}));
}

// Sends the image in bands of 24 rows, column by column, three bytes a column with the top dot in
// the highest bit. A null image adds nothing.
void EscPosCommandBuilder::bitImage(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    if (image.isNull() || w <= 0 || h <= 0)
        return;
    // Makes the line spacing equal to the band height; the default would leave white stripes
    // between bands. The command after the loop restores it for later text.
    m_bytes.append(bytesOf({0x1B, 0x33, 0x18}));
    for (int top = 0; top < h; top += 24) {
        m_bytes.append(bytesOf({0x1B, 0x2A, 0x21, w & 0xFF, (w >> 8) & 0xFF}));
        for (int x = 0; x < w; ++x) {
            for (int k = 0; k < 3; ++k) {
                int byte = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const int y = top + k * 8 + bit;
                    // Rows below the image stay blank: a height of 50 takes three bands, the last
                    // with two real rows.
                    if (y < h && isBlack(image.pixel(x, y)))
                        byte |= 0x80 >> bit;
                }
                m_bytes.append(char(byte));
            }
        }
        m_bytes.append(char(0x0A));
    }
    m_bytes.append(bytesOf({0x1B, 0x32}));
}

// Sends the image row by row, eight dots a byte. The row width is set by rowBytes, not by the
// image: missing dots are blank and surplus ones dropped.
void EscPosCommandBuilder::rasterImage(const QImage& image, int leftDots, int rowBytes)
{
    const int h = image.height();
    const int w = image.width();
    m_bytes.append(bytesOf({0x1D, 0x76, 0x30, 0x00, rowBytes & 0xFF, (rowBytes >> 8) & 0xFF, h & 0xFF, (h >> 8) & 0xFF}));
    for (int y = 0; y < h; ++y) {
        for (int b = 0; b < rowBytes; ++b) {
            int byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                // Shifts the image to the right: with leftDots 16 the first two bytes of each row
                // are blank.
                const int x = b * 8 + bit - leftDots;
                if (x >= 0 && x < w && isBlack(image.pixel(x, y)))
                    byte |= 0x80 >> bit;
            }
            m_bytes.append(char(byte));
        }
    }
}

// The distance depends on the line spacing in force, which is why bitImage must restore it.
void EscPosCommandBuilder::feed()
{
    m_bytes.append(bytesOf({0x0A, 0x0A, 0x0A, 0x0A}));
}
