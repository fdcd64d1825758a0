#include "screens/splash/key_file_notice.h"

#include "generated/app_localizations.h"
#include "platform/credential_store.h"
#include "utils/app_colors.h"
#include "widgets/common/delete_alert_dialog.h"

QCoro::Task<void> showKeyFileNoticeOnce(QWidget* context)
{
    const std::optional<QString> file = CredentialStore::takeFileNotice();
    if (!file)
        co_return;
    DeleteAlertDialog::Options o;
    o.title = loc("keyFileNoticeTitle");
    o.message = locFormat("keyFileNoticeMessage", {*file});
    o.onConfirm = [] {};
    o.confirmText = loc("ok");
    o.hideCancel = true;
    o.confirmColor = AppColors::primaryBlue;
    co_await DeleteAlertDialog::show(context, std::move(o));
}
