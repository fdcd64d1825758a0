#include "device_fixture.h"

#include "models/report_models/report_type.h"
#include "support/report_tool.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <functional>

// One figure on every face, read through the real process: a bill dated in December paid by a
// cheque linked to it, the cheque bounced through `set-cheque-status` as the cheque screen sets
// it; the statement of December and its CSV file read the bill open again.
class OneFigureDriverTest : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        putTransactionTypes({{"tt-so", 4, 1}, {"tt-sb", 5, 1}, {"tt-sr", 6, 2}, {"tt-pin", 9, 1}, {"tt-pout", 10, 2}});
        putCashAccount();
    }

    Run owner(const QStringList& command) { return run(a, QStringList{QStringLiteral("--user-type"), QStringLiteral("admin")} + command); }

    Json ownerOk(const QStringList& command)
    {
        const Run r = owner(command);
        EXPECT_EQ(r.exitCode, 0) << command.join(QLatin1Char(' ')).toStdString() << "\n"
                                 << r.result.dump().substr(0, 2000) << "\n"
                                 << r.errorOutput.right(2000).toStdString();
        return r.result;
    }

    // The December statement of `party` as the report command writes its CSV file, read back.
    QString decemberStatementCsv(const QString& party)
    {
        const QString file = folders.root() + QStringLiteral("/statement.csv");
        QFile::remove(file);
        const Run r = owner({QStringLiteral("report"), QStringLiteral("partyStatementReport"), QStringLiteral("--party"), party,
                             QStringLiteral("--from"), QStringLiteral("2026-12-01"), QStringLiteral("--to"), QStringLiteral("2026-12-31"),
                             QStringLiteral("--export"), QStringLiteral("csv"), file});
        EXPECT_EQ(r.exitCode, 0) << r.result.dump() << r.errorOutput.right(2000).toStdString();
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(OneFigureDriverTest, SetChequeStatusBouncesAsTheChequeScreenDoes)
{
    ownerOk({QStringLiteral("pull-reference")});
    const QString party = idOf(ownerOk({QStringLiteral("add-party"), QStringLiteral("Sharma Kirana")})["party"]);
    const QString item = idOf(ownerOk({QStringLiteral("add-item"), QStringLiteral("Crocin 500 Strip"), QStringLiteral("--price"), QStringLiteral("295")})["item"]);
    const Json bill{{"kind", "sale"},      {"type", 2},       {"number", "B-41"}, {"party", party.toStdString()},
                    {"warehouse", "wh-1"}, {"year", "fy-1"}, {"date", "2026-12-03"},
                    {"lines", Json::array({Json{{"item", item.toStdString()}, {"quantity", 1}, {"price", 295}}})}};
    const Json saved = ownerOk({QStringLiteral("create-document"), QString::fromStdString(bill.dump())});
    const QString saleId = QString::fromStdString(saved.value("document", Json::object()).value("id", std::string()));
    ASSERT_FALSE(saleId.isEmpty()) << saved.dump();
    const Json shown = ownerOk({QStringLiteral("show-document"), QStringLiteral("sale"), saleId});
    const std::string ledger = shown["transaction"].value("id", std::string());
    EXPECT_EQ(shown["transaction"].value("transaction_date", std::string()).substr(0, 10) <= std::string("2026-12-03"), true)
        << "the ledger entry is dated as the bill: " << shown["transaction"].dump();
    const Json payment{{"direction", "in"}, {"party", party.toStdString()}, {"amount", 295}, {"receipt", "PIN-12"},
                       {"date", "2026-12-05"}, {"cheque", "CHQ-5501"},
                       {"links", Json::array({Json{{"transactionId", ledger}, {"amount", 295}}})}};
    ASSERT_TRUE(ownerOk({QStringLiteral("create-payment"), QString::fromStdString(payment.dump())}).value("ok", false));

    const Json listed = ownerOk({QStringLiteral("list-cheques")});
    ASSERT_EQ(listed["cheques"].size(), 1u) << listed.dump();
    const Json cheque = listed["cheques"][0];
    EXPECT_EQ(cheque.value("status", std::string()), "pending");
    EXPECT_EQ(cheque.value("direction", std::string()), "in");
    EXPECT_EQ(cheque.value("cheque_no", std::string()), "CHQ-5501");
    const QString chequeId = QString::fromStdString(cheque.value("id", std::string()));
    EXPECT_TRUE(decemberStatementCsv(party).contains(QStringLiteral("PIN-12")));

    // Bad invocations are refused with exit 2 and change nothing.
    for (const QStringList& bad : {QStringList{QStringLiteral("set-cheque-status"), chequeId, QStringLiteral("lost")},
                                   QStringList{QStringLiteral("set-cheque-status"), QStringLiteral("no-such-cheque"), QStringLiteral("bounced")},
                                   QStringList{QStringLiteral("set-cheque-status"), chequeId, QStringLiteral("deposited")}}) {
        const Run r = owner(bad);
        EXPECT_EQ(r.exitCode, 2) << bad.join(QLatin1Char(' ')).toStdString() << " " << r.result.dump();
    }
    EXPECT_EQ(ownerOk({QStringLiteral("list-cheques")})["cheques"][0].value("status", std::string()), "pending");

    const Json bounced = ownerOk({QStringLiteral("set-cheque-status"), chequeId, QStringLiteral("bounced")});
    EXPECT_TRUE(bounced.value("ok", false)) << bounced.dump();
    EXPECT_EQ(bounced["cheque"].value("status", std::string()), "bounced");
    const QString csv = decemberStatementCsv(party);
    EXPECT_TRUE(csv.contains(QStringLiteral("Cheque bounced - CHQ-5501"))) << csv.toStdString();
    // The bill is open again on the bill's own face.
    const Json again = ownerOk({QStringLiteral("show-document"), QStringLiteral("sale"), saleId});
    EXPECT_DOUBLE_EQ(again["transaction"].value("balance_amount", -1.0), 295.0) << again["transaction"].dump();
    // The party-details PDF lists the bill on its own date and the payment as bounced, owed 295.
    const QString pdf = folders.root() + QStringLiteral("/party.pdf");
    ownerOk({QStringLiteral("export-pdf"), QStringLiteral("party-details"), party, pdf});
    const QString details = report_tool::pdfText(pdf);
    EXPECT_TRUE(details.contains(QStringLiteral("03 Dec, 26"))) << details.toStdString();
    EXPECT_FALSE(details.contains(QStringLiteral("01 Jan, 27"))) << "no entry takes the save day\n" << details.toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("(Bounced)"))) << details.toStdString();

    const Json reopened = ownerOk({QStringLiteral("set-cheque-status"), chequeId, QStringLiteral("pending")});
    EXPECT_EQ(reopened["cheque"].value("status", std::string()), "pending");
    EXPECT_FALSE(decemberStatementCsv(party).contains(QStringLiteral("Cheque bounced")));
}

