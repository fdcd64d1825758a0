/*
 * Provides the common look of the phone sign-in screens as small factory functions plus a backdrop
 * widget. The factories return widgets owned by the given parent, with their texts left for the
 * caller to set. PhoneAuthBackdrop paints the background itself and places a transparent scroll
 * area on top, so the picture stays still while the content moves.
 */
#include "screens/auth/mobile/phone_auth_parts.h"

#include "utils/app_colors.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace phone_auth {

// Must be called from the paint event of the widget passed in, because Qt permits painting on a
// widget only there.
void paintBackground(QWidget* w)
{
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, w->height());
    g.setColorAt(0, QColor(0xEE, 0xF4, 0xFF));
    g.setColorAt(1, Qt::white);
    p.fillRect(w->rect(), g);
    QColor soft = AppColors::primaryBlue;
    soft.setAlphaF(0.07);
    p.setPen(Qt::NoPen);
    p.setBrush(soft);
    p.drawEllipse(QPointF(w->width() - 40, 60), 110, 110);
    // Centre 30 from the left with radius 90: 60 pixels are cut off at the left and 10 at the
    // bottom.
    p.drawEllipse(QPointF(30, w->height() - 80), 90, 90);
    QColor ring = AppColors::primaryBlue;
    ring.setAlphaF(0.15);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ring, 2));
    p.drawEllipse(QPointF(60, 180), 35, 35);
}

QFrame* formCard(const QString& objectName, QWidget* parent, QVBoxLayout** layout)
{
    auto* card = new QFrame(parent);
    card->setObjectName(objectName);
    // The object name becomes the style sheet's id selector, so it has to be a valid one. The
    // selector also keeps the border off the labels inside the card.
    card->setStyleSheet(QStringLiteral("#%1 { background: white; border-radius: 16px; border: 1px solid %2; }")
                            .arg(objectName, AppColors::border.name()));
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(16, 20, 16, 16);
    col->setSpacing(14);
    // The out parameter is optional; a caller that passes null can still reach the layout through
    // the card.
    if (layout)
        *layout = col;
    return card;
}

QLabel* heading(const QString& objectName, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(objectName);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("font-size: 24px; font-weight: 700; color: %1;").arg(AppColors::textDark.name()));
    return l;
}

QLabel* subline(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textGrey.name()));
    return l;
}

QWidget* accentBar(QWidget* parent)
{
    auto* bar = new QFrame(parent);
    bar->setFixedSize(48, 4);
    bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(AppColors::primaryBlue.name()));
    return bar;
}

QPushButton* linkButton(const char* objectName, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumSize(48, 48);
    b->setStyleSheet(QStringLiteral("QPushButton{border:none; background:transparent; color:%1; font-weight:600; padding:0 4px;}")
                         .arg(AppColors::primaryBlue.name()));
    return b;
}

} // namespace phone_auth

PhoneAuthBackdrop::PhoneAuthBackdrop(QWidget* content, QWidget* parent)
    : QWidget(parent)
{
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("phoneAuthScroll"));
    // The holder follows the width of the viewport, which lets wrapping labels break to the
    // screen; with the horizontal bar off, there would be no bar to reach anything wider.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport and the holder are made transparent as well, otherwise they could cover the
    // gradient painted by this widget.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // In a window 800 wide the content stays at 520, with 140 free on either side.
    content->setMaximumWidth(520);
    auto* holder = new QWidget(scroll);
    auto* hl = new QHBoxLayout(holder);
    hl->setContentsMargins(0, 0, 0, 0);
    // Adding the content to the layout reparents it, so the backdrop's widget tree owns it from
    // here on.
    hl->addWidget(content);
    scroll->setWidget(holder);
    col->addWidget(scroll);
}

void PhoneAuthBackdrop::paintEvent(QPaintEvent*)
{
    phone_auth::paintBackground(this);
}
