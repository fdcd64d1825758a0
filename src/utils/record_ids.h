#pragma once

#include <QString>

namespace db {

// A new record id: a version-4 UUID in lower-case 8-4-4-4-12 form, as QUuid writes it
// WithoutBraces, from the system's secure random source.
QString newUuidV4();

} // namespace db
