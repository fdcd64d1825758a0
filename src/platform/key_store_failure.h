#pragma once

#include <QString>

#include <stdexcept>
#include <string>

// Why the key of the settings store or of the books could not be had at start. Raised before
// anything is written: the start stops and says the cause and the next step (the texts
// "keyStore...Title" and "keyStore...Message"). `path` is what the text names: the books' folder,
// the settings file or the credentials file. No key is ever part of it.
class KeyStoreFailure : public std::runtime_error {
public:
    enum class Cause {
        // The keyring stayed locked: its unlock prompts were closed.
        KeyringLocked,
        // The keyring gave an error or no answer in time.
        KeyringNoAnswer,
        // The folder's sealed files are here and no key of theirs is kept on this computer.
        KeysElsewhere,
        // The kept key (or keys) does not open the settings file.
        WrongKey,
        // The settings file opens with its key but is not whole.
        Damaged,
        // The settings file or its folder may not be read or written.
        Unreadable,
        // A new key could be kept neither in the keyring nor in the credentials file.
        KeyNotKept,
    };

    KeyStoreFailure(Cause cause, QString path, const std::string& detail)
        : std::runtime_error(detail)
        , m_cause(cause)
        , m_path(std::move(path))
    {
    }

    Cause cause() const { return m_cause; }
    QString path() const { return m_path; }

private:
    Cause m_cause;
    QString m_path;
};
