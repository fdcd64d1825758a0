#include "db/text_list_arg.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace db {

namespace {

// A text the JSON writer copies as it is: printable ASCII without a quote or a backslash (ids).
bool plainJsonText(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= 0x7f || u == u'"' || u == u'\\')
            return false;
    }
    return true;
}

} // namespace

SqlValue textListArg(const QStringList& texts)
{
    // Ids, as nearly every caller gives, are written straight; the same text as the JSON writer's.
    if (std::all_of(texts.begin(), texts.end(), plainJsonText)) {
        QString out;
        qsizetype size = 2;
        for (const QString& text : texts)
            size += text.size() + 3;
        out.reserve(size);
        out += QLatin1Char('[');
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (i > 0)
                out += QLatin1Char(',');
            out += QLatin1Char('"');
            out += texts[i];
            out += QLatin1Char('"');
        }
        out += QLatin1Char(']');
        return out;
    }
    QJsonArray array;
    for (const QString& text : texts)
        array.append(text);
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace db
