#include "services/money/linked_entry.h"

#include <QUuid>

namespace money {

namespace {
const QUuid& space()
{
    static const QUuid ns(QStringLiteral("{6f1c2b9e-4d7a-5e83-9a21-0c3f5d8e7b14}"));
    return ns;
}
} // namespace

QString linkedEntryId(const QString& kind, const QString& recordId)
{
    return QUuid::createUuidV5(space(), kind + QLatin1Char(':') + recordId).toString(QUuid::WithoutBraces);
}

QString chequeDepositEntryId(const QString& chequeId)
{
    return linkedEntryId(QStringLiteral("cheque-deposit"), chequeId);
}

QString occurrenceExpenseId(const QString& templateId, const QDate& day)
{
    return QUuid::createUuidV5(space(), QStringLiteral("recurring:") + templateId + QLatin1Char(':') + day.toString(Qt::ISODate))
        .toString(QUuid::WithoutBraces);
}

} // namespace money
