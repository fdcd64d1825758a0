#include "models/json_text.h"
#include "models/json_rules.h"
#include "models/sale_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// A stored bill as its body carries it: ids, dates, amounts, a name past ASCII and a note with
// a line break.
Json billBody()
{
    SaleModel s;
    s.id = QStringLiteral("4f1c2a9e-8d1b-4c55-9a7e-0b6f3c2d1e00");
    s.companyId = QStringLiteral("company-1");
    s.type = DocumentType::bill;
    s.orderNo = QStringLiteral("INV/25-26/0042");
    s.orderDate = QDateTime(QDate(2025, 7, 3), QTime(10, 15, 30, 250), Qt::UTC);
    s.customerId = QStringLiteral("कृष्णा ट्रेडर्स");
    s.totalAmount = 1180.5;
    s.totalAmountWithTax = 1392.99;
    s.description = QStringLiteral("Deliver \"before\" noon\nGate 2");
    return s.toJson();
}

} // namespace

TEST(JsonText, IsTheLibrarysCompactTextByteForByte)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        Json value;
    } cases[] = {
        {"plain text", Json("INV-0001")},
        {"quote and backslash", Json("a \"b\" \\ c")},
        {"control characters", Json(std::string("\b\t\n\f\r\x01\x1f", 7))},
        {"delete and slash", Json("x\x7fy/z")},
        {"accented and Devanagari", Json("café नमस्ते")},
        {"emoji", Json("🙂")},
        {"empty text", Json("")},
        {"whole numbers", Json::array({0, -1, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                                       std::numeric_limits<std::uint64_t>::max()})},
        {"fractions", Json::array({0.1, 100.0, -0.0, 2.5e-300, 1e300, 5e-324, 123456789.125, 1392.99})},
        {"not finite", Json::array({nan, inf, -inf})},
        {"booleans and null", Json::array({true, false, nullptr})},
        {"empty containers", Json{{"o", Json::object()}, {"a", Json::array()}}},
        {"keys to escape", Json{{"a\"b", 1}, {"ü", 2}, {"", 3}, {"tab\t", 4}}},
        {"nested, in member order", Json{{"z", 1}, {"a", {{"y", Json::array({1, "two", 3.5, Json::object({{"k", nullptr}})})}}}}},
        {"a bill's body", billBody()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(json_text::compact(c.value), c.value.dump());
    }
}

TEST(JsonText, RefusesInvalidUtf8AsTheLibraryDoes)
{
    for (const Json& bad : {Json{{"name", std::string("ab\xC3", 3)}}, Json{{std::string("\xFF", 1), 1}}}) {
        EXPECT_THROW(bad.dump(), Json::type_error);
        EXPECT_THROW(json_text::compact(bad), Json::type_error);
    }
}

// Every byte value at every place of texts that fill one, two and a part of the eight-byte words
// the plain-text check reads: the text is the library's whichever byte it holds where.
TEST(JsonText, EveryByteAtEveryPlaceIsTheLibrarysText)
{
    for (const std::size_t length : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 23u}) {
        for (std::size_t at = 0; at < length; ++at) {
            for (int byte = 0; byte < 0x80; ++byte) {
                std::string text(length, 'a');
                text[at] = char(byte);
                const Json value = Json::object({{text, text}});
                ASSERT_EQ(json_text::compact(value), value.dump()) << "length " << length << " at " << at << " byte " << byte;
            }
            // Bytes past ASCII: a whole UTF-8 sequence there, and a lone byte the library refuses.
            std::string accented(length, 'a');
            accented.replace(at, 1, "\xC3\xA9");
            EXPECT_EQ(json_text::compact(Json(accented)), Json(accented).dump());
            std::string broken(length, 'a');
            broken[at] = char(0xC3);
            EXPECT_THROW(json_text::compact(Json(broken)), Json::type_error);
        }
    }
}

// A record's text as the writers append it, after what the body holds already: every unit that
// matters at every place of texts filling one, two and a part of the four units the check reads
// at a time, including units whose low byte is plain ASCII (U+0141, U+2022) and a lone surrogate.
TEST(JsonText, AppendedTextIsTheLibrarysTextOfItsUtf8)
{
    std::vector<char16_t> units;
    for (char16_t u = 0; u < 0x100; ++u)
        units.push_back(u);
    for (const char16_t u : {char16_t(0x0141), char16_t(0x0922), char16_t(0x2022), char16_t(0x205C), char16_t(0xD800)})
        units.push_back(u);
    for (const qsizetype length : {1, 3, 4, 5, 8, 9, 13}) {
        for (qsizetype at = 0; at < length; ++at) {
            for (const char16_t u : units) {
                QString text(length, QLatin1Char('k'));
                text[at] = QChar(u);
                std::string out = "{\"x\":";
                json_text::appendText(out, text);
                ASSERT_EQ(out, "{\"x\":" + Json(json_rules::utf8(text)).dump()) << "length " << length << " at " << at << " unit " << int(u);
            }
        }
    }
    std::string empty = "[";
    json_text::appendText(empty, QString());
    EXPECT_EQ(empty, "[\"\"");
}
