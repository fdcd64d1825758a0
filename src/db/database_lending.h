#pragma once

#include <QObject>

#include <QCoro/QCoroTask>

#include <functional>

namespace db {

class DatabaseEngine;

// The loan of an open database object to a thread of its own for reads whose results nobody
// waits for (the start's reads of the dashboard's pages into the connection's cache while the
// splash screen waits). The borrowing thread has the object to itself from lend() until it has
// ended and has been joined on the lending thread: the hand-over. Meanwhile every statement,
// transaction or watch of any other thread waits for the borrowing thread to end (each such wait
// is counted and logged); the borrower may only read (a write there throws). A connection is thus
// never used by two threads at once.
// The database layer's process-wide tables of engines (insert follow-ups) are not locked: no
// other database object may be made or ended during a loan (the program has one).
namespace lending {

// Tells the lending thread that the loan has ended.
class HandOver : public QObject {
    Q_OBJECT
signals:
    void handedOver();
};

// Runs `work` on a new thread with `engine` its alone; `handedOver` runs on the calling thread's
// event loop once the thread has been joined. What `work` throws is dropped (the same reads on
// the lending thread meet the same failure and report it). False, and nothing done, when the
// engine is not open, is inside a transaction, or is lent already.
bool lend(DatabaseEngine& engine, std::function<void()> work, std::function<void()> handedOver = {});
// True from lend() until the borrowing thread has been joined.
bool lent(const DatabaseEngine& engine);
// How often a statement of another thread had to wait for `engine`'s loan to end.
int waits(const DatabaseEngine& engine);
// Completes on the lending thread once the loan has been handed over; at once when none runs.
QCoro::Task<void> handedOver(const DatabaseEngine& engine);

// The engine's own entries call this first: on any thread but the borrowing one, a running loan
// is waited for and joined. Costs one atomic read while no loan runs.
void awaitReturn(const DatabaseEngine& engine);
// The same for an entry that writes: on the borrowing thread it throws DatabaseException.
void awaitReturnToWrite(const DatabaseEngine& engine);
// True on the thread that has `engine` on loan, while it runs the loan's work.
bool borrowing(const DatabaseEngine& engine);
// Joins a running loan and forgets the engine. The engine's destructor calls it, but by then a
// derived database object is gone already: whoever ends such an object calls this first (the
// registry's deleter of the program's database does).
void forget(const DatabaseEngine& engine);

} // namespace lending
} // namespace db
