/*
 * Lays out an error icon and a word-wrapping message in a row inside a tinted, rounded frame.
 */
#include "widgets/common/app_error_banner.h"

#include "theme/app_theme.h"
#include "widgets/common/app_icons.h"

#include <QHBoxLayout>
#include <QLabel>

AppErrorBanner::AppErrorBanner(const QString& message, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("appErrorBanner"));
    // The #appErrorBanner selector keeps border and margin on the frame; a bare rule would pass
    // them on to the labels too.
    setStyleSheet(QStringLiteral("#appErrorBanner{background:#FFEBEE;border:1px solid #EF9A9A;border-radius:6px;margin-bottom:10px;}"));
    auto* row = new QHBoxLayout(this);
    // The bottom 18 is the 8 of the top plus the style sheet's 10 px margin-bottom, so the two
    // change together.
    row->setContentsMargins(12, 8, 12, 18);
    row->setSpacing(8);
    const QColor red = QColor::fromRgba(0xFFF44336);
    auto* icon = new QLabel(this);
    icon->setPixmap(AppIcons::pixmap(AppIcons::Icon::errorOutline, 20, red));
    icon->setStyleSheet(QStringLiteral("background:transparent;border:none;margin:0;"));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QLabel(message, this);
    text->setObjectName(QStringLiteral("appErrorBannerText"));
    text->setWordWrap(true);
    text->setFont(AppTheme::baseFont(14));
    text->setStyleSheet(QStringLiteral("color:#F44336;background:transparent;border:none;margin:0;"));
    row->addWidget(text, 1);
}
