#include "models/pdf/pdf_document_data.h"

#include <cmath>

namespace {

const char* const kUnits[] = {"",        "One",     "Two",       "Three",    "Four",     "Five",    "Six",
                              "Seven",   "Eight",   "Nine",      "Ten",      "Eleven",   "Twelve",  "Thirteen",
                              "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
const char* const kTens[] = {"", "", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

// A group below 2000, every word followed by a blank ("Twelve Hundred Thirty Four ").
QString spellGroup(long long n)
{
    QString out;
    if (n >= 100) {
        out += QLatin1String(kUnits[n / 100]) + QStringLiteral(" Hundred ");
        n %= 100;
    }
    if (n > 19) {
        out += QLatin1String(kTens[n / 10]) + QLatin1Char(' ');
        n %= 10;
    }
    if (n >= 1)
        out += QLatin1String(kUnits[n]) + QLatin1Char(' ');
    return out;
}

// Whole rupees in the Indian system: crore, lakh, thousand, then the rest. A crore count of 2000
// and more is itself spelled in the Indian system ("Two Thousand Five Hundred Crore").
QString spellIndian(long long n)
{
    QString out;
    if (n >= 10000000) {
        const long long crore = n / 10000000;
        out += (crore < 2000 ? spellGroup(crore) : spellIndian(crore)) + QStringLiteral("Crore ");
        n %= 10000000;
    }
    if (n >= 100000) {
        out += spellGroup(n / 100000) + QStringLiteral("Lakh ");
        n %= 100000;
    }
    if (n >= 1000) {
        out += spellGroup(n / 1000) + QStringLiteral("Thousand ");
        n %= 1000;
    }
    if (n > 0)
        out += spellGroup(n);
    return out;
}

} // namespace


QString PdfDocumentData::printedPlaceOfSupply() const
{
    const QString place = billingState.trimmed().isEmpty() ? placeOfSupply.trimmed() : billingState.trimmed();
    return place.isEmpty() ? QStringLiteral("-") : place;
}

QString PdfDocumentData::toString() const
{
    return QStringLiteral("PdfDocumentData(type: %1, orderNo: %2, party: %3, lines: %4, total: %5)")
        .arg(code(type))
        .arg(orderNo, partyName)
        .arg(items.size())
        .arg(totalAmount, 0, 'f', 2);
}

namespace PdfDataHelpers {

QString formatDate(const QDate& date)
{
    if (!date.isValid())
        return {};
    return QStringLiteral("%1/%2/%3").arg(date.day(), 2, 10, QLatin1Char('0')).arg(date.month(), 2, 10, QLatin1Char('0')).arg(date.year());
}

QString convertAmountToWords(double amount)
{
    if (!std::isfinite(amount))
        return QStringLiteral("Zero Rupees only");
    const bool negative = amount < 0;
    const long long totalPaise = std::llround(std::fabs(amount) * 100.0);
    const long long rupees = totalPaise / 100;
    const long long paise = totalPaise % 100;
    QString words = rupees == 0 ? QStringLiteral("Zero") : spellIndian(rupees).trimmed();
    if (negative && totalPaise > 0)
        words = QStringLiteral("Minus ") + words;
    words += rupees == 1 ? QStringLiteral(" Rupee") : QStringLiteral(" Rupees");
    if (paise > 0)
        words += QStringLiteral(" and ") + spellGroup(paise).trimmed() + (paise == 1 ? QStringLiteral(" Paisa") : QStringLiteral(" Paise"));
    return words + QStringLiteral(" only");
}

} // namespace PdfDataHelpers
