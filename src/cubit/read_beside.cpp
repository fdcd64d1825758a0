#include "cubit/read_beside.h"

#include "db/app_database.h"
#include "db/database_lending.h"

#include <QCoro/QCoroTimer>

#include <chrono>
#include <stdexcept>

namespace read_beside {

QCoro::Task<void> readBesideTheWindow(std::shared_ptr<AppDatabase> database, std::function<std::function<void()>()> read,
                                      std::shared_ptr<ReadBeside> out)
{
    const auto here = [&] {
        try {
            out->show = read();
        } catch (...) {
            out->error = std::current_exception();
        }
    };
    const std::weak_ptr<AppDatabase> kept = database;
    database.reset();
    for (;;) {
        const std::shared_ptr<AppDatabase> current = kept.lock();
        if (!current || !current->isOpen()) {
            here();
            co_return;
        }
        AppDatabase* raw = current.get();
        *out = ReadBeside{};
        auto reading = db::lending::readGivingWay(*raw, [read, out] {
            try {
                out->show = read();
            } catch (...) {
                if (db::lending::askedToGiveWay())
                    throw;
                out->error = std::current_exception();
            }
        });
        const db::lending::ReadOutcome outcome = co_await std::move(reading);
        switch (outcome) {
        case db::lending::ReadOutcome::done:
            co_return;
        case db::lending::ReadOutcome::failed:
            // What the reads threw is kept by them; this is a failure of the loan itself.
            if (!out->error)
                out->error = std::make_exception_ptr(std::runtime_error("the rows could not be read"));
            co_return;
        case db::lending::ReadOutcome::gaveWay: {
            // The window's statements first, then the reads again.
            auto later = QCoro::sleepFor(std::chrono::milliseconds(5));
            co_await std::move(later);
            break;
        }
        case db::lending::ReadOutcome::refused:
            if (!kept.expired() && db::lending::lent(*raw)) {
                auto handed = db::lending::handedOver(*raw);
                co_await std::move(handed);
                break;
            }
            // Inside a transaction of the window's thread: read here, as before.
            here();
            co_return;
        }
    }
}

} // namespace read_beside
