#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <vector>

// The tables that tie record types to synchronisation. Every repository module registers the
// types it owns (from its own register function, called by setupLocator); the queue replay and the
// company-data pull only walk these tables, so they never name a repository themselves.

using SyncJson = nlohmann::ordered_json;

// One queued record type of the replay: where its body goes and how the local record is marked.
struct SyncConfig {
    QString endpoint;               // path, e.g. "/parties/sync"
    QString idPath;                 // where the id sits in the queued body: "party.id|id"
    QString method = QStringLiteral("post"); // "post", "put" or "delete"
    // Turns the queued body into the body that is sent; empty means as queued.
    std::function<SyncJson(const SyncJson& queued)> buildBody;
    // Wraps a flat body under this key with its next version (empty: no wrapping).
    QString wrapKey;
    // Marks the local record synced once the server accepted it; empty: nothing is marked.
    std::function<void(const QString& id)> onSynced;
    // Versioned types: marks synced, takes the server's version (when the answer has one) and clears
    // the conflict flag.
    std::function<void(const QString& id, std::optional<qint64> serverVersion)> applySyncSuccess;
    // Versioned types: the conflict type stored with an HTTP 409, and the action that flags the record.
    QString conflictType;
    std::function<void(const QString& id, bool hasConflict)> setConflictState;
    // Where the path depends on the body (PUT/DELETE of one record); empty: `endpoint`.
    std::function<QString(const SyncJson& queued)> endpointFor;
};

// Sync type text -> SyncConfig.
class SyncTypeRegistry {
public:
    static SyncTypeRegistry& instance();

    // Throws std::logic_error when the type is already registered.
    void add(const QString& type, SyncConfig config);
    // nullptr for an unknown type.
    const SyncConfig* find(const QString& type) const;
    QStringList types() const;
    void clearForTests();

private:
    std::map<QString, SyncConfig> m_configs;
};

// One list of the company-data pull ("/sync" answer's data[key]).
struct PullListHandler {
    QString key;          // e.g. "partyUpdated"
    int order = 0;        // position in the pull (lists are stored in ascending order)
    bool guarded = false; // a failing record is logged and skipped instead of stopping the pull
    bool emptyWhenMissing = false; // a missing list counts as empty (same outcome as skipping)
    // Stores one received record (the handler parses it, applies the record rules, and upserts).
    std::function<void(const SyncJson& record)> store;
    // Runs once after the list was stored (for example a refresh of cached settings); optional.
    std::function<void()> afterList;
    // The value under `key` is one record object, not a list (the reference pull's "financialYears").
    bool singleObject = false;
    // A missing or null value fails the pull instead of being skipped.
    bool required = false;
    // Sync types whose queued bodies carry these records: a received record whose id has a queued
    // body of one of them is not stored (the local change is newer and the queue delivers it).
    // Handlers check the record's own unsynced flag themselves (SyncHelper::hasUnsentChanges).
    QStringList queueTypes;
    // A member holding an image address ("logo_path", "attachment_path"): an https address is
    // fetched into the image cache first and the member replaced by the local path.
    QString cacheImageMember;
};

// What the conflict centre does for one conflict type when the user settles a conflict.
struct ConflictTypeHandler {
    QString conflictType; // e.g. "product", "party"
    // Stores the server's copy of the record locally (the user kept the server's version).
    std::function<void(const SyncJson& serverData)> applyServerVersion;
    // Clears or sets the local record's conflict flag.
    std::function<void(const QString& entityId, bool hasConflict)> setConflictState;
    // Optional, preferred over applyServerVersion: stores the winning record (server's answer, or
    // the stored copy of the chosen side) with `version`, the conflict flag off and the synced flag
    // on, through the repository's server upsert. Throws when the record cannot be parsed or saved.
    std::function<void(const SyncJson& record, qint64 version)> applyResolved;
    // Optional: marks the record `entityId` synced with `version` and clears its conflict flag
    // (the repository's applySyncSuccess); without it setConflictState(entityId, false) is used.
    std::function<void(const QString& entityId, qint64 version)> applySyncSuccess;
    // Optional: the device's copy of the record `entityId` as it stands now, in the form its sync
    // route takes it (the record itself, not wrapped); none when the device no longer holds it.
    // Keeping the device's version sends it, unless a newer body of the record waits in the queue.
    std::function<std::optional<SyncJson>(const QString& entityId)> currentRecord;
};

class CompanyPullRegistry {
public:
    static CompanyPullRegistry& instance();
    // Throws std::logic_error when the key is already registered.
    void add(PullListHandler handler);
    // All handlers in ascending `order`.
    std::vector<PullListHandler> ordered() const;
    void clearForTests();

private:
    std::vector<PullListHandler> m_handlers;
};

// The lists of the reference-data pull ("/sync/master-data" answer's data[key]): financial year,
// tax rates and groups, transaction types, states, module groups, modules, business categories,
// companies. Same handler shape as the company-data pull.
class ReferencePullRegistry {
public:
    static ReferencePullRegistry& instance();
    // Throws std::logic_error when the key is already registered.
    void add(PullListHandler handler);
    std::vector<PullListHandler> ordered() const;
    void clearForTests();

private:
    std::vector<PullListHandler> m_handlers;
};

class ConflictTypeRegistry {
public:
    static ConflictTypeRegistry& instance();
    void add(ConflictTypeHandler handler);
    const ConflictTypeHandler* find(const QString& conflictType) const;
    void clearForTests();

private:
    std::map<QString, ConflictTypeHandler> m_handlers;
};
