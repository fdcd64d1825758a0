#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>

class QIODevice;

// Writing files whole, with the system's reason when it cannot be done. Every file the program
// saves or rewrites (preferences, credentials, PDF, CSV, workbook, Tally files, downloads, copies)
// goes through here, so a full disk or a folder that cannot hold the file is reported as "cannot
// write <path>: No space left on device" rather than with an empty cause, and the file it would
// have replaced stays as it was.
namespace file_writing {

// The system's text for an errno value ("Permission denied", "No space left on device").
QString systemReason(int errnum);

// "cannot write <path>: <reason>".
QString cannotWriteText(const QString& path, int errnum);

// A file the system refused to write (or, with `verb` "cannot create", to make): what() is
// "<verb> <path>: <reason>". Thrown by the writers here (and the file writers built on them), so
// that a caller may name the user's file in place of a temporary one (textFor).
class CannotWrite : public std::runtime_error {
public:
    CannotWrite(const QString& path, int errnum, const QString& verb = QStringLiteral("cannot write"));
    const QString& path() const { return m_path; }
    int error() const { return m_error; }
    // The same failure told of `shownPath`.
    QString textFor(const QString& shownPath) const;

private:
    QString m_path;
    int m_error;
    QString m_verb;
};

// Creates `folder` and its missing parents. Throws std::runtime_error "cannot create the folder
// <folder>: <reason>" when a part of it cannot be made (a regular file in the way, no right).
void makeFolder(const QString& folder);

// A file written in pieces, whole or not at all: the pieces go into a new file beside `path` (a
// part file, below), which commit() syncs and renames over `path`. A writer that fails or is
// destroyed before commit() (a refused write, a cancel) removes its part file: `path` stays as it
// was, old content or none. `mode`, when given, is the file's permission bits from its creation on
// (a private file is never readable by others, not even half-written); without it an existing file
// keeps its bits and a new one gets 0666 under the umask. A target that exists and is not a
// regular file (a device, a pipe) is written in place. The folder must exist; the part files that
// ended writers left in it are removed first. Every failure throws CannotWrite naming `path`.
// Between the write and the rename the crash point "file-written-before-rename" is reached, or
// "private-file-written-before-rename" for a file given a mode (the program's own state).
class WholeFile {
public:
    explicit WholeFile(const QString& path, std::optional<int> mode = std::nullopt);
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    void write(const char* data, qint64 size);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    // The part file as a device, for writers that take one. It writes through at once (nothing
    // waits in a buffer to fail later); a write it refuses returns -1, and the next write(),
    // check() or commit() throws that failure.
    QIODevice& device();
    // Throws the failure of a refused write of device(), if there was one.
    void check();
    // Syncs the part file and puts it in the place of `path`.
    void commit();

private:
    struct State;
    std::unique_ptr<State> m;
};

// Writes `bytes` to `path` whole or not at all, through a WholeFile.
void writeWhole(const QString& path, const QByteArray& bytes, std::optional<int> mode = std::nullopt);

// Copies the file at `source` to `target` whole or not at all, through a WholeFile. A source that
// cannot be read to its end throws std::runtime_error "cannot read <source>: <reason>".
void copyWhole(const QString& source, const QString& target, std::optional<int> mode = std::nullopt);

// Part files: a file being written beside its real name until it is complete, hidden, named
// ".<stem>.<pid>-<12 hex>.part" after the process that writes it. A writer that is killed leaves
// it behind; the next write into the folder removes it once that process no longer runs.
QString partName(const QString& stem, const QString& stamp);
// A new random stamp of 12 hex digits.
QString partStamp();
// Marks a part file this process writes now (never taken for a leftover), and unmarks it.
void markLivePart(const QString& path);
void unmarkLivePart(const QString& path);
// Removes from `folder` every part file whose writing process has ended, and the part files of
// `oldStems` that an earlier build named without a process id.
void removeLeftoverParts(const QString& folder, const QStringList& oldStems = {});

// Writes all of `size` bytes at `data` to the open descriptor `fd` (retrying short writes);
// throws CannotWrite(path, errno) when the system refuses.
void writeAll(int fd, const char* data, qint64 size, const QString& path);

} // namespace file_writing
