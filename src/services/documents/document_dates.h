#pragma once

#include <QDateTime>

// What a document writes beside itself (its ledger entry, the money paid with it and the account
// entries of that money, its stock movements) is dated as the document, not as the day it was
// saved: a bill dated 3 December and saved on 1 January shows 3 December in every report.
namespace document_dates {

// The date of an entry of a document dated `documentDate`; `now` only when the document has none.
inline QDateTime ledgerDate(const QDateTime& documentDate, const QDateTime& now)
{
    return documentDate.isValid() ? documentDate : now;
}

} // namespace document_dates
