#pragma once

#include <QString>

#include <optional>

// A failure met while the database was opened, as the splash shows it.
struct StoredDatabaseErrorNotice {
    QString typeName; // "DatabaseErrorType.corruption" and its kin, for the log
    QString title;
    QString message; // in the interface language where the text is translated
};

// The process-wide failure held from the opening of the database, shown once.
namespace StoredDatabaseError {
// True when a failure is held that has not been shown yet.
bool hasUnshown();
// The held failure not shown yet, now marked as shown (so a second ask gives none); none when
// no failure is held or it was shown already.
std::optional<StoredDatabaseErrorNotice> takeUnshown();
} // namespace StoredDatabaseError
