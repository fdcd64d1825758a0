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
// How a read that gives way ended (readGivingWay).
enum class ReadOutcome {
    done,    // `read` returned
    gaveWay, // a statement of the lending thread came first: `read` was stopped, nothing kept
    failed,  // `read` threw (logged)
    refused, // nothing run: the engine is not open, is inside a transaction, or is lent already
};

// Runs `read` on a loan that gives way to the lending thread: a statement of that thread during
// the loan does not wait for `read` to end but stops it (the running statement is interrupted,
// the next one throws) and goes on at once. For reads whose answer may come late or be asked for
// again (a list's totals): the window never waits for them. Completes on the calling thread once
// the loan has been handed over.
QCoro::Task<ReadOutcome> readGivingWay(DatabaseEngine& engine, std::function<void()> read);

// True on a thread whose loan of a read that gives way has been asked to give way: a read that
// catches what its statements throw lets that pass.
bool askedToGiveWay();

// Opens `engine` (its connection factory: the opening sequence, then the schema's creation or
// upgrade) on a thread of its own, which has the engine to itself, and may write, until it has
// ended; meanwhile a statement of any other thread waits for it as for a loan. Completes on the
// calling thread once that thread has been joined; at once when the engine is open or lent. A
// failed opening is kept by the engine as on any thread: the next statement meets its error.
QCoro::Task<void> openBeside(DatabaseEngine& engine);
// True from lend() until the borrowing thread has been joined.
bool lent(const DatabaseEngine& engine);
// How often a statement of another thread had to wait for `engine`'s loan to end.
int waits(const DatabaseEngine& engine);
// Completes on the lending thread once the loan has been handed over; at once when none runs.
QCoro::Task<void> handedOver(const DatabaseEngine& engine);

// The engine's own entries call this first: on any thread but the borrowing one, a running loan
// is waited for and joined. Costs one atomic read while no loan runs.
void awaitReturn(const DatabaseEngine& engine);
// The same for an entry that writes: on a thread that has it on loan for reads it throws
// DatabaseException (the opening's thread writes).
void awaitReturnToWrite(const DatabaseEngine& engine);
// True on the thread that has `engine` on loan, while it runs the loan's work.
bool borrowing(const DatabaseEngine& engine);
// Ends every loan the calling thread made, as a statement of that thread would: a read that gives
// way stops at its running statement, any other loan is waited for, and each thread is joined.
// The program calls it as it leaves, so that no borrowed read still runs while the database and
// the libraries under it go (a window closed in a start's first seconds on a big shop).
void endLoans();
// Joins a running loan and forgets the engine. The engine's destructor calls it, but by then a
// derived database object is gone already: whoever ends such an object calls this first (the
// registry's deleter of the program's database does).
void forget(const DatabaseEngine& engine);

} // namespace lending
} // namespace db
