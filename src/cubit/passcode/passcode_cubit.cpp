/*
 * Hashes passcodes, checks them against the stored value and slows down repeated wrong tries. A
 * check first looks at the lock, then reads the session user's stored value, compares it through
 * PasscodeHash and publishes one state. The try count and the lock are globals, so they are shared
 * by all PasscodeCubit objects and survive the closing of a screen.
 */
#include "cubit/passcode/passcode_cubit.h"

#include "repositories/user_repository.h"
#include "generated/app_localizations.h"
#include "platform/env_file.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

#include <QRegularExpression>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
constexpr int kDefaultIterations = 210000;
constexpr int kFreeTries = 2;

int g_wrongTries = 0;
// An expired lock is not cleared, only compared with the clock; the try count also stays, so the
// next wrong try after a wait brings a longer one.
QDateTime g_lockedUntil;
std::function<QDateTime()> g_now;

QDateTime now()
{
    return g_now ? g_now() : QDateTime::currentDateTimeUtc();
}

// Both hash and matches go through here. Changing the text encoding, the hash function or the key
// length would make the digests already stored stop matching.
QByteArray derive(const QString& passcode, const QByteArray& salt, int iterations)
{
    const QByteArray secret = passcode.toUtf8();
    QByteArray key(kKeyBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), kKeyBytes, reinterpret_cast<unsigned char*>(key.data()))
        != 1)
        throw std::runtime_error("PBKDF2 failed");
    return key;
}

} // namespace

namespace PasscodeHash {

int iterations()
{
    if (const auto v = EnvFile::value(QStringLiteral("PASSCODE_PBKDF2_ITERATIONS"))) {
        bool ok = false;
        const int n = v->toInt(&ok);
        // A value that is not a whole number, or is below 10000, falls back to the default: 9999
        // gives 210000, while 10000 is taken as it is.
        if (ok && n >= 10000)
            return n;
    }
    return kDefaultIterations;
}

QString hash(const QString& passcode, std::optional<int> iterationCount)
{
    const int n = iterationCount.value_or(iterations());
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw std::runtime_error("The random source failed");
    const QByteArray key = derive(passcode, salt, n);
    return QStringLiteral("pbkdf2_sha256$%1$%2$%3")
        .arg(n)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool isLegacy(const QString& stored)
{
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    return fourDigits.match(stored).hasMatch();
}

bool matches(const QString& passcode, const QString& stored)
{
    if (isLegacy(stored))
        return passcode == stored;
    // Base64 text never contains '$', so a well-formed digest splits into exactly four parts.
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2_sha256"))
        return false;
    bool ok = false;
    const int n = parts[1].toInt(&ok);
    if (!ok || n < 1)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    // The comparison below reads kKeyBytes from both buffers, so an expected key of another length
    // must be turned away first.
    if (salt.isEmpty() || expected.size() != kKeyBytes)
        return false;
    // Uses the iteration count from the digest, not the current setting, so older digests still
    // match after the setting changes.
    const QByteArray key = derive(passcode, salt, n);
    return CRYPTO_memcmp(key.constData(), expected.constData(), kKeyBytes) == 0;
}

} // namespace PasscodeHash

PasscodeCubit::PasscodeCubit(std::shared_ptr<UserRepository> users, QObject* parent)
    : Cubit<PasscodeState>(PasscodeIdle{}, parent)
    , m_users(std::move(users))
{
}

void PasscodeCubit::resetAttempts()
{
    g_wrongTries = 0;
    g_lockedUntil = QDateTime();
}

void PasscodeCubit::setClockForTests(std::function<QDateTime()> clock)
{
    g_now = std::move(clock);
}

void PasscodeCubit::validateAndSubmitPin(const QString& passcode)
{
    const QDateTime at = now();
    if (g_lockedUntil.isValid() && at < g_lockedUntil) {
        // secsTo drops fractions, so with 400 ms left it gives 0; the message then still says 1
        // second.
        const qint64 seconds = std::max<qint64>(1, at.secsTo(g_lockedUntil));
        emitState(PasscodeLocked{g_lockedUntil, locFormat("authPasscodeTryAgainIn", {QString::number(seconds)})});
        return;
    }
    try {
        const QString userId = SessionManager::getUserId().value_or(QString());
        const QString stored = m_users->getUserPin(userId).value_or(QString());
        if (!stored.isEmpty() && PasscodeHash::matches(passcode, stored)) {
            if (PasscodeHash::isLegacy(stored))
                m_users->updateUserPin(userId, PasscodeHash::hash(passcode));
            resetAttempts();
            emitState(PasscodeAccepted{});
            return;
        }
        ++g_wrongTries;
        if (g_wrongTries > kFreeTries) {
            // The third wrong try gives step 0 and 30 s, the fourth 60 s, the seventh 480 s. From
            // the eighth on the step stays at 5, and its 960 s are cut to 900; the cap on the step
            // also keeps the shift from overflowing.
            const int step = std::min(g_wrongTries - kFreeTries - 1, 5);
            g_lockedUntil = at.addSecs(std::min<qint64>(30LL << step, 900));
            loggerDavuveZaz().warning(QStringLiteral("[Passcode] %1 wrong passcode tries in a row").arg(g_wrongTries));
        }
        emitState(PasscodeRejected{loc("authIncorrectPasscode")}, false);
    } catch (const std::exception& e) {
        emitState(PasscodeRejected{loc("authErrorVerifyingPasscode") + QString::fromUtf8(e.what())});
    }
}

std::optional<QString> PasscodeCubit::signedInMobile() const
{
    try {
        const auto userId = SessionManager::getUserId();
        if (!userId)
            return std::nullopt;
        if (auto user = m_users->getUserById(*userId))
            return user->phone;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Passcode] Could not read the signed-in user"), QString::fromUtf8(e.what()));
    }
    return std::nullopt;
}

bool PasscodeCubit::isSignedInMobile(const QString& mobile) const
{
    const auto own = signedInMobile();
    // Only the typed number is trimmed. Without the empty check, a blank entry would equal a
    // user's empty stored number.
    return own && !own->isEmpty() && *own == mobile.trimmed();
}

bool PasscodeCubit::storeUserPin(const QString& userId, const QString& digest)
{
    return m_users->updateUserPin(userId, digest);
}
