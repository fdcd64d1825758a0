#pragma once

#include "test_server/server_store.h"
#include "test_server/server_types.h"

#include <QString>

#include <map>
#include <optional>
#include <span>

// What the stand-in's record routes and pull routes share: the synced record types and the
// reading and checking of a request's records.
namespace testserver {

class TestServer;

namespace sync_support {

struct Resource {
    const char* path;        // "/units"
    const char* type;        // record type
    const char* wrapKey;     // member holding the record, or nullptr for a flat body
    const char* pullKey;     // list key of "/sync", or nullptr
    const char* conflictType; // versioned types: the conflict type; nullptr otherwise
};

// Every synced record type with its route, in the order the routes are added.
std::span<const Resource> resources();
const Resource* resourceOfType(const QString& type);
// The type a conflict names: the one whose conflict type it is ("product": items), else its own.
const Resource* resourceOfConflict(const QString& conflictType);

// A JSON value as text (a string as it is, null empty, anything else as JSON).
QString text(const ordered_json& v);
// The member `key` of an object, null when absent or not an object.
ordered_json member(const ordered_json& o, const char* key);
// A whole number from a number or a numeric text.
std::optional<qint64> versionOf(const ordered_json& v);
ordered_json bodyOf(const ServerRequest& r);
// 422 with the field's message, as the server's validation answers.
ServerReply invalid(const char* key, const QString& message);
ServerReply otherCompany();
// A record's id, version and company are checked before anything is stored: the id a non-empty
// text (or a whole number), the version a whole number when given, the company the caller's own.
std::optional<ServerReply> checkRecord(const ordered_json& record, const AuthContext& auth);

// The types whose version no device ever writes (ledger transactions, payment lines, account
// entries, stock movements and stock rows): every device holds them at 1, so the server keeps the
// version their body gives instead of counting its own changes of them.
bool devicesKeepVersionOne(const QString& type);

// The member of a deletion's record that marks a record this server never held live: such a
// record is never handed out by a pull (nobody else had it).
constexpr const char* kUnseenTombstone = "unseen_tombstone";
bool isUnseenTombstone(const ServerStore::Record& r);

// Stores what a record's body carries besides the record (a document's movements, stock rows,
// batches, books and party balance; a payment's lines; a party's opening transaction) as the
// server's copies of those records, as an accepted sync body does.
void storeBodyParts(TestServer& server, const Resource& res, const ordered_json& body, const AuthContext& auth);

// Stores a record that came inside another one's body under its own type, so that pulls bring
// it. With `merge`, the given members are laid over the stored copy (a body may carry only the
// members that changed); a partial record without a stored copy is then skipped.
void putPart(TestServer& server, const char* type, const ordered_json& rec, const AuthContext& auth, bool merge = false);
double inPaise(double amount);
// What a link half holds of its payment: nothing once it is deleted.
double linkedAmount(const ordered_json& half);
// The ledger transactions links drew on, by id: each balance moves down by its amount (up for a
// negative one), with the status that balance gives; a document's header takes the same balance.
void settleDrawn(TestServer& server, const std::map<QString, double>& drawn, const ordered_json& updatedAt, const AuthContext& auth);

// Whether a sale or purchase body that names the payment whose change moved it
// ("moved_by_payment") differs from the held copy only in what that payment's links move: its
// balance and status, its ledger transaction's, that payment's link halves among its payment
// lines, the party's balance and the stock and batch figures it reports, and the version and times
// of those. Such a body (the same payment edited on another device moved the document too) is
// taken without a conflict: the payment's own body carries the link, and meets the conflict.
bool onlyLinksMoved(const Resource& res, const ordered_json& record, const ordered_json& held);

// A conflict settled for the device's copy of a sale, purchase or payment: what the server's copy
// held and the winner no longer does is dropped, as an edit would drop it: a document's batch rows
// (the batches lose what the rows brought, unless the winner carries the batch), its links and a
// payment's lines (each link's document gets back what it drew).
void dropWhatTheWinnerLacks(TestServer& server, const QString& type, const ordered_json& held, const ordered_json& winner,
                            const AuthContext& auth);
// The winner of a settled conflict as the server answers it: with the current copies of what it
// carries beside itself, so the device applies it whole: a document's batches (those of either
// copy's rows), a payment's lines (both halves of each link, removed ones too), its account entries
// and the balances of the documents its links settle.
ordered_json withCurrentParts(TestServer& server, const QString& type, ordered_json winner, const ordered_json& held,
                              const AuthContext& auth);

// "/sync", "/sync/master-data", "/conflicts", "/conflicts/<id>/resolve", "/activity-logs/sync"
// and "/activity-logs".
void addPullRoutes(TestServer& server);

} // namespace sync_support
} // namespace testserver
