#include "reports/gst/gst_fixture.h"

#include "platform/logger/logger.h"

#include <cmath>
#include <map>

namespace {

class RecordingLogger : public Logger {
public:
    void log(LogLevel level, const QString& message, const std::optional<QString>&, const std::optional<QString>&) override
    {
        if (level == LogLevel::Warning)
            warnings << message;
    }
    QStringList warnings;
};

class GstFaultsTest : public GstReportTest {
protected:
    Gstr1Report gstr1()
    {
        auto cubit = getIt().create<Gstr1ReportCubit>();
        waitForTask(cubit->fetchReport(std::nullopt, 4, 2026, 4, 2026));
        const auto* loaded = std::get_if<Gstr1ReportLoaded>(&cubit->state());
        if (!loaded) {
            ADD_FAILURE() << "GSTR-1 not loaded";
            return {};
        }
        return loaded->report;
    }
    GstRateReport rates()
    {
        auto cubit = getIt().create<GstRateReportCubit>();
        waitForTask(cubit->fetchReport(at(4, 1, 0, 0), at(4, 30, 23, 59)));
        const auto* loaded = std::get_if<GstRateReportLoaded>(&cubit->state());
        if (!loaded) {
            ADD_FAILURE() << "rate-wise report not loaded";
            return {};
        }
        return loaded->report;
    }
};

qint64 cents(double v)
{
    return std::llround(v * 100);
}

// Numbers repeat across financial years (and arrive so from the server): each bill's charges
// follow its own lines, found by the bill, not by its number.
TEST_F(GstFaultsTest, ChargesFollowTheirOwnBillWhenNumbersRepeat)
{
    saveSale({2, QStringLiteral("7"), at(4, 5), QStringLiteral("cust-1"), 2, {{QStringLiteral("soap"), 1, 100, 0, QStringLiteral("g-gst18")}},
              {charge(QStringLiteral("Packing"), 10, 18)}});
    FinancialYearModel earlier;
    earlier.id = QStringLiteral("fy-0");
    earlier.year = QStringLiteral("2025-26");
    earlier.createdAt = at(3, 1);
    repo<FinancialYearRepository>()->insert(earlier);
    PrefixSettingsModel series{.id = QStringLiteral("pf-inv-0"), .companyId = kCompany, .type = ModuleType::purchaseBill, .financialYearId = QStringLiteral("fy-0"),
                               .prefix = QStringLiteral("INV-"), .createdAt = at(3, 1)};
    repo<PrefixSettingsRepository>()->insertPrefixSettings(series);
    SaleSpec second{2, QStringLiteral("7"), at(4, 6), QStringLiteral("cust-2"), 2, {{QStringLiteral("rice"), 1, 100, 0, QStringLiteral("g-igst5")}},
                    {charge(QStringLiteral("Freight"), 20, 18)}};
    second.prefixId = QStringLiteral("pf-inv-0");
    second.financialYearId = QStringLiteral("fy-0");
    saveSale(second);
    const Gstr1Report r = gstr1();
    ASSERT_EQ(r.saleLines.size(), 4u);
    const std::vector<std::tuple<QString, QString, bool, qint64, qint64>> expected{
        {QStringLiteral("Soap"), QStringLiteral("cust-1"), false, 1800, 0},
        {QStringLiteral("Packing"), QStringLiteral("cust-1"), true, 180, 0},
        {QStringLiteral("Rice"), QStringLiteral("Kiran Traders"), false, 0, 500},
        {QStringLiteral("Freight"), QStringLiteral("Kiran Traders"), true, 0, 360},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [item, receiver, isCharge, cgstAndSgst, igst] = expected[i];
        const Gstr1SaleItem& row = r.saleLines[i];
        SCOPED_TRACE(item.toStdString());
        EXPECT_EQ(row.invoiceNo(), QStringLiteral("INV-7"));
        EXPECT_EQ(row.itemName(), item);
        EXPECT_EQ(row.displayName(), receiver);
        EXPECT_EQ(row.isAdditionalCharge, isCharge);
        EXPECT_EQ(cents(row.cgst + row.sgst), cgstAndSgst);
        EXPECT_EQ(cents(row.igst), igst);
    }
    EXPECT_EQ(cents(r.totalInvoiceValue), 13000 + 12900); // 129.80 and 128.60, rounded off

    // The rate-wise report lists a number once under each rate, where it is first met, however
    // many bills carry it there; a bill between the two keeps its place.
    saveSale({2, QStringLiteral("8"), at(4, 5, 12), QStringLiteral("cust-1"), 2, {{QStringLiteral("soap"), 1, 50, 0, QStringLiteral("g-gst18")}}});
    std::map<double, QStringList> listed;
    for (const GstRateItem& item : rates().rateItems)
        listed[item.rate] = item.invoiceNumbers;
    const std::map<double, QStringList> expectedLists{{5.0, {QStringLiteral("INV-7")}}, {18.0, {QStringLiteral("INV-7"), QStringLiteral("INV-8")}}};
    EXPECT_EQ(listed, expectedLists);
}

// A repeated number is still found among many bills: the numbers seen are kept by hash in a table
// that grows as the year's bills are read, and a repeat met after it grew is listed once.
TEST_F(GstFaultsTest, ARepeatAfterManyBillsIsListedOnce)
{
    constexpr int kBills = 40;
    for (int n = 1; n <= kBills; ++n)
        saveSale({2, QString::number(n), at(4, 1 + n % 28), QStringLiteral("cust-1"), 2, {{QStringLiteral("soap"), 1, 10, 0, QStringLiteral("g-gst18")}}});
    FinancialYearModel earlier;
    earlier.id = QStringLiteral("fy-0");
    earlier.year = QStringLiteral("2025-26");
    earlier.createdAt = at(3, 1);
    repo<FinancialYearRepository>()->insert(earlier);
    repo<PrefixSettingsRepository>()->insertPrefixSettings({.id = QStringLiteral("pf-inv-0"), .companyId = kCompany, .type = ModuleType::purchaseBill,
                                                            .financialYearId = QStringLiteral("fy-0"), .prefix = QStringLiteral("INV-"), .createdAt = at(3, 1)});
    SaleSpec again{2, QStringLiteral("1"), at(4, 30), QStringLiteral("cust-2"), 2, {{QStringLiteral("soap"), 1, 10, 0, QStringLiteral("g-gst18")}}};
    again.prefixId = QStringLiteral("pf-inv-0");
    again.financialYearId = QStringLiteral("fy-0");
    saveSale(again);
    const GstRateReport report = rates();
    ASSERT_EQ(report.rateItems.size(), 1u);
    const QStringList& listed = report.rateItems.front().invoiceNumbers;
    EXPECT_EQ(listed.size(), kBills);
    EXPECT_EQ(listed.count(QStringLiteral("INV-1")), 1);
}

// Lines whose stored split cannot be read (as older or damaged records have them) load with the
// fallback by the receiver's billing state, and the report names each such document once, in
// its warnings and in the log. A readable bill gets no warning.
TEST_F(GstFaultsTest, UnreadableSplitsFallBackByTheReceiversStateAndAreNamed)
{
    struct Case {
        const char* number;
        const char* customer;
        std::optional<QString> text; // what the line's stored split is made into
        qint64 igst, cgst, sgst;      // paise
    };
    const std::vector<Case> cases{
        {"11", "cust-1", std::nullopt, 0, 1229, 1229},
        {"12", "cust-2", QStringLiteral("{}"), 2457, 0, 0},
        {"13", "cust-2", QStringLiteral("not json"), 2457, 0, 0},
        {"14", "cust-1", QStringLiteral(R"({"cgst":{"rate":9.0,"amount":0.0},"sgst":{"rate":9.0,"amount":0.0}})"), 0, 1229, 1229},
        {"15", "cust-2", QStringLiteral(R"({"igst":{"rate":18.0,"amount":"24.57"}})"), 2457, 0, 0},
    };
    for (const Case& c : cases) {
        const QString id = saveSale({2, QString::fromUtf8(c.number), at(4, 3), QString::fromUtf8(c.customer), 2,
                                     {{QStringLiteral("soap"), 3, 45.5, 0,
                                       QString::fromUtf8(c.customer) == QLatin1String("cust-1") ? QStringLiteral("g-gst18") : QStringLiteral("g-igst18")}}});
        database->customStatement(QStringLiteral("UPDATE sale_items SET tax_rate = ? WHERE sale_id = ?"), {db::toSql(c.text), db::toSql(id)});
    }
    saveSale({2, QStringLiteral("16"), at(4, 4), QStringLiteral("cust-2"), 2, {{QStringLiteral("soap"), 3, 45.5, 0, QStringLiteral("g-igst18")}}});

    auto logger = std::make_unique<RecordingLogger>();
    RecordingLogger* log = logger.get();
    setLoggerForTests(std::move(logger));
    const Gstr1Report r = gstr1();
    const GstRateReport rateReport = rates();
    const QStringList logged = log->warnings;
    setLoggerForTests(nullptr);

    ASSERT_EQ(r.saleLines.size(), cases.size() + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const QString number = QStringLiteral("INV-") + QString::fromUtf8(c.number);
        const auto row = std::find_if(r.saleLines.begin(), r.saleLines.end(), [&](const Gstr1SaleItem& s) { return s.invoiceNo() == number; });
        ASSERT_NE(row, r.saleLines.end());
        EXPECT_EQ(cents(row->igst), c.igst);
        EXPECT_EQ(cents(row->cgst), c.cgst);
        EXPECT_EQ(cents(row->sgst), c.sgst);
        EXPECT_DOUBLE_EQ(row->rate, 18);
        const QString warning = locFormat("gstTaxSplitUnreadable", {number});
        EXPECT_EQ(r.warnings.count(warning), 1);
        EXPECT_EQ(rateReport.warnings.count(warning), 1);
        EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [&](const QString& l) { return l.contains(number) && l.startsWith(QStringLiteral("[GSTR1]")); }));
    }
    EXPECT_EQ(r.warnings.size(), qsizetype(cases.size()));
    EXPECT_FALSE(r.warnings.join(QLatin1Char(' ')).contains(QStringLiteral("INV-16")));

    // The rate-wise report reads the same lines the same way: one 18 % row with the same parts.
    ASSERT_EQ(rateReport.rateItems.size(), 1u);
    const GstRateSide& s = rateReport.rateItems[0].sale;
    EXPECT_EQ(cents(s.taxableAmount), cents(r.totalTaxableValue));
    EXPECT_EQ(cents(s.igst), cents(r.saleTax.igst));
    EXPECT_EQ(cents(s.cgst), cents(r.saleTax.cgst));
    EXPECT_EQ(cents(s.sgst), cents(r.saleTax.sgst));
    // 136.50 at 18 %: CGST 12.29 + SGST 12.29 on the two bills within the state, IGST 24.57 on the four others.
    EXPECT_EQ(cents(s.tax()), 2 * 2458 + 4 * 2457);
}

