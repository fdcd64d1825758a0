#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <memory>

class AppDatabase;

// Reads that may take long on a busy shop, run beside the window: on a loan of the database that
// gives way to the window's own statements (and read again after them), or here on the window's
// thread when the database cannot be lent (not open yet, or inside a transaction of the window's).
namespace read_beside {

// What the reads gave: the step that shows them (run on the window's thread), or what they threw.
struct ReadBeside {
    std::function<void()> show;
    std::exception_ptr error;
};

// Runs `read` beside the window where `database` can be lent, else here (also without a
// database); completes on the calling thread with `out` filled. Only a weak hold on the database
// is kept while the reads wait. Never throws.
QCoro::Task<void> readBesideTheWindow(std::shared_ptr<AppDatabase> database, std::function<std::function<void()>()> read,
                                      std::shared_ptr<ReadBeside> out);

} // namespace read_beside
