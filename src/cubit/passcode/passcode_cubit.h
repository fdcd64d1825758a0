#pragma once

#include "cubit/cubit.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class UserRepository;

// The stored form of a passcode: PBKDF2-HMAC-SHA-256 with a random 16-byte salt and a 32-byte
// key, written as "pbkdf2_sha256$<iterations>$<salt base64>$<key base64>".
namespace PasscodeHash {
// The iteration count for new digests: the setting PASSCODE_PBKDF2_ITERATIONS when given
// (at least 10000), else 210000.
int iterations();
// A new salted digest of `passcode`. Throws std::runtime_error when the random source fails.
QString hash(const QString& passcode, std::optional<int> iterationCount = std::nullopt);
// Whether `passcode` matches the stored value: the digest form, or a four-digit value stored
// before digests existed (compared directly). Malformed stored values never match.
bool matches(const QString& passcode, const QString& stored);
// True for a stored value of exactly four digits (the old clear form).
bool isLegacy(const QString& stored);
} // namespace PasscodeHash

struct PasscodeIdle {
    bool operator==(const PasscodeIdle&) const = default;
};
struct PasscodeAccepted {
    bool operator==(const PasscodeAccepted&) const = default;
};
struct PasscodeRejected {
    QString message;
    bool operator==(const PasscodeRejected&) const = default;
};
// Too many wrong tries: no check until `until`.
struct PasscodeLocked {
    QDateTime until;
    QString message;
    bool operator==(const PasscodeLocked&) const = default;
};
using PasscodeState = std::variant<PasscodeIdle, PasscodeAccepted, PasscodeRejected, PasscodeLocked>;

// The check of the passcode gate. A wrong passcode counts a try; from the third wrong try in a row
// the gate waits before the next check (30 s, doubling, at most 15 min). The count lives for the
// process. A matching old four-digit value is replaced by its digest. Never throws.
class PasscodeCubit : public Cubit<PasscodeState> {
    Q_OBJECT
public:
    explicit PasscodeCubit(std::shared_ptr<UserRepository> users, QObject* parent = nullptr);

    // Checks `passcode` against the session user's stored value and publishes the outcome.
    void validateAndSubmitPin(const QString& passcode);
    // The mobile number of the signed-in user (forgotten-passcode road); none without one.
    std::optional<QString> signedInMobile() const;
    // Whether `mobile` is the signed-in user's number (forgotten passcode: no other number).
    bool isSignedInMobile(const QString& mobile) const;

    // Stores `digest` (a PasscodeHash digest; empty clears the passcode) as the passcode of the
    // user `userId`; false (nothing written) for an unknown user. Throws when the write fails.
    bool storeUserPin(const QString& userId, const QString& digest);

    // Forgets the wrong-try count (tests; and after a passcode reset).
    static void resetAttempts();
    // The clock of the lock (tests).
    static void setClockForTests(std::function<QDateTime()> now);

private:
    std::shared_ptr<UserRepository> m_users;
};
