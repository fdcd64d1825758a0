#include "platform/app_store_update.h"

namespace {

AppStoreUpdate*& installed()
{
    static AppStoreUpdate* store = nullptr;
    return store;
}

} // namespace

QCoro::Task<AppStoreUpdate::Status> AppStoreUpdate::checkForAppUpdate()
{
    Status s;
    s.error = QStringLiteral("Could not fetch version status");
    co_return s;
}

QCoro::Task<bool> AppStoreUpdate::redirectToStore()
{
    co_return false;
}

AppStoreUpdate& AppStoreUpdate::instance()
{
    static AppStoreUpdate none;
    return installed() ? *installed() : none;
}

void AppStoreUpdate::install(AppStoreUpdate* store)
{
    installed() = store;
}
