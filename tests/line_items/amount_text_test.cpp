#include "generated/app_localizations.h"
#include "utils/amounts/amount_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace amounts;

TEST(AmountText, ReadsPlainNumbersAndNeverYieldsNonFiniteValues)
{
    struct Case {
        const char* text;
        double value;
        bool reads;
    };
    const Case cases[] = {
        {" 12.5 ", 12.5, true}, {"+3", 3, true},  {"-4.25", -4.25, true}, {".5", 0.5, true},    {"5.", 5, true},
        {"1e3", 0, false},      {"2E-2", 0, false}, {"", 0, false},       {"   ", 0, false},    {"-", 0, false},
        {".", 0, false},        {"abc", 0, false}, {"12abc", 0, false},   {"1,000", 0, false},  {"1.2.3", 0, false},
        {"inf", 0, false},      {"-infinity", 0, false}, {"nan", 0, false}, {"0x10", 0, false}, {"1e400", 0, false},
        {"1e", 0, false},       {"-0", 0, true},
        // Trimmed as text is trimmed (a no-break space too); digits of other scripts are not read.
        {"\u00a07\t", 7, true}, {"\u0967\u0968", 0, false}, {"1\u00a0000", 0, false},
        {"0000000000000000000000000000000000000000000000000000000000000000000012.5", 12.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = readNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(r.has_value(), c.reads);
        EXPECT_DOUBLE_EQ(parseAmount(QString::fromUtf8(c.text)), c.value);
        if (c.value == 0)
            EXPECT_FALSE(std::signbit(parseAmount(QString::fromUtf8(c.text)))) << "no negative zero";
    }
}

TEST(AmountText, TwoDecimalsRoundExactTiesAwayFromZero)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {0.125, 2, "0.13"},   {-0.125, 2, "-0.13"},   {0.375, 2, "0.38"},     {2.675, 2, "2.67"}, // 2.675 lies below the tie
        {1.005, 2, "1.00"},   {2.5, 0, "3"},           {-2.5, 0, "-3"},        {-0.001, 2, "0.00"},
        {0, 2, "0.00"},       {9.995, 2, "9.99"},      {99.995, 2, "100.00"},  {10.0, 4, "10.0000"},
        {1234567.891, 2, "1234567.89"}, {std::numeric_limits<double>::quiet_NaN(), 2, "0.00"},
        {std::numeric_limits<double>::infinity(), 2, "0.00"}, {-std::numeric_limits<double>::infinity(), 2, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(toFixed(c.value, c.decimals), QString::fromLatin1(c.text));
        // Rounding gives the value of that same text, whichever way it is worked out.
        const double rounded = roundTo(c.value, c.decimals);
        EXPECT_EQ(rounded, parseAmount(QString::fromLatin1(c.text)));
        EXPECT_FALSE(std::signbit(rounded) && rounded == 0) << "no negative zero";
    }
    for (const double v : {1e15 + 0.3, -7.0e12 - 0.45, 5e-324, 123456789.125, 1e300})
        for (int decimals : {0, 2, 3, 6, 18}) {
            SCOPED_TRACE(v);
            EXPECT_EQ(roundTo(v, decimals), parseAmount(toFixed(v, decimals))) << decimals;
        }
    EXPECT_DOUBLE_EQ(roundTo(0.125, 2), 0.13);
    EXPECT_DOUBLE_EQ(roundTo(std::numeric_limits<double>::quiet_NaN(), 2), 0.0);
}

TEST(AmountText, ShortestRealAndQuantityTexts)
{
    EXPECT_EQ(shortestReal(118), QStringLiteral("118.0"));
    EXPECT_EQ(shortestReal(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(shortestReal(0.1 + 0.2), QStringLiteral("0.30000000000000004"));
    EXPECT_EQ(shortestReal(-3), QStringLiteral("-3.0"));
    EXPECT_EQ(shortestReal(1e21), QStringLiteral("1e+21"));
    EXPECT_EQ(shortestReal(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("0.0"));
    EXPECT_EQ(fmtQty(5), QStringLiteral("5"));
    EXPECT_EQ(fmtQty(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(fmtQty(std::numeric_limits<double>::infinity()), QStringLiteral("0"));
}

// The program's one reader of a number says why it refuses a text; the rules a caller gives it
// (a minus, a blank as 0, the exponent of a program's own writing) change only what they name.
TEST(AmountText, TheOneReaderSaysWhyItRefusesAText)
{
    using R = NumberRefusal;
    struct Case {
        const char* text;
        NumberRules rules;
        std::optional<double> value;
        R refusal;
    };
    const NumberRules typed{};
    const NumberRules noMinus{.minus = false};
    const NumberRules blankZero{.blankIsZero = true};
    const NumberRules wire{.exponent = true};
    const Case cases[] = {
        {"250.50", typed, 250.5, R::blank},
        {" -4 ", typed, -4, R::blank},
        {"-4", noMinus, std::nullopt, R::negative},
        {"-0", noMinus, 0, R::blank},
        {"", typed, std::nullopt, R::blank},
        {"  ", blankZero, 0, R::blank},
        {"1e3", typed, std::nullopt, R::exponent},
        {"2E-2", typed, std::nullopt, R::exponent},
        {"1e3", wire, 1000, R::blank},
        {"1e400", wire, std::nullopt, R::tooLarge},
        {"inf", typed, std::nullopt, R::notFinite},
        {"-Infinity", wire, std::nullopt, R::notFinite},
        {"NaN", typed, std::nullopt, R::notFinite},
        {"1,000", typed, std::nullopt, R::commas},
        {"1,00,000.50", typed, std::nullopt, R::commas},
        {"abc", typed, std::nullopt, R::notANumber},
        {"12abc", typed, std::nullopt, R::notANumber},
        {"0x10", typed, std::nullopt, R::notANumber},
        {"1.2.3", typed, std::nullopt, R::notANumber},
        {"\u0967\u0968", typed, std::nullopt, R::notANumber},
        {"1e", typed, std::nullopt, R::notANumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const NumberRead r = read(QString::fromUtf8(c.text), c.rules);
        EXPECT_EQ(r.value, c.value);
        if (!c.value)
            EXPECT_EQ(r.refusal, c.refusal);
    }
    // "1" with 400 zeros holds no exponent and still is no number a double holds.
    EXPECT_EQ(read(QStringLiteral("1") + QString(400, QLatin1Char('0'))).refusal, R::tooLarge);

    // The reason is said in the language in effect.
    LocalizationX::instance().setLocale(QStringLiteral("hi"));
    EXPECT_EQ(refusalText(R::exponent), QStringLiteral("यह घातांक (e) के साथ लिखा है; इसे सीधे अंकों में लिखें, जैसे 1000"));
    LocalizationX::instance().setLocale(QStringLiteral("en"));
    EXPECT_EQ(refusalText(R::notFinite), QStringLiteral("it stands for infinity or for no number; write it in figures, such as 250.50"));
}
