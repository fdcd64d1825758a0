#include "screens/splash/stored_database_error_dialog.h"

#include "composition/app_exit.h"
#include "cubit/splash/stored_database_error.h"
#include "generated/app_localizations.h"
#include "platform/logger/logger.h"
#include "widgets/common/delete_alert_dialog.h"

bool hasUnshownStoredError()
{
    return StoredDatabaseError::hasUnshown();
}

QCoro::Task<void> checkAndShowStoredErrors(QWidget* context)
{
    // Marked shown before the dialog opens, so a second call while it is up shows nothing.
    const std::optional<StoredDatabaseErrorNotice> error = StoredDatabaseError::takeUnshown();
    if (!error)
        co_return;
    loggerDavuveZaz().info(QStringLiteral("Showing stored database error: ") + error->typeName);
    DeleteAlertDialog::Options o;
    o.title = error->title;
    o.message = error->message;
    o.onConfirm = [] {};
    o.confirmText = loc("closeApp");
    o.hideCancel = true;
    o.confirmColor = QColor::fromRgba(0xFFFF9800);
    o.barrierDismissible = false;
    const std::optional<bool> result = co_await DeleteAlertDialog::show(context, std::move(o));
    if (result.has_value())
        exitProcess(0);
}
