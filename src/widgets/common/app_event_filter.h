#pragma once

#include <QCoreApplication>
#include <QObject>

// An event filter over every object of the program: `Filter` (derived from this) holds the
// filter's eventFilter. install() makes the one filter, owned by the application, and installs
// it on the application the first time it is called once the application exists; later calls do
// nothing.
template <class Filter>
class AppEventFilter : public QObject {
public:
    static void install()
    {
        static Filter* filter = nullptr;
        if (filter || !qApp)
            return;
        filter = new Filter;
        qApp->installEventFilter(filter);
    }

protected:
    AppEventFilter()
        : QObject(qApp)
    {
    }
};