// The rate-wise report names a purchase bill whose split cannot be read also when every sale reads,
// and stops naming it once its line is mended: the warnings follow the stored lines on each side.
TEST_F(GstFaultsTest, TheRateReportNamesAnUnreadablePurchaseUntilItsLineIsMended)
{
    saveSale({2, QStringLiteral("21"), at(4, 3), QStringLiteral("cust-1"), 2, {{QStringLiteral("soap"), 3, 45.5, 0, QStringLiteral("g-gst18")}}});
    const QString bill =
        savePurchase({2, QStringLiteral("31"), at(4, 5), 2, {{QStringLiteral("oil"), 2, 180, 0, QStringLiteral("g-igst18")}}});
    const QString unreadable = locFormat("gstTaxSplitUnreadable", {QStringLiteral("PUR-31")});
    EXPECT_TRUE(rates().warnings.isEmpty());

    database->customStatement(QStringLiteral("UPDATE purchase_items SET tax_rate = 'not json' WHERE purchase_id = ?"), {db::toSql(bill)});
    const GstRateReport damaged = rates();
    EXPECT_EQ(damaged.warnings, QStringList{unreadable});

    database->customStatement(QStringLiteral("UPDATE purchase_items SET tax_rate = ? WHERE purchase_id = ?"),
                              {db::toSql(QStringLiteral(R"({"igst":{"rate":18.0,"amount":64.8}})")), db::toSql(bill)});
    EXPECT_TRUE(rates().warnings.isEmpty());
}

