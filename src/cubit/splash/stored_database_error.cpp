#include "cubit/splash/stored_database_error.h"

#include "db/database_error_state_service.h"

bool StoredDatabaseError::hasUnshown()
{
    return DatabaseErrorStateService::hasError() && !DatabaseErrorStateService::wasShown();
}

std::optional<StoredDatabaseErrorNotice> StoredDatabaseError::takeUnshown()
{
    if (!hasUnshown())
        return std::nullopt;
    const DatabaseError error = *DatabaseErrorStateService::error();
    DatabaseErrorStateService::markErrorAsShown();
    return StoredDatabaseErrorNotice{toString(error.type), DatabaseErrorStateService::displayTitle(error),
                                     DatabaseErrorStateService::displayMessage(error)};
}
