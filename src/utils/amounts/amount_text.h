#pragma once

#include <QString>

#include <optional>
#include <string>

// The one place where amounts, quantities and rates turn into text and back. Writing never
// produces NaN or infinity: a value that is not finite is written as 0. Reading has one grammar,
// read(): blanks around the text are ignored, then an optional sign, digits, an optional point and
// fraction, nothing else; every other text is refused with the reason.
namespace amounts {

// Why a text is not read as a number.
enum class NumberRefusal {
    blank,      // nothing but blanks
    exponent,   // "1e3": written with an exponent
    notFinite,  // "inf", "infinity", "nan"
    commas,     // "1,000" or "1,00,000": grouping commas
    negative,   // "-5" where the reader takes no minus
    tooLarge,   // beyond what a number holds ("1" and 400 zeros)
    notANumber, // anything else: letters, two points, hex, other scripts' digits
};

// What a reading takes besides the plain form.
struct NumberRules {
    // A leading minus (a charge that lowers the bill, a typed discount); where a number below zero
    // means nothing (a payment, a quantity), the reader refuses it and says so.
    bool minus = true;
    // A blank text reads as 0 instead of being refused.
    bool blankIsZero = false;
    // "1e3" as 1000: only for a text a program wrote (a stored or sent number), never a typed one.
    bool exponent = false;
};

// A reading: the number, or why there is none.
struct NumberRead {
    std::optional<double> value;
    NumberRefusal refusal = NumberRefusal::blank; // why, when there is no value
    explicit operator bool() const { return value.has_value(); }
};

// The program's one reader of a number in a text (typed into a field, kept in a setting, found in
// a file). Never yields a value that is not finite, nor a negative zero.
NumberRead read(const QString& text, NumberRules rules = {});

// Why the text was refused, said in the language in effect ("it is written with an exponent;
// write it in plain figures, such as 1000"): the tail of a message that names the field.
QString refusalText(NumberRefusal refusal);

// read()'s value, or none.
std::optional<double> readNumber(const QString& text, NumberRules rules = {});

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
