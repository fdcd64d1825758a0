#pragma once

#include <QString>

#include <optional>
#include <string>

// The one place where amounts, quantities and rates turn into text and back. Reading is lenient
// (surrounding blanks are ignored, anything that is not a plain decimal number counts as 0) and
// writing never produces NaN or infinity: a value that is not finite is written as 0.
namespace amounts {

// The number in `text` after trimming: optional sign, digits, optional point and fraction,
// optional exponent. None for empty or unreadable text and for values that overflow.
std::optional<double> readNumber(const QString& text);

// readNumber, with 0 for empty or unreadable text.
double parseAmount(const QString& text);

// `value` rounded to `decimals` decimals from its exact binary value, an exact tie away from
// zero (0.125 gives 0.13, 2.675 gives 2.67 because the double lies below the tie). Not finite: 0.
double roundTo(double value, int decimals);

// `value` written with exactly `decimals` decimals, rounded as roundTo. "-0.00" never appears.
QString toFixed(double value, int decimals);

// toFixed's text as Latin-1 bytes appended to `out`, for writers of large files (no QString made
// on the usual path).
void appendFixed(std::string& out, double value, int decimals);

// toFixed(value, 2): the form every computed amount is written in.
inline QString fixed2(double value) { return toFixed(value, 2); }

// The shortest decimal text that reads back as the same double, always with a fractional part
// (118 gives "118.0", 2.5 gives "2.5"); exponent form below 1e-6 and from 1e21. Not finite: "0.0".
QString shortestReal(double value);

// Quantities: a whole number without fraction digits ("5"), any other value as shortestReal.
QString fmtQty(double value);

} // namespace amounts
