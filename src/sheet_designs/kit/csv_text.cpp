/*
 * Collects report lines in one growing text: the line and row functions pass their cells through
 * escape and end with a line feed, and bytes() encodes what the text holds at that moment, so
 * lines already handed over by take() are no longer in it.
 */
#include "sheet_designs/kit/csv_text.h"

namespace sheets {

QString CsvText::escape(const CsvCell& cell, bool quoteEvery)
{
    QString field = cell.text;
    // A lone "-" (the placeholder of an empty value) is no formula.
    if (!cell.figure && !field.isEmpty() && field != QLatin1String("-")) {
        const QChar first = field.front();
        if (first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r')
            field.prepend(QLatin1Char('\''));
    }
    // Quoting comes after the guard, so the apostrophe lands inside the quotes: =A1,B1 is written
    // as "'=A1,B1".
    if (quoteEvery || field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\n'))
        || field.contains(QLatin1Char('\r'))) {
        field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        return QLatin1Char('"') + field + QLatin1Char('"');
    }
    return field;
}

void CsvText::line(const QString& text)
{
    m_text += escape(CsvCell(text), m_quoteEvery);
    m_text += QLatin1Char('\n');
}

void CsvText::emptyLine()
{
    m_text += QLatin1Char('\n');
}

void CsvText::titles(const QStringList& titles)
{
    std::vector<CsvCell> cells;
    // As figures, titles skip the apostrophe guard but are still quoted where needed.
    for (const QString& t : titles)
        cells.push_back(figure(t));
    row(cells);
}

void CsvText::row(const std::vector<CsvCell>& cells)
{
    bool first = true;
    for (const CsvCell& c : cells) {
        if (!first)
            m_text += QLatin1Char(',');
        first = false;
        m_text += escape(c, m_quoteEvery);
    }
    m_text += QLatin1Char('\n');
}

QByteArray CsvText::bytes(bool byteOrderMark) const
{
    QByteArray out;
    if (byteOrderMark)
        out = QByteArray("\xEF\xBB\xBF");
    out += m_text.toUtf8();
    return out;
}

} // namespace sheets
