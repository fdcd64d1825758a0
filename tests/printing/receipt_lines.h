#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// The text lines of an ESC/POS receipt stream, in order: the text of every text command without
// its framing bytes.
inline QStringList receiptTextLines(const QByteArray& bytes)
{
    // A text line is 1B 61 00, 1B 45 n, 1B 2D 00 1D 21 00 1D 42 00, the text, 0D 0A and a reset
    // that repeats the middle part after 0D 0A.
    static const QByteArray middle = QByteArray::fromHex("1B2D001D21001D4200");
    static const QByteArray left = QByteArray::fromHex("1B6100");
    QStringList out;
    qsizetype at = 0;
    while ((at = bytes.indexOf(middle, at)) >= 0) {
        if (at >= 6 && bytes.mid(at - 6, 3) == left) {
            const qsizetype start = at + middle.size();
            const qsizetype end = bytes.indexOf("\r\n", start);
            if (end < 0)
                break;
            out << QString::fromUtf8(bytes.mid(start, end - start));
            at = end;
        } else {
            at += middle.size();
        }
    }
    return out;
}

// The totals block of a receipt: the labelled figures between the separator under "Items: ..."
// and the separator above "Grand Total:", in paise, and the grand total.
struct ReceiptTotalsBlock {
    std::vector<std::pair<QString, qint64>> figures;
    qint64 grandTotal = 0;
    bool found = false;

    qint64 sum() const
    {
        qint64 s = 0;
        for (const auto& f : figures)
            s += f.second;
        return s;
    }
    // The figure of `label` ("Tax:"), or none.
    std::optional<qint64> figure(const QString& label) const
    {
        for (const auto& f : figures)
            if (f.first == label)
                return f.second;
        return std::nullopt;
    }
};

inline std::optional<std::pair<QString, qint64>> labelledFigure(const QString& line)
{
    static const QRegularExpression pattern(QStringLiteral("^(.*\\S)\\s+(-?)([0-9,]+)\\.([0-9]{2})$"));
    const auto m = pattern.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    const qint64 rupees = QString(m.captured(3)).remove(QLatin1Char(',')).toLongLong();
    const qint64 paise = rupees * 100 + m.captured(4).toLongLong();
    return std::pair{m.captured(1), m.captured(2).isEmpty() ? paise : -paise};
}

inline ReceiptTotalsBlock receiptTotals(const QByteArray& bytes)
{
    const QStringList lines = receiptTextLines(bytes);
    const auto isSeparator = [](const QString& l) { return !l.isEmpty() && l == QString(l.size(), QLatin1Char('-')); };
    ReceiptTotalsBlock block;
    qsizetype i = 0;
    while (i < lines.size() && !lines[i].startsWith(QStringLiteral("Items: ")))
        ++i;
    i += 2; // the separator under the counts
    for (; i < lines.size() && !isSeparator(lines[i]); ++i) {
        if (const auto f = labelledFigure(lines[i]))
            block.figures.push_back(*f);
        else
            return block;
    }
    if (i + 1 < lines.size() && lines[i + 1].startsWith(QStringLiteral("Grand Total:"))) {
        if (const auto g = labelledFigure(lines[i + 1])) {
            block.grandTotal = g->second;
            block.found = true;
        }
    }
    return block;
}
