#include "services/item_import/csv_reader.h"

#include <QFile>
#include <QStringDecoder>

namespace csvimport {

namespace {

bool isBlank(QChar c)
{
    return c.isSpace() || c == QChar(0xFEFF);
}

} // namespace

QString trimField(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}

std::optional<QString> decodeText(const QByteArray& bytes)
{
    QStringDecoder::Encoding encoding = QStringDecoder::Utf8;
    QByteArrayView body(bytes);
    if (bytes.startsWith("\xFF\xFE")) {
        encoding = QStringDecoder::Utf16LE;
        body = body.sliced(2);
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = QStringDecoder::Utf16BE;
        body = body.sliced(2);
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        body = body.sliced(3);
    }
    if (encoding != QStringDecoder::Utf8 && body.size() % 2 != 0)
        return std::nullopt;
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QChar detectSeparator(QStringView text)
{
    qsizetype commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (QChar c : text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            break;
        if (c == QLatin1Char(','))
            ++commas;
        else if (c == QLatin1Char(';'))
            ++semicolons;
        else if (c == QLatin1Char('\t'))
            ++tabs;
    }
    if (semicolons > commas && semicolons >= tabs)
        return QLatin1Char(';');
    if (tabs > commas && tabs > semicolons)
        return QLatin1Char('\t');
    return QLatin1Char(',');
}

std::vector<QStringList> tokenize(QStringView text, QChar separator, qsizetype maxRecords)
{
    std::vector<QStringList> records;
    QStringList fields;
    QString buffer;
    bool quoted = false;
    bool content = false; // the record holds more than white space
    auto endField = [&] {
        fields << trimField(buffer);
        buffer.clear();
    };
    // Returns false when the caller asked for no more records.
    auto endRecord = [&] {
        endField();
        if (content || records.empty())
            records.push_back(std::move(fields));
        fields = QStringList();
        content = false;
        return maxRecords < 0 || qsizetype(records.size()) < maxRecords;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            content = true;
            if (quoted && i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                buffer += QLatin1Char('"');
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            if (quoted) {
                buffer += QLatin1Char('\n');
                continue;
            }
            if (i + 1 == n)
                break; // a line break at the very end adds no record
            if (!endRecord())
                return records;
        } else if (c == separator && !quoted) {
            content = true;
            endField();
        } else {
            if (!isBlank(c))
                content = true;
            buffer += c;
        }
    }
    if (n > 0)
        endRecord();
    return records;
}

CsvTable parseBytes(const QByteArray& bytes, const QString& fileName)
{
    CsvTable table;
    table.fileName = fileName;
    if (bytes.size() > kMaxFileBytes) {
        table.error = CsvReadError::tooLarge;
        return table;
    }
    const std::optional<QString> text = decodeText(bytes);
    if (!text) {
        table.error = CsvReadError::notUnicode;
        return table;
    }
    if (text->isEmpty()) {
        table.error = CsvReadError::empty;
        return table;
    }
    table.separator = detectSeparator(*text);
    // The header, the allowed rows and one more to tell that there are too many.
    std::vector<QStringList> records = tokenize(*text, table.separator, qsizetype(kMaxDataRows) + 2);
    if (records.empty()) {
        table.error = CsvReadError::empty;
        return table;
    }
    if (records.size() > std::size_t(kMaxDataRows) + 1) {
        table.error = CsvReadError::tooManyRows;
        return table;
    }
    table.headers = std::move(records.front());
    const qsizetype width = table.headers.size();
    table.rows.reserve(records.size() - 1);
    for (std::size_t r = 1; r < records.size(); ++r) {
        QStringList& row = records[r];
        if (row.size() > width)
            row.resize(width);
        while (row.size() < width)
            row << QString();
        table.rows.push_back(std::move(row));
    }
    return table;
}

QString baseName(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return slash < 0 ? path : path.mid(slash + 1);
}

CsvTable readFile(const QString& path)
{
    CsvTable table;
    table.fileName = baseName(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        table.error = CsvReadError::unreadable;
        table.detail = file.errorString();
        return table;
    }
    if (file.size() > kMaxFileBytes) {
        table.error = CsvReadError::tooLarge;
        return table;
    }
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        table.error = CsvReadError::unreadable;
        table.detail = file.errorString();
        return table;
    }
    return parseBytes(bytes, table.fileName);
}

QString writeRecord(const QStringList& fields)
{
    QString out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        QString f = fields[i];
        f.replace(QLatin1Char('"'), QLatin1String("\"\""));
        out += QLatin1Char('"') + f + QLatin1Char('"');
    }
    return out;
}

} // namespace csvimport
