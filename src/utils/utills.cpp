#include "utils/utills.h"

#include "platform/connectivity.h"
#include "platform/platform_launcher.h"
#include "platform/ui_host.h"
#include "platform/logger/logger.h"
#include "utils/amounts/amount_text.h"
#include "utils/utils_texts.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QUrl>

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Groups the digits of a whole number the Indian way: the last three, then pairs (1,00,00,000).
QString groupIndian(const QString& digits)
{
    if (digits.size() <= 3)
        return digits;
    QString head = digits.left(digits.size() - 3);
    const QString tail = digits.right(3);
    QStringList groups;
    while (head.size() > 2) {
        groups.prepend(head.right(2));
        head.chop(2);
    }
    if (!head.isEmpty())
        groups.prepend(head);
    return groups.join(QLatin1Char(',')) + QLatin1Char(',') + tail;
}

// Date patterns of the callers (ICU letters) in Qt's pattern language.
QString toQtPattern(const QString& pattern)
{
    QString out;
    int i = 0;
    const int n = pattern.size();
    while (i < n) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\'')) {
            int j = i + 1;
            while (j < n && pattern[j] != QLatin1Char('\''))
                ++j;
            out += pattern.mid(i, qMin(j + 1, n) - i);
            i = j + 1;
            continue;
        }
        int run = 1;
        while (i + run < n && pattern[i + run] == c)
            ++run;
        const char l = c.toLatin1();
        switch (l) {
        case 'a': out += QStringLiteral("AP"); break;
        case 'E': out += run <= 3 ? QStringLiteral("ddd") : QStringLiteral("dddd"); break;
        case 'y': out += run == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"); break;
        case 'M': case 'd': case 'H': case 'h': case 'm': case 's':
            out += QString(run, c);
            break;
        default:
            if (c.isLetter())
                out += QLatin1Char('\'') + QString(run, c) + QLatin1Char('\''); // no meaning here: literal
            else
                out += QString(run, c);
        }
        i += run;
    }
    return out;
}

const QRegularExpression& emailRegex()
{
    static const QRegularExpression re(QStringLiteral(
        R"(^[a-zA-Z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?(?:\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)*$)"));
    return re;
}

QString uriComponent(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!'()*"));
}

} // namespace

QString Utils::toFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // The exact decimal expansion of the double, rounded by its digits (a tie is a true tie, and
    // it goes away from zero); no minus on a figure that rounds to zero. The shared amount text
    // takes an exact short path for every figure of a bill and expands the double only where
    // that path cannot decide.
    return amounts::toFixed(value, std::max(0, decimals));
}

QString Utils::formatAmount(double amount, bool needShort)
{
    if (needShort) {
        if (amount >= 10000000.0)
            return toFixed(amount / 10000000.0, 1) + QStringLiteral("Cr");
        if (amount >= 100000.0)
            return toFixed(amount / 100000.0, 1) + QStringLiteral("L");
        if (amount >= 1000.0)
            return toFixed(amount / 1000.0, 1) + QStringLiteral("K");
        return toFixed(amount, 0);
    }
    QString fixed = toFixed(amount, 2);
    const bool negative = fixed.startsWith(QLatin1Char('-'));
    if (negative)
        fixed.remove(0, 1);
    const int dot = fixed.indexOf(QLatin1Char('.'));
    const QString text = QStringLiteral("₹") + groupIndian(fixed.left(dot)) + fixed.mid(dot);
    return negative ? QLatin1Char('-') + text : text;
}

QString Utils::formatDate(const QDateTime& value, const QString& format, bool isLocal)
{
    const QDateTime dt = isLocal ? value.toLocalTime() : value;
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(dt, toQtPattern(format));
}

