#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

// The stream of incoming application links. On Linux a link reaches the program as a
// command-line argument with a URL scheme (the desktop file's %u); deliver() passes it on.
class DeepLinks : public QObject {
    Q_OBJECT
public:
    static DeepLinks& instance();

    // Emits linkReceived for every argument that is a URL with a scheme other than "file".
    void deliverArguments(const QStringList& arguments);
    void deliver(const QUrl& link);

signals:
    void linkReceived(const QUrl& link);
};
