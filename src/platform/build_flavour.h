#pragma once

#include <QString>

// The development-build flag of the process, set once at start from the package name. It picks
// the window title and the program's temporary and application-support sub-folder.
bool isDevApp();
void setIsDevApp(bool dev);

class BuildFlavour {
public:
    // The package name the build was made with (ORVANE_PACKAGE_NAME).
    static QString packageName();
    // True when the last dot-separated part of `packageName` is exactly "dev" or "DevDavuveZaz".
    static bool isDevPackageName(const QString& packageName);
    // "Dev Orvane Pro" for a development build, else "Orvane Pro".
    static QString windowTitle();
    // The program's sub-folder name: "DavuveZazDev" for a development build, else "DavuveZaz".
    static QString folderName();
};
