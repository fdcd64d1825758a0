#pragma once

#include <QDate>
#include <QString>

namespace money {

// The id of the one account entry that a record of `kind` ("expense", "cheque-deposit") keeps on
// an account: the same for every device, so a later change or deletion finds exactly that entry by
// its id and two devices never book it twice.
QString linkedEntryId(const QString& kind, const QString& recordId);

// The id of the entry a cheque's deposit (or withdrawal) books on its account.
QString chequeDepositEntryId(const QString& chequeId);

// The id of the expense that a recurring template books for the occurrence on `day`.
QString occurrenceExpenseId(const QString& templateId, const QDate& day);

} // namespace money