QString Utils::buildUpiUrl(const QString& payeeName, const QString& note, const QString& upiId, double amount)
{
    // The id is encoded too: an id holding "&" or "=" must not be able to add or replace parameters.
    QStringList params{QStringLiteral("pa=") + QString::fromLatin1(QUrl::toPercentEncoding(upiId, "@"))};
    if (!payeeName.isEmpty())
        params << QStringLiteral("pn=") + uriComponent(payeeName);
    if (!note.isEmpty())
        params << QStringLiteral("tn=") + uriComponent(note);
    if (amount > 0) {
        params << QStringLiteral("am=") + toFixed(amount, 2);
        params << QStringLiteral("cu=INR");
    }
    return QStringLiteral("upi://pay?") + params.join(QLatin1Char('&'));
}

QImage Utils::generateUpiPaymentQR(const QString& upiId, double amount, int size)
{
    const QByteArray data = buildUpiUrl(QString(), QString(), upiId, amount).toUtf8();
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol)
        return {};
    symbol->symbology = BARCODE_QRCODE;
    symbol->option_1 = 4; // error correction H
    symbol->option_2 = 8; // version 8
    symbol->input_mode = DATA_MODE;
    const int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
    if (rc >= ZINT_ERROR) {
        loggerDavuveZaz().error(QStringLiteral("[Utils] QR code could not be made: ") + QString::fromLatin1(symbol->errtxt));
        return {};
    }
    const int modules = symbol->width;
    auto isSet = [&](int row, int col) {
        if (row < 0 || col < 0 || row >= symbol->rows || col >= modules)
            return false;
        return ((symbol->encoded_data[row][col >> 3] >> (col & 7)) & 1) != 0;
    };

    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const double cell = double(size) / modules;
    const double radius = cell / 2.0; // round factor 1.0
    for (int r = 0; r < symbol->rows; ++r) {
        for (int c = 0; c < modules; ++c) {
            if (!isSet(r, c))
                continue;
            // A corner is rounded when neither neighbour that shares it is dark, so that runs of
            // modules join smoothly and only outer corners are rounded.
            const bool up = isSet(r - 1, c), down = isSet(r + 1, c), left = isSet(r, c - 1), right = isSet(r, c + 1);
            const QRectF rect(c * cell, r * cell, cell + 0.5, cell + 0.5);
            QPainterPath path;
            const double tl = (!up && !left) ? radius : 0, tr = (!up && !right) ? radius : 0;
            const double bl = (!down && !left) ? radius : 0, br = (!down && !right) ? radius : 0;
            path.moveTo(rect.left() + tl, rect.top());
            path.lineTo(rect.right() - tr, rect.top());
            path.quadTo(rect.topRight(), QPointF(rect.right(), rect.top() + tr));
            path.lineTo(rect.right(), rect.bottom() - br);
            path.quadTo(rect.bottomRight(), QPointF(rect.right() - br, rect.bottom()));
            path.lineTo(rect.left() + bl, rect.bottom());
            path.quadTo(rect.bottomLeft(), QPointF(rect.left(), rect.bottom() - bl));
            path.lineTo(rect.left(), rect.top() + tl);
            path.quadTo(rect.topLeft(), QPointF(rect.left() + tl, rect.top()));
            p.drawPath(path);
        }
    }
    return image;
}

std::optional<QString> Utils::validateEmail(const QString& value)
{
    const bool localised = UiHost::instance().hasCurrentScreen();
    auto text = [&](UtilsText key) { return localised ? utilsText(key) : utilsText(key, QStringLiteral("en")); };
    if (value.isEmpty())
        return localised ? utilsText(UtilsText::EmailInvalid) : QStringLiteral("Email is required");
    if (value.size() > 254)
        return text(UtilsText::EmailTooLong);
    if (value.contains(QLatin1Char(' ')))
        return text(UtilsText::EmailHasSpaces);
    const QStringList parts = value.split(QLatin1Char('@'));
    if (!emailRegex().match(value).hasMatch() || parts.size() != 2)
        return localised ? utilsText(UtilsText::EmailInvalid) : QStringLiteral("Please enter a valid email address");
    if (!parts[1].contains(QLatin1Char('.')))
        return text(UtilsText::EmailDomainInvalid);
    return std::nullopt;
}

