#pragma once

#include <QLineEdit>
#include <QWidget>

// Cuts the line edits inside `owner` off from `owner`'s own slots. A widget whose fields report
// their end of editing to it calls this first thing in its destructor: a field that still has the
// keyboard focus ends its editing as the widget is taken down, and must reach no half-gone widget.
inline void releaseLineEdits(QWidget* owner)
{
    for (QLineEdit* edit : owner->findChildren<QLineEdit*>())
        QObject::disconnect(edit, nullptr, owner, nullptr);
}
