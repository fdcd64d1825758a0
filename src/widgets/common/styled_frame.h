#pragma once

#include <QFrame>
#include <QString>

// A frame under `parent` named `objectName` and styled by `css`, whose rules address the frame by
// that name (so they do not reach its children).
inline QFrame* styledFrame(QWidget* parent, const QString& objectName, const QString& css)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setStyleSheet(css);
    return frame;
}
