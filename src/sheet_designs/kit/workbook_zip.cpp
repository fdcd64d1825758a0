/*
 * Swaps the content of one entry in a zip archive held in memory, and supplies the edit applied to
 * a workbook's styles. replaceZipEntry() finds the directory through the record at the archive's
 * end, then walks it once, copying entries to a new buffer and passing the wanted one through the
 * callback. The directory is collected alongside with its new offsets and appended last.
 * WorkbookFile::close() pairs it with centreCellFormats(), which undoes the left alignment of
 * formats marked by FormatCache::get(). Unreadable input ends in std::runtime_error.
 */
#include "sheet_designs/kit/workbook_zip.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace sheets {

namespace {

constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint16_t kSizesAfterData = 0x0008; // general purpose flag bit 3

[[noreturn]] void unreadable(const char* what)
{
    throw std::runtime_error(std::string("the workbook file could not be read: ") + what);
}

// Little-endian: the bytes 50 4b give 0x4b50. Header fields are read through here, so an offset
// outside the archive throws instead of reading past the buffer.
std::uint32_t zipU16(const QByteArray& b, qsizetype at)
{
    if (at < 0 || at + 2 > b.size())
        unreadable("truncated");
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}

std::uint32_t zipU32(const QByteArray& b, qsizetype at)
{
    return zipU16(b, at) | zipU16(b, at + 2) << 16;
}

void zipPut16(QByteArray& b, std::uint32_t v)
{
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}

void zipPut32(QByteArray& b, std::uint32_t v)
{
    zipPut16(b, v & 0xffff);
    zipPut16(b, v >> 16);
}

// Overwrites in place without growing the array, so both bytes must already exist; zipPut16() is
// the one that appends.
void set16(QByteArray& b, qsizetype at, std::uint32_t v)
{
    b[at] = char(v & 0xff);
    b[at + 1] = char((v >> 8) & 0xff);
}

void set32(QByteArray& b, qsizetype at, std::uint32_t v)
{
    set16(b, at, v & 0xffff);
    set16(b, at + 2, v >> 16);
}

QByteArray inflated(const QByteArray& data, std::uint32_t method, std::uint32_t size)
{
    if (method == 0)
        return data;
    if (method != 8)
        unreadable("unknown compression");
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    z_stream zs{};
    // Negative window bits select raw deflate: zip entries carry no zlib header or trailer.
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK)
        unreadable("no inflater");
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    const int result = inflate(&zs, Z_FINISH);
    // Released before the check, so the throw below leaks nothing; total_out is a plain field and
    // stays readable.
    inflateEnd(&zs);
    if (result != Z_STREAM_END || zs.total_out != size)
        unreadable("damaged entry");
    return out;
}

} // namespace

