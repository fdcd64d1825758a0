#pragma once

#include <QString>

// Where the program keeps its files on this platform. Each folder can be redirected (tests give
// every case its own folders; a second instance can run beside the first), either through
// setOverrides or through the environment variables ORVANE_APP_SUPPORT_DIR, ORVANE_TEMP_DIR,
// ORVANE_DOWNLOADS_DIR and ORVANE_DOCUMENTS_DIR.
class AppPaths {
public:
    struct Overrides {
        QString applicationSupport;
        QString temporary;
        QString downloads;
        QString documents;
        QString assets;
    };

    // The platform's application-support folder (not created here). Empty when none can be found.
    static QString applicationSupportDir();
    // The platform's shared temporary folder.
    static QString temporaryDir();
    // The user's Downloads folder, or empty when the platform has none.
    static QString downloadsDir();
    // The user's documents folder, or empty when the platform has none.
    static QString documentsDir();
    // The folder of the running executable.
    static QString executableDir();
    // The program's bundled assets ("assets/..."), next to the executable.
    static QString assetsDir();
    // The path of a bundled asset given by its asset name, for example "assets/certs/cacert.pem".
    static QString assetPath(const QString& assetName);

    static void setOverrides(const Overrides& overrides);
    static void clearOverrides();
};
