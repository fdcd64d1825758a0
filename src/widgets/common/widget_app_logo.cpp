#include "widgets/common/widget_app_logo.h"

#include "utils/app_colors.h"
#include "theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>

WidgetAppLogo::WidgetAppLogo(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("appLogo"));
    setFixedSize(sizeHint());
}

QSize WidgetAppLogo::sizeHint() const
{
    return {260, 84};
}

void WidgetAppLogo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The mark: a rounded square with an open ring and a rising bar.
    const QRectF mark(0, 6, 72, 72);
    QPainterPath bg;
    bg.addRoundedRect(mark, 18, 18);
    p.fillPath(bg, AppColors::primaryBlue);
    p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(mark.adjusted(15, 15, -15, -15), 60 * 16, 300 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::accentOrange);
    p.drawEllipse(QPointF(mark.center().x() + 16, mark.top() + 20), 6, 6);

    QFont name = AppTheme::baseFont(30, QFont::Bold);
    p.setFont(name);
    p.setPen(AppColors::textDark);
    p.drawText(QRectF(88, 6, width() - 88, 44), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Orvane"));
    QFont pro = AppTheme::baseFont(16, QFont::DemiBold);
    pro.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(pro);
    p.setPen(AppColors::primaryBlue);
    p.drawText(QRectF(90, 50, width() - 90, 28), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("PRO"));
}
