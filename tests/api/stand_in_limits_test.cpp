/*
 * Sends requests over HTTP to the test server and checks the status and JSON body that come back.
 * SetUp issues two tokens, for users of different companies, and the tests pick the caller by the
 * token they pass. Requests go through send, either directly for raw bytes or by way of post for
 * JSON. Where a refusal must leave no trace, the test also reads the server's store directly,
 * since an error status alone would not show that nothing was written.
 */
#include "api_test_fixture.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

using nlohmann::ordered_json;
using testserver::AuthContext;

// The stand-in keeps every caller to its own company, refuses oversized and deeply nested bodies,
// and checks the kinds of ids, versions and required fields before it stores anything.
class StandInLimitsTest : public ApiTest {
protected:
    struct Answer {
        // Stays 0 when no HTTP status arrived, because an invalid QVariant converts to 0, so a
        // failed connection cannot pass for one of the expected codes.
        int status = 0;
        ordered_json body;
    };

    void SetUp() override
    {
        ApiTest::SetUp();
        tokenA = server->issueToken(AuthContext{QStringLiteral("user-a"), QStringLiteral("company-a"), QStringLiteral("DEV-A")});
        tokenB = server->issueToken(AuthContext{QStringLiteral("user-b"), QStringLiteral("company-b"), QStringLiteral("DEV-B")});
    }

