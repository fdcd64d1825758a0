#include "db/probe_database.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <unistd.h>

// Stored seconds come back as local date-times under the zone the process has now: read again
// and again, under a zone with summer time, across its changes and after the zone itself changes.

namespace {

class LocalTimeTest : public ProbeDatabaseTest {
protected:
    void SetUp() override
    {
        if (const char* tz = std::getenv("TZ"))
            m_saved = tz;
    }
    void TearDown() override
    {
        if (m_saved)
            setenv("TZ", m_saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void useZone(const char* tz)
    {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    std::optional<std::string> m_saved;
};

struct Instant {
    qint64 secs;
    const char* berlin;
    const char* newYork;
};

// One second before and at each of Berlin's 2024 changes (31 March 01:00 UTC, 27 October 01:00 UTC).
const Instant kInstants[] = {
    {1711846799, "2024-03-31T01:59:59+01:00", "2024-03-30T20:59:59-04:00"},
    {1711846800, "2024-03-31T03:00:00+02:00", "2024-03-30T21:00:00-04:00"},
    {1729990799, "2024-10-27T02:59:59+02:00", "2024-10-26T20:59:59-04:00"},
    {1729990800, "2024-10-27T02:00:00+01:00", "2024-10-26T21:00:00-04:00"},
};

QString withOffset(const QDateTime& local)
{
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

} // namespace

TEST_F(LocalTimeTest, StoredSecondsReadUnderTheZoneInForceEachTime)
{
    const auto check = [](const char* zone, auto expected) {
        for (int pass = 0; pass < 3; ++pass) {
            for (const Instant& i : kInstants) {
                SCOPED_TRACE(std::string(zone) + " " + std::to_string(i.secs) + " pass " + std::to_string(pass));
                const QDateTime read = db::dateTimeFromSql(db::SqlValue(i.secs));
                const QDateTime fresh = QDateTime::fromMSecsSinceEpoch(i.secs * 1000, Qt::LocalTime);
                EXPECT_EQ(read.timeSpec(), Qt::LocalTime);
                EXPECT_EQ(read.toSecsSinceEpoch(), i.secs);
                EXPECT_EQ(withOffset(read), QString::fromLatin1(expected(i)));
                EXPECT_EQ(read.toString(Qt::ISODateWithMs), fresh.toString(Qt::ISODateWithMs));
                EXPECT_EQ(read.isDaylightTime(), fresh.isDaylightTime());
                EXPECT_TRUE(db::fieldEquals(read, fresh));
            }
        }
    };
    useZone("Europe/Berlin");
    check("Berlin", [](const Instant& i) { return i.berlin; });
    // The zone changes under the running program: nothing read under Berlin's rules comes back.
    useZone("America/New_York");
    check("New York", [](const Instant& i) { return i.newYork; });
    useZone("Asia/Kolkata");
    EXPECT_EQ(withOffset(db::dateTimeFromSql(db::SqlValue(qint64(1711846800)))), QStringLiteral("2024-03-31T06:30:00+05:30"));
    useZone("Europe/Berlin");
    check("Berlin again", [](const Instant& i) { return i.berlin; });
}

TEST_F(LocalTimeTest, RowsReadFromTheFileCarryTheLocalTimesOfTheirSeconds)
{
    useZone("Europe/Berlin");
    addAccount(QStringLiteral("a1"), QStringLiteral("Cash"));
    int n = 0;
    for (const Instant& i : kInstants) {
        auto e = ProbeEntriesCompanion::insert(QStringLiteral("e%1").arg(++n), QStringLiteral("a1"), 1.0, 1);
        e.createdAt = QDateTime::fromSecsSinceEpoch(i.secs, Qt::UTC);
        db.insert(db.probeEntries(), e);
    }
    const auto readAll = [&] { return db.select(db.probeEntries()).orderBy({db.probeEntries().id().asc()}).get(); };
    for (const char* zone : {"Europe/Berlin", "America/New_York", "Europe/Berlin"}) {
        useZone(zone);
        for (int pass = 0; pass < 2; ++pass) {
            const auto rows = readAll();
            ASSERT_EQ(rows.size(), std::size(kInstants));
            for (std::size_t k = 0; k < rows.size(); ++k) {
                SCOPED_TRACE(std::string(zone) + " row " + std::to_string(k));
                const bool berlin = std::string(zone) == "Europe/Berlin";
                EXPECT_EQ(withOffset(rows[k].createdAt), QString::fromLatin1(berlin ? kInstants[k].berlin : kInstants[k].newYork));
                EXPECT_EQ(rows[k].createdAt.timeSpec(), Qt::LocalTime);
            }
        }
    }
}

// Other threads read the environment at any time (the keyring's bus thread does), and a variable
// added moves the environment's array from under them: reading a stored date-time, the first time
// in the process too, adds none.
TEST(LocalTimeEnvironment, ReadingAStoredDateTimeAddsNoVariableToTheEnvironment)
{
    const auto count = [] {
        int n = 0;
        for (char** e = environ; *e; ++e)
            ++n;
        return n;
    };
    char** const before = environ;
    const int variables = count();
    EXPECT_EQ(db::dateTimeFromSql(db::SqlValue(qint64(1711846800))).toSecsSinceEpoch(), 1711846800);
    EXPECT_EQ(count(), variables);
    EXPECT_EQ(environ, before);
}
