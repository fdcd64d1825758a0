/*
 * Wraps a text to the widget's width and paints it line by line. layoutLines() does the breaking
 * for both heightForWidth() and paintEvent(), so the height asked for and the lines drawn follow
 * the same rules.
 */
#include "widgets/common/elided_label.h"

#include <QPainter>
#include <QTextLayout>

ElidedLabel::ElidedLabel(const QString& text, int maxLines, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_maxLines(maxLines)
    , m_color(palette().color(QPalette::WindowText))
{
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

void ElidedLabel::setText(const QString& text)
{
    m_text = text;
    updateGeometry();
    update();
}

void ElidedLabel::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QStringList ElidedLabel::layoutLines(int width) const
{
    QStringList lines;
    if (width <= 0)
        return lines;
    const QFontMetrics fm(font());
    QString rest = m_text;
    // QTextLayout breaks at line separators, not at newlines. The swap is one character for one,
    // so positions in the layout still match `rest`.
    rest.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(rest, font());
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opt);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width decides how much text the line takes, so it must be set before textLength() is
        // read.
        line.setLineWidth(width);
        const QString part = rest.mid(line.textStart(), line.textLength());
        // The last allowed line takes all the remaining text, joined into one row, and
        // elidedText() cuts it only if it is too wide. With a limit of 4 this happens once 3 lines
        // are stored.
        if (lines.size() == m_maxLines - 1) {
            const QString tail = rest.mid(line.textStart()).replace(QChar::LineSeparator, QLatin1Char(' ')).trimmed();
            const QString elided = fm.elidedText(tail, Qt::ElideRight, width);
            lines << elided;
            break;
        }
        lines << QString(part).remove(QChar::LineSeparator).trimmed();
    }
    layout.endLayout();
    return lines;
}

QStringList ElidedLabel::displayedLines() const
{
    return layoutLines(width());
}

int ElidedLabel::heightForWidth(int width) const
{
    // At least one line is counted, so a zero width still gives a usable height.
    const int n = std::max<qsizetype>(1, layoutLines(width).size());
    return n * QFontMetrics(font()).lineSpacing();
}

QSize ElidedLabel::sizeHint() const
{
    // Short texts ask for their own width plus 2 pixels; longer ones stop at 320 and wrap.
    const int w = std::min(QFontMetrics(font()).horizontalAdvance(m_text) + 2, 320);
    return {w, heightForWidth(w)};
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {40, QFontMetrics(font()).lineSpacing()};
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(m_color);
    p.setFont(font());
    const QFontMetrics fm(font());
    // drawText() places the baseline, so the first line starts one ascent below the top.
    int y = fm.ascent();
    for (const QString& line : displayedLines()) {
        p.drawText(QPoint(0, y), line);
        y += fm.lineSpacing();
    }
}
