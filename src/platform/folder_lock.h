#pragma once

#include <QString>

// One program per application-support folder: the books in a folder are written by one process
// at a time. The program holds a lock file in the folder (flock, exclusive) while it runs; the
// system drops the lock when the process ends, however it ends. Within one process the folder may
// be taken several times (the program for its life, a queue replay for its run): a count.
class FolderLock {
public:
    // The lock file of a folder.
    static QString lockFilePath(const QString& folder);
    // Takes `folder` for this process (creating it and the lock file when missing). False only
    // when another process holds the lock; true when this process holds it now (again), for no
    // folder, and for a folder that cannot be written and has no lock file (nobody can hold it).
    static bool acquire(const QString& folder);
    // Gives one acquire back; the lock goes with the last.
    static void release(const QString& folder);
    // True when another process holds `folder` (this process taking nothing).
    static bool heldElsewhere(const QString& folder);
};

// Holds a folder for a scope; `held` is false when another process has it.
struct FolderHold {
    QString folder;
    bool held = false;
    explicit FolderHold(QString f)
        : folder(std::move(f))
        , held(FolderLock::acquire(folder))
    {
    }
    ~FolderHold()
    {
        if (held)
            FolderLock::release(folder);
    }
    FolderHold(const FolderHold&) = delete;
    FolderHold& operator=(const FolderHold&) = delete;
};
