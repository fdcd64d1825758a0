#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Small edits to a written XLSX package (a zip archive) that the workbook writer cannot make.
namespace sheets {

// The archive with the entry `name` replaced by `edit` of its content, stored uncompressed; the
// other entries are copied as they are. Throws std::runtime_error when the archive cannot be read
// or holds no such entry.
QByteArray replaceZipEntry(const QByteArray& zip, const QString& name, const std::function<QByteArray(const QByteArray&)>& edit);

// xl/styles.xml with every alignment marked by the left-to-right reading order (the writer's
// left for a centred format with an indent) centred again, the mark taken off.
QByteArray centreCellFormats(const QByteArray& styles);

} // namespace sheets
