#pragma once

#include "platform/credential_backend.h"
#include "platform/key_store_failure.h"

#include <QString>

#include <optional>
#include <vector>

// The platform's credential store. On Linux: the Secret Service of the desktop session (the
// keyring) when the session offers one; otherwise a JSON file readable only by the user (mode
// 0600) in the application-support folder. The store is chosen at the first call of a process;
// keys that an earlier start left in the file then move to the keyring, and each leaves the file
// only once the keyring gives it back. A keyring that cannot keep a value (locked and not
// unlocked, refusing the write, no collection to write into) is treated as no keyring for the
// rest of the process: values go to the file, which the log file says once and the screen once
// (takeFileNotice). Values never reach the log.
class CredentialStore {
public:
    // Reads a value; none when absent or when the store cannot be read.
    static std::optional<QString> read(const QString& key);
    // Reads a value, telling an absent key from a store that gave no definite answer (locked,
    // failed): the keyring's value, else the file's.
    static CredentialRead lookup(const QString& key);
    // Every distinct value kept under `key`: the keyring's, then the file's where the file keeps
    // another (a copy the keyring did not take because it holds its own). For a sealed file that
    // opens with one of them.
    static std::vector<QString> keptValues(const QString& key);
    // Keeps a value: in the keyring while it can store (read back before the file's older copy
    // goes), else in the file. False when neither kept it.
    static bool write(const QString& key, const QString& value);
    static bool remove(const QString& key);
    // The file that holds the store where no keyring exists (for tests and diagnostics).
    static QString storePath();
    // True when this process keeps its credentials in the session's keyring.
    static bool usesKeyring();
    // True when, as this process first looked at it, the folder held no credentials file, no
    // settings store and no encrypted books: its first start, where a key may be made even when
    // a keyring gives no definite answer (in the file then, which nothing else can need).
    static bool folderWasFresh();
    // What a start says when a look-up gave no definite answer (`r` failed): the keyring stayed
    // locked, the credentials file may not be read (it names the file), or the keyring gave no
    // answer (it names `folder`).
    static KeyStoreFailure unanswered(const CredentialRead& r, const QString& folder, const std::string& detail);
    // The credentials file, once, when this process kept a value in it because the session's
    // keyring could not keep it (for the screen); none otherwise and afterwards.
    static std::optional<QString> takeFileNotice();

    // Forgets the chosen store, so that the next call chooses again (tests that change the
    // session bus or the application-support folder).
    static void resetForTests();
};