QByteArray replaceZipEntry(const QByteArray& zip, const QString& name, const std::function<QByteArray(const QByteArray&)>& edit)
{
    // The end-of-directory record: the last signature within its comment's reach.
    qsizetype end = -1;
    // 22 bytes is the record without its comment, which adds at most 0xffff. An archive shorter
    // than 22 bytes skips the loop and ends as "no directory".
    for (qsizetype at = zip.size() - 22; at >= 0 && at >= zip.size() - 22 - 0xffff; --at)
        if (zipU32(zip, at) == kEndOfDirectory) {
            end = at;
            break;
        }
    if (end < 0)
        unreadable("no directory");
    const std::uint32_t entries = zipU16(zip, end + 10);
    const qsizetype directory = qsizetype(zipU32(zip, end + 16));
    const QByteArray wanted = name.toUtf8();

    QByteArray out;
    QByteArray central;
    out.reserve(zip.size() + 4096);
    bool found = false;
    qsizetype at = directory;
    for (std::uint32_t i = 0; i < entries; ++i) {
        if (zipU32(zip, at) != kCentralHeader)
            unreadable("bad directory");
        const std::uint32_t nameLength = zipU16(zip, at + 28);
        const std::uint32_t extraLength = zipU16(zip, at + 30);
        const std::uint32_t commentLength = zipU16(zip, at + 32);
        // 46 fixed bytes precede the name: "xl/styles.xml" (13) without extra field or comment
        // makes a record of 59.
        const qsizetype recordLength = 46 + nameLength + extraLength + commentLength;
        QByteArray record = zip.mid(at, recordLength);
        const QByteArray entryName = zip.mid(at + 46, nameLength);
        std::uint32_t method = zipU16(zip, at + 10);
        // Taken from the directory, as a local header may hold zeros here when its sizes follow
        // the data.
        std::uint32_t crc = zipU32(zip, at + 16);
        std::uint32_t packedSize = zipU32(zip, at + 20);
        std::uint32_t size = zipU32(zip, at + 24);
        const qsizetype local = qsizetype(zipU32(zip, at + 42));
        if (zipU32(zip, local) != kLocalHeader)
            unreadable("bad entry");
        // The local header's own lengths count here, since its extra field can differ from the
        // directory's.
        const qsizetype dataStart = local + 30 + zipU16(zip, local + 26) + zipU16(zip, local + 28);
        if (dataStart + qsizetype(packedSize) > zip.size())
            unreadable("truncated entry");
        QByteArray data = zip.mid(dataStart, packedSize);
        if (entryName == wanted) {
            found = true;
            data = edit(inflated(data, method, size));
            // The edited entry is stored uncompressed, so both sizes equal its length; other
            // entries keep their packed bytes and checksum.
            method = 0;
            packedSize = size = std::uint32_t(data.size());
            crc = std::uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
        }
        // The local header again, its sizes in place (no descriptor after the data).
        const std::uint32_t flags = zipU16(zip, at + 8) & ~kSizesAfterData;
        // Entries after the edited one may shift, so each directory record gets its new offset.
        const qsizetype offset = out.size();
        zipPut32(out, kLocalHeader);
        zipPut16(out, zipU16(zip, at + 6)); // version needed
        zipPut16(out, flags);
        zipPut16(out, method);
        zipPut32(out, zipU32(zip, at + 12)); // time and date
        zipPut32(out, crc);
        zipPut32(out, packedSize);
        zipPut32(out, size);
        zipPut16(out, nameLength);
        // No local extra field is written; the directory record keeps its own.
        zipPut16(out, 0);
        out.append(entryName);
        out.append(data);

        set16(record, 8, flags);
        set16(record, 10, method);
        set32(record, 16, crc);
        set32(record, 20, packedSize);
        set32(record, 24, size);
        set32(record, 42, std::uint32_t(offset));
        central.append(record);
        at += recordLength;
    }
    if (!found)
        unreadable("no such entry");
    const qsizetype centralOffset = out.size();
    out.append(central);
    // The entry count is unchanged, so only the directory's size and offset need replacing.
    QByteArray tail = zip.mid(end);
    set32(tail, 12, std::uint32_t(central.size()));
    set32(tail, 16, std::uint32_t(centralOffset));
    out.append(tail);
    return out;
}

// Only marked elements change: horizontal="left" indent="1" readingOrder="1" becomes
// horizontal="center" indent="1", while an unmarked left alignment stays left.
QByteArray centreCellFormats(const QByteArray& styles)
{
    static const QByteArray mark = " readingOrder=\"1\"";
    QByteArray out;
    out.reserve(styles.size());
    qsizetype at = 0;
    while (true) {
        const qsizetype alignment = styles.indexOf("<alignment ", at);
        if (alignment < 0)
            break;
        const qsizetype end = styles.indexOf('>', alignment);
        if (end < 0)
            break;
        out.append(styles.mid(at, alignment - at));
        QByteArray element = styles.mid(alignment, end - alignment + 1);
        if (element.contains(mark)) {
            element.replace(mark, QByteArray());
            element.replace("horizontal=\"left\"", "horizontal=\"center\"");
        }
        out.append(element);
        at = end + 1;
    }
    // Also carries over an alignment element with no closing bracket, unchanged.
    out.append(styles.mid(at));
    return out;
}

} // namespace sheets
