#include "services/printing/thermal_receipt.h"

#include "services/printing/esc_pos_builder.h"
#include "services/printing/zint_symbols.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cmath>
#include <exception>

namespace {

bool flagOf(const OrderedJson& obj, const char* key, bool fallback)
{
    if (!obj.is_object() || !obj.contains(key))
        return fallback;
    const OrderedJson& v = obj.at(key);
    if (v.is_boolean())
        return v.get<bool>();
    if (v.is_string())
        return v.get<std::string>() == "true";
    return fallback;
}

std::optional<QString> textOf(const OrderedJson& obj, const char* key)
{
    if (!obj.is_object() || !obj.contains(key) || obj.at(key).is_null())
        return std::nullopt;
    const OrderedJson& v = obj.at(key);
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    return QString::fromStdString(v.dump());
}

// The widths of one paper size; everything else of the two layouts is shared.
struct Layout {
    ThermalPrinterSize size;
    int center;
    int addressSplit, phoneSplit, gstinSplit;
    int titleTrunc, billWidth, customerTrunc;
    int colA, colB, colC, nameSplit;
    bool amountIsLineTotal;
    int fPrevious;
    int gstComponent, gstTotal;
    int termsSplit;
    int logoMaxWidth;
};

const Layout wide{ThermalPrinterSize::inch3, 48, 48, 32, 32, 48, 48, 68, 28, 6, 12, 3, false, 31, 43, 38, 32, 184};
const Layout narrow{ThermalPrinterSize::inch2, 32, 24, 24, 24, 24, 24, 60, 14, 5, 11, 2, true, 15, 27, 22, 24, 150};

QString spaces(int n)
{
    return n > 0 ? QString(n, QLatin1Char(' ')) : QString();
}

QString row3(const Layout& l, const QString& a, const QString& b, const QString& c)
{
    return ThermalPrintDesign::padRight(a, l.colA) + QLatin1Char(' ') + ThermalPrintDesign::padLeft(b, l.colB)
        + QLatin1Char(' ') + ThermalPrintDesign::padLeft(c, l.colC);
}

// An item row; a quantity or amount wider than its column gets a row of its own, right-aligned,
// rather than losing digits.
void itemRow(EscPosCommandBuilder& b, const Layout& l, const QString& name, const QString& qty, const QString& amt)
{
    if (qty.size() <= l.colB && amt.size() <= l.colC) {
        b.text(row3(l, name, qty, amt));
        return;
    }
    b.text(row3(l, name, QString(), QString()));
    const QString rest = qty + QLatin1Char(' ') + amt;
    b.text(spaces(l.colA + l.colB + l.colC + 2 - int(rest.size())) + rest);
}

QString gstCell(const Layout& l, const QString& g)
{
    const int lead = (l.colA - int(g.size())) / 2;
    return ThermalPrintDesign::padRight(spaces(lead) + g, l.colA);
}

std::optional<QImage> loadLogo(const QString& path, int maxWidth)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage img = reader.read();
    if (img.isNull())
        return std::nullopt;
    if (img.width() > maxWidth) {
        const int h = int(std::lround(double(img.height()) * maxWidth / img.width()));
        img = img.scaled(maxWidth, std::max(1, h), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // Greyscale over white paper, so transparent parts of a logo stay white.
    QImage grey(img.size(), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            const double a = qAlpha(p) / 255.0;
            const double r = qRed(p) * a + 255 * (1 - a);
            const double g = qGreen(p) * a + 255 * (1 - a);
            const double bl = qBlue(p) * a + 255 * (1 - a);
            const int v = int(std::lround(0.299 * r + 0.587 * g + 0.114 * bl));
            grey.setPixel(x, y, qRgb(v, v, v));
        }
    }
    return grey;
}

QImage qrImage(const QString& text)
{
    const SymbolModules m = encodeQrCode(text, 1);
    QImage img(150, 150, QImage::Format_RGB32);
    img.fill(Qt::white);
    const double cell = 150.0 / std::max(m.columns, m.rows);
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.columns; ++c) {
            if (!m.isDark(r, c))
                continue;
            const int left = int(c * cell);
            const int top = int(r * cell);
            const int right = int((c + 1) * cell);
            const int bottom = int((r + 1) * cell);
            for (int y = top; y < bottom && y < 150; ++y)
                for (int x = left; x < right && x < 150; ++x)
                    img.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    return img;
}

// Single-line fields lose their line feeds; the customer block and the terms keep theirs. Control
// characters go everywhere.
QString oneLine(const QString& t)
{
    return EscPosCommandBuilder::cleanText(QString(t).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

ThermalReceiptInput cleaned(ThermalReceiptInput d)
{
    for (QString* t : {&d.businessName, &d.phone, &d.address, &d.gstin, &d.billNumber, &d.date, &d.createdTime})
        *t = oneLine(*t);
    d.customer = EscPosCommandBuilder::cleanText(d.customer);
    d.termsAndConditions = EscPosCommandBuilder::cleanText(d.termsAndConditions);
    for (ThermalReceiptLine& l : d.lines)
        l.itemName = oneLine(l.itemName);
    for (ThermalReceiptCharge& c : d.charges)
        c.name = oneLine(c.name);
    return d;
}

std::optional<ThermalReceiptSettings> cleaned(std::optional<ThermalReceiptSettings> s)
{
    if (s) {
        s->thTermsAndConditions = EscPosCommandBuilder::cleanText(s->thTermsAndConditions);
        s->thThankYouMessage = oneLine(s->thThankYouMessage);
    }
    return s;
}

QByteArray receipt(const Layout& l, const ThermalReceiptInput& rawDocument, const std::optional<ThermalReceiptSettings>& rawSettings,
                   const QString& rawTitle, const std::optional<ReceiptBankAccount>& account)
{
    const ThermalReceiptInput d = cleaned(rawDocument);
    const std::optional<ThermalReceiptSettings> s = cleaned(rawSettings);
    const QString title = oneLine(rawTitle);
    const bool isWide = l.size == ThermalPrinterSize::inch3;
    auto center = [&l](const QString& t) { return ThermalPrintDesign::centerText(t, l.center); };
    EscPosCommandBuilder b(l.size);

    if (s && s->thShowCompanyLogo && !d.logoPath.isEmpty()) {
        try {
            if (!isWide)
                loggerDavuveZaz().info(QStringLiteral("[WindowsThermalPrintDesign] Using 2-inch specific logo centering with ESC/POS bitmap"));
            if (const std::optional<QImage> logo = loadLogo(d.logoPath, l.logoMaxWidth)) {
                if (isWide) {
                    b.raw(QByteArray("\x1B\x61\x01", 3));
                    b.bitImage(*logo);
                    b.raw(QByteArray("\x1B\x61\x00", 3));
                } else {
                    b.rasterImage(*logo, (384 - logo->width()) / 2, 48);
                    loggerDavuveZaz().info(QStringLiteral("[WindowsThermalPrintDesign] 2-inch logo centered using ESC/POS bitmap commands"));
                }
            }
        } catch (const std::exception& e) {
            loggerDavuveZaz().error(QStringLiteral("[WindowsThermalPrintDesign] Logo error: ") + QString::fromUtf8(e.what()));
        }
    }
    b.text(center(d.businessName), true);
    if ((!s || s->thShowCompanyAddress) && !d.address.isEmpty()) {
        for (const QString& piece : ThermalPrintDesign::splitTextIntoLines(d.address, l.addressSplit, 3))
            b.text(center(piece));
    }
    if ((!s || s->thShowContactInfo) && !d.phone.isEmpty()) {
        for (const QString& piece : ThermalPrintDesign::splitTextIntoLines(QStringLiteral("Phone: ") + d.phone, l.phoneSplit, 2))
            b.text(center(piece));
    }
    if (!d.gstin.isEmpty()) {
        for (const QString& piece : ThermalPrintDesign::splitTextIntoLines(QStringLiteral("GSTIN: ") + d.gstin, l.gstinSplit, 1))
            b.text(center(piece));
    }
    b.separator();

    if (!title.isEmpty()) {
        b.text(center(ThermalPrintDesign::truncateText(title, l.titleTrunc)), true);
        b.separator();
    }

    const QString billNo = QStringLiteral("Bill No: ") + d.billNumber;
    const QString date = QStringLiteral("Date: ") + d.date;
    if (billNo.size() + date.size() > l.billWidth) {
        b.text(ThermalPrintDesign::truncateText(billNo, l.billWidth), true);
        b.text(ThermalPrintDesign::truncateText(date, l.billWidth));
    } else {
        b.text(billNo + spaces(l.billWidth - int(billNo.size()) - int(date.size())) + date, true);
    }
    const QString time = d.createdTime.split(QLatin1Char(' ')).last();
    b.text(ThermalPrintDesign::truncateText(QStringLiteral("Time: ") + time, l.billWidth));
    b.separator();

    if (!d.customer.isEmpty())
        b.text(ThermalPrintDesign::truncateText(QStringLiteral("Customer: ") + d.customer, l.customerTrunc), true);
    b.separator();

    b.text(row3(l, QStringLiteral("Item"), QStringLiteral("Qty"), QStringLiteral("Amount")), true);
    double qtySum = 0, cgst = 0, sgst = 0, igst = 0;
    for (const ThermalReceiptLine& line : d.lines) {
        const QStringList pieces = ThermalPrintDesign::splitTextIntoLines(line.itemName, l.colA, l.nameSplit);
        if (!isWide && line.itemName.size() > l.colA) {
            loggerDavuveZaz().info(QStringLiteral("[WindowsThermalPrintDesign] Long item name \"%1\" (%2 chars) split into: %3")
                                       .arg(line.itemName).arg(line.itemName.size()).arg(pieces.join(QStringLiteral(" | "))));
        }
        itemRow(b, l, pieces.isEmpty() ? QString() : pieces.first(), ThermalPrintDesign::number(line.quantity),
                ThermalPrintDesign::amount(l.amountIsLineTotal ? line.totalAmount : line.taxableAmount));
        for (int i = 1; i < pieces.size(); ++i)
            b.text(row3(l, pieces.at(i), QString(), QString()));
        const QString g = QStringLiteral("GST.") + ThermalPrintDesign::number(line.gstRate) + QLatin1Char('%');
        b.text(row3(l, gstCell(l, g), QString(), QString()));
        qtySum += line.quantity;
        cgst += line.cgstAmount;
        sgst += line.sgstAmount;
        igst += line.igstAmount;
    }
    b.separator();

    b.text(QStringLiteral("Items: %1    Qty: %2").arg(d.lines.size()).arg(QString::number(qtySum, 'f', 2)), true);
    b.separator();
    // Every figure that makes the grand total, so that the printed lines add up to it: the lines
    // before discount, the discount taken off, the tax, each charge and its tax, the round-off.
    // The previous balance is not part of this bill and follows the grand total.
    const auto totalRow = [&](const QString& label, qint64 paise, bool bold) {
        const QString a = ThermalPrintDesign::amount(double(paise) / 100.0);
        b.text(label + spaces(std::max(1, l.center - int(label.size()) - int(a.size()))) + a, bold);
    };
    const ThermalReceiptTotals totals = ThermalReceiptTotals::of(d);
    totalRow(QStringLiteral("Sub Total:"), totals.subTotal, false);
    totalRow(QStringLiteral("Discount:"), -totals.discount, false);
    totalRow(QStringLiteral("Tax:"), totals.tax, false);
    for (const auto& [name, paise] : totals.charges) {
        // A long charge name is cut so that its amount keeps its place on the line.
        const int room = l.center - int(ThermalPrintDesign::amount(double(paise) / 100.0).size()) - 2;
        totalRow(ThermalPrintDesign::truncateText(name, std::max(3, room)) + QLatin1Char(':'), paise, false);
    }
    if (totals.chargesTax != 0)
        totalRow(QStringLiteral("Tax on Charges:"), totals.chargesTax, false);
    if (totals.roundOff != 0)
        totalRow(QStringLiteral("Round Off:"), totals.roundOff, false);
    b.separator();
    totalRow(QStringLiteral("Grand Total:"), totals.grandTotal, true);
    if ((!s || s->thShowPreviousBalance) && d.previousBalance != 0)
        b.text(ThermalPrintDesign::labelled(QStringLiteral("Previous Balance:"), d.previousBalance, l.fPrevious));

    const bool anyTax = std::any_of(d.lines.begin(), d.lines.end(), [](const ThermalReceiptLine& x) {
        return x.cgstAmount > 0 || x.sgstAmount > 0 || x.igstAmount > 0;
    });
    if (!d.gstin.isEmpty() && anyTax) {
        b.separator();
        b.text(center(QStringLiteral("GST Breakdown")), true);
        const std::pair<const char*, double> parts[] = {{"CGST:", cgst}, {"SGST:", sgst}, {"IGST:", igst}};
        for (const auto& [label, sum] : parts) {
            if (sum > 0) {
                const QString a = ThermalPrintDesign::amount(sum);
                b.text(QString::fromLatin1(label) + spaces(l.gstComponent - int(a.size())) + a);
            }
        }
        const QString total = ThermalPrintDesign::amount(cgst + sgst + igst);
        b.text(QStringLiteral("Total GST:") + spaces(l.gstTotal - int(total.size())) + total, true);
    }

    // The bank QR code and the bank details both follow the receipt's own "Show Bank/QR Code".
    if (s && s->thShowBankQRCode && account) {
        QString qrText;
        if (flagOf(account->details, "print_upi_qr_code", false)) {
            qrText = Utils::buildUpiUrl(textOf(account->details, "account_holder_name").value_or(d.businessName),
                                        QStringLiteral("Bill Payment - ") + d.billNumber,
                                        textOf(account->details, "upi_id").value_or(QString()), d.grandTotal);
        }
        if (!qrText.isEmpty()) {
            b.separator();
            b.text(center(QStringLiteral("Scan to Pay")), true);
            if (isWide) {
                b.raw(QByteArray("\x1B\x61\x01", 3));
                b.qrCode(qrText);
                b.raw(QByteArray("\x1B\x61\x00", 3));
                loggerDavuveZaz().info(QStringLiteral("[WindowsThermalPrintDesign] 3-inch QR code centered using ESC/POS commands"));
            } else {
                try {
                    loggerDavuveZaz().info(QStringLiteral("[WindowsThermalPrintDesign] Using 2-inch centered QR code"));
                    const QImage qr = qrImage(qrText);
                    loggerDavuveZaz().info(QStringLiteral("[WindowsThermalPrintDesign] QR code generated and centered successfully"));
                    b.rasterImage(qr, (384 - 150) / 2, 48);
                    loggerDavuveZaz().info(QStringLiteral("[WindowsThermalPrintDesign] 2-inch QR code centered and added"));
                } catch (const std::exception& e) {
                    loggerDavuveZaz().error(QStringLiteral("[WindowsThermalPrintDesign] Error generating QR code: ") + QString::fromUtf8(e.what()));
                    b.text(QStringLiteral("QR Code Generation Failed"));
                    b.raw(QByteArray("\x0A", 1));
                }
            }
        }
    }
    if (s && s->thShowBankQRCode && account && flagOf(account->details, "print_bank_details", false)) {
        const QString holder = textOf(account->details, "account_holder_name").value_or(d.businessName);
        const QString number = textOf(account->details, "account_number").value_or(QString());
        const QString ifsc = textOf(account->details, "ifsc_code").value_or(QString());
        if (!number.isEmpty() && !ifsc.isEmpty()) {
            b.separator();
            b.text(center(QStringLiteral("Bank Details")), true);
            if (!account->name.isEmpty())
                b.text(QStringLiteral("Bank: ") + oneLine(account->name));
            if (!holder.isEmpty())
                b.text(QStringLiteral("A/C Name: ") + oneLine(holder));
            b.text(QStringLiteral("A/C No: ") + oneLine(number));
            b.text(QStringLiteral("IFSC: ") + oneLine(ifsc));
        }
    }

    if (!s || s->thShowTermsConditions) {
        const QString terms = (s && !s->thTermsAndConditions.isEmpty()) ? s->thTermsAndConditions : d.termsAndConditions;
        if (!terms.isEmpty()) {
            b.separator();
            b.text(QStringLiteral("Terms & Conditions:"), true);
            for (const QString& piece : ThermalPrintDesign::splitTextIntoLines(terms, l.termsSplit, 10))
                b.text(piece);
        }
    }

    const QString message = (s && !s->thThankYouMessage.trimmed().isEmpty()) ? s->thThankYouMessage : QStringLiteral("Thank You!");
    b.text(center(ThermalPrintDesign::truncateText(message, l.center)));
    b.feed();
    return b.bytes();
}

} // namespace

ThermalReceiptTotals ThermalReceiptTotals::of(const ThermalReceiptInput& d)
{
    const auto paise = [](double v) { return std::isfinite(v) ? qint64(std::llround(v * 100.0)) : qint64(0); };
    double gross = 0, discount = 0, chargesTax = 0;
    for (const ThermalReceiptLine& line : d.lines) {
        gross += line.taxableAmount + line.totalDiscount;
        discount += line.totalDiscount;
    }
    ThermalReceiptTotals t;
    t.subTotal = paise(gross);
    t.discount = paise(discount);
    t.tax = paise(d.totalTax);
    qint64 beforeRoundOff = t.subTotal - t.discount + t.tax;
    for (const ThermalReceiptCharge& c : d.charges) {
        t.charges.emplace_back(c.name, paise(c.amount));
        beforeRoundOff += t.charges.back().second;
        chargesTax += c.taxAmount;
    }
    t.chargesTax = paise(chargesTax);
    beforeRoundOff += t.chargesTax;
    t.grandTotal = paise(d.grandTotal);
    t.roundOff = t.grandTotal - beforeRoundOff;
    return t;
}

ThermalReceiptSettings ThermalReceiptSettings::fromJson(const OrderedJson& j)
{
    ThermalReceiptSettings s;
    s.thShowCompanyLogo = flagOf(j, "th_show_company_logo", true);
    s.thShowCompanyAddress = flagOf(j, "th_show_company_address", true);
    s.thShowContactInfo = flagOf(j, "th_show_contact_info", true);
    s.thShowTermsConditions = flagOf(j, "th_show_terms_conditions", true);
    s.thShowBankQRCode = flagOf(j, "th_show_bank_qr_code", false);
    s.thShowPreviousBalance = flagOf(j, "th_show_previous_balance", true);
    s.thTermsAndConditions = textOf(j, "th_terms_and_conditions").value_or(QString());
    s.thThankYouMessage = textOf(j, "th_thank_you_message").value_or(QString());
    return s;
}

QString ThermalPrintDesign::truncateText(const QString& text, int n)
{
    return text.size() > n ? text.left(n - 2) + QStringLiteral("..") : text;
}

QStringList ThermalPrintDesign::splitTextIntoLines(const QString& text, int n, int maxPieces)
{
    QStringList out;
    for (int i = 0; i < text.size() && out.size() < maxPieces; i += n)
        out.append(text.mid(i, n));
    return out;
}

QString ThermalPrintDesign::centerText(const QString& text, int width)
{
    if (text.size() >= width)
        return text;
    return spaces((width - int(text.size()) + 1) / 2) + text;
}

QString ThermalPrintDesign::padRight(const QString& text, int n)
{
    return text.size() > n ? text.left(n) : text + spaces(n - int(text.size()));
}

QString ThermalPrintDesign::padLeft(const QString& text, int n)
{
    return text.size() > n ? text.left(n) : spaces(n - int(text.size())) + text;
}

QString ThermalPrintDesign::amount(double value)
{
    return Utils::formatAmount(value).remove(QStringLiteral("₹"));
}

QString ThermalPrintDesign::number(double value)
{
    QString s = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')) && !s.contains(QLatin1Char('n')) && !s.contains(QLatin1Char('i')))
        s += QStringLiteral(".0");
    return s;
}

QString ThermalPrintDesign::labelled(const QString& label, double value, int f)
{
    const QString a = amount(value);
    if (a.size() <= f - 1)
        return label + spaces(f - int(a.size())) + a;
    return label + QLatin1Char(' ') + a;
}

QString ThermalPrintDesign::titleOfTypeKey(const QString& key)
{
    QStringList words = QString(key).replace(QLatin1Char('_'), QLatin1Char(' ')).split(QLatin1Char(' '));
    for (QString& w : words) {
        if (!w.isEmpty())
            w[0] = w[0].toUpper();
    }
    return words.join(QLatin1Char(' '));
}

QByteArray ThermalPrintDesign::generateReceiptBytes(const ThermalReceiptInput& document,
                                                    const std::optional<ThermalReceiptSettings>& settings,
                                                    const QString& title, const std::optional<ReceiptBankAccount>& bankAccount)
{
    return receipt(wide, document, settings, title, bankAccount);
}

QByteArray ThermalPrinter2inch::generate2InchReceiptBytes(const ThermalReceiptInput& document,
                                                          const std::optional<ThermalReceiptSettings>& settings,
                                                          const QString& title,
                                                          const std::optional<ReceiptBankAccount>& bankAccount)
{
    loggerDavuveZaz().info(QStringLiteral("[WindowsThermalPrintDesign] Company name centered using global solution"));
    return receipt(narrow, document, settings, title, bankAccount);
}

std::optional<QByteArray> ThermalPrintDesign::printThermalReceipt(const ThermalReceiptInput& document,
                                                                  const std::optional<ThermalReceiptSettings>& settings,
                                                                  const QString& title,
                                                                  const std::optional<QString>& storedPaperSize,
                                                                  const std::optional<ReceiptBankAccount>& bankAccount)
{
    try {
        const QString shown = title.contains(QLatin1String("Sale Bill")) ? QStringLiteral("Bill") : title;
        if (storedPaperSize && *storedPaperSize == QLatin1String("3inch"))
            return generateReceiptBytes(document, settings, shown, bankAccount);
        return ThermalPrinter2inch::generate2InchReceiptBytes(document, settings, shown, bankAccount);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[WindowsThermalPrintDesign] Print failed: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}
