#pragma once

#include <QString>
#include <QStringList>

class AppDatabase;

// Per cash or bank account, the running sums of its live entries' money in (type 1) and money out
// (type 2), kept by triggers on `account_transactions` in every write's transaction, whoever
// writes (the money screens, a document's payments, the sync pull, a firm's deletion). An
// account's balance is then two rows read instead of a sum over every entry it ever had (a shop's
// cash account holds over a hundred thousand).
//
// The sums are added up the way SQLite's SUM() adds (Kahan-Babuska-Neumaier: a sum and its running
// error), so the balance read here is the one a SUM over the live entries gives, to the last bit
// in all but the rarest ties. When the store is missing or incomplete the balance is summed from
// the entries, as before.
//
// The store is local only: it is not a table of the sync payloads or of the pulls, and it can
// always be made again from the entries.
namespace account_balances {

inline const QString kTable = QStringLiteral("account_entry_sums");

QStringList tableNames();
QStringList triggerNames();

// Creates the store and fills it from the entries when any part of it is missing or of another
// layout. Cheap when everything is there.
void ensure(AppDatabase& database);
// Drops and makes the store again from the entries.
void rebuild(AppDatabase& database);

// Money in minus money out over the account's live entries.
double balance(AppDatabase& database, const QString& accountId);
// The same, summed from the entries themselves (what the store must agree with).
double summedBalance(AppDatabase& database, const QString& accountId);

} // namespace account_balances
