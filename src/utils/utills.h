#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One entry of a settings pick list: the stored value and the label shown.
struct OptionEntry {
    QString value;
    QString label;
};

// One lot a stock value is taken from: its quantity and its price per unit. Only a movement into
// stock holds stock (opening stock, a purchase, an adjustment or a transfer in, a return); a
// movement out (a sale at its selling price) is no lot of what is left.
struct StockValueLot {
    double quantity = 0;
    double pricePerUnit = 0;
    bool holdsStock = true;
};

// Shared formatting, folder, download and small business operations. No state; never throws
// to its callers: failures are logged and returned as false, none or the empty text.
class Utils {
public:
    // --- formatting
    // Full form "₹12,34,567.89" (Indian grouping, 2 decimals rounded half away from zero, minus
    // before the symbol); short form "1.2Cr" / "2.5L" / "1.5K" / "999" without symbol or grouping.
    static QString formatAmount(double amount, bool needShort = false);
    // The date-time written with a date pattern ("dd/MM/yyyy", "MMM d, yyyy h:mm a", ...) in
    // US English; `isLocal` converts to local time first, otherwise the value's own zone is kept.
    static QString formatDate(const QDateTime& value, const QString& format = QStringLiteral("MMM d, yyyy"), bool isLocal = false);
    // `value` with exactly `decimals` decimals, an exact tie rounded away from zero.
    static QString toFixed(double value, int decimals);

    // --- start-up
    // The build-flavour rule on the build's package name; prints "App package name: " and the name.
    static QCoro::Task<bool> isDevApps();
    // Empties the program's temporary sub-folder when it exists (it is not created). False, after
    // printing "Error clearing temp folder: " and the error, when something could not be removed.
    static QCoro::Task<bool> clearTempFolder();

    // --- folders
    // The Images folder under the application-support folder (created); see the implementation
    // for the development and fall-back layouts.
    static QString appSupportPath();
    // The program's private temporary folder (created, mode 0700). When the usual folder
    // "<temp>/DavuveZaz" is not a private folder of this user, a private fall-back is used.
    static QString fileTempPath();
    // The user's Downloads folder, or none.
    static std::optional<QString> fileDownloadPath();

    // --- saving files chosen by the user
    // Saves `bytes` where the user chooses; shows "File successfully downloaded" on success when a
    // screen is current.
    static QCoro::Task<bool> userSpecificDownload(QStringList allowedExtensions, QByteArray bytes, QString fileName);
    // userSpecificDownload, always answering the empty text.
    static QCoro::Task<QString> saveFileForAllPlatform(QStringList allowedExtensions, QByteArray bytes, QString fileName);
    // Copies an existing file where the user chooses; false when the source is missing or on failure.
    static QCoro::Task<bool> userSpecificDownloadFromPath(QString sourcePath);

    // --- small business utilities
    // "upi://pay?pa=...&pn=...&tn=...&am=...&cu=INR"; every value is percent-encoded.
    static QString buildUpiUrl(const QString& payeeName, const QString& note, const QString& upiId, double amount);
    // The QR code (version 8, error correction H, rounded modules) of buildUpiUrl(upiId, amount),
    // drawn black on white at `size` pixels; a null image when the code cannot be made.
    static QImage generateUpiPaymentQR(const QString& upiId, double amount, int size = 240);
    // Null when the text is an acceptable e-mail address, else the message to show.
    static std::optional<QString> validateEmail(const QString& value);
    // Weighted average price of the lots that cover `quantity` (lots that hold stock, in their
    // order), applied to the whole quantity.
    static double calculateStockValue(const std::vector<StockValueLot>& transactions, double quantity);
    // True when online; otherwise shows the localised "Internet connection is required ..." toast
    // (when a screen is current) and answers false.
    static QCoro::Task<bool> isInternetRequired();
    // Opens the URL in its application, else shows "Could not launch <url>".
    static bool openLink(const QString& url);
    // Desktop platforms need no Bluetooth permission: logs that and answers true.
    static QCoro::Task<bool> requestBluetoothPermissions();
    // The analytics hook; records nothing on this platform.
    static void logAnalyticsEvent(const QString& eventName);
};

// The pick lists of the printing settings.
const std::vector<OptionEntry>& thermalPaperSizeOptions();
const std::vector<OptionEntry>& regularPaperSizeOptions();
const std::vector<OptionEntry>& orientationOptions();

// Automatic batch numbers "BATCH-yyyyMMdd-HHmmss" from the local clock.
class BatchNumberGenerator {
public:
    static QString generate(const QDateTime& now = QDateTime::currentDateTime());
};

// The narration of a cash or bank account entry (type 1 money in, 2 money out).
class AccountTransactionHelper {
public:
    static QString generateNarration(const QString& reference, int type, double amount,
                                     const std::optional<QString>& description = std::nullopt,
                                     const std::optional<QString>& partyName = std::nullopt);
};
