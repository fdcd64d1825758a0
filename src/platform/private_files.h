#pragma once

#include <QString>

#include <sys/types.h>

// Modes of the program's own files on Linux: its folders 0700 and the files that hold the
// user's data or secrets (database and its -wal/-shm/-journal, log files, credentials,
// preferences) 0600, also when they already exist with wider modes. Links are never followed.
class PrivateFiles {
public:
    // Creates `folder` (with missing parents) when absent and narrows it to 0700. False when it
    // cannot be made a folder of that mode (or is a link or another user's).
    static bool ensureFolder(const QString& folder);
    // Narrows an existing regular file to 0600; true when it is missing or now private.
    static bool restrictFile(const QString& path);
    // The database file and its companions ("-wal", "-shm", "-journal") narrowed to 0600.
    static void restrictDatabaseFiles(const QString& databasePath);
    // The mode bits (permissions only) of `path`, not following links; -1 when it is missing.
    static int modeOf(const QString& path);

    // Holds the process's file-creation mask at 077 for a scope, so that files made meanwhile
    // (for example by the database library) are private from their first byte.
    class CreationMask {
    public:
        CreationMask();
        ~CreationMask();
        CreationMask(const CreationMask&) = delete;
        CreationMask& operator=(const CreationMask&) = delete;

    private:
        mode_t m_previous;
    };
};
