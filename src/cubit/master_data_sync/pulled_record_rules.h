#pragma once

#include "sync/sync_registry.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <vector>

// What every pulled record must be before any list stores it, and how a pull that could not store
// everything says so: which list, and why, in the session's language.
namespace pulled_records {

// Why a pulled record is refused before its list sees it.
enum class Refusal {
    // Its "id" is missing, not a text, empty, longer than kMaxIdLength, or holds control characters:
    // stored, it would become a record of its own beside the real one.
    badId,
    // A text in it is longer than kMaxTextBytes: no field of this program holds that much.
    fieldTooLarge,
};

// Far longer than any id this program or the server makes (a UUID has 36 characters).
constexpr qsizetype kMaxIdLength = 128;
// One megabyte: the largest request body the server takes, so no device could have sent more.
constexpr std::size_t kMaxTextBytes = std::size_t(1024) * 1024;

// None when the record may be stored.
std::optional<Refusal> refusalOf(const SyncJson& record);

// Thrown for a refused record; its text names the list and the reason in English (the log's).
class RefusedRecord : public std::runtime_error {
public:
    RefusedRecord(const QString& listKey, Refusal reason);
    Refusal reason() const { return m_reason; }
    const QString& listKey() const { return m_listKey; }

private:
    QString m_listKey;
    Refusal m_reason;
};

// What a pull could not store, list by list, in the order the lists were met.
struct ListFailures {
    QString key; // the pull's list key ("partyUpdated")
    int badIds = 0;
    int tooLarge = 0;
    int diskFull = 0;
    int unreadable = 0;
    int count() const { return badIds + tooLarge + diskFull + unreadable; }
};
struct PullFailures {
    std::vector<ListFailures> lists;
    // Counts one record of `key` that could not be stored because of `e`.
    void add(const QString& key, const std::exception& e);
    int count() const;
    bool diskFull() const;
};

// A list of the pulls as the user knows it ("Parties"), in `language`; the key itself when unknown.
QString listName(const QString& key, const QString& language);
// For each list with a cause other than a full disk, the list and why; then "N received records
// could not be stored..." (its full-disk form when the disk was a cause). A full disk alone is
// told by that sentence alone.
QString failureText(const PullFailures& failures, const QString& language);
// A pull's failure as the user reads it: a refused record by its list and why, in the session's
// language; a full disk as a full disk in that language; any other error as its own text.
QString userText(const std::exception& e);
// The pull got no answer at all: the connection to the server was lost or never made.
QString connectionLostText(const QString& language);
// The answer grew past `limitBytes` and was not read.
QString answerTooLargeText(const QString& language, qint64 limitBytes);

} // namespace pulled_records
