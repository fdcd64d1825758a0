#include "platform/credential_store.h"

#include "platform/app_paths.h"
#include "platform/books_folder.h"
#include "platform/credential_file.h"
#include "platform/secret_service_keyring.h"
#include "platform/logger/logger.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

struct ChosenStore {
    QString folder;
    std::unique_ptr<SecretServiceKeyring> keyring;
    std::unique_ptr<CredentialFile> file;
    bool fresh = false;
    // Why the keyring does not keep values in this process (empty while it does).
    QString keyringCannotStore;
    bool fileNoteSaid = false;
    bool fileNoticeDue = false;
};

std::recursive_mutex& storeMutex()
{
    static std::recursive_mutex m;
    return m;
}

std::unique_ptr<ChosenStore>& chosen()
{
    static std::unique_ptr<ChosenStore> store;
    return store;
}

// From now on values of this process go to the file.
void keyringCannotStore(ChosenStore& s, const QString& why)
{
    if (s.keyringCannotStore.isEmpty())
        s.keyringCannotStore = why.isEmpty() ? QStringLiteral("no reason given") : why;
}

// A keyring read with no definite answer: no value is written into that keyring in this process,
// since it may hold one already.
CredentialRead readKeyring(ChosenStore& s, const QString& name)
{
    const CredentialRead r = s.keyring->read(name);
    if (r.failed())
        keyringCannotStore(s, s.keyring->lastProblem());
    return r;
}

// Moves every key of the file into the keyring. A key leaves the file only once the keyring
// reads it back unchanged; a keyring that already holds another value for it keeps its own (it
// is never overwritten from the file) and the file's copy stays (keptValues offers both).
void moveFileKeysToKeyring(ChosenStore& s)
{
    auto& log = loggerDavuveZaz();
    const QStringList names = s.file->keys();
    int moved = 0;
    for (const QString& name : names) {
        const CredentialRead inFile = s.file->read(name);
        if (!inFile.found())
            continue;
        if (!s.keyringCannotStore.isEmpty()) {
            log.warning(QStringLiteral("The keyring cannot keep credentials now; the credential \"") + name + QStringLiteral("\" stays in its file"));
            continue;
        }
        CredentialRead inKeyring = readKeyring(s, name);
        if (inKeyring.failed()) {
            log.warning(QStringLiteral("The keyring could not be read; the credential \"") + name + QStringLiteral("\" stays in its file for now"));
            continue;
        }
        if (!inKeyring.found()) {
            if (!s.keyring->write(name, inFile.value)) {
                keyringCannotStore(s, s.keyring->lastProblem());
                log.warning(QStringLiteral("The keyring did not keep the credential \"") + name + QStringLiteral("\"; it stays in its file for now"));
                continue;
            }
            inKeyring = readKeyring(s, name);
        }
        if (!inKeyring.found() || inKeyring.value != inFile.value) {
            log.warning(QStringLiteral("The keyring holds the credential \"") + name
                        + QStringLiteral("\" with another value than its file; both are kept and the keyring's is tried first"));
            continue;
        }
        if (s.file->remove(name))
            ++moved;
    }
    if (moved > 0)
        log.info(QStringLiteral("Moved %1 credential(s) from %2 into the session's keyring").arg(moved).arg(s.file->path()));
}

ChosenStore& store()
{
    const QString folder = AppPaths::applicationSupportDir();
    auto& current = chosen();
    if (current && current->folder == folder)
        return *current;
    auto made = std::make_unique<ChosenStore>();
    made->folder = folder;
    made->file = std::make_unique<CredentialFile>(folder + QStringLiteral("/credentials.json"));
    made->fresh = !made->file->exists() && !QFile::exists(BooksFolder::preferencesFile())
        && !BooksFolder::holdsEncryptedBooks(BooksFolder::booksFile());
    QString why;
    made->keyring = SecretServiceKeyring::connect(QFileInfo(folder).absoluteFilePath(), &why);
    if (made->keyring) {
        loggerDavuveZaz().info(QStringLiteral("Credentials are kept in the session's keyring (Secret Service)"));
        if (made->file->exists())
            moveFileKeysToKeyring(*made);
    } else {
        // Said at error level, so that the daily log file has it too.
        loggerDavuveZaz().error(QStringLiteral("No keyring in this session (") + why + QStringLiteral("): credentials stay in ")
                                + made->file->path() + QStringLiteral(", readable only by this user"));
        made->fileNoteSaid = true;
    }
    current = std::move(made);
    return *current;
}

