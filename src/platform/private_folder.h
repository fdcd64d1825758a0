#pragma once

#include <QString>

// Folders under the shared temporary folder that only this user may enter (Linux: mode 0700).
class PrivateFolder {
public:
    enum class State { Missing, Private, Unsafe };

    // Private: a real folder (not a symbolic link) owned by this user; its mode is narrowed to
    // 0700 when it was wider. Unsafe: anything else at that path.
    static State inspect(const QString& path);
    // Creates the folder with mode 0700 when missing (the parent must exist); true when the path
    // is then a private folder. Never follows a link planted at the path.
    static bool ensure(const QString& path);
    // Deletes everything inside a private folder, leaving the folder itself; links inside are
    // removed, not followed. False, with `error` set, when something could not be removed.
    static bool empty(const QString& path, QString* error);
};
