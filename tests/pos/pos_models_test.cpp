/*
 * Checks how the terminal and session models are read from JSON and written back. Two builders
 * give a valid object each; the tests drop or change single keys and look at what fromJson makes
 * of the result, or whether it throws. In the other direction toJson has to send dates as UTC text
 * and keep empty values as null. The copying of a terminal and the length of a session are tested
 * on objects built the same way.
 */
#include "db/app_database.h"
#include "db/tables/pos_terminals_table.h"
#include "models/pos/pos_terminal_model.h"
#include "models/pos/pos_terminal_session_model.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// Holds neither flags nor a deletion date, so that parsing it as it stands shows the defaults of
// the model.
Json terminalJson()
{
    return Json{{"id", "t-1"},         {"company_id", "c-1"}, {"name", "Counter 1"},
                {"warehouse_id", "w-1"}, {"created_at", "2026-03-15T10:00:00.000Z"}, {"updated_at", "2026-03-15T10:00:00.000Z"}};
}

// Has to carry is_active, because a session without it is refused. The cash amounts and totals are
// left out and take their defaults.
Json sessionJson()
{
    return Json{{"id", "s-1"},
                {"terminal_id", "t-1"},
                {"company_id", "c-1"},
                {"device_id", "DEV"},
                {"started_at", "2026-03-15T10:00:00.000Z"},
                {"last_heartbeat", "2026-03-15T10:00:00.000Z"},
                {"expires_at", "2026-03-15T22:00:00.000Z"},
                {"is_active", true},
                {"created_at", "2026-03-15T10:00:00.000Z"},
                {"updated_at", "2026-03-15T10:00:00.000Z"}};
}

} // namespace

TEST(PosModels, ATerminalWithoutFlagsIsActiveNotDefaultAndUnsynced)
{
    const auto t = PosTerminalModel::fromJson(terminalJson());
    EXPECT_TRUE(t.isActive);
    EXPECT_FALSE(t.isDefault);
    EXPECT_FALSE(t.isSynced);
    EXPECT_FALSE(t.deletedAt.has_value());
    EXPECT_TRUE(t.toJson()["deleted_at"].is_null());

    Json one = terminalJson();
    // A flag may be absent, but when present it must be a real boolean: the number 1 is refused,
    // not read as true.
    one["is_active"] = 1;
    EXPECT_THROW(PosTerminalModel::fromJson(one), std::exception);
    for (const char* key : {"company_id", "name", "warehouse_id", "created_at"}) {
        Json missing = terminalJson();
        missing.erase(key);
        EXPECT_THROW(PosTerminalModel::fromJson(missing), std::exception) << key;
    }
    Json badDate = terminalJson();
    badDate["updated_at"] = "15/03/2026";
    EXPECT_THROW(PosTerminalModel::fromJson(badDate), std::exception);
}

TEST(PosModels, EveryDateTimeSentIsUtcWithZ)
{
    // A value read from the database is local; the server still gets the instant in UTC.
    PosTerminalModel t = PosTerminalModel::fromJson(terminalJson());
    // On a machine at UTC+5:30 this 15:30 has to be sent as 10:00 with a Z.
    t.createdAt = QDateTime(QDate(2026, 3, 15), QTime(15, 30), Qt::LocalTime);
    t.deletedAt = QDateTime(QDate(2026, 3, 16), QTime(9, 0), Qt::LocalTime);
    const Json j = t.toJson();
    for (const char* key : {"created_at", "updated_at", "deleted_at"}) {
        const QString text = QString::fromStdString(j[key].get<std::string>());
        EXPECT_TRUE(text.endsWith(QLatin1Char('Z'))) << key << " " << text.toStdString();
    }
    // QDateTime compares instants, so this also notices a Z put behind an hour that was not
    // converted.
    EXPECT_EQ(QDateTime::fromString(QString::fromStdString(j["created_at"].get<std::string>()), Qt::ISODateWithMs), t.createdAt.toUTC());

    PosTerminalSessionModel s = PosTerminalSessionModel::fromJson(sessionJson());
    s.closedAt = QDateTime::currentDateTime();
    const Json sj = s.toJson();
    for (const char* key : {"started_at", "last_heartbeat", "expires_at", "closed_at", "created_at", "updated_at"})
        EXPECT_TRUE(QString::fromStdString(sj[key].get<std::string>()).endsWith(QLatin1Char('Z'))) << key;
    // Keys without a value are written too: an unset deletion date goes out as null and not as a
    // missing key.
    EXPECT_EQ(sj.size(), 23u);
    EXPECT_TRUE(sj["deleted_at"].is_null());
}

TEST(PosModels, SessionAmountsAreReadLeniently)
{
    struct Case {
        Json value;
        double opening;               // with its default 0
        std::optional<double> closing; // without a default
    };
    // Numbers and numeric text are taken. Other text, null and a boolean become 0 for the opening
    // but no value for the closing, which keeps "not counted" apart from "counted as 0".
    const Case cases[] = {
        {Json("250.5"), 250.5, 250.5}, {Json("cash"), 0.0, std::nullopt}, {Json(100), 100.0, 100.0},
        {Json(12.25), 12.25, 12.25},   {Json(nullptr), 0.0, std::nullopt}, {Json(true), 0.0, std::nullopt},
    };
    for (const auto& c : cases) {
        Json j = sessionJson();
        j["opening_cash"] = c.value;
        j["closing_cash"] = c.value;
        const auto s = PosTerminalSessionModel::fromJson(j);
        EXPECT_DOUBLE_EQ(s.openingCash, c.opening) << c.value.dump();
        EXPECT_EQ(s.closingCash, c.closing) << c.value.dump();
    }
    Json j = sessionJson();
    EXPECT_EQ(PosTerminalSessionModel::fromJson(j).totalTransactions, 0);
    // Counts are stricter than amounts: 3.0 is a floating-point number in JSON and is refused
    // although it is whole.
    j["total_transactions"] = 3.0;
    EXPECT_THROW(PosTerminalSessionModel::fromJson(j), std::exception);
    Json noActive = sessionJson();
    noActive.erase("is_active");
    EXPECT_THROW(PosTerminalSessionModel::fromJson(noActive), std::exception);
}

TEST(PosModels, CopyWithKeepsWhatItIsNotGivenAndDurationRunsToNow)
{
    // This patch sets the location alone and the next one the name alone, so "Front" has to
    // survive the second copy.
    const auto t = PosTerminalModel::fromJson(terminalJson()).copyWith({.location = QStringLiteral("Front")});
    PosTerminalModel::Patch keep;
    keep.name = QStringLiteral("Counter 2");
    const auto renamed = t.copyWith(keep);
    EXPECT_EQ(renamed.location, QStringLiteral("Front"));
    EXPECT_EQ(renamed.name, QStringLiteral("Counter 2"));

    PosTerminalSessionModel s = PosTerminalSessionModel::fromJson(sessionJson());
    // Started 7200 s ago and closed 3600 s ago: the result is 2 hours, not 1, because the closing
    // time does not end the duration. The tolerance of 0.01 hours allows 36 s for the test to run.
    s.startedAt = QDateTime::currentDateTimeUtc().addSecs(-7200);
    s.closedAt = QDateTime::currentDateTimeUtc().addSecs(-3600);
    EXPECT_NEAR(double(s.duration().count()) / 3600000.0, 2.0, 0.01);
}
