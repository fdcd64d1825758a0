#include "devices/device_fixture.h"
#include "support/report_tool.h"

namespace {

using Json = nlohmann::ordered_json;

using report_tool::pdfText;

class PdfDevices : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        putTransactionTypes({{"tt-sb", 5, 1}, {"tt-pin", 9, 1}});
        testserver::ServerStore::Record w;
        w.type = QStringLiteral("warehouse");
        w.id = QStringLiteral("wh-1");
        w.data = Json{{"id", "wh-1"}, {"company_id", kCompanyId.toStdString()}, {"name", "Main Godown"}, {"type", 1},
                      {"created_at", "2026-04-01T00:00:00.000Z"}, {"updated_at", "2026-04-01T00:00:00.000Z"}, {"deleted_at", nullptr}};
        server->store().putRecord(w);
    }
};

} // namespace

TEST_F(PdfDevices, AStoredBillIsWrittenInEachLayoutAndItsTransactionAsAReceipt)
{
    ok(a, {QStringLiteral("pull-reference")});
    ok(a, {QStringLiteral("pull")});
    const QString party = idOf(ok(a, {QStringLiteral("add-party"), QStringLiteral("Ravi Traders")})["party"]);
    const QString item = idOf(ok(a, {QStringLiteral("add-item"), QStringLiteral("Soap"), QStringLiteral("--price"), QStringLiteral("25")})["item"]);
    const Json description{{"kind", "sale"},      {"type", 2},        {"number", "INV/7"}, {"party", party.toStdString()},
                           {"warehouse", "wh-1"}, {"year", "fy-1"},
                           {"lines", Json::array({Json{{"item", item.toStdString()}, {"quantity", 4}, {"price", 25}}})}};
    const Json saved = ok(a, {QStringLiteral("create-document"), QString::fromStdString(description.dump())});
    const QString id = idOf(saved["document"]);
    for (const auto& [theme, layout] : std::vector<std::pair<QString, std::string>>{{QStringLiteral("theme1"), "classic"},
                                                                                    {QStringLiteral("theme2"), "modern"},
                                                                                    {QStringLiteral("theme3"), "classic"}}) {
        SCOPED_TRACE(theme.toStdString());
        const QString file = folders.root() + QStringLiteral("/out/") + theme + QStringLiteral(".pdf");
        const Json r = ok(a, {QStringLiteral("write-invoice-pdf"), QStringLiteral("sale"), id, theme, file});
        EXPECT_EQ(r["layout"], layout); // theme3 falls back: no dairy items are configured
        EXPECT_EQ(r["pages"], 1);
        EXPECT_EQ(r["number"], "INV/7");
        const QString text = pdfText(file);
        EXPECT_TRUE(text.contains(QStringLiteral("Ravi Traders"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Soap"))) << text.toStdString();
    }
    const QString receipt = folders.root() + QStringLiteral("/out/receipt.pdf");
    const Json r = ok(a, {QStringLiteral("write-receipt-pdf"), idOf(saved["transaction"]), QStringLiteral("in"), receipt});
    EXPECT_EQ(r["party"], "Ravi Traders");
    EXPECT_TRUE(pdfText(receipt).contains(QStringLiteral("Ravi Traders")));

    const Run bad = run(a, {QStringLiteral("write-invoice-pdf"), QStringLiteral("sale"), QStringLiteral("nope"), QStringLiteral("theme1"),
                            folders.root() + QStringLiteral("/x.pdf")});
    EXPECT_EQ(bad.exitCode, 2);
}
