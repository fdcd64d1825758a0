#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <string>

// Why a write declined what it was asked to store: the key of its message in the localisation
// table and the message's arguments. A refusal is the user's to mend (a batch short of the
// quantity entered, a number another document holds, a link above what a payment has open); a
// write that fails for any other reason (the disk, the file, the program's own books) throws an
// ordinary exception instead, so that a caller tells the two apart by type.
struct WriteRefusal {
    std::string key;
    QStringList args;

    // The message in the language in effect, with %1, %2, ... replaced by the arguments.
    QString text() const;
    // The message in English, for the log.
    QString english() const;
    bool operator==(const WriteRefusal&) const = default;
};

// A document write refused (see WriteRefusal), thrown before or inside the write's transaction,
// which then rolls back: nothing of the write stays. what() is the English message.
class DocumentWriteRefused : public std::runtime_error {
public:
    explicit DocumentWriteRefused(WriteRefusal refusal);
    explicit DocumentWriteRefused(std::string key, QStringList args = {});

    const WriteRefusal& refusal() const { return m_refusal; }

private:
    WriteRefusal m_refusal;
};
