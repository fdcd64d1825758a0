#include "pdf_designs/kit/pdf_document.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace pdfkit;

namespace {

BlockPtr label(const QString& t, double size = 10)
{
    TextStyle s;
    s.size = size;
    return text(t, s);
}

// A table of `n` body rows of one short cell each, under one header row.
std::shared_ptr<TableBlock> table(int n, bool repeat, const QString& body = QStringLiteral("row %1"))
{
    std::vector<TableBlock::Row> rows;
    TableBlock::Row header;
    header.header = true;
    header.cells = {{label(QStringLiteral("Heading")), Align::Left}};
    rows.push_back(header);
    for (int i = 1; i <= n; ++i)
        rows.push_back(TableBlock::Row{{{label(body.arg(i)), Align::Left}}, QColor(), false, 0});
    auto t = std::make_shared<TableBlock>(std::vector<TableBlock::Column>{{1, -1}}, std::move(rows));
    t->repeatHeader(repeat);
    return t;
}

int pageOfText(const PagedDocument& doc, const QString& text)
{
    for (int p = 0; p < doc.pageCount; ++p)
        if (doc.textsOnPage(p).contains(text))
            return p;
    return -1;
}

} // namespace

// The header row goes above every continued run only when the table asks for it.
TEST(ReportPdfKit, TheHeaderRowRepeatsOnlyWhenTheTableAsksForIt)
{
    for (const bool repeat : {true, false}) {
        SCOPED_TRACE(repeat ? "repeated" : "once");
        const PagedDocument doc = flow({table(200, repeat)});
        ASSERT_GE(doc.pageCount, 3);
        EXPECT_TRUE(doc.textsOnPage(0).contains(QStringLiteral("Heading"))) << "the first page always has it";
        for (int p = 1; p < doc.pageCount; ++p)
            EXPECT_EQ(doc.textsOnPage(p).contains(QStringLiteral("Heading")), repeat) << "page " << p + 1;
        // No row is lost or printed twice over the breaks.
        int rows = 0;
        for (int p = 0; p < doc.pageCount; ++p)
            rows += int(doc.textsOnPage(p).filter(QStringLiteral("row ")).size());
        EXPECT_EQ(rows, 200);
    }
}

// A forced break starts the next block on a new page; at the top of a page it does nothing.
TEST(ReportPdfKit, APageBreakStartsANewPage)
{
    const PagedDocument doc = flow({pageBreak(), label(QStringLiteral("first")), pageBreak(), pageBreak(), label(QStringLiteral("second"))});
    EXPECT_EQ(doc.pageCount, 2);
    EXPECT_EQ(pageOfText(doc, QStringLiteral("first")), 0);
    EXPECT_EQ(pageOfText(doc, QStringLiteral("second")), 1);
}

// A row taller than a page goes on over the next pages in slices; the rows after it follow.
TEST(ReportPdfKit, ARowTallerThanAPageGoesOnOverTheNextPage)
{
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("line %1").arg(i);
    std::vector<TableBlock::Row> rows;
    TableBlock::Row header;
    header.header = true;
    header.cells = {{label(QStringLiteral("Heading")), Align::Left}};
    rows.push_back(header);
    rows.push_back(TableBlock::Row{{{label(lines.join(QLatin1Char('\n'))), Align::Left}}, QColor(), false, 0});
    rows.push_back(TableBlock::Row{{{label(QStringLiteral("after")), Align::Left}}, QColor(), false, 0});
    auto t = std::make_shared<TableBlock>(std::vector<TableBlock::Column>{{1, -1}}, std::move(rows));
    const PageSetup setup;
    const PagedDocument doc = flow({t}, setup);
    double sliced = 0;
    int slices = 0;
    for (const Placement& p : doc.placements) {
        if (p.sliceTop < 0)
            continue;
        ++slices;
        EXPECT_NEAR(p.sliceTop, sliced, 0.01) << "slices follow on without a gap";
        EXPECT_LE(p.rect.height(), setup.contentHeight() + 0.01);
        sliced += p.rect.height();
    }
    EXPECT_GE(slices, 2);
    EXPECT_NEAR(sliced, t->rowHeightAt(1, t->columnWidths(setup.contentWidth())) + 2 * t->lineWidth(), 0.5) << "the whole row is shown";
    EXPECT_GT(pageOfText(doc, QStringLiteral("after")), 0);

    // Painted, the row's last line lands on a later page than its first one.
    ensureFonts();
    auto inkOn = [&](int page) {
        QImage img(doc.setup.size.toSize(), QImage::Format_ARGB32);
        QPainter p(&img);
        paintPage(p, doc, page);
        p.end();
        int dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    ++dark;
        return dark;
    };
    for (int p = 0; p < doc.pageCount; ++p)
        EXPECT_GT(inkOn(p), 200) << "page " << p + 1 << " carries text";
}

