// The driver's spreadsheet commands on the stored file: export-sheet writes the party list through
// the spreadsheet frame, report-sheet a report from JSON inputs; bad invocations end with exit 2
// and no file.
#include "devices/device_fixture.h"
#include "report_sheets/sheet_read_back.h"

#include <QDir>
#include <QFile>

using namespace sheet_read_back;

namespace {

using Json = nlohmann::ordered_json;

// The sheet commands check the document's right: the device's user signs in as the owner.
QStringList asOwner(const QStringList& command)
{
    return QStringList{QStringLiteral("--user-type"), QStringLiteral("admin")} + command;
}

class ExportSheetDriver : public DevicesTest {};

} // namespace

TEST_F(ExportSheetDriver, ThePartyListAsCsvAndWorkbook)
{
    ok(a, {QStringLiteral("pull-reference")});
    ok(a, {QStringLiteral("pull")});
    ok(a, {QStringLiteral("add-party"), QStringLiteral("Ravi, \"Traders\""), QStringLiteral("--mobile"), QStringLiteral("9812345678")});
    ok(a, {QStringLiteral("add-party"), QString::fromUtf8("રમેશભાઈ પટેલ")});
    QDir().mkpath(folders.root() + QStringLiteral("/out"));

    const QString csvFile = folders.root() + QStringLiteral("/out/parties.csv");
    const Json c = ok(a, asOwner({QStringLiteral("export-sheet"), QStringLiteral("party-list"), QStringLiteral("csv"), csvFile}));
    EXPECT_EQ(c["rows"], 2);
    EXPECT_EQ(QString::fromStdString(c["file"].get<std::string>()), csvFile);
    const QJsonObject csv = readCsv(csvFile);
    EXPECT_TRUE(csv.value(QStringLiteral("bom")).toBool());
    QStringList names;
    const int n = int(csv.value(QStringLiteral("rows")).toArray().size());
    for (int i = 0; i < n; ++i)
        if (csvRow(csv, i).size() == 7)
            names << csvRow(csv, i)[1];
    EXPECT_TRUE(names.contains(QStringLiteral("Ravi, \"Traders\""))) << names.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(names.contains(QString::fromUtf8("રમેશભાઈ પટેલ")));

    const QString xlsxFile = folders.root() + QStringLiteral("/out/parties.xlsx");
    const Json x = ok(a, asOwner({QStringLiteral("export-sheet"), QStringLiteral("party-list"), QStringLiteral("xlsx"), xlsxFile}));
    EXPECT_EQ(x["rows"], 2);
    const QJsonObject sheet = readSheet(xlsxFile);
    bool found = false;
    for (const QJsonValue& v : sheet.value(QStringLiteral("cells")).toObject())
        found = found || v.toObject().value(QStringLiteral("v")).toString() == QStringLiteral("9812345678");
    EXPECT_TRUE(found);

    for (const QStringList& bad : {QStringList{QStringLiteral("party-list"), QStringLiteral("pdf"), folders.root() + QStringLiteral("/out/x.csv")},
                                   QStringList{QStringLiteral("account-statement"), QStringLiteral("nope"), QStringLiteral("csv"),
                                               folders.root() + QStringLiteral("/out/x.csv")},
                                   QStringList{QStringLiteral("item-stock"), QStringLiteral("nope"), QStringLiteral("xlsx"),
                                               folders.root() + QStringLiteral("/out/x.csv")},
                                   QStringList{QStringLiteral("party-list")}}) {
        SCOPED_TRACE(bad.join(QLatin1Char(' ')).toStdString());
        const Run r = run(a, asOwner(QStringList{QStringLiteral("export-sheet")} + bad));
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_FALSE(QFile::exists(folders.root() + QStringLiteral("/out/x.csv")));
    }
}

// report-sheet reads the same JSON as report-pdf: a day of counters gives the workbook with the
// worked figures and the totals of the rows' number fields.
TEST_F(ExportSheetDriver, AReportFromJsonInputs)
{
    ok(a, {QStringLiteral("pull-reference")});
    ok(a, {QStringLiteral("pull")});
    QDir().mkpath(folders.root() + QStringLiteral("/out"));
    const QString inputs = folders.root() + QStringLiteral("/out/counters.json");
    QFile f(inputs);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"date": "2026-05-02", "rows": [{"date": "2026-05-02", "counterId": "T1", "counterName": "Front", "totalBills": 12,
                "totalSalesAmount": 1500, "discounts": 100, "taxAmount": 50, "refunds": 0}]})");
    f.close();
    const QString out = folders.root() + QStringLiteral("/out/counters.xlsx");
    const Json r = ok(a, asOwner({QStringLiteral("report-sheet"), QStringLiteral("counterWiseSales"), QStringLiteral("xlsx"), inputs, out}));
    EXPECT_EQ(r["rows"], 1);
    EXPECT_EQ(r["totals"]["totalSalesAmount"], 1500);
    const QJsonObject sheet = readSheet(out);
    bool collection = false;
    for (const QJsonValue& v : sheet.value(QStringLiteral("cells")).toObject())
        collection = collection || v.toObject().value(QStringLiteral("v")).toDouble() == 1450;
    EXPECT_TRUE(collection) << "the final collection 1,500 - 100 + 50";

    const Run bad = run(a, asOwner({QStringLiteral("report-sheet"), QStringLiteral("counterWiseSales"), QStringLiteral("ods"), inputs,
                                    folders.root() + QStringLiteral("/out/y.ods")}));
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_FALSE(QFile::exists(folders.root() + QStringLiteral("/out/y.ods")));
}
