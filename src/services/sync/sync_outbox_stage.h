#pragma once

#include "services/sync/sync_registry.h"

#include <QString>

#include <optional>

namespace sync_outbox {

// SyncOutbox::stage for a body the caller hands over: the same queue row, without a copy of
// the body first.
QString stageTaken(SyncJson body, const QString& type, const std::optional<QString>& file = std::nullopt);

} // namespace sync_outbox
