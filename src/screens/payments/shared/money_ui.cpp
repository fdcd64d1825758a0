/*
 * Builds the styled buttons, headings, chips and scrolling form body of the money screens. Each
 * factory creates its widget under the given parent, which then owns it; without a parent the
 * caller does. The headings get their size from larger(), and the default colours come from
 * AppColors.
 */
#include "screens/payments/shared/money_ui.h"

#include "utils/app_colors.h"

#include <cmath>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace money_ui {

QFont larger(QFont f, int steps)
{
    // A font sized in points answers -1 here and takes the other branch. For pixels a step counts
    // as 4/3, in whole numbers: 1 step adds 1 pixel and 5 steps add 20 / 3 = 6.
    if (f.pixelSize() > 0)
        f.setPixelSize(f.pixelSize() + steps * 4 / 3);
    else
        f.setPointSizeF(f.pointSizeF() + steps);
    return f;
}

QPushButton* primaryButton(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(36);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px; padding: 6px 16px;"
                                    " font-weight: 600; } QPushButton:disabled { background: #B0BEC5; }")
                         .arg(AppColors::primaryBlue.name()));
    return b;
}

QPushButton* outlineButton(const QString& text, QWidget* parent, const QColor& color)
{
    // The default argument is an invalid QColor, which selects the theme's blue.
    const QColor c = color.isValid() ? color : AppColors::primaryBlue;
    auto* b = new QPushButton(text, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(36);
    // Both %1 places are filled by the single arg() call, so text and border share the colour. The
    // disabled state needs its own rule, as the colour set here would otherwise stay.
    b->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %1; border-radius: 6px;"
                                    " padding: 6px 14px; font-weight: 600; } QPushButton:disabled { color: #B0BEC5; border-color: #B0BEC5; }")
                         .arg(c.name()));
    return b;
}

QPushButton* textButton(const QString& text, QWidget* parent, const QColor& color)
{
    const QColor c = color.isValid() ? color : AppColors::primaryBlue;
    auto* b = new QPushButton(text, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setFlat(true);
    b->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: none; padding: 4px 8px; font-weight: 600; }")
                         .arg(c.name()));
    return b;
}

QWidget* sectionHeader(const QString& text, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 8, 0, 4);
    col->setSpacing(4);
    auto* label = new QLabel(text, box);
    label->setObjectName(QStringLiteral("sectionTitle"));
    QFont f = larger(label->font(), 1);
    f.setBold(true);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textDark.name()));
    auto* rule = new QFrame(box);
    rule->setFixedHeight(2);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::primaryBlue.lighter(160).name()));
    col->addWidget(label);
    col->addWidget(rule);
    return box;
}

QLabel* pageTitle(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("pageTitle"));
    QFont f = larger(label->font(), 5);
    f.setBold(true);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textDark.name()));
    return label;
}

QLabel* chip(const QString& text, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // The tint and the rim are the colour laid on white, opaque: on a selected row's solid
    // background the chip still reads.
    const auto onWhite = [&color](double share) {
        // Mixes one channel with white: a value of 100 at share 0.35 gives 35 + 165.75, rounded to
        // 201.
        const auto mix = [share](int c) { return int(std::lround(c * share + 255 * (1 - share))); };
        return QColor(mix(color.red()), mix(color.green()), mix(color.blue())).name();
    };
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3;"
                                        " border-radius: 10px; padding: 2px 10px; font-weight: 600; }")
                             .arg(color.name(), onWhite(0.1), onWhite(0.35)));
    return label;
}

QColor balanceColor(std::optional<qint64> direction, double amount)
{
    // Amounts that would show as 0.00 count as balanced: 0.004 is grey whatever the direction.
    // Negative amounts end here too, so the side has to come from direction, not from the sign.
    if (amount <= 0.0049)
        return AppColors::textGrey;
    if (direction == 1)
        return AppColors::successGreen;
    if (direction == 2)
        return AppColors::errorRed;
    // Reached with no direction or an unknown code; an empty optional equals neither 1 nor 2.
    return AppColors::textGrey;
}

QVBoxLayout* scrolledForm(QWidget* owner, QVBoxLayout* root, const QMargins& margins, QWidget*& body, std::optional<int> spacing)
{
    auto* scroll = new QScrollArea(owner);
    // Lets the body follow the width of the scroll area instead of keeping its own size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    body = new QWidget(scroll);
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(margins);
    // Without a value the layout keeps the style's default spacing; a given 0 really sets 0.
    if (spacing)
        col->setSpacing(*spacing);
    // The layout is installed on the body before this call, since a scroll area does not show a
    // widget that gets its layout later. The scroll area takes ownership of the body.
    scroll->setWidget(body);
    // The stretch of 1 gives the form the height that unstretched items in root leave over.
    root->addWidget(scroll, 1);
    return col;
}

} // namespace money_ui
