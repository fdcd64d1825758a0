#pragma once

#include "sync/sync_registry.h"

#include <QString>

#include <optional>

// The program's own attachment folder (the Images folder under application support): company
// logos and expense attachments are uploaded only from here, so a path that arrives in a record
// (from the server or an old queue row) can never make the program send another file.
class SyncAttachments {
public:
    // The folder (created).
    static QString folder();
    // True when `path` names an existing regular file inside folder() (symbolic links resolved).
    static bool isInsideFolder(const QString& path);
    // A path inside folder() holding the file `path`: itself when already inside, else a copy
    // named by the SHA-256 of the source path and content plus its extension. None when the
    // file does not exist or cannot be copied.
    static std::optional<QString> adopt(const QString& path);
    // Removes the file members ("logo"; "expense"."attachment") of `body` that name files outside
    // folder(); returns how many were removed.
    static int stripForeignFiles(SyncJson& body);
};
