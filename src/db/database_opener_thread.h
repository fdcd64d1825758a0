#pragma once

#include <QObject>

#include <QCoro/QCoroTask>

#include <functional>

namespace db {

class DatabaseEngine;

// The opening of a database object's connection on a thread of its own, so that the UI thread
// goes on (the splash screen keeps painting while the file's key is derived and its derived
// stores are checked). The opening thread has the database object to itself until it has ended
// and has been joined on the thread that started it: the hand-over. A statement, transaction or
// watch from another thread before the hand-over waits for the opening to end (each such wait is
// counted and logged; the start-up lets nothing touch the database before the hand-over).
// The database layer's process-wide tables of engines (insert follow-ups) are not locked: no
// other database object may be made or ended while an opening runs (the program has one).
namespace opener_thread {

// Tells the starting thread that the opening has been handed over.
class HandOver : public QObject {
    Q_OBJECT
signals:
    void handedOver();
};

// Opens `engine`'s connection (its lazy opening) on a new thread, then runs `after` there with
// the database still the thread's alone; `handedOver` runs on the calling thread's event loop
// once the thread has been joined. A failure of either stays with the engine (the next statement
// reports it) and is logged. False (and nothing done) when the connection is open or an opening
// began.
bool start(DatabaseEngine& engine, std::function<void()> after = {}, std::function<void()> handedOver = {});
// True from start() until the opening thread has been joined.
bool running(const DatabaseEngine& engine);
// How often a statement of another thread had to wait for `engine`'s opening.
int waits(const DatabaseEngine& engine);
// Completes on the calling thread once the opening has been handed over; at once when none runs.
QCoro::Task<void> handedOver(const DatabaseEngine& engine);

// The engine's own entries call this first: on any thread but the opening one, a running
// opening is waited for and joined. Costs one atomic read while no opening runs.
void awaitEnd(const DatabaseEngine& engine);
// Joins a running opening and forgets the engine. The engine's destructor calls it, but by then
// a derived database object (whose opening the thread runs) is gone already: whoever ends such
// an object calls this first (the registry's deleter of the program's database does).
void forget(const DatabaseEngine& engine);

} // namespace opener_thread
} // namespace db
