#pragma once

#include "models/transaction_model.h"

struct DocumentStores;

#include <QString>

#include <optional>

// A sale or purchase whose open balance moved through another record (a payment linked to it,
// unlinked, edited or deleted, a cheque of it bounced) is queued again whole, as the device now
// holds it, at its next version, in the moving change's transaction: the server then holds the
// balance the device shows, and a pull cannot bring the older copy back over it.
namespace document_resend {

// `ledger` is the document's ledger transaction as just stored; a transaction of no sale or
// purchase queues nothing. With `movedByPayment` the body names the payment whose change moved it
// ("moved_by_payment"): its links are all that changed, and they travel in that payment's body.
// Reads and writes through `stores` (the document, its lines, movements, charges, batch rows and
// money rows). Throws on database failures (the caller's change then rolls back).
void stageMovedDocument(const DocumentStores& stores, const TransactionModel& ledger, const std::optional<QString>& movedByPayment = std::nullopt);

} // namespace document_resend
