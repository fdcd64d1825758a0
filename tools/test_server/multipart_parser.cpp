#include "test_server/multipart_parser.h"

#include <QRegularExpression>

namespace testserver {

namespace {

QByteArray boundaryOf(const QByteArray& contentType)
{
    static const QRegularExpression pattern(QStringLiteral(R"re(boundary=(?:"([^"]+)"|([^;\s]+)))re"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto m = pattern.match(QString::fromLatin1(contentType));
    if (!m.hasMatch())
        return {};
    return (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toLatin1();
}

std::optional<QString> dispositionParameter(const QByteArray& disposition, const char* name)
{
    const QRegularExpression pattern(QStringLiteral(R"re((?:^|;)\s*%1="([^"]*)")re").arg(QString::fromLatin1(name)),
                                     QRegularExpression::CaseInsensitiveOption);
    const auto m = pattern.match(QString::fromUtf8(disposition));
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

} // namespace

bool parseMultipart(const QByteArray& contentType, const QByteArray& body, QList<QPair<QString, QString>>& fields,
                    QList<FormFile>& files)
{
    const QByteArray boundary = boundaryOf(contentType);
    if (boundary.isEmpty())
        return false;
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.indexOf(delimiter);
    if (pos < 0)
        return false;
    while (true) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--")
            return true;
        if (body.mid(pos, 2) != "\r\n")
            return false;
        pos += 2;
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", pos);
        if (headerEnd < 0)
            return false;
        const qsizetype next = body.indexOf("\r\n" + delimiter, headerEnd + 4);
        if (next < 0)
            return false;
        QByteArray disposition;
        QByteArray partType;
        for (const QByteArray& line : body.mid(pos, headerEnd - pos).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-disposition")
                disposition = value;
            else if (name == "content-type")
                partType = value;
        }
        const QByteArray content = body.mid(headerEnd + 4, next - headerEnd - 4);
        const auto fieldName = dispositionParameter(disposition, "name");
        if (!fieldName)
            return false;
        if (const auto fileName = dispositionParameter(disposition, "filename"))
            files.append({*fieldName, *fileName, partType, content});
        else
            fields.append({*fieldName, QString::fromUtf8(content)});
        pos = next + 2;
    }
}

} // namespace testserver