// A wrapping run puts items side by side and starts a new line when the width is used up.
TEST(ReportPdfKit, AWrappingRunBreaksIntoLines)
{
    std::vector<BlockPtr> items;
    for (int i = 0; i < 6; ++i)
        items.push_back(space(20, 100));
    auto run = std::make_shared<WrapBlock>(items, 15, 8);
    struct Case {
        double width;
        std::vector<int> lines;
        double height;
    };
    for (const Case& c : {Case{800, {0, 0, 0, 0, 0, 0}, 20}, Case{345, {0, 0, 0, 1, 1, 1}, 48}, Case{215, {0, 0, 1, 1, 2, 2}, 76}, Case{214.9, {0, 1, 2, 3, 4, 5}, 160},
                          Case{50, {0, 1, 2, 3, 4, 5}, 6 * 20 + 5 * 8}}) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(run->lineOf(c.width), c.lines);
        EXPECT_DOUBLE_EQ(run->heightFor(c.width), c.height);
    }
}

// Columns sized to their content take their widest cell; too wide together, they are scaled to fit.
TEST(ReportPdfKit, ContentColumnsTakeTheirWidestCellAndScaleToTheWidth)
{
    auto cellOf = [](double w) { return TableBlock::Cell{space(10, w), Align::Left}; };
    std::vector<TableBlock::Row> rows{{{cellOf(40), cellOf(10), cellOf(5)}, QColor(), true, 0},
                                      {{cellOf(60), cellOf(30), cellOf(5)}, QColor(), false, 0}};
    TableBlock t({{1, -1, true}, {1, -1, true}, {1, -1, false}}, rows);
    const auto wide = t.columnWidths(500);
    EXPECT_DOUBLE_EQ(wide[0], 60);
    EXPECT_DOUBLE_EQ(wide[1], 30);
    EXPECT_DOUBLE_EQ(wide[2], 410) << "the weighted column takes the rest";
    const auto narrow = t.columnWidths(45);
    EXPECT_DOUBLE_EQ(narrow[0], 30);
    EXPECT_DOUBLE_EQ(narrow[1], 15);
    EXPECT_DOUBLE_EQ(narrow[2], 0);
    TableBlock onlyContent({{1, -1, true}, {1, -1, true}}, {rows[0], rows[1]});
    const auto filled = onlyContent.columnWidths(180);
    EXPECT_DOUBLE_EQ(filled[0], 120) << "content columns alone fill the width in proportion";
    EXPECT_DOUBLE_EQ(filled[1], 60);
}

// The page flow and the painting measure each row once.
TEST(ReportPdfKit, EachRowIsMeasuredOncePerWidth)
{
    auto t = table(300, true);
    const PagedDocument doc = flow({t});
    QImage img(doc.setup.size.toSize(), QImage::Format_ARGB32);
    for (int p = 0; p < doc.pageCount; ++p) {
        QPainter painter(&img);
        paintPage(painter, doc, p);
    }
    EXPECT_EQ(t->measuredRows(), 301);
}

// Rounded corners: the fill stays inside the rounded outline, the frame follows it.
TEST(ReportPdfKit, ABoxWithRoundedCornersLeavesItsCornersEmpty)
{
    auto b = box(space(0));
    b->fill(Qt::blue).border(Borders::all(2, Qt::red)).radius(8);
    b->fixedHeight(40);
    EXPECT_DOUBLE_EQ(b->cornerRadius(), 8);
    QImage img(100, 40, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    b->paint(p, QRectF(0, 0, 100, 40));
    p.end();
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white)) << "the corner is outside the box";
    EXPECT_EQ(img.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(50, 20), QColor(Qt::blue));
    const QColor edge = img.pixelColor(50, 0);
    EXPECT_GT(edge.red(), edge.blue()) << "the frame along the top";

    auto square = box(space(0));
    square->fill(Qt::blue).fixedHeight(40);
    QImage sq(100, 40, QImage::Format_ARGB32);
    sq.fill(Qt::white);
    QPainter q(&sq);
    square->paint(q, QRectF(0, 0, 100, 40));
    q.end();
    EXPECT_EQ(sq.pixelColor(0, 0), QColor(Qt::blue)) << "square corners stay filled";
}
