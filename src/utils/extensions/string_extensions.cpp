#include "utils/extensions/string_extensions.h"

#include <QRegularExpression>
#include <QStringList>

QString StringTitleCase::toTitleCase(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral(R"([\s_]+)"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList pieces = text.trimmed().split(separators);
    for (QString& piece : pieces) {
        if (!piece.isEmpty())
            piece = piece.left(1).toUpper() + piece.mid(1).toLower();
    }
    return pieces.join(QLatin1Char(' '));
}

QString StringTruncate::truncate(const QString& text, int maxLength)
{
    if (text.size() <= maxLength)
        return text;
    QString head = text.left(maxLength);
    int end = head.size();
    while (end > 0 && head.at(end - 1).isSpace())
        --end;
    head.truncate(end);
    return head + QStringLiteral("...");
}
