// The driver's `report dayBook | partyStatementReport | allPartyReport` on a stored file: the same
// holders load it, and the JSON carries the period, every row and the totals.

#include "party_report_fixture.h"
#include "support/driver_run.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace {

// Runs the built driver against the folder this fixture writes to, and reads the exit code and
// JSON it gives back. Parties, bills and payments are stored through the fixture's helpers, and
// each run sees what was stored before it, so the order of writes and runs matters. The test goes
// from the day book to the statement and the party list, then to the refusals.
class PartyReportDriver : public PartyReportsTest {
protected:
    using Run = test_support::DriverRun;

    // The built driver on this test's folder (its database file and key), signed in as user-1.
    Run runDriver(const QStringList& command)
    {
        // The session arguments come first and the report command follows them. They are the same
        // for each run, so runs differ only by the command and by what is stored.
        return test_support::runDriver(test_support::offlineSession(folders.root(), QStringLiteral("tok"), kCompany, kUser) + command);
    }
};

TEST_F(PartyReportDriver, TheThreeReportsThroughTheDriver)
{
    // Ramesh opens with 1,000 on 1 April, a day before the statement period asked for below, so
    // that amount has to be brought forward.
    const QString ramesh = addParty(QStringLiteral("Ramesh Traders"), 1, 1000.0, 1, at(4, 1, 9));
    addParty(QStringLiteral("Mahalaxmi Suppliers"), 2, 250.0, 2, at(4, 1, 9));
    sale(2, QStringLiteral("B-1"), ramesh, at(4, 5, 10), 1000.0, 180.0, {pay(1, 500.0, QStringLiteral("acc-cash"), at(4, 5, 10))});
    payment(1, ramesh, at(4, 5, 15), 300.0, QStringLiteral("acc-cash"), Json::array(), std::nullopt, QStringLiteral("PIN-1"));

    const Run day = runDriver({QStringLiteral("report"), QStringLiteral("dayBook"), QStringLiteral("--day"), QStringLiteral("2026-04-05")});
    // The end of the driver's error output goes into the failure message. The test stops here
    // because the JSON of a failed run lacks the keys read next.
    ASSERT_EQ(day.exitCode, 0) << day.errors.right(3000).toStdString();
    // value() with a default turns a missing key into a failed comparison.
    EXPECT_EQ(day.json.value("type", std::string()), "dayBook");
    EXPECT_EQ(day.json["period"]["from"], QDateTime(QDate(2026, 4, 5), QTime(0, 0)).toString(Qt::ISODate).toStdString());
    ASSERT_EQ(day.json["entries"].size(), 2u);
    // The 500 with the bill and the later 300; the bill's open part is not money in.
    EXPECT_DOUBLE_EQ(day.json["totals"]["totalMoneyIn"].get<double>(), 800.0);

    // The search text is in lower case and still finds PIN-1, while the sale of the same day drops
    // out.
    const Run searched = runDriver({QStringLiteral("report"), QStringLiteral("dayBook"), QStringLiteral("--day"), QStringLiteral("2026-04-05"),
                                    QStringLiteral("--search"), QStringLiteral("pin-1")});
    ASSERT_EQ(searched.exitCode, 0);
    ASSERT_EQ(searched.json["entries"].size(), 1u);
    EXPECT_EQ(searched.json["entries"][0]["voucherType"], "Payment In");

    const Run statement = runDriver({QStringLiteral("report"), QStringLiteral("partyStatementReport"), QStringLiteral("--party"), ramesh,
                                     QStringLiteral("--from"), QStringLiteral("2026-04-02"), QStringLiteral("--to"), QStringLiteral("2026-04-30")});
    ASSERT_EQ(statement.exitCode, 0) << statement.errors.right(3000).toStdString();
    const Json& rows = statement.json["rows"];
    ASSERT_EQ(rows.size(), 4u); // brought forward, the bill, the cash with it, the payment
    // "Opening" is the row that carries earlier movements forward; a party's own opening entry is
    // called "Opening Balance", as Kiran's shows below.
    EXPECT_EQ(rows[0]["voucherType"], "Opening");
    EXPECT_DOUBLE_EQ(rows[0]["balance"].get<double>(), 1000.0);
    // 1,000 brought forward + 1,180 billed - 500 - 300 = 1,380. The stored balance has to agree
    // with what the statement adds up.
    EXPECT_DOUBLE_EQ(statement.json["totals"]["closingBalance"].get<double>(), 1380.0);
    EXPECT_DOUBLE_EQ(storedBalance(ramesh), 1380.0);

    // Without a period: the statement filter's own, this month, which brings everything forward.
    const Run thisMonth = runDriver({QStringLiteral("report"), QStringLiteral("partyStatementReport"), QStringLiteral("--party"), ramesh});
    ASSERT_EQ(thisMonth.exitCode, 0);
    // The default period moves with the calendar, so the expected start is worked out from today's
    // date.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(thisMonth.json["period"]["from"], QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0)).toString(Qt::ISODate).toStdString());
    ASSERT_EQ(thisMonth.json["rows"].size(), 1u);
    EXPECT_DOUBLE_EQ(thisMonth.json["rows"][0]["balance"].get<double>(), 1380.0);

    // A party opened this month has nothing to bring forward: its own opening row leads.
    const QString kiran = addParty(QStringLiteral("Kiran Stores"), 1, 750.0, 1, QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0)));
    const Run opened = runDriver({QStringLiteral("report"), QStringLiteral("partyStatementReport"), QStringLiteral("--party"), kiran});
    ASSERT_EQ(opened.exitCode, 0) << opened.errors.right(3000).toStdString();
    ASSERT_EQ(opened.json["rows"].size(), 1u) << opened.json.dump();
    EXPECT_EQ(opened.json["rows"][0]["voucherType"], "Opening Balance");
    // What a customer owes at the start stands as a debit, and with no other movement it is also
    // the closing balance.
    EXPECT_DOUBLE_EQ(opened.json["rows"][0]["debit"].get<double>(), 750.0);
    EXPECT_DOUBLE_EQ(opened.json["totals"]["closingBalance"].get<double>(), 750.0);

    const Run parties = runDriver({QStringLiteral("report"), QStringLiteral("allPartyReport"), QStringLiteral("--party-type"), QStringLiteral("2")});
    ASSERT_EQ(parties.exitCode, 0) << parties.errors.right(3000).toStdString();
    // Ramesh and Kiran are stored by now too; the type filter must leave only the supplier, whose
    // opening 250 is what is payable.
    ASSERT_EQ(parties.json["parties"].size(), 1u);
    EXPECT_EQ(parties.json["parties"][0]["name"], "Mahalaxmi Suppliers");
    EXPECT_EQ(parties.json["summary"]["totalSuppliers"], 1);
    EXPECT_DOUBLE_EQ(parties.json["summary"]["totalPayable"].get<double>(), 250.0);

    // Refusals end with exit 1 and the holder's text.
    storeOtherCompanysParty();
    struct Refused {
        QStringList command;
        const char* error;
    };
    const std::vector<Refused> refused{
        {{QStringLiteral("report"), QStringLiteral("partyStatementReport")}, "Choose a party to see its statement."},
        {{QStringLiteral("report"), QStringLiteral("partyStatementReport"), QStringLiteral("--party"), QStringLiteral("other-party")},
         "This record does not belong to the current company."},
    };
    for (const Refused& r : refused) {
        const Run run = runDriver(r.command);
        EXPECT_EQ(run.exitCode, 1) << r.command.join(QLatin1Char(' ')).toStdString();
        // The text is compared in full, so a change of wording in the holder has to be made here
        // as well.
        EXPECT_EQ(run.json.value("error", std::string()), r.error);
    }
    // Left to the end, because the changed rights would hold for later runs too. The right to the
    // sales report alone must not open the day book.
    signInAs(false, {QStringLiteral("sales_report")});
    const Run noRight = runDriver({QStringLiteral("report"), QStringLiteral("dayBook")});
    EXPECT_EQ(noRight.exitCode, 1);
    EXPECT_EQ(noRight.json.value("error", std::string()), "You do not have permission for this action");
}

} // namespace
