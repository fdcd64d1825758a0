#pragma once

#include "widgets/common/common_snackbar.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QStringList>

// Every toast shown while it lives, in order. A success toast hides itself after two seconds, so
// a test that looks at the overlay only after slow work (a rebuilt page on a loaded machine) can
// find it gone; this remembers it.
class ToastWatch : public QObject {
public:
    ToastWatch() { qApp->installEventFilter(this); }
    ~ToastWatch() override { qApp->removeEventFilter(this); }
    ToastWatch(const ToastWatch&) = delete;
    ToastWatch& operator=(const ToastWatch&) = delete;

    const QStringList& texts() const { return m_texts; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* card = qobject_cast<ToastCard*>(watched); card && !m_seen.contains(QPointer<QObject>(card))) {
                m_seen << QPointer<QObject>(card);
                m_texts << card->message();
            }
        return false;
    }

private:
    QList<QPointer<QObject>> m_seen; // a deleted card reads as null, so its address can come again
    QStringList m_texts;
};
