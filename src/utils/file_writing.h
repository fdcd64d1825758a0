#pragma once

#include <QByteArray>
#include <QString>

// Writing files whole, with the system's reason when it cannot be done. Every file the program
// saves (PDF, CSV, workbook, Tally files, downloads) goes through here, so a full disk or a folder
// that cannot hold the file is reported as "cannot write <path>: No space left on device" rather
// than with an empty cause.
namespace file_writing {

// The system's text for an errno value ("Permission denied", "No space left on device").
QString systemReason(int errnum);

// "cannot write <path>: <reason>".
QString cannotWriteText(const QString& path, int errnum);

// Creates `folder` and its missing parents. Throws std::runtime_error "cannot create the folder
// <folder>: <reason>" when a part of it cannot be made (a regular file in the way, no right).
void makeFolder(const QString& folder);

// Writes `bytes` to `path` whole or not at all: a new file beside it is written, synced and then
// renamed over `path` (an existing file keeps its permission bits). A target that exists and is
// not a regular file (a device, a pipe) is written in place. The folder must exist. Throws
// std::runtime_error with cannotWriteText() on any failure, leaving no partial file behind.
void writeWhole(const QString& path, const QByteArray& bytes);

// Writes all of `size` bytes at `data` to the open descriptor `fd` (retrying short writes);
// throws std::runtime_error with cannotWriteText(path, errno) when the system refuses.
void writeAll(int fd, const char* data, qint64 size, const QString& path);

} // namespace file_writing
