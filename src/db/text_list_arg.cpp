#include "db/text_list_arg.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace db {

SqlValue textListArg(const QStringList& texts)
{
    QJsonArray array;
    for (const QString& text : texts)
        array.append(text);
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace db