// A party without a live billing address, and one whose only billing address names no state:
// no place of supply, the stored split as it stands, one row each.
TEST_F(GstFaultsTest, ReceiversWithoutABillingStateKeepTheirRows)
{
    database->customStatement(QStringLiteral("UPDATE party_addresses SET deleted_at = 1 WHERE party_id = 'cust-2'"));
    address(QStringLiteral("cust-2"), 1, QString());
    address(QStringLiteral("cust-2"), 1, QString());
    saveSale({2, QStringLiteral("21"), at(4, 8), QStringLiteral("cust-2"), 2, {{QStringLiteral("oil"), 1, 100, 0, QStringLiteral("g-igst18")}},
              {charge(QStringLiteral("Freight"), 50, 18)}});
    const Gstr1Report r = gstr1();
    ASSERT_EQ(r.saleLines.size(), 2u);
    EXPECT_EQ(r.saleLines[0].placeOfSupply(), QString());
    EXPECT_EQ(cents(r.saleLines[0].igst), 1800);
    // Without a known state the charge stays within the state, as the editor treats it.
    EXPECT_EQ(cents(r.saleLines[1].cgst), 450);
    EXPECT_EQ(cents(r.saleLines[1].sgst), 450);
}

} // namespace

// A business name of only spaces counts as none: the GSTR-1 row shows the customer's own name,
// as every list of parties does, instead of a blank receiver.
TEST_F(GstFaultsTest, ABlankBusinessNameShowsTheCustomersName)
{
    database->customStatement(QStringLiteral("UPDATE parties SET business_name = '   ' WHERE id = 'cust-1'"));
    saveSale({2, QStringLiteral("8"), at(4, 7), QStringLiteral("cust-1"), 2, {{QStringLiteral("soap"), 1, 100, 0, QStringLiteral("g-gst18")}}});
    saveSale({2, QStringLiteral("9"), at(4, 8), QStringLiteral("cust-2"), 2, {{QStringLiteral("rice"), 1, 100, 0, QStringLiteral("g-igst5")}}});
    const Gstr1Report r = gstr1();
    ASSERT_EQ(r.saleLines.size(), 2u);
    EXPECT_EQ(r.saleLines[0].displayName(), QStringLiteral("cust-1"));
    EXPECT_EQ(r.saleLines[1].displayName(), QStringLiteral("Kiran Traders"));
}

