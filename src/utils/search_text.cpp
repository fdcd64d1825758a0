#include "utils/search_text.h"

#include "generated/app_localizations.h"
#include "platform/ui_host.h"

#include <QTextBoundaryFinder>

SearchText SearchText::bounded(const QString& raw)
{
    SearchText out;
    out.text = raw;
    out.text.remove(QChar(u'\0'));
    if (out.text.size() <= kMaxCharacters)
        return out;
    // The cut falls at the last grapheme boundary at or before kMaxCharacters UTF-16 units.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, out.text);
    graphemes.setPosition(kMaxCharacters);
    if (!graphemes.isAtBoundary())
        graphemes.toPreviousBoundary();
    out.text.truncate(std::max<qsizetype>(0, graphemes.position()));
    out.shortened = true;
    return out;
}

QString SearchText::shortenedMessage()
{
    return locFormat("searchTextShortened", {QString::number(kMaxCharacters)});
}

QString SearchText::fromInput(const QString& raw)
{
    SearchText bounded = SearchText::bounded(raw);
    if (bounded.shortened)
        UiHost::instance().showInfo(shortenedMessage());
    return bounded.text;
}
