#pragma once

#include "sync/sync_registry.h"

#include <QString>

#include <functional>
#include <optional>

class ConflictsRepository;

// Version and conflict helpers of the upload path.
class SyncConflictSupport {
public:
    // {key: a copy of `record` with "version" set to nextVersion(record["version"])}.
    static SyncJson versionedPayload(const QString& key, const SyncJson& record);
    // An integer plus 1; another number truncated plus 1; a text that reads as an integer plus 1;
    // anything else (null, other text) gives 1.
    static qint64 nextVersion(const SyncJson& value);
    // The object's "version" read as an integer (integers as they are, other numbers truncated,
    // integer texts parsed); none for anything else, and for a value that is not an object.
    static std::optional<qint64> extractVersion(const SyncJson& record);
    // Stores an HTTP 409 answer's `data` as a pending conflict (when it carries a non-empty
    // "conflict_id"), then always runs markConflict(true). Throws std::invalid_argument when
    // "server_version"/"client_version" is present but not a number; repository and markConflict
    // failures reach the caller.
    static void storeConflict(ConflictsRepository& repository, const SyncJson& data, const QString& recordId,
                              const QString& conflictType, const std::function<void(bool)>& markConflict);
};
