#include "widgets/common/stream_count_badge.h"

#include "utils/app_colors.h"
#include "theme/app_theme.h"

StreamCountBadge::StreamCountBadge(const QString& suffix, const QColor& color, QWidget* parent)
    : QLabel(parent)
    , m_suffix(suffix)
    , m_color(color)
{
    setObjectName(QStringLiteral("streamCountBadge"));
    setFont(AppTheme::baseFont(12, QFont::Bold));
    QColor fill = color;
    fill.setAlphaF(0.12);
    QColor edge = color;
    edge.setAlphaF(0.24);
    setStyleSheet(QStringLiteral("QLabel{color:%1;background:%2;border:1px solid %3;border-radius:12px;padding:6px 10px;}")
                      .arg(cssColor(color), cssColor(fill), cssColor(edge)));
    setCount(0);
}

void StreamCountBadge::setCount(std::optional<int> count)
{
    m_count = count.value_or(0);
    if (m_count < 1) {
        clear();
        hide();
        return;
    }
    setText(QString::number(m_count) + QLatin1Char(' ') + m_suffix);
    show();
}
