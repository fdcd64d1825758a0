#include "services/tally/tally_records.h"

#include "utils/amounts/amount_text.h"

#include <cmath>

namespace tally {

std::int64_t paiseOf(double value)
{
    // The two-decimal text is exact; its digits without the point are the paise.
    QString text = amounts::toFixed(value, 2);
    text.remove(text.size() - 3, 1);
    bool ok = false;
    const qint64 paise = text.toLongLong(&ok);
    return ok ? paise : 0;
}

QString paiseText(std::int64_t paise)
{
    const bool negative = paise < 0;
    const std::uint64_t a = negative ? std::uint64_t(0) - std::uint64_t(paise) : std::uint64_t(paise);
    QString out = negative ? QStringLiteral("-") : QString();
    out += QString::number(a / 100);
    out += QLatin1Char('.');
    const int cents = int(a % 100);
    out += QLatin1Char(char('0' + cents / 10));
    out += QLatin1Char(char('0' + cents % 10));
    return out;
}

QString amt(double value)
{
    return amounts::toFixed(value, 2);
}

double round2(double value)
{
    return amounts::roundTo(value, 2);
}

QString qty(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return amt(value);
}

QString fmtTally(const QDateTime& when)
{
    const QDate d = when.toLocalTime().date();
    return QStringLiteral("%1%2%3").arg(d.year(), 4, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString fmtExcelDate(const QDateTime& when)
{
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = when.toLocalTime().date();
    if (!d.isValid())
        return QString();
    return QStringLiteral("%1-%2-%3").arg(d.day()).arg(QLatin1String(kMonths[d.month() - 1])).arg(d.year());
}

QString fmtTallyDatetime(const QDateTime& when)
{
    return fmtExcelDate(when) + QStringLiteral(" at 00:00");
}

QString fyStart(const QDate& today)
{
    const int year = today.month() <= 3 ? today.year() - 1 : today.year();
    return QString::number(year).rightJustified(4, QLatin1Char('0')) + QStringLiteral("0401");
}

QString xmlAllowed(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (c.isHighSurrogate()) {
            if (i + 1 < n && text[i + 1].isLowSurrogate()) {
                out += c;
                out += text[++i];
            }
            continue; // a lone high surrogate
        }
        if (c.isLowSurrogate())
            continue; // a lone low surrogate
        if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D)
            continue;
        if (u == 0xFFFE || u == 0xFFFF)
            continue;
        out += c;
    }
    return out;
}

namespace {

QString escaped(const QString& text, bool attribute)
{
    const QString allowed = xmlAllowed(text);
    QString out;
    out.reserve(allowed.size() + 8);
    for (const QChar c : allowed) {
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        case u'\r': out += QLatin1String("&#13;"); break;
        case u'\t':
            if (attribute)
                out += QLatin1String("&#9;");
            else
                out += c;
            break;
        case u'\n':
            if (attribute)
                out += QLatin1String("&#10;");
            else
                out += c;
            break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

QString xmlText(const QString& text)
{
    return escaped(text, false);
}

QString xmlAttr(const QString& text)
{
    return escaped(text, true);
}

bool partyIsDebit(const QString& voucherType)
{
    return voucherType == QLatin1String("Sales") || voucherType == QLatin1String("Debit Note");
}

bool isSaleSide(const QString& voucherType)
{
    return voucherType == QLatin1String("Sales") || voucherType == QLatin1String("Credit Note");
}

QString accountLedger(const QString& voucherType)
{
    return isSaleSide(voucherType) ? QStringLiteral("Sales Account") : QStringLiteral("Purchase Account");
}

QString billReference(const TallyVoucher& v)
{
    return v.voucherNumber.trimmed().isEmpty() ? fmtTally(v.date) : v.voucherNumber;
}

InvoicePosting postInvoice(const TallyVoucher& v)
{
    InvoicePosting p;
    p.partyDebit = partyIsDebit(v.voucherType);
    p.grand = paiseOf(v.grandTotal);
    const std::int64_t tax = paiseOf(v.totalTax);

    // What the named lines write is what the remainder is worked from.
    std::int64_t lines = 0;
    for (const TallyItem& item : v.items) {
        if (item.name.trimmed().isEmpty())
            continue;
        const double value = item.taxableAmount > 0 ? item.taxableAmount : item.totalAmount - item.taxAmount;
        const std::int64_t w = paiseOf(value);
        p.items.push_back({&item, w});
        lines += w;
    }
    if (tax != 0) {
        if (v.isIntrastate) {
            const std::int64_t c = paiseOf(double(tax) / 100.0 / 2.0);
            const std::int64_t s = tax - c;
            if (c != 0)
                p.taxes.push_back({QStringLiteral("CGST"), c});
            if (s != 0)
                p.taxes.push_back({QStringLiteral("SGST"), s});
        } else {
            p.taxes.push_back({QStringLiteral("IGST"), tax});
        }
    }
    std::int64_t charges = 0;
    for (const TallyCharge& c : v.charges) {
        const std::int64_t a = paiseOf(c.amount);
        charges += a;
        if (a != 0)
            p.charges.push_back({c.name, a});
    }
    const std::int64_t rest = p.grand - lines - tax - charges;
    if (rest != 0)
        p.charges.push_back({QStringLiteral("Additional Charges"), rest});
    return p;
}

std::optional<TallyBillPayment> billPayment(const TallyVoucher& v)
{
    const bool sale = v.voucherType == QLatin1String("Sales");
    if (!(v.advanceAmount > 0) || !(sale || v.voucherType == QLatin1String("Purchase")))
        return std::nullopt;
    TallyBillPayment b;
    b.receipt = sale;
    b.date = v.paymentDate ? *v.paymentDate : v.date;
    b.partyName = v.partyName;
    // Against the bill as the invoice named it, also when the bill has no number.
    b.billReference = billReference(v);
    b.voucherNumber = v.voucherNumber;
    b.paise = paiseOf(v.advanceAmount);
    return b;
}

} // namespace tally
