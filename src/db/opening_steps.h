#pragma once

#include <QString>

#include <vector>

// What the last opening of a database file in this process spent its time on, step by step, in
// order: the file's opening sequence (key, key derivation and schema read, checks, settings), the
// schema version, the indexes and each derived store's check. The opening writes them to the log.
namespace opening_steps {

struct Step {
    QString name;
    double milliseconds = 0;
};

// Forgets the steps recorded so far and starts the clock of the next one.
void begin();
// Ends the step running since the last begin() or mark() under `name`.
void mark(const QString& name);
std::vector<Step> last();
// "name 1.2 ms, ..." with the total first.
QString summary();

} // namespace opening_steps