namespace {

// Every number of `j` whose shortest text has more than three decimals (a binary tail such as
// 759984.7999999999), with where it stands.
void tailsOf(const nlohmann::ordered_json& j, const std::string& path, std::vector<std::string>& out)
{
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            tailsOf(it.value(), path + "." + it.key(), out);
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i)
            tailsOf(j[i], path + "[" + std::to_string(i) + "]", out);
    } else if (j.is_number_float()) {
        const std::string text = j.dump();
        const auto dot = text.find('.');
        if (text.find_first_of("eE") != std::string::npos || (dot != std::string::npos && text.size() - dot - 1 > 3))
            out.push_back(path + " = " + text);
    }
}

} // namespace

// Quantities and amounts of every report's data are exact: the money type's paise or the
// quantity's thousandths, never a binary tail. The books hold documents as the editor hands them over (quantities
// of 3.3, 1.1 and 0.7 at prices with paise), as a shop keys them.
TEST_F(OneFigureDriverTest, EveryReportsDataIsExact)
{
    putTransactionTypes({{"tt-po", 1, 2}, {"tt-pb", 2, 2}, {"tt-pr", 3, 1}});
    ownerOk({QStringLiteral("pull-reference")});
    const QString customer = idOf(ownerOk({QStringLiteral("add-party"), QStringLiteral("Sharma Kirana")})["party"]);
    const QString supplier = idOf(ownerOk({QStringLiteral("add-party"), QStringLiteral("Patel Wholesale")})["party"]);
    const QString item = idOf(ownerOk({QStringLiteral("add-item"), QStringLiteral("Basmati Loose"), QStringLiteral("--price"), QStringLiteral("7.7")})["item"]);
    // The lines as the editor hands them over (the driver's document description), dated in the past.
    const QString dal = idOf(ownerOk({QStringLiteral("add-item"), QStringLiteral("Moong Dal"), QStringLiteral("--price"), QStringLiteral("0.1")})["item"]);
    const auto keyed = [&](const char* kind, const QString& party, const char* number, double qty, double price,
                           const QString& product = QString()) {
        const Json d{{"kind", kind},          {"type", 2},        {"number", number}, {"party", party.toStdString()},
                     {"warehouse", "wh-1"},   {"year", "fy-1"},   {"date", "2026-12-03"},
                     {"lines", Json::array({Json{{"item", (product.isEmpty() ? item : product).toStdString()}, {"quantity", qty},
                                                  {"price", price}}})}};
        ownerOk({QStringLiteral("create-document"), QString::fromStdString(d.dump())});
    };
    keyed("purchase", supplier, "P-1", 3.3, 7.77);
    keyed("purchase", supplier, "P-2", 0.1, 7.79);
    keyed("sale", customer, "S-1", 1.1, 12.33);
    keyed("sale", customer, "S-2", 0.7, 12.33);
    keyed("sale", customer, "S-3", 0.2, 9.99);
    keyed("purchase", supplier, "P-3", 0.3, 0.1, dal);
    keyed("sale", customer, "S-4", 0.1, 0.7, dal);

    std::vector<std::string> tails;
    for (const ReportType type : allReportTypes()) {
        if (!isRealReport(type))
            continue;
        const QString name = reportTypeName(type);
        QStringList command{QStringLiteral("report"), name, QStringLiteral("--from"), QStringLiteral("2026-12-01"), QStringLiteral("--to"),
                            QStringLiteral("2026-12-31")};
        if (type == ReportType::partyStatementReport)
            command << QStringLiteral("--party") << customer;
        if (type == ReportType::itemDetail)
            command << QStringLiteral("--item") << item;
        Run r = owner(command);
        if (r.exitCode == 2) // a report without a period of its own
            r = owner(command.mid(0, 2) + command.mid(6));
        if (r.exitCode == 1 && r.result.value("error", std::string()).find("one day") != std::string::npos) // a day's report
            r = owner(QStringList{QStringLiteral("report"), name, QStringLiteral("--day"), QStringLiteral("2026-12-03")});
        EXPECT_EQ(r.exitCode, 0) << name.toStdString() << ": " << r.result.dump().substr(0, 500) << r.errorOutput.right(1000).toStdString();
        tailsOf(r.result, name.toStdString(), tails);
    }
    for (const std::string& t : tails)
        ADD_FAILURE() << t;
}
