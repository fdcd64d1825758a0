#pragma once

#include "models/json_rules.h"

#include <cstddef>

// What the records the server keeps share besides their own members. A record derives from one of
// these empty-looking bases and keeps its members, its Patch and its brace initialisation as they
// are: designated initialisers name the record's own members and leave the base as it is.

// A record read from the server keeps the microseconds of its date-time texts; its JSON table
// (json_fields.h) reads them in and puts them back out.
struct KeepsServerMicroseconds {
    // The microseconds of the server's date-time texts the record was read from.
    json_rules::ServerMicroseconds serverMicroseconds;
};

// Value equality and the hash of a record M, both over the members M's equalityKey() names, so the
// two can never disagree.
template <class M>
struct ComparedByKey {
    std::size_t hash() const { return model_hash::tuple(static_cast<const M&>(*this).equalityKey()); }
    friend bool operator==(const M& a, const M& b) { return a.equalityKey() == b.equalityKey(); }
};

// A server record compared by its key.
template <class M>
struct ServerRecord : KeepsServerMicroseconds, ComparedByKey<M> {};

// Applies the sync and stamp members a record's patch gives (version, conflict mark, synced flag,
// created, updated and deleted stamps): those of them its Patch declares, each only when set.
template <class M, class P>
void applyStampPatch(M& m, const P& p)
{
    if constexpr (requires { p.version; }) applyPatch(m.version, p.version);
    if constexpr (requires { p.hasConflict; }) applyPatch(m.hasConflict, p.hasConflict);
    if constexpr (requires { p.isSynced; }) applyPatch(m.isSynced, p.isSynced);
    if constexpr (requires { p.createdAt; }) applyPatch(m.createdAt, p.createdAt);
    if constexpr (requires { p.updatedAt; }) applyPatch(m.updatedAt, p.updatedAt);
    if constexpr (requires { p.deletedAt; }) applyPatch(m.deletedAt, p.deletedAt);
}
