#pragma once

#include "app/my_app.h"
#include "generated/app_localizations.h"
#include "support/temp_app_folders.h"

#include <QString>

#include <optional>

class QWidget;

// A fresh application state per test: own folders, preference store, registry, language, hooks
// and exit handler; the start decision runs without its 2-second wait.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the application object and waits until its first route is current.
    MyApp& startApp();
    // Processes events until `cond` holds or `ms` pass; returns whether it holds.
    // The default only bounds a wait that fails (a sanitized build on a busy machine is slow).
    static bool waitFor(const std::function<bool()>& cond, int ms = 15000);
    static void processEvents(int ms = 30);

    void storeString(const QString& key, const QString& value);
    std::optional<QString> storedString(const QString& key) const;

    TempAppFolders folders;
    std::unique_ptr<MyApp> app;
    std::optional<int> exitCode;
};