    // Runs one request to its end and returns the answer. The coroutine captures the locals by
    // reference, which holds because wait hands back its result before this function returns.
    Answer send(const QByteArray& verb, const QString& path, const QByteArray& body, const QString& token,
                const QByteArray& contentType = "application/json")
    {
        QNetworkRequest request(QUrl(server->baseUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        auto task = [&]() -> QCoro::Task<Answer> {
            // A null body sends the verb without any payload, as the GET below does with
            // QByteArray(). An empty but non-null array would still take the branch that passes a
            // body.
            std::unique_ptr<QNetworkReply> reply(body.isNull() ? network.sendCustomRequest(request, verb)
                                                               : network.sendCustomRequest(request, verb, body));
            co_await reply.get();
            Answer a;
            a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // With exceptions turned off, a body that is not JSON gives a discarded value instead
            // of throwing, so the test can still compare the status.
            a.body = ordered_json::parse(reply->readAll().toStdString(), nullptr, false);
            co_return a;
        };
        return wait(task());
    }

    Answer post(const QString& path, const ordered_json& body, const QString& token)
    {
        return send("POST", path, QByteArray::fromStdString(body.dump()), token);
    }

    // The version is a JSON value rather than an int so that a test can also pass a wrong kind,
    // such as "7" or 1.5.
    static ordered_json unit(const char* id, const char* name, ordered_json version = 1)
    {
        return ordered_json{{"unit", {{"id", id}, {"name", name}, {"version", version}}}};
    }

    QNetworkAccessManager network;
    QString tokenA;
    QString tokenB;
};

TEST_F(StandInLimitsTest, AnotherCompanysRecordsCanBeNeitherOverwrittenNorRead)
{
    // The later steps need A's record in place, so a failure here ends the test. It has version 1,
    // and B's attempts carry version 5, so they cannot be turned down merely for being older.
    ASSERT_EQ(post(QStringLiteral("/units/sync"), unit("u1", "Box"), tokenA).status, 200);

    // B cannot overwrite or delete A's record, however it names the company.
    ordered_json takeover = unit("u1", "Stolen", 5);
    takeover["unit"]["company_id"] = "company-a";
    EXPECT_EQ(post(QStringLiteral("/units/sync"), takeover, tokenB).status, 403);
    EXPECT_EQ(post(QStringLiteral("/units/sync"), unit("u1", "Stolen", 5), tokenB).status, 403);
    EXPECT_EQ(post(QStringLiteral("/units/sync-delete"), ordered_json{{"id", "u1"}}, tokenB).status, 403);
    // Nor store a record under A's company.
    ordered_json planted = unit("u2", "Planted");
    planted["unit"]["company_id"] = "company-a";
    EXPECT_EQ(post(QStringLiteral("/units/sync"), planted, tokenB).status, 403);

    // B's pull never lists A's records, also when it asks for A's company.
    EXPECT_EQ(post(QStringLiteral("/sync"), ordered_json{{"last_sync", "1970-01-01T00:00:00.000Z"}, {"company_id", "company-a"}}, tokenB).status,
              403);
    // Without a company_id the same pull is accepted, and the answer must lack the unitUpdated key
    // altogether, not just hold an empty list.
    const Answer own = post(QStringLiteral("/sync"), ordered_json{{"last_sync", "1970-01-01T00:00:00.000Z"}}, tokenB);
    ASSERT_EQ(own.status, 200);
    EXPECT_FALSE(own.body["data"].contains("unitUpdated"));
    EXPECT_EQ(send("GET", QStringLiteral("/activity-logs?company_id=company-a"), QByteArray(), tokenB).status, 403);

    // Reads the record past the HTTP layer to show that the refused calls changed neither its
    // owner nor its name and did not mark it deleted.
    const auto stored = server->store().record(QStringLiteral("unit"), QStringLiteral("u1"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->companyId, QStringLiteral("company-a"));
    EXPECT_EQ(stored->data["name"], "Box");
    EXPECT_FALSE(stored->deletedAt.has_value());

    const Answer mine = post(QStringLiteral("/sync"), ordered_json{{"last_sync", "1970-01-01T00:00:00.000Z"}}, tokenA);
    ASSERT_EQ(mine.status, 200);
    // Exactly one unit also shows that u2 did not end up under A's company.
    EXPECT_EQ(mine.body["data"]["unitUpdated"].size(), 1u);
}

TEST_F(StandInLimitsTest, BodiesAboveOneMegabyteAreRefusedButUploadsMayBeLarger)
{
    ordered_json big = unit("u1", "Box");
    // The notes alone take 1,048,576 bytes, so the JSON around them pushes the body over the
    // limit.
    big["unit"]["notes"] = std::string(1024 * 1024, 'x');
    const Answer refused = post(QStringLiteral("/units/sync"), big, tokenA);
    EXPECT_EQ(refused.status, 413);
    EXPECT_EQ(refused.body["status"], false);
    EXPECT_FALSE(server->store().record(QStringLiteral("unit"), QStringLiteral("u1")));

    // 921,600 bytes of notes leave room for the rest of the JSON below 1,048,576, so the same
    // record now passes.
    big["unit"]["notes"] = std::string(900 * 1024, 'x');
    EXPECT_EQ(post(QStringLiteral("/units/sync"), big, tokenA).status, 200);

    const QByteArray boundary = "XyZbOuNdArY";
    // Each part opens with "--" and the boundary, and the last line adds a closing "--". The file
    // part is 2,097,152 bytes, twice the size that JSON bodies are held to.
    QByteArray form = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"id\"\r\n\r\nc1\r\n--" + boundary
        + "\r\nContent-Disposition: form-data; name=\"logo\"; filename=\"logo.png\"\r\nContent-Type: image/png\r\n\r\n"
        + QByteArray(2 * 1024 * 1024, 'p') + "\r\n--" + boundary + "--\r\n";
    const Answer upload = send("POST", QStringLiteral("/companies/sync"), form, tokenA, "multipart/form-data; boundary=" + boundary);
    EXPECT_EQ(upload.status, 200);
}

TEST_F(StandInLimitsTest, DeepNestingIsRefusedWithoutACrash)
{
    // The body is 400,009 bytes long, below the size limit, so the expected 400 comes from its
    // content and not from its length. The brackets are balanced, which makes the depth the point
    // of the case.
    const QByteArray deep = "{\"unit\":" + QByteArray(200000, '[') + QByteArray(200000, ']') + "}";
    EXPECT_EQ(send("POST", QStringLiteral("/units/sync"), deep, tokenA).status, 400);
    const QByteArray nested = "{\"unit\":" + QByteArray(100, '[') + QByteArray(100, ']') + "}";
    EXPECT_EQ(send("POST", QStringLiteral("/units/sync"), nested, tokenA).status, 400);
    // The stand-in still answers.
    EXPECT_EQ(post(QStringLiteral("/units/sync"), unit("u1", "Box"), tokenA).status, 200);
}

TEST_F(StandInLimitsTest, IdsVersionsAndRequiredFieldsAreTypeChecked)
{
    struct Case {
        const char* name;
        ordered_json body;
        // The field that must appear under "errors" in the answer.
        const char* errorKey;
    };
    // In nlohmann's braces a list of pairs that each start with a string becomes an object and
    // other lists become arrays, so the id is an object in the first case and a one-element array
    // in the second.
    const Case cases[] = {
        {"id as an object", ordered_json{{"unit", {{"id", {{"$gt", ""}}}, {"name", "Box"}, {"version", 1}}}}, "id"},
        {"id as a list", ordered_json{{"unit", {{"id", {"a"}}, {"name", "Box"}}}}, "id"},
        {"no id", ordered_json{{"unit", {{"name", "Box"}, {"version", 1}}}}, "id"},
        {"empty id", ordered_json{{"unit", {{"id", ""}, {"name", "Box"}}}}, "id"},
        {"version as text", unit("u1", "Box", "7"), "version"},
        {"version as a fraction", unit("u1", "Box", 1.5), "version"},
        {"company as a number", ordered_json{{"unit", {{"id", "u1"}, {"company_id", 5}}}}, "company_id"},
    };
    for (const auto& c : cases) {
        // Adds the case's name to any failure inside the loop, where the line number is the same
        // for all cases.
        SCOPED_TRACE(c.name);
        const Answer a = post(QStringLiteral("/units/sync"), c.body, tokenA);
        EXPECT_EQ(a.status, 422);
        EXPECT_EQ(a.body["status"], false);
        EXPECT_TRUE(a.body["errors"].contains(c.errorKey)) << a.body.dump();
    }
    EXPECT_TRUE(server->store().records(QStringLiteral("unit"), QStringLiteral("company-a")).isEmpty());

    // The additional braces around the entry make "logs" an array with one object, whose id is
    // itself an object.
    const Answer logs = post(QStringLiteral("/activity-logs/sync"), ordered_json{{"logs", {{{"id", {{"x", 1}}}}}}}, tokenA);
    EXPECT_EQ(logs.status, 422);
    const Answer pull = post(QStringLiteral("/sync"), ordered_json{{"last_sync", {{"x", 1}}}}, tokenA);
    EXPECT_EQ(pull.status, 422);
}