double Utils::calculateStockValue(const std::vector<StockValueLot>& transactions, double quantity)
{
    if (quantity <= 0)
        return 0;
    double remaining = quantity;
    double taken = 0;
    double cost = 0;
    for (const StockValueLot& t : transactions) {
        if (remaining <= 0)
            break;
        if (!t.holdsStock)
            continue;
        const double take = std::min(t.quantity, remaining);
        taken += take;
        cost += take * t.pricePerUnit;
        remaining -= take;
    }
    return taken > 0 ? quantity * (cost / taken) : 0;
}

QCoro::Task<bool> Utils::isInternetRequired()
{
    if (NetworkHelper::isOnline())
        co_return true;
    if (UiHost::instance().hasCurrentScreen())
        UiHost::instance().showError(utilsText(UtilsText::InternetRequiredForStaff));
    co_return false;
}

bool Utils::openLink(const QString& url)
{
    const QUrl target(url);
    PlatformLauncher& launcher = PlatformLauncher::instance();
    if (target.isValid() && launcher.canOpen(target) && launcher.open(target))
        return true;
    if (UiHost::instance().hasCurrentScreen())
        UiHost::instance().showError(utilsText(UtilsText::CouldNotLaunch) + url);
    return false;
}

QCoro::Task<bool> Utils::requestBluetoothPermissions()
{
    try {
        loggerDavuveZaz().info(QStringLiteral("Desktop platform - no Bluetooth permissions required"));
        co_return true;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error requesting Bluetooth permissions: ") + QString::fromUtf8(e.what()));
        co_return false;
    }
}

void Utils::logAnalyticsEvent(const QString& eventName)
{
    (void)eventName; // no analytics service on this platform
}

const std::vector<OptionEntry>& thermalPaperSizeOptions()
{
    static const std::vector<OptionEntry> list{{QStringLiteral("2inch"), utilsText(UtilsText::OptionPaper2Inch, QStringLiteral("en"))},
                                               {QStringLiteral("3inch"), utilsText(UtilsText::OptionPaper3Inch, QStringLiteral("en"))}};
    return list;
}

const std::vector<OptionEntry>& regularPaperSizeOptions()
{
    static const std::vector<OptionEntry> list{{QStringLiteral("a4"), QStringLiteral("A4 (210mm x 297mm)")},
                                               {QStringLiteral("a5"), QStringLiteral("A5 (148mm x 210mm)")}};
    return list;
}

const std::vector<OptionEntry>& orientationOptions()
{
    static const std::vector<OptionEntry> list{{QStringLiteral("portrait"), utilsText(UtilsText::OptionPortrait, QStringLiteral("en"))},
                                               {QStringLiteral("landscape"), utilsText(UtilsText::OptionLandscape, QStringLiteral("en"))}};
    return list;
}

QString BatchNumberGenerator::generate(const QDateTime& now)
{
    const QDateTime local = now.toLocalTime();
    return QStringLiteral("BATCH-") + local.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-')
        + local.toString(QStringLiteral("HHmmss"));
}

QString AccountTransactionHelper::generateNarration(const QString& reference, int type, double amount,
                                                    const std::optional<QString>& description,
                                                    const std::optional<QString>& partyName)
{
    const bool hasParty = partyName && !partyName->isEmpty();
    QString text;
    if (qint64(type) == AccountEntryType::moneyIn)
        text = hasParty ? QStringLiteral("Payment received from ") + *partyName : QStringLiteral("Income received");
    else if (qint64(type) == AccountEntryType::moneyOut)
        text = hasParty ? QStringLiteral("Payment made to ") + *partyName : QStringLiteral("Expense paid");
    else
        text = QStringLiteral("Transaction");
    text += QStringLiteral(" - ") + Utils::formatAmount(amount);
    if (!reference.isEmpty())
        text += QStringLiteral(" (Ref: ") + reference + QLatin1Char(')');
    if (description && !description->isEmpty())
        text += QStringLiteral(" - ") + *description;
    return text;
}