// The rate-wise report's numbers are made together at the end of the read: a number outside
// ASCII reads as stored, each text ends where it should, and a text changed afterwards (while the
// report still holds the others, and once it is the last one held) changes only itself.
TEST_F(GstFaultsTest, TheRateReportsNumbersReadAsStoredAndChangeAlone)
{
    saveSale({2, QStringLiteral("बिल/5"), at(4, 3), QStringLiteral("cust-1"), 2, {{QStringLiteral("soap"), 1, 100, 0, QStringLiteral("g-gst18")},
                                                                                 {QStringLiteral("rice"), 1, 100, 0, QStringLiteral("g-gst5")}}});
    saveSale({2, QStringLiteral("6"), at(4, 4), QStringLiteral("cust-2"), 2, {{QStringLiteral("soap"), 1, 100, 0, QStringLiteral("g-igst18")}}});
    saveSale({2, QStringLiteral("7é"), at(4, 5), QStringLiteral("cust-1"), 2, {{QStringLiteral("rice"), 1, 100, 0, QStringLiteral("g-gst5")}}});
    GstRateReport report = rates();
    std::map<double, QStringList> listed;
    for (const GstRateItem& item : report.rateItems)
        listed[item.rate] = item.invoiceNumbers;
    const std::map<double, QStringList> expected{
        {5.0, {QStringLiteral("INV-बिल/5"), QStringLiteral("INV-7é")}},
        {18.0, {QStringLiteral("INV-बिल/5"), QStringLiteral("INV-6")}}};
    ASSERT_EQ(listed, expected);
    for (const auto& [rate, numbers] : listed)
        for (const QString& n : numbers)
            EXPECT_EQ(n.utf16()[n.size()], 0) << n.toStdString();

    QStringList changed = report.rateItems.back().invoiceNumbers;
    changed[0].append(QStringLiteral("-x"));
    changed[1].prepend(QStringLiteral("y-"));
    EXPECT_EQ(changed, (QStringList{QStringLiteral("INV-बिल/5-x"), QStringLiteral("y-INV-6")}));
    EXPECT_EQ(report.rateItems.back().invoiceNumbers, expected.at(18.0));
    EXPECT_EQ(report.rateItems.front().invoiceNumbers, expected.at(5.0));

    QString last = report.rateItems.front().invoiceNumbers.back();
    listed.clear();
    changed.clear();
    report = {};
    last.append(QStringLiteral("!"));
    last.prepend(QStringLiteral("<"));
    EXPECT_EQ(last, QStringLiteral("<INV-7é!"));
    EXPECT_EQ(last.utf16()[last.size()], 0);
}
