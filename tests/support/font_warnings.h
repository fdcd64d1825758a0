#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Keeps Qt's font size warnings ("QFont::setPointSizeF: Point size <= 0 (-0.850000), must be
// greater than 0": a font sized in pixels read as points) and shaping warnings ("OpenType support
// missing for ...": a script's text tried first in a family without its tables) while it lives;
// every message still goes on to the handler installed before.
class FontWarnings {
public:
    FontWarnings()
    {
        s_seen.clear();
        s_previous = qInstallMessageHandler(&FontWarnings::keep);
    }
    ~FontWarnings() { qInstallMessageHandler(s_previous); }
    FontWarnings(const FontWarnings&) = delete;
    FontWarnings& operator=(const FontWarnings&) = delete;

    QStringList seen() const { return s_seen; }
    std::string shown() const { return s_seen.join(QLatin1Char('\n')).toStdString(); }

private:
    static void keep(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (message.contains(QLatin1String("Point size")) || message.contains(QLatin1String("Pixel size"))
            || message.contains(QLatin1String("OpenType support missing")))
            s_seen.append(message);
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_seen;
};
