#include "pdf_designs/kit/pdf_document.h"
#include "pdf_designs/report/report_page_blocks.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

// An image of the layout's resolution (72 dpi: a point is a pixel), white.
QImage page()
{
    QImage img(260, 40, QImage::Format_ARGB32);
    img.setDotsPerMeterX(2835);
    img.setDotsPerMeterY(2835);
    img.fill(Qt::white);
    return img;
}

int darkPixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qGray(img.pixel(x, y)) < 128 ? 1 : 0;
    return n;
}

// How far apart two pictures are: the pixels whose grey differs by more than a little.
int differingPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 60 ? 1 : 0;
    return n;
}

} // namespace

// A one-line text that fits is measured and drawn without setting its lines: it is one line
// high exactly when the layout would set it on one line, and it lands where the layout puts it
// (left, centred and right; Latin, Gujarati and Devanagari).
TEST(TextSingleLine, AFittingLineIsOneLineHighAndDrawnWhereTheLayoutPutsIt)
{
    pdfkit::ensureFonts();
    for (const char* t : {"₹1,23,45,678.50", "Ramesh Traders", "રમેશભાઈ પટેલ", "कुल प्राप्य शेष", "16/12/2026"}) {
        for (const pdfkit::Align align : {pdfkit::Align::Left, pdfkit::Align::Center, pdfkit::Align::Right}) {
            SCOPED_TRACE(std::string(t) + " " + std::to_string(int(align)));
            const pdfkit::TextStyle style = report_pdf::textStyle(9, false, Qt::black);
            auto block = pdfkit::text(QString::fromUtf8(t), style, align);
            const double natural = block->naturalWidth();
            const double oneLine = block->heightFor(10000);
            EXPECT_DOUBLE_EQ(block->heightFor(natural), oneLine);
            EXPECT_GT(block->heightFor(natural * 0.6), oneLine) << "too narrow: set on more lines";

            const QRectF rect(10, 8, 240, 24);
            QImage drawn = page();
            {
                QPainter p(&drawn);
                block->paint(p, rect);
            }
            // The layout's own drawing of the same text in the same box.
            QImage laid = page();
            {
                QTextLayout layout(QString::fromUtf8(t), style.font(), &laid);
                QTextOption option;
                option.setAlignment(align == pdfkit::Align::Left ? Qt::AlignLeft : align == pdfkit::Align::Right ? Qt::AlignRight : Qt::AlignHCenter);
                layout.setTextOption(option);
                layout.beginLayout();
                QTextLine line = layout.createLine();
                line.setLineWidth(rect.width());
                line.setPosition(QPointF(0, 0));
                layout.endLayout();
                QPainter p(&laid);
                p.setPen(Qt::black);
                layout.draw(&p, rect.topLeft());
            }
            ASSERT_GT(darkPixels(drawn), 20);
            EXPECT_LE(differingPixels(drawn, laid), darkPixels(laid) / 10) << "drawn away from the layout's place";
        }
    }
}
