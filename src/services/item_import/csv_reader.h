#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

// Reading of item import files: decoding, the separator, and the tokenizer. Depends on Qt Core
// alone (the fuzz target builds it on its own).
namespace csvimport {

// A file above either limit is refused before anything of it is shown.
constexpr qint64 kMaxFileBytes = 50LL * 1024 * 1024;
constexpr int kMaxDataRows = 100000;

enum class CsvReadError {
    none,
    unreadable,   // the file could not be opened or read (detail: the system's reason)
    notUnicode,   // neither valid UTF-8 nor UTF-16 with its byte-order mark
    tooLarge,     // above kMaxFileBytes
    tooManyRows,  // above kMaxDataRows data rows
    empty,        // no line at all
};

// One file read: the header row and the data rows in file order, every row exactly as wide as
// the header row. Fields are trimmed (Unicode white space and the byte-order mark).
struct CsvTable {
    QString fileName;
    QStringList headers;
    std::vector<QStringList> rows;
    QChar separator = QLatin1Char(',');
    CsvReadError error = CsvReadError::none;
    QString detail;

    bool hasError() const { return error != CsvReadError::none; }
    bool isEmpty() const { return rows.empty(); }
};

// Leading and trailing white space as Unicode defines it, and U+FEFF, removed.
QString trimField(QStringView text);

// UTF-16 (little or big endian) when the bytes start with its byte-order mark, else UTF-8;
// none when the bytes are not valid in that encoding. A UTF-8 byte-order mark is dropped.
std::optional<QString> decodeText(const QByteArray& bytes);

// The separator of the file: whichever of comma, semicolon and tab occurs most often outside
// quotes in the first record (comma on a tie or when none occurs).
QChar detectSeparator(QStringView text);

// Splits the text into records of trimmed fields. A double quote opens or closes quoting wherever
// it stands (text around the quotes stays in the field); two double quotes inside quotes give one.
// Outside quotes the separator ends a field and LF, CR LF or a lone CR ends a record; inside
// quotes both stay in the field (a line break kept as LF). A line break at the very end adds no
// record. Records whose text is only white space are dropped, except the first (the header).
// Stops after `maxRecords` records (the caller sees one more than it allows and refuses).
std::vector<QStringList> tokenize(QStringView text, QChar separator, qsizetype maxRecords = -1);

// Decodes and splits the bytes of a file: header row, rows padded with empty fields or cut to the
// header's width. Never throws.
CsvTable parseBytes(const QByteArray& bytes, const QString& fileName);

// Reads the file at `path` (refusing one above kMaxFileBytes before reading it). The file name is
// the path's last part, whichever separator the path uses.
CsvTable readFile(const QString& path);

// The last part of a path split at "/" or "\".
QString baseName(const QString& path);

// One record written back: every field quoted, quotes doubled, joined by commas.
QString writeRecord(const QStringList& fields);

} // namespace csvimport