bool keyringStores(const ChosenStore& s)
{
    return s.keyring && s.keyringCannotStore.isEmpty();
}

} // namespace

QString CredentialStore::storePath()
{
    return AppPaths::applicationSupportDir() + QStringLiteral("/credentials.json");
}

bool CredentialStore::usesKeyring()
{
    std::lock_guard lock(storeMutex());
    return keyringStores(store());
}

bool CredentialStore::folderWasFresh()
{
    std::lock_guard lock(storeMutex());
    return store().fresh;
}

CredentialRead CredentialStore::lookup(const QString& key)
{
    std::lock_guard lock(storeMutex());
    ChosenStore& s = store();
    if (!s.keyring)
        return s.file->read(key);
    const CredentialRead inKeyring = readKeyring(s, key);
    if (inKeyring.found())
        return inKeyring;
    // A key the keyring could not take yet still waits in the file.
    const CredentialRead inFile = s.file->exists() ? s.file->read(key) : CredentialRead{};
    if (inFile.found())
        return inFile;
    if (inKeyring.failed())
        return inKeyring;
    return inFile.failed() ? CredentialRead{CredentialRead::Status::Failed, {}} : CredentialRead{};
}

std::vector<QString> CredentialStore::keptValues(const QString& key)
{
    std::lock_guard lock(storeMutex());
    ChosenStore& s = store();
    std::vector<QString> values;
    const auto add = [&values](const CredentialRead& r) {
        if (r.found() && !r.value.isEmpty() && std::find(values.begin(), values.end(), r.value) == values.end())
            values.push_back(r.value);
    };
    if (s.keyring)
        add(readKeyring(s, key));
    if (s.file->exists())
        add(s.file->read(key));
    return values;
}

std::optional<QString> CredentialStore::read(const QString& key)
{
    const CredentialRead r = lookup(key);
    if (!r.found())
        return std::nullopt;
    return r.value;
}

bool CredentialStore::write(const QString& key, const QString& value)
{
    std::lock_guard lock(storeMutex());
    ChosenStore& s = store();
    if (keyringStores(s)) {
        if (s.keyring->write(key, value)) {
            const CredentialRead back = readKeyring(s, key);
            if (back.found() && back.value == value) {
                // An older copy in the file must not outlive the value now kept.
                if (s.file->exists())
                    s.file->remove(key);
                return true;
            }
            keyringCannotStore(s, QStringLiteral("it did not give the value back"));
        } else {
            keyringCannotStore(s, s.keyring->lastProblem());
        }
    }
    if (!s.file->write(key, value))
        return false;
    if (!s.fileNoteSaid) {
        s.fileNoteSaid = true;
        s.fileNoticeDue = true;
        loggerDavuveZaz().error(QStringLiteral("The session's keyring cannot keep credentials (") + s.keyringCannotStore
                                + QStringLiteral("): they are kept in ") + s.file->path()
                                + QStringLiteral(", readable only by this user, until a later start finds a keyring that keeps them"));
    }
    return true;
}

bool CredentialStore::remove(const QString& key)
{
    std::lock_guard lock(storeMutex());
    ChosenStore& s = store();
    const bool fromFile = !s.file->exists() || s.file->remove(key);
    if (!s.keyring)
        return fromFile;
    return s.keyring->remove(key) && fromFile;
}

KeyStoreFailure CredentialStore::unanswered(const CredentialRead& r, const QString& folder, const std::string& detail)
{
    if (r.locked())
        return KeyStoreFailure(KeyStoreFailure::Cause::KeyringLocked, folder, detail);
    const QFileInfo file(storePath());
    if (file.exists() && !file.isReadable())
        return KeyStoreFailure(KeyStoreFailure::Cause::Unreadable, file.absoluteFilePath(), detail);
    return KeyStoreFailure(KeyStoreFailure::Cause::KeyringNoAnswer, folder, detail);
}

std::optional<QString> CredentialStore::takeFileNotice()
{
    std::lock_guard lock(storeMutex());
    auto& current = chosen();
    if (!current || !current->fileNoticeDue)
        return std::nullopt;
    current->fileNoticeDue = false;
    return current->file->path();
}

void CredentialStore::resetForTests()
{
    std::lock_guard lock(storeMutex());
    chosen().reset();
}
