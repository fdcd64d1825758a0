#include "services/tally/tally_records.h"

#include "models/gst_split.h"

#include "utils/amounts/amount_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tally {

std::int64_t paiseOf(double value)
{
    // The two-decimal text is exact; its digits without the point are the paise.
    std::string text;
    amounts::appendFixed(text, value, 2);
    std::int64_t paise = 0;
    bool negative = false, overflow = false;
    for (const char c : text) {
        if (c == '-')
            negative = true;
        else if (c >= '0' && c <= '9')
            overflow = overflow || __builtin_mul_overflow(paise, 10, &paise) || __builtin_add_overflow(paise, c - '0', &paise);
    }
    if (overflow)
        return 0;
    return negative ? -paise : paise;
}

void appendPaise(std::string& out, std::int64_t paise)
{
    const std::uint64_t a = paise < 0 ? std::uint64_t(0) - std::uint64_t(paise) : std::uint64_t(paise);
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, a / 100).ptr;
    if (paise < 0)
        out.push_back('-');
    out.append(digits, end);
    out.push_back('.');
    out.push_back(char('0' + int(a % 100) / 10));
    out.push_back(char('0' + int(a % 100) % 10));
}

QString paiseText(std::int64_t paise)
{
    std::string out;
    appendPaise(out, paise);
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

void appendAmt(std::string& out, double value)
{
    amounts::appendFixed(out, value, 2);
}

QString amt(double value)
{
    return amounts::toFixed(value, 2);
}

double round2(double value)
{
    return amounts::roundTo(value, 2);
}

void appendQty(std::string& out, double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        char digits[24];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, qint64(value)).ptr);
        return;
    }
    appendAmt(out, value);
}

QString qty(double value)
{
    std::string out;
    appendQty(out, value);
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

void appendTallyDate(std::string& out, const QDateTime& when)
{
    const QDate d = when.toLocalTime().date();
    if (!d.isValid() || d.year() < 1000 || d.year() > 9999) {
        appendUtf8(out, fmtTally(when));
        return;
    }
    const int n[] = {d.year() / 1000, d.year() / 100 % 10, d.year() / 10 % 10, d.year() % 10, d.month() / 10, d.month() % 10, d.day() / 10, d.day() % 10};
    for (const int digit : n)
        out.push_back(char('0' + digit));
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

void putCodePoint(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

bool isHigh(char16_t u) { return u >= 0xD800 && u < 0xDC00; }
bool isLow(char16_t u) { return u >= 0xDC00 && u < 0xE000; }

// xmlAllowed, then the entities, then UTF-8: in one pass over the UTF-16 text.
void appendXmlEscaped(std::string& out, const QString& text, bool attribute)
{
    const char16_t* u = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        switch (c) {
        case u'&': out.append("&amp;"); continue;
        case u'<': out.append("&lt;"); continue;
        case u'>': out.append("&gt;"); continue;
        case u'"': out.append("&quot;"); continue;
        case u'\r': out.append("&#13;"); continue;
        case u'\t': out.append(attribute ? "&#9;" : "\t"); continue;
        case u'\n': out.append(attribute ? "&#10;" : "\n"); continue;
        default: break;
        }
        if (c < 0x20 || c == 0xFFFE || c == 0xFFFF)
            continue;
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (isHigh(c)) {
            if (i + 1 < n && isLow(u[i + 1])) {
                putCodePoint(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(u[i + 1]) - 0xDC00));
                ++i;
            }
        } else if (!isLow(c)) {
            putCodePoint(out, c);
        }
    }
}

} // namespace

void appendUtf8(std::string& out, const QString& text)
{
    const char16_t* u = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (isHigh(c) && i + 1 < n && isLow(u[i + 1])) {
            putCodePoint(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(u[i + 1]) - 0xDC00));
            ++i;
        } else if (isHigh(c) || isLow(c)) {
            out.push_back('?');
        } else {
            putCodePoint(out, c);
        }
    }
}

void appendXmlText(std::string& out, const QString& text)
{
    appendXmlEscaped(out, text, false);
}

void appendXmlAttr(std::string& out, const QString& text)
{
    appendXmlEscaped(out, text, true);
}

QString xmlText(const QString& text)
{
    std::string out;
    appendXmlText(out, text);
    return QString::fromUtf8(out.data(), qsizetype(out.size()));
}

QString xmlAttr(const QString& text)
{
    std::string out;
    appendXmlAttr(out, text);
    return QString::fromUtf8(out.data(), qsizetype(out.size()));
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
    std::int64_t cgst = 0;
    std::int64_t sgst = 0;
    std::int64_t igst = 0;
    if (v.storedCgstP && v.storedSgstP && v.storedIgstP) {
        cgst = *v.storedCgstP;
        sgst = *v.storedSgstP;
        igst = *v.storedIgstP;
    } else if (tax != 0 && v.isIntrastate) {
        const gst_split::Halves h = gst_split::halves(double(tax) / 100.0);
        cgst = paiseOf(h.cgst);
        sgst = paiseOf(h.sgst);
    } else {
        igst = tax;
    }
    const std::pair<const char*, std::int64_t> parts[] = {{"CGST", cgst}, {"SGST", sgst}, {"IGST", igst}};
    for (const auto& [ledger, paise] : parts)
        if (paise != 0)
            p.taxes.push_back({QString::fromLatin1(ledger), paise});
    std::int64_t charges = 0;
    for (const TallyCharge& c : v.charges) {
        const std::int64_t a = paiseOf(c.amount);
        charges += a;
        if (a != 0)
            p.charges.push_back({c.name, a});
    }
    p.rest = p.grand - lines - cgst - sgst - igst - charges;
    if (p.rest != 0)
        p.charges.push_back({QStringLiteral("Additional Charges"), p.rest});
    return p;
}

bool InvoicePosting::hasTax(const char* ledger) const
{
    return std::any_of(taxes.begin(), taxes.end(), [&](const PostedLine& t) { return t.ledger == QLatin1String(ledger); });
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

void InventoryTexts::fill(const TallyItem& item, std::int64_t paise, void (*appendText)(std::string&, const QString&))
{
    unit.clear();
    appendText(unit, item.unit);
    amount.clear();
    appendPaise(amount, paise);
    quantity.assign(1, ' ');
    appendQty(quantity, item.quantity);
    quantity.push_back(' ');
    quantity += unit;
    rate.clear();
    appendAmt(rate, item.rate);
    rate.push_back('/');
    rate += unit;
}

} // namespace tally
