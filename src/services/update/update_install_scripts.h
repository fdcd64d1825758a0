#pragma once

#include <QString>

// The two scripts that install a downloaded Windows update after the program has ended: the batch
// file starts the PowerShell script (or, when that fails, the installer directly). Paths written
// into them are the program's own fixed installer and script paths.
struct UpdateInstallScripts {
    static QString powerShellFileName(bool dev);
    static QString batchFileName(bool dev);
    static QString powerShellScript(bool dev);
    static QString batchFile(bool dev, const QString& installerPath, const QString& scriptPath);
};
