#pragma once

#include "db/database_opener.h"

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

// Another connection to the program's encrypted file (another program, a backup tool) that takes
// the write lock on a thread of its own, holds it for `holdMs` and commits. start() returns once
// the lock is held.
struct WriteLockHolder {
    std::unique_ptr<db::SqliteConnection> connection;
    std::thread thread;
    std::atomic<bool> committed{false};
    std::string error;

    void start(int holdMs)
    {
        connection = DatabaseOpener(DatabaseOpenOptions::standard()).open().connection;
        std::promise<void> held;
        auto isHeld = held.get_future();
        thread = std::thread([this, holdMs, held = std::move(held)]() mutable {
            try {
                connection->execute(QStringLiteral("BEGIN IMMEDIATE"));
                connection->execute(QStringLiteral("UPDATE parties SET name = name WHERE id = 'cust-1'"));
                held.set_value();
                // The other program's own work while it holds the lock.
                std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
                committed = true;
                connection->execute(QStringLiteral("COMMIT"));
            } catch (const std::exception& e) {
                error = e.what();
                held.set_value();
            }
        });
        isHeld.wait();
    }
    ~WriteLockHolder()
    {
        if (thread.joinable())
            thread.join();
    }
};
