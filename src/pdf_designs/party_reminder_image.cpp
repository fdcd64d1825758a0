#include "pdf_designs/party_reminder_image.h"

#include "pdf_designs/kit/pdf_document.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <exception>

namespace party_reminder {

namespace {

constexpr int kMargin = 24;
constexpr int kSpacing = 8;
constexpr int kMinWidth = 200;
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere;

QFont cardFont(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("Noto Sans"));
    f.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Devanagari"), QStringLiteral("Noto Sans Gujarati")});
    f.setPixelSize(pixelSize);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

struct Line {
    QString text;
    QFont font;
    QColor color;
};

std::vector<Line> linesOf(const Content& c, const QColor& accent)
{
    const QColor body(0x1F, 0x29, 0x37);
    return {{c.name, cardFont(20, true), accent},
            {QStringLiteral("Phone: ") + c.phone, cardFont(14, false), body},
            {QStringLiteral("Pending Amount: ") + c.amount, cardFont(14, false), body},
            {QStringLiteral("Date: ") + c.date, cardFont(14, false), body}};
}

// Each line's rectangle within the card, top to bottom; the card's height.
int layout(const std::vector<Line>& lines, int width, std::vector<QRect>* rects)
{
    const int inner = width - 2 * kMargin;
    int y = kMargin;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            y += kSpacing;
        const QRect r = QFontMetrics(lines[i].font).boundingRect(QRect(0, 0, inner, 100000), kTextFlags, lines[i].text);
        const int h = std::max(r.height(), QFontMetrics(lines[i].font).height());
        if (rects)
            rects->push_back(QRect(kMargin, y, inner, h));
        y += h;
    }
    return y + kMargin;
}

void loadFonts()
{
    try {
        pdfkit::ensureFonts();
    } catch (const std::exception& e) {
        // The system's fonts draw the card then.
        loggerDavuveZaz().warning(QStringLiteral("[Party] reminder fonts: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace

Content contentFor(const PartyModel& party, double pendingAmount, const QDateTime& when)
{
    Content c;
    c.name = party.name;
    c.phone = party.mobileNo && !party.mobileNo->trimmed().isEmpty() ? party.mobileNo->trimmed() : QStringLiteral("-");
    c.amount = Utils::formatAmount(pendingAmount);
    c.date = Utils::formatDate(when);
    return c;
}

QSize logicalSize(const Content& content, int logicalWidth)
{
    loadFonts();
    const int width = std::max(kMinWidth, logicalWidth);
    return QSize(width, layout(linesOf(content, Qt::black), width, nullptr));
}

QImage draw(const Content& content, int logicalWidth, qreal pixelRatio, const QColor& accent)
{
    loadFonts();
    const int width = std::max(kMinWidth, logicalWidth);
    const qreal ratio = pixelRatio > 0 ? pixelRatio : 1.0;
    const auto lines = linesOf(content, accent);
    std::vector<QRect> rects;
    const int height = layout(lines, width, &rects);
    QImage image(qRound(width * ratio), qRound(height * ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        p.setFont(lines[i].font);
        p.setPen(lines[i].color);
        p.drawText(rects[i], kTextFlags, lines[i].text);
    }
    p.end();
    return image;
}

} // namespace party_reminder
