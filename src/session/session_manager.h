#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// The signed-in session and this device's printing and PDF preferences, kept in the encrypted
// preference store. All operations are static and go to the store every time (nothing is cached
// here), so a request or query always sees the stored company. Every operation but
// resetSingletonCubits first opens the store (initKey). Failures of the store (opening, reading,
// writing, removing) reach the caller as std::runtime_error; nothing is caught.
class SessionManager {
public:
    struct DefaultPrinter {
        std::optional<QString> id;
        std::optional<QString> name;
        std::optional<QString> type;
    };

    // Opens (or re-opens) the encrypted preference store.
    static void initKey();

    static std::optional<QString> getToken();
    static std::optional<QString> getCompanyId();
    static std::optional<QString> getUserId();
    static std::optional<QString> getCompanyName();
    static std::optional<QString> getCompanyInfo();
    static std::optional<QString> getBusinessCategoryId();
    static std::optional<QString> getMasterLastSync();
    static std::optional<QString> getLocale();
    // The session's language as the program speaks it: the stored locale when the program has its
    // texts, else English (also when the session cannot be read).
    static QString shownLanguage();
    static std::optional<QString> getThermalPaperSize();
    static std::optional<QString> getLablePaperSize();
    static std::optional<QString> getRegularPaperSize();
    static std::optional<QString> getRegularPaperOrientation();
    static std::optional<QString> getRegularPdfTheme();
    static std::optional<QString> getInvoiceTextSize();
    static std::optional<QString> getCompanyNameTextSize();

    // True exactly when a session token is stored.
    static bool isLogin();

    // Writes the token, the company id, the user id (only when given) and the company name.
    static void saveSession(const QString& token, const QString& companyId, const std::optional<QString>& userId,
                            const QString& companyName);
    static void setCompanyId(const QString& companyId);
    static void setCompanyName(const QString& companyName);
    static void setCompanyInfo(const QString& companyInfoJson);
    // Writes nothing when `id` is none.
    static void setBusinessCategoryId(const std::optional<QString>& id);
    // Stores the ISO-8601 text of `at` (UTC values end in "Z").
    static void setMasterLastSync(const QDateTime& at);
    // The server's own stamp text, kept exactly (a validated ISO-8601 date-time).
    static void setMasterLastSyncText(const QString& stamp);
    static void saveLocale(const QString& languageCode);
    static void setThermalPaperSize(const QString& size);
    static void setLablePaperSize(const QString& size);
    static void setRegularPaperSize(const QString& size);
    static void setRegularPaperOrientation(const QString& orientation);
    static void setRegularPdfTheme(const QString& theme);
    static void setInvoiceTextSize(const QString& size);
    static void setCompanyNameTextSize(const QString& size);
    static void setSetDefaultPrinter(const QString& which);
    static void setDefaultPrinter(const QString& id, const QString& name, const QString& type);
    // The default printer; with `isLabelPrinter` the label printer's id and name, and no type.
    static DefaultPrinter getDefaultPrinter(bool isLabelPrinter = false);

    // Removes the session keys and the printer preferences (the language stays); with
    // `clearDatabase` empties the local database too; then resets the shared state holders.
    // Stops at the first failing step. Throws std::runtime_error when `clearDatabase` is asked
    // and no database wipe is installed.
    static void clearSession(bool clearDatabase = false);
    static void clearPrinterPreferences();
    // Runs the installed reset hooks of the shared state holders, in the order installed.
    static void resetSingletonCubits();

    // Installs a reset hook run by resetSingletonCubits (the shared item, category and unit state
    // holders install theirs when they are registered).
    static void addSingletonResetHook(std::function<void()> hook);
    // Installs the wipe of the local database used by clearSession(true).
    static void setDatabaseWipe(std::function<void()> wipe);
    // Drops the hooks and the wipe (tests).
    static void resetHooksForTests();

};
