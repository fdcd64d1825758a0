#include "utils/file_names.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

qsizetype utf8Size(QStringView text)
{
    return text.toUtf8().size();
}

} // namespace

QString FileNames::leadingWithin(const QString& text, int maxBytes)
{
    if (utf8Size(text) <= maxBytes)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype keep = 0;
    qsizetype bytes = 0;
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        const qsizetype cluster = utf8Size(QStringView(text).mid(start, end - start));
        if (bytes + cluster > maxBytes)
            break;
        bytes += cluster;
        keep = end;
        start = end;
    }
    return text.left(keep);
}

QString FileNames::fitted(const QString& stem, const QString& tail, int maxBytes)
{
    const qsizetype tailBytes = utf8Size(tail);
    if (tailBytes >= maxBytes)
        return leadingWithin(tail, maxBytes);
    return leadingWithin(stem, int(maxBytes - tailBytes)) + tail;
}

QString FileNames::fitted(const QString& fileName, int maxBytes)
{
    if (utf8Size(fileName) <= maxBytes)
        return fileName;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > 0 && fileName.size() - dot - 1 <= 16 && fileName.size() - dot > 1;
    if (!hasExtension)
        return leadingWithin(fileName, maxBytes);
    return fitted(fileName.left(dot), fileName.mid(dot), maxBytes);
}
