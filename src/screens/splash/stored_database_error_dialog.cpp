#include "screens/splash/stored_database_error_dialog.h"

#include "app/app_exit.h"
#include "generated/app_localizations.h"
#include "db/database_error_state_service.h"
#include "utils/logger/logger.h"
#include "widgets/common/delete_alert_dialog.h"

bool hasUnshownStoredError()
{
    return DatabaseErrorStateService::hasError() && !DatabaseErrorStateService::wasShown();
}

QCoro::Task<void> checkAndShowStoredErrors(QWidget* context)
{
    if (!hasUnshownStoredError())
        co_return;
    const DatabaseError error = *DatabaseErrorStateService::error();
    loggerDavuveZaz().info(QStringLiteral("Showing stored database error: ") + toString(error.type));
    // Marked before the dialog opens, so a second call while it is up shows nothing.
    DatabaseErrorStateService::markErrorAsShown();
    DeleteAlertDialog::Options o;
    o.title = DatabaseErrorStateService::displayTitle(error);
    o.message = DatabaseErrorStateService::displayMessage(error);
    o.onConfirm = [] {};
    o.confirmText = loc("closeApp");
    o.hideCancel = true;
    o.confirmColor = QColor::fromRgba(0xFFFF9800);
    o.barrierDismissible = false;
    const std::optional<bool> result = co_await DeleteAlertDialog::show(context, std::move(o));
    if (result.has_value())
        exitProcess(0);
}
