/*
 * Checks how a server body becomes an ApiResponse, from already parsed JSON or from raw bytes. The
 * reading is lenient about `data`, which falls back to null, and strict about the other members,
 * where a wrong type throws ApiFormatError. A null or missing member counts as absent and does not
 * throw.
 */
#include "api/api_response.h"

#include <gtest/gtest.h>

using nlohmann::ordered_json;

TEST(ApiResponseTest, ReadsTheEnvelopeMembers)
{
    const auto r = ApiResponse::fromJson(ordered_json::parse(
        R"({"status": true, "message": "ok", "data": {"a": 1}, "errors": {"user.email": ["taken"]}})"));
    EXPECT_TRUE(r.status);
    EXPECT_EQ(r.message, QStringLiteral("ok"));
    EXPECT_EQ(r.data, ordered_json::parse(R"({"a": 1})"));
    // The dot is part of the key: "user.email" is one member of `errors`, not a path into it.
    EXPECT_TRUE(r.containsErrorKey(QStringLiteral("user.email")));
    EXPECT_FALSE(r.containsErrorKey(QStringLiteral("user.phone")));
}

TEST(ApiResponseTest, DataThatIsNotAnObjectOrListReadsAsNull)
{
    EXPECT_TRUE(ApiResponse::fromJson(ordered_json::parse(R"({"status": true, "data": "ok"})")).data.is_null());
    EXPECT_TRUE(ApiResponse::fromJson(ordered_json::parse(R"({"status": true, "data": 5})")).data.is_null());
    EXPECT_EQ(ApiResponse::fromJson(ordered_json::parse(R"({"data": [1, 2]})")).data, ordered_json::parse("[1, 2]"));
}

TEST(ApiResponseTest, AllErrorsFlattensTheObjectOrTakesTheList)
{
    struct Case {
        const char* json;
        std::vector<QString> expected;
    };
    // Object values are joined in member order, and a bare text counts as a list of one: a = [x,
    // y] and b = z give x, y, z.
    const Case cases[] = {
        {R"({"errors": {"a": ["x", "y"], "b": "z"}})", {"x", "y", "z"}},
        {R"({"errors": ["p", "q"]})", {"p", "q"}},
        {R"({})", {}},
        {R"({"errors": null})", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApiResponse::fromJson(ordered_json::parse(c.json)).allErrors(), c.expected) << c.json;
}

TEST(ApiResponseTest, EmptyObjectIsAFailureWithoutErrors)
{
    // Without a status the answer counts as a failure.
    const auto r = ApiResponse::fromJson(ordered_json::object());
    EXPECT_FALSE(r.status);
    EXPECT_FALSE(r.message.has_value());
    EXPECT_TRUE(r.allErrors().empty());
}

TEST(ApiResponseTest, MembersOfTheWrongKindAreErrors)
{
    // Nothing is converted: the text "true" and the number 1 are not a status.
    for (const char* json : {R"({"status": "true"})", R"({"status": 1})", R"({"message": 5})", R"({"pagination": []})"})
        EXPECT_THROW(ApiResponse::fromJson(ordered_json::parse(json)), ApiFormatError) << json;
    EXPECT_NO_THROW(ApiResponse::fromJson(ordered_json::parse(R"({"status": null, "message": null, "pagination": {}})")));
}

TEST(ApiResponseTest, BodyThatIsNotAJsonObjectIsAnError)
{
    EXPECT_THROW(ApiResponse::fromBody("<html>bad gateway</html>"), ApiFormatError);
    EXPECT_THROW(ApiResponse::fromBody("[1]"), ApiFormatError);
    // An empty body throws too.
    EXPECT_THROW(ApiResponse::fromBody(""), ApiFormatError);
    EXPECT_TRUE(ApiResponse::fromBody(R"({"status": true})").status);
}
