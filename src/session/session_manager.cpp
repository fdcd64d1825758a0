#include "session/session_manager.h"

#include "generated/app_localizations.h"
#include "models/auth/auth_json.h"
#include "platform/encrypted_preferences.h"

#include <stdexcept>
#include <vector>

namespace {

namespace Keys {
const QString token = QStringLiteral("session_token");
const QString companyId = QStringLiteral("company_id");
const QString userId = QStringLiteral("user_id");
const QString companyName = QStringLiteral("company_name");
const QString companyInfo = QStringLiteral("company_info");
const QString businessCategoryId = QStringLiteral("business_category_id");
const QString masterLastSync = QStringLiteral("master_last_sync");
const QString locale = QStringLiteral("locale_language");
const QString unitsLastSync = QStringLiteral("units_last_sync");
const QString lastDeviceTokenSync = QStringLiteral("last_device_token_sync");
const QString defaultPrinterId = QStringLiteral("default_printer_id");
const QString defaultPrinterName = QStringLiteral("default_printer_name");
const QString defaultPrinterType = QStringLiteral("default_printer_type");
const QString defaultLabelPrinterId = QStringLiteral("default_label_printer_id");
const QString defaultLabelPrinterName = QStringLiteral("default_label_printer_name");
const QString setDefaultPrinter = QStringLiteral("set_default_printer");
const QString thermalPaperSize = QStringLiteral("thermal_paper_size");
const QString labelPaperSize = QStringLiteral("label_paper_size");
const QString regularPaperSize = QStringLiteral("regular_paper_size");
const QString regularPaperOrientation = QStringLiteral("regular_paper_orientation");
const QString regularPdfTheme = QStringLiteral("regular_pdf_theme");
const QString invoiceTextSize = QStringLiteral("invoice_text_size");
const QString companyNameTextSize = QStringLiteral("company_name_text_size");
} // namespace Keys

std::vector<std::function<void()>>& resetHooks()
{
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

std::function<void()>& databaseWipe()
{
    static std::function<void()> wipe;
    return wipe;
}

EncryptedPreferences& store()
{
    SessionManager::initKey();
    return EncryptedPreferences::instance();
}

std::optional<QString> read(const QString& key)
{
    return store().getString(key);
}

void write(const QString& key, const QString& value)
{
    store().setString(key, value);
}

void removeKey(const QString& key)
{
    store().remove(key);
}

} // namespace

void SessionManager::initKey()
{
    EncryptedPreferences::init();
}

std::optional<QString> SessionManager::getToken() { return read(Keys::token); }
std::optional<QString> SessionManager::getCompanyId() { return read(Keys::companyId); }
std::optional<QString> SessionManager::getUserId() { return read(Keys::userId); }
std::optional<QString> SessionManager::getCompanyName() { return read(Keys::companyName); }
std::optional<QString> SessionManager::getCompanyInfo() { return read(Keys::companyInfo); }
std::optional<QString> SessionManager::getBusinessCategoryId() { return read(Keys::businessCategoryId); }
std::optional<QString> SessionManager::getMasterLastSync() { return read(Keys::masterLastSync); }
std::optional<QString> SessionManager::getLocale() { return read(Keys::locale); }

QString SessionManager::shownLanguage()
{
    QString language = QStringLiteral("en");
    try {
        language = getLocale().value_or(language);
    } catch (const std::exception&) {
        // English then.
    }
    return AppLocalizations::isSupported(language) ? language : QStringLiteral("en");
}
std::optional<QString> SessionManager::getThermalPaperSize() { return read(Keys::thermalPaperSize); }
std::optional<QString> SessionManager::getLablePaperSize() { return read(Keys::labelPaperSize); }
std::optional<QString> SessionManager::getRegularPaperSize() { return read(Keys::regularPaperSize); }
std::optional<QString> SessionManager::getRegularPaperOrientation() { return read(Keys::regularPaperOrientation); }
std::optional<QString> SessionManager::getRegularPdfTheme() { return read(Keys::regularPdfTheme); }
std::optional<QString> SessionManager::getInvoiceTextSize() { return read(Keys::invoiceTextSize); }
std::optional<QString> SessionManager::getCompanyNameTextSize() { return read(Keys::companyNameTextSize); }

bool SessionManager::isLogin()
{
    return getToken().has_value();
}

void SessionManager::saveSession(const QString& token, const QString& companyId, const std::optional<QString>& userId,
                                 const QString& companyName)
{
    write(Keys::token, token);
    write(Keys::companyId, companyId);
    if (userId)
        write(Keys::userId, *userId);
    write(Keys::companyName, companyName);
}

void SessionManager::setCompanyId(const QString& companyId) { write(Keys::companyId, companyId); }
void SessionManager::setCompanyName(const QString& companyName) { write(Keys::companyName, companyName); }
void SessionManager::setCompanyInfo(const QString& companyInfoJson) { write(Keys::companyInfo, companyInfoJson); }

void SessionManager::setBusinessCategoryId(const std::optional<QString>& id)
{
    if (id)
        write(Keys::businessCategoryId, *id);
}

void SessionManager::setMasterLastSync(const QDateTime& at) { write(Keys::masterLastSync, AuthJson::toIso8601(at)); }
void SessionManager::setMasterLastSyncText(const QString& stamp) { write(Keys::masterLastSync, stamp); }
void SessionManager::saveLocale(const QString& languageCode) { write(Keys::locale, languageCode); }
void SessionManager::setThermalPaperSize(const QString& size) { write(Keys::thermalPaperSize, size); }
void SessionManager::setLablePaperSize(const QString& size) { write(Keys::labelPaperSize, size); }
void SessionManager::setRegularPaperSize(const QString& size) { write(Keys::regularPaperSize, size); }
void SessionManager::setRegularPaperOrientation(const QString& orientation) { write(Keys::regularPaperOrientation, orientation); }
void SessionManager::setRegularPdfTheme(const QString& theme) { write(Keys::regularPdfTheme, theme); }
void SessionManager::setInvoiceTextSize(const QString& size) { write(Keys::invoiceTextSize, size); }
void SessionManager::setCompanyNameTextSize(const QString& size) { write(Keys::companyNameTextSize, size); }
void SessionManager::setSetDefaultPrinter(const QString& which) { write(Keys::setDefaultPrinter, which); }

void SessionManager::setDefaultPrinter(const QString& id, const QString& name, const QString& type)
{
    write(Keys::defaultPrinterId, id);
    write(Keys::defaultPrinterName, name);
    write(Keys::defaultPrinterType, type);
}

SessionManager::DefaultPrinter SessionManager::getDefaultPrinter(bool isLabelPrinter)
{
    if (isLabelPrinter)
        return {read(Keys::defaultLabelPrinterId), read(Keys::defaultLabelPrinterName), std::nullopt};
    return {read(Keys::defaultPrinterId), read(Keys::defaultPrinterName), read(Keys::defaultPrinterType)};
}

void SessionManager::clearSession(bool clearDatabase)
{
    for (const QString* key : {&Keys::token, &Keys::companyId, &Keys::userId, &Keys::companyName, &Keys::masterLastSync,
                               &Keys::companyInfo, &Keys::unitsLastSync, &Keys::lastDeviceTokenSync,
                               &Keys::businessCategoryId})
        removeKey(*key);
    clearPrinterPreferences();
    if (clearDatabase) {
        if (!databaseWipe())
            throw std::runtime_error("the local database cannot be emptied: no database is available");
        databaseWipe()();
    }
    resetSingletonCubits();
}

void SessionManager::clearPrinterPreferences()
{
    for (const QString* key : {&Keys::defaultPrinterId, &Keys::defaultPrinterName, &Keys::defaultPrinterType,
                               &Keys::thermalPaperSize, &Keys::regularPaperSize, &Keys::regularPaperOrientation,
                               &Keys::setDefaultPrinter, &Keys::labelPaperSize, &Keys::defaultLabelPrinterId,
                               &Keys::defaultLabelPrinterName, &Keys::regularPdfTheme, &Keys::invoiceTextSize,
                               &Keys::companyNameTextSize})
        removeKey(*key);
}

void SessionManager::resetSingletonCubits()
{
    for (const auto& hook : resetHooks())
        hook();
}

void SessionManager::addSingletonResetHook(std::function<void()> hook)
{
    resetHooks().push_back(std::move(hook));
}

void SessionManager::setDatabaseWipe(std::function<void()> wipe)
{
    databaseWipe() = std::move(wipe);
}

void SessionManager::resetHooksForTests()
{
    resetHooks().clear();
    databaseWipe() = nullptr;
}
