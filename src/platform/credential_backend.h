#pragma once

#include <QString>
#include <QStringList>

// What a look-up in a credential store found: the value, no value under that name, or no answer.
// Locked: the keyring stayed locked (its unlock prompt was closed), so its items could not be read;
// Failed: the store could not be reached or read (an error, a timeout). Neither is "absent": the
// key may be there, and a caller must not make one over it.
struct CredentialRead {
    enum class Status { Found, Absent, Locked, Failed };
    Status status = Status::Absent;
    QString value;

    bool found() const { return status == Status::Found; }
    // No definite answer (locked or failed).
    bool failed() const { return status == Status::Failed || status == Status::Locked; }
    bool locked() const { return status == Status::Locked; }
};

// One place that keeps named secrets of this installation. Values never reach the log, an error
// text or a process's arguments.
class CredentialBackend {
public:
    virtual ~CredentialBackend() = default;
    virtual CredentialRead read(const QString& key) = 0;
    // False when the value could not be kept.
    virtual bool write(const QString& key, const QString& value) = 0;
    // True when the key is gone afterwards (also when it was never there).
    virtual bool remove(const QString& key) = 0;
};
