#include "screens/pos/desktop/widgets/pos_ui.h"


#include <QLabel>

#include <cmath>

namespace pos_ui {

QString quantityText(double quantity)
{
    if (std::isfinite(quantity) && quantity == std::floor(quantity) && std::fabs(quantity) < 1e15)
        return QString::number(qint64(quantity));
    return QString::number(quantity, 'g', 15);
}

QLabel* label(const QString& text, int pointSize, const QColor& color, bool bold, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPointSize(pointSize);
    f.setBold(bold);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
    return l;
}

QLabel* badge(const QString& text, const QColor& color, bool filled, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QColor tint = color;
    tint.setAlpha(30);
    l->setStyleSheet(filled ? QStringLiteral("color: white; background: %1; border-radius: 4px; padding: 1px 6px; font-size: 10px; font-weight: bold;")
                                  .arg(color.name())
                            : QStringLiteral("color: %1; background: rgba(%2,%3,%4,30); border-radius: 4px; padding: 1px 6px; font-size: 10px; font-weight: bold;")
                                  .arg(color.name())
                                  .arg(color.red())
                                  .arg(color.green())
                                  .arg(color.blue()));
    return l;
}

QString withKey(const QString& text, const QString& key)
{
    return text + QStringLiteral(" (") + key + QStringLiteral(")");
}

} // namespace pos_ui
