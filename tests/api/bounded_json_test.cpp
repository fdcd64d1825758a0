#include "api/api_response.h"
#include "utils/bounded_json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The whole literal, NUL bytes included (its closing NUL left out).
template <std::size_t N>
QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, qsizetype(N - 1));
}

} // namespace

// The reader takes exactly one JSON value: the decoder alone stops at a NUL byte and takes what
// came before it for the whole text. Cases found by the fuzzer of the reader belong here too.
TEST(BoundedJsonReaderTest, NothingButWhiteSpaceMayFollowTheValue)
{
    struct Case {
        const char* name;
        QByteArray text;
        bool decoded;
    };
    const Case cases[] = {
        {"the value alone", R"({"status":true})", true},
        {"white space around it", " \t\r\n{\"status\":true}\n\r\t ", true},
        {"a NUL and junk after it", bytes("{\"status\":true}\0junk"), false},
        {"a NUL alone after it", bytes("{\"status\":true}\0"), false},
        {"a NUL inside a string", bytes("{\"status\":\"a\0b\"}"), false},
        {"a NUL in front", bytes("\0{\"status\":true}"), false},
        {"junk after it", R"({"status":true}junk)", false},
        {"a second value", R"({"status":true} {"status":false})", false},
        {"a second envelope after a NUL", bytes("{\"status\":false}\0{\"status\":true}"), false},
        {"a scalar with junk", "true x", false},
        {"an escaped NUL is text", R"({"name":"a\u0000b"})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bounded_json::parse(c.text).has_value(), c.decoded);
        EXPECT_EQ(bounded_json::parse(c.text.toStdString()).has_value(), c.decoded);
        // The server's envelope is read through the same reader.
        EXPECT_EQ(decodeJsonBody(c.text).has_value(), c.decoded);
    }
    EXPECT_THROW(ApiResponse::fromBody(bytes("{\"status\":true}\0junk")), ApiFormatError);
}

// Stored and pulled text fields are read as UTF-8 with the same limits.
TEST(BoundedJsonReaderTest, TextFieldsAreReadWithTheSameLimits)
{
    const QString deep = QString(65, QLatin1Char('[')) + QString(65, QLatin1Char(']'));
    const QString atLimit = QString(64, QLatin1Char('[')) + QString(64, QLatin1Char(']'));
    EXPECT_FALSE(bounded_json::parse(deep).has_value());
    EXPECT_TRUE(bounded_json::parse(atLimit).has_value());
    EXPECT_TRUE(bounded_json::parseOrDiscarded(deep).is_discarded());
    EXPECT_TRUE(bounded_json::parseOrDiscarded(QString()).is_discarded());
    const auto shop = bounded_json::parseOrDiscarded(QStringLiteral(R"({"bank":"भारतीय स्टेट बैंक"})"));
    ASSERT_TRUE(shop.is_object());
    EXPECT_EQ(shop["bank"].get<std::string>(), "भारतीय स्टेट बैंक");
}
