#pragma once

#include "utils/app_colors.h"

#include <QFrame>
#include <QMargins>
#include <QString>
#include <QVBoxLayout>

// A frame under `parent` named `objectName` and styled by `css`, whose rules address the frame by
// that name (so they do not reach its children).
inline QFrame* styledFrame(QWidget* parent, const QString& objectName, const QString& css)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setStyleSheet(css);
    return frame;
}

// A white card under `parent` named `objectName`: a light border in the border colour, corners of 8.
inline QFrame* borderedCard(QWidget* parent, const QString& objectName)
{
    return styledFrame(parent, objectName,
                       QStringLiteral("#%1 { background: white; border: 1px solid %2; border-radius: 8px; }").arg(objectName, AppColors::border.name()));
}

// A white card of the desktop pages (light grey border, round corners) and the column its
// content goes in.
struct CardColumn {
    QFrame* card;
    QVBoxLayout* column;
};

// A white card under `parent` named `objectName`, its column laid out with `margins` and `spacing`.
inline CardColumn whiteCardColumn(QWidget* parent, const QString& objectName, const QMargins& margins, int spacing)
{
    auto* card = styledFrame(parent, objectName,
                             QStringLiteral("#%1 { background: white; border: 1px solid #E3E8F0; border-radius: 12px; }").arg(objectName));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(margins);
    column->setSpacing(spacing);
    return {card, column};
}
