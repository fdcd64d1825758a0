#pragma once

#include "sync/sync_outbox.h"

#include <QString>

#include <functional>
#include <stdexcept>
#include <vector>

// A write the document store refuses before anything is written (no line that names an item, no
// user in the session, no document to edit, no ledger type for the kind); the text says why.
class DocumentWriteRefused : public std::runtime_error {
public:
    explicit DocumentWriteRefused(const QString& text)
        : std::runtime_error(text.toStdString())
    {
    }
};

// What a caller writes first inside a document's own transaction (the editor makes the items typed
// as new names there, so that the lines can name them), with the records to send before the
// document's bodies. A throw rolls the document back with it.
using FirstWrites = std::function<std::vector<StagedRecord>()>;
