#include "models/json_fields.h"
#include "models/json_rules.h"

#include <gtest/gtest.h>

#include <functional>

namespace jr = json_rules;

namespace {

OrderedJson obj(const char* text) { return OrderedJson::parse(text); }

// One reader applied to {"k": <value>}: the expected text form of the result, or "throw:<kind>".
struct ReaderCase {
    const char* rule;
    const char* json;
    std::function<QString(const OrderedJson&)> read;
    const char* expected;
};

QString opt(const std::optional<QString>& v) { return v ? *v : QStringLiteral("<none>"); }
QString opt(const std::optional<qint64>& v) { return v ? QString::number(*v) : QStringLiteral("<none>"); }
QString opt(const std::optional<double>& v) { return v ? jr::realText(*v) : QStringLiteral("<none>"); }
QString opt(const std::optional<QDateTime>& v) { return v ? jr::isoText(*v) : QStringLiteral("<none>"); }
QString yes(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

QString run(const ReaderCase& c)
{
    try {
        return c.read(obj(c.json));
    } catch (const JsonReadError& e) {
        switch (e.kind()) {
        case JsonReadError::Kind::Type: return QStringLiteral("throw:type");
        case JsonReadError::Kind::Format: return QStringLiteral("throw:format");
        case JsonReadError::Kind::Missing: return QStringLiteral("throw:missing");
        }
    }
    return {};
}

}  // namespace

TEST(JsonRules, ReadersFollowTheirRule)
{
    auto text = [](const OrderedJson& j) { return jr::text(j, "k", QStringLiteral("dflt")); };
    auto optText = [](const OrderedJson& j) { return opt(jr::optText(j, "k")); };
    auto reqText = [](const OrderedJson& j) { return jr::requiredText(j, "k"); };
    auto anyText = [](const OrderedJson& j) { return jr::anyText(j, "k", QStringLiteral("dflt")); };
    auto integer = [](const OrderedJson& j) { return QString::number(jr::integer(j, "k", 1)); };
    auto optInteger = [](const OrderedJson& j) { return opt(jr::optInteger(j, "k")); };
    auto version = [](const OrderedJson& j) { return QString::number(jr::truncatedInteger(j, "k")); };
    auto real = [](const OrderedJson& j) { return jr::realText(jr::real(j, "k")); };
    auto optReal = [](const OrderedJson& j) { return opt(jr::optReal(j, "k")); };
    auto reqReal = [](const OrderedJson& j) { return jr::realText(jr::requiredReal(j, "k")); };
    auto numText = [](const OrderedJson& j) { return opt(jr::optNumericTextReal(j, "k")); };
    auto lenient = [](const OrderedJson& j) { return opt(jr::lenientReal(j, "k")); };
    auto amount = [](const OrderedJson& j) { return jr::realText(jr::amount(j, "k")); };
    auto boolean = [](const OrderedJson& j) { return yes(jr::boolean(j, "k")); };
    auto flag = [](const OrderedJson& j) { return yes(jr::flag(j, "k")); };
    auto conflict = [](const OrderedJson& j) { return yes(jr::conflictFlag(j)); };
    auto reqDate = [](const OrderedJson& j) { return jr::isoText(jr::requiredDateTime(j, "k")); };
    auto optDate = [](const OrderedJson& j) { return opt(jr::optDateTime(j, "k")); };
    auto lenDate = [](const OrderedJson& j) { return opt(jr::lenientDateTime(j, "k")); };

    const ReaderCase cases[] = {
        {"text", R"({"k":"a"})", text, "a"},
        {"text absent", R"({})", text, "dflt"},
        {"text null", R"({"k":null})", text, "dflt"},
        {"text from number", R"({"k":5})", text, "throw:type"},
        {"optional text absent", R"({})", optText, "<none>"},
        {"optional text empty", R"({"k":""})", optText, ""},
        {"optional text bool", R"({"k":true})", optText, "throw:type"},
        {"required text absent", R"({"k":null})", reqText, "throw:missing"},
        {"any text number", R"({"k":17})", anyText, "17"},
        {"any text real", R"({"k":2.5})", anyText, "2.5"},
        {"any text whole real", R"({"k":3.0})", anyText, "3.0"},
        {"any text absent", R"({})", anyText, "dflt"},
        {"integer", R"({"k":7})", integer, "7"},
        {"integer absent", R"({})", integer, "1"},
        {"integer whole real", R"({"k":2.0})", integer, "throw:type"},
        {"integer text", R"({"k":"2"})", integer, "throw:type"},
        {"integer bool", R"({"k":true})", integer, "throw:type"},
        {"optional integer null", R"({"k":null})", optInteger, "<none>"},
        {"version truncates", R"({"k":2.9})", version, "2"},
        {"version negative truncates", R"({"k":-2.9})", version, "-2"},
        {"version absent", R"({})", version, "1"},
        {"version text", R"({"k":"3"})", version, "throw:type"},
        {"real from integer", R"({"k":250})", real, "250.0"},
        {"real absent", R"({})", real, "0.0"},
        {"real text", R"({"k":"250"})", real, "throw:type"},
        {"real bool", R"({"k":false})", real, "throw:type"},
        {"optional real absent", R"({})", optReal, "<none>"},
        {"required real absent", R"({})", reqReal, "throw:missing"},
        {"numeric text real", R"({"k":"12.5"})", numText, "12.5"},
        {"numeric text real number", R"({"k":3})", numText, "3.0"},
        {"numeric text real garbage", R"({"k":"abc"})", numText, "throw:type"},
        {"numeric text real bool", R"({"k":true})", numText, "throw:type"},
        {"lenient real text", R"({"k":"2.5"})", lenient, "2.5"},
        {"lenient real garbage", R"({"k":"x"})", lenient, "<none>"},
        {"amount text", R"({"k":"18"})", amount, "18.0"},
        {"amount garbage", R"({"k":"abc"})", amount, "0.0"},
        {"amount null", R"({"k":null})", amount, "0.0"},
        {"boolean", R"({"k":true})", boolean, "true"},
        {"boolean absent", R"({})", boolean, "false"},
        {"boolean from 1", R"({"k":1})", boolean, "throw:type"},
        {"flag true", R"({"k":true})", flag, "true"},
        {"flag 1", R"({"k":1})", flag, "true"},
        {"flag 0", R"({"k":0})", flag, "false"},
        {"flag text 1", R"({"k":"1"})", flag, "false"},
        {"flag text true", R"({"k":"true"})", flag, "false"},
        {"flag 2", R"({"k":2})", flag, "false"},
        {"conflict 1", R"({"has_conflict":1})", conflict, "true"},
        {"conflict camel", R"({"hasConflict":true})", conflict, "true"},
        {"conflict camel 1", R"({"hasConflict":1})", conflict, "false"},
        {"conflict text", R"({"has_conflict":"true"})", conflict, "false"},
        {"date utc", R"({"k":"2024-03-05T10:15:30Z"})", reqDate, "2024-03-05T10:15:30.000Z"},
        {"date local blank", R"({"k":"2024-03-05 10:15:30"})", reqDate, "2024-03-05T10:15:30.000"},
        {"date only", R"({"k":"2024-03-05"})", reqDate, "2024-03-05T00:00:00.000"},
        {"date hours minutes", R"({"k":"2024-03-05T10:15"})", reqDate, "2024-03-05T10:15:00.000"},
        {"date fraction", R"({"k":"2024-03-05T10:15:30.123456"})", reqDate, "2024-03-05T10:15:30.123"},
        {"date offset", R"({"k":"2024-03-05T10:15:30+05:30"})", reqDate, "2024-03-05T04:45:30.000Z"},
        {"date negative offset", R"({"k":"2024-03-05T23:00:00-0100"})", reqDate, "2024-03-06T00:00:00.000Z"},
        {"date required absent", R"({})", reqDate, "throw:format"},
        {"date empty", R"({"k":""})", reqDate, "throw:format"},
        {"date garbage", R"({"k":"05/03/2024"})", reqDate, "throw:format"},
        {"date invalid day", R"({"k":"2024-02-30"})", reqDate, "throw:format"},
        {"date number", R"({"k":20240305})", reqDate, "throw:type"},
        {"optional date absent", R"({})", optDate, "<none>"},
        {"optional date garbage", R"({"k":"soon"})", optDate, "throw:format"},
        {"lenient date garbage", R"({"k":"soon"})", lenDate, "<none>"},
        {"lenient date number", R"({"k":5})", lenDate, "<none>"},
        {"lenient date ok", R"({"k":"2024-03-05Z"})", lenDate, "<none>"},
        {"lenient date utc", R"({"k":"2024-03-05T00:00Z"})", lenDate, "2024-03-05T00:00:00.000Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c), QString::fromUtf8(c.expected)) << c.rule << " " << c.json;
}

TEST(JsonRules, ReadingANonObjectIsATypeError)
{
    EXPECT_THROW(jr::text(OrderedJson::array(), "k"), JsonReadError);
}

TEST(JsonRules, DateTimesKeepLocalOrUtc)
{
    const QDateTime local(QDate(2024, 3, 5), QTime(10, 15, 30), Qt::LocalTime);
    const QDateTime utc = local.toUTC();
    EXPECT_EQ(jr::isoText(local), "2024-03-05T10:15:30.000");
    EXPECT_TRUE(jr::isoText(utc).endsWith('Z'));
    EXPECT_EQ(jr::parseIsoDateTime(jr::isoText(local))->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(jr::parseIsoDateTime(jr::isoText(utc))->timeSpec(), Qt::UTC);
    // Same instant, different zone kind: not equal for models.
    EXPECT_FALSE(dateKey(local) == dateKey(utc));
    EXPECT_TRUE(dateKey(local) == dateKey(local.addSecs(0)));
}

// The text of a date-time is the formatter's "yyyy-MM-dd'T'HH:mm:ss.zzz" (plus "Z" for one not in
// local time) for every kind of zone, day and millisecond, byte for byte.
TEST(JsonRules, DateTimeTextsAreTheFormattersTexts)
{
    const QString format = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz");
    const QDate days[] = {QDate(2024, 3, 5), QDate(1, 1, 1), QDate(999, 12, 31), QDate(9999, 12, 31), QDate(2000, 2, 29), QDate(10000, 1, 1)};
    const QTime times[] = {QTime(0, 0), QTime(23, 59, 59, 999), QTime(10, 5, 7, 42), QTime(9, 0, 0, 5)};
    for (const QDate& day : days)
        for (const QTime& time : times) {
            const QDateTime local(day, time, Qt::LocalTime);
            const QDateTime utc(day, time, Qt::UTC);
            const QDateTime offset(day, time, Qt::OffsetFromUTC, 5 * 3600 + 1800);
            EXPECT_EQ(jr::isoText(local), local.toString(format)) << local.toString().toStdString();
            EXPECT_EQ(jr::isoText(utc), utc.toString(format) + QLatin1Char('Z')) << utc.toString().toStdString();
            EXPECT_EQ(jr::isoText(offset), offset.toUTC().toString(format) + QLatin1Char('Z')) << offset.toString().toStdString();
            EXPECT_EQ(jr::dateTimeValue(utc), OrderedJson(jr::isoText(utc).toStdString()));
        }
    EXPECT_EQ(jr::isoText(QDateTime()), QString());
    EXPECT_EQ(jr::dateTimeValue(std::nullopt), OrderedJson(nullptr));
}

TEST(JsonRules, RealsStayRealsWhenWritten)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {{9.0, "9.0"}, {45.5, "45.5"}, {0.1, "0.1"}, {10.05, "10.05"}, {0.0, "0.0"}, {-3.0, "-3.0"}, {1e21, "1e+21"}};
    for (const auto& c : cases) {
        EXPECT_EQ(jr::realText(c.value), c.text);
        OrderedJson j = {{"x", c.value}};
        EXPECT_EQ(OrderedJson::parse(j.dump())["x"].is_number_float(), true) << c.text;
    }
}

// The UTF-8 the writers give a text is byte for byte QString::toStdString's, for plain ASCII (the
// quick path) and for everything else: scripts, emoji, control and edge units, a lone surrogate.
TEST(JsonRules, Utf8TextsAreToStdStringsTexts)
{
    const QString texts[] = {QString(),
                             QStringLiteral(""),
                             QStringLiteral("a"),
                             QStringLiteral("INV-0001/25-26"),
                             QStringLiteral("3f2b9c1e-7d4a-4e8b-9a61-0c5d2e7f8a90"),
                             QStringLiteral("quote \" backslash \\ tab \t newline \n"),
                             QString(QChar(0x7F)) + QStringLiteral("del"),
                             QString(QChar(0x80)) + QStringLiteral("first past ASCII"),
                             QStringLiteral("राम किराना"),
                             QStringLiteral("શ્રી ગણેશ ટ્રેડર્સ"),
                             QStringLiteral("₹ 1,23,456.50"),
                             QStringLiteral("ascii then ü"),
                             QStringLiteral("emoji 😀 end"),
                             QString(QChar(0xD800)),
                             QStringLiteral("x") + QString(QChar(0xDC00)) + QStringLiteral("y"),
                             QString(QChar(0)) + QStringLiteral("nul first")};
    for (const QString& t : texts) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(jr::utf8(t), t.toStdString());
        EXPECT_EQ(jr::textValue(t).dump(), OrderedJson(t.toStdString()).dump());
        EXPECT_EQ(json_fields::plain(t).dump(), OrderedJson(t.toStdString()).dump());
    }
    EXPECT_EQ(jr::textValue(std::nullopt), OrderedJson(nullptr));
}

// isoUtf8 is isoText's text as UTF-8, for every kind of zone, for years the formatter writes and
// for a value that is not valid.
TEST(JsonRules, DateTimeUtf8IsTheIsoText)
{
    const QDate days[] = {QDate(2024, 3, 5), QDate(1, 1, 1), QDate(9999, 12, 31), QDate(10000, 1, 1), QDate(-5, 6, 7)};
    const QTime times[] = {QTime(0, 0), QTime(23, 59, 59, 999), QTime(9, 0, 0, 5)};
    for (const QDate& day : days)
        for (const QTime& time : times)
            for (const QDateTime& value : {QDateTime(day, time, Qt::LocalTime), QDateTime(day, time, Qt::UTC),
                                           QDateTime(day, time, Qt::OffsetFromUTC, -(3 * 3600 + 1800))}) {
                EXPECT_EQ(jr::isoUtf8(value), jr::isoText(value).toStdString()) << value.toString().toStdString();
                EXPECT_EQ(jr::dateTimeValue(value).dump(), OrderedJson(jr::isoText(value).toStdString()).dump());
            }
    EXPECT_EQ(jr::isoUtf8(QDateTime()), std::string());
    EXPECT_EQ(jr::dateTimeValue(QDateTime()), OrderedJson(std::string()));
}

// A local time of the years the formatter writes reads as Qt's own ISO text with milliseconds
// (the stock maps of a body stamp the time so).
TEST(JsonRules, LocalDateTimeUtf8IsQtsIsoTextWithMilliseconds)
{
    for (const QDate& day : {QDate(2024, 3, 5), QDate(1, 1, 1), QDate(999, 12, 31), QDate(9999, 12, 31)})
        for (const QTime& time : {QTime(0, 0), QTime(23, 59, 59, 999), QTime(9, 0, 0, 5)}) {
            const QDateTime value(day, time, Qt::LocalTime);
            EXPECT_EQ(jr::isoUtf8(value), value.toString(Qt::ISODateWithMs).toStdString());
        }
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_EQ(jr::isoUtf8(now), now.toString(Qt::ISODateWithMs).toStdString());
}
