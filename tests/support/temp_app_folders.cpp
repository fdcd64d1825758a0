#include "support/temp_app_folders.h"

#include "platform/app_paths.h"

#include <QDir>

TempAppFolders::TempAppFolders()
{
    QDir().mkpath(appSupport());
    QDir().mkpath(temp());
    QDir().mkpath(downloads());
    QDir().mkpath(documents());
    AppPaths::Overrides o;
    o.applicationSupport = appSupport();
    o.temporary = temp();
    o.downloads = downloads();
    o.documents = documents();
    AppPaths::setOverrides(o);
}

TempAppFolders::~TempAppFolders()
{
    AppPaths::clearOverrides();
}
