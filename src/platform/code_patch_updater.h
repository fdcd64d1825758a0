#pragma once

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

// The code-patch updater: replaces parts of the running program's code with a newer patch.
// Installations on this platform are updated as a whole by the installer, so the platform's
// updater reports itself unavailable.
class CodePatchUpdater {
public:
    enum class UpdateStatus { upToDate, outdated, restartRequired, unavailable };

    virtual ~CodePatchUpdater() = default;
    // Whether an updater is present in this build.
    virtual bool isAvailable() const = 0;
    // Asks whether a newer patch exists. Throws std::runtime_error when the check fails.
    virtual QCoro::Task<UpdateStatus> checkForUpdate() = 0;
    // Downloads and installs the newer patch. Throws std::runtime_error when that fails.
    virtual QCoro::Task<void> update() = 0;

    // A new client of the platform's updater (tests may replace the maker).
    static std::unique_ptr<CodePatchUpdater> create();
    static void setFactoryForTests(std::function<std::unique_ptr<CodePatchUpdater>()> make);
};
