// The party report: pages of parties by name with the count and summary of the whole filter in
// the same read, ledger figures per party, literal search, and an export of every party.

#include "party_report_fixture.h"
#include "composition/money_holders.h"

#include "cubit/reports/party_report_cubit.h"

#include <set>

namespace {

class PartyReportTest : public PartyReportsTest {
protected:
    void SetUp() override
    {
        PartyReportsTest::SetUp();
        cubit = getIt().create<PartyReportCubit>();
    }
    void TearDown() override
    {
        cubit.reset();
        PartyReportsTest::TearDown();
    }

    // 70 customers and 50 suppliers with assorted opening balances (a customer's advance among
    // them), one deleted customer, and a party of another company.
    void writeParties()
    {
        for (int i = 0; i < 70; ++i)
            addParty(QStringLiteral("Customer %1").arg(i, 3, 10, QLatin1Char('0')), 1, i % 3 == 0 ? 10.5 * i : 0.0, i == 69 ? 2 : 1);
        for (int i = 0; i < 50; ++i)
            addParty(QStringLiteral("Supplier %1").arg(i, 3, 10, QLatin1Char('0')), 2, i % 4 == 0 ? 7.25 * i : 0.0, 2);
        const QString gone = addParty(QStringLiteral("Customer gone"), 1);
        auto parties = std::shared_ptr<PartyCubit>(makePartyCubit(getIt()));
        waitForTask(parties->deleteParty(*repo<PartyRepository>()->getById(gone)));
        parties->close();
        storeOtherCompanysParty(QStringLiteral("Another company's customer"));
    }

    PartyReportLoaded loaded() const
    {
        if (const auto* e = std::get_if<PartyReportError>(&cubit->state()))
            ADD_FAILURE() << e->message.toStdString();
        const auto* l = std::get_if<PartyReportLoaded>(&cubit->state());
        return l ? *l : PartyReportLoaded{};
    }

    QStringList namesInOrder(const QString& typeCondition = QString())
    {
        QStringList names;
        for (const auto& r : database->customSelect(QStringLiteral("SELECT name FROM parties WHERE company_id = ? AND deleted_at IS NULL ")
                                                        + typeCondition + QStringLiteral(" ORDER BY name, id"),
                                                    {db::toSql(kCompany)}))
            names << r.readText(QStringLiteral("name"));
        return names;
    }
    static QStringList namesOf(const std::vector<PartyReport>& parties)
    {
        QStringList names;
        for (const auto& p : parties)
            names << p.name;
        return names;
    }

    std::unique_ptr<PartyReportCubit> cubit;
};

TEST_F(PartyReportTest, PagesThroughEveryPartyOnceWithTheWholeFiltersFigures)
{
    writeParties();
    waitForTask(cubit->fetchPartyReport());
    EXPECT_EQ(loaded().parties.size(), 50u);
    EXPECT_EQ(loaded().totalCount, 120);
    EXPECT_EQ(cubit->offset(), 50);

    // Two next pages asked for together, then one more than there is.
    auto second = cubit->loadMore();
    auto third = cubit->loadMore();
    waitForTask(std::move(second));
    waitForTask(std::move(third));
    EXPECT_EQ(namesOf(loaded().parties), namesInOrder());
    const QStringList more = selectsDuring([&] { waitForTask(cubit->loadMore()); });
    EXPECT_TRUE(more.isEmpty()) << "a complete list read again";
    EXPECT_EQ(loaded().parties.size(), 120u);

    // The summary against the parties as stored.
    const auto row = database
                         ->customSelect(QStringLiteral(
                                            "SELECT COUNT(*) AS n, TOTAL(CASE WHEN type = 1 THEN 1 END) AS customers, "
                                            "TOTAL(CASE WHEN type = 2 THEN 1 END) AS suppliers, "
                                            "TOTAL(CASE WHEN type_of_balance = 2 THEN 0 ELSE total_balance END) AS receivable, "
                                            "TOTAL(CASE WHEN type_of_balance = 2 THEN total_balance ELSE 0 END) AS payable "
                                            "FROM parties WHERE company_id = ? AND deleted_at IS NULL"),
                                        {db::toSql(kCompany)})
                         .front();
    const PartyReportSummary summary = loaded().summary;
    EXPECT_EQ(summary.totalParties, row.readInt(QStringLiteral("n")));
    EXPECT_EQ(summary.totalCustomers, 70);
    EXPECT_EQ(summary.totalSuppliers, 50);
    EXPECT_DOUBLE_EQ(summary.totalReceivable, row.readReal(QStringLiteral("receivable")));
    EXPECT_DOUBLE_EQ(summary.totalPayable, row.readReal(QStringLiteral("payable")));
    // By hand: customers 0, 3, ..., 66 at 10.5 each step (69 is an advance), suppliers 0, 4, ..., 48 at 7.25.
    EXPECT_DOUBLE_EQ(summary.totalReceivable, 10.5 * (0 + 3 + 6 + 9 + 12 + 15 + 18 + 21 + 24 + 27 + 30 + 33 + 36 + 39 + 42 + 45 + 48 + 51 + 54 + 57 + 60 + 63 + 66));
    EXPECT_DOUBLE_EQ(summary.totalPayable, 10.5 * 69 + 7.25 * (0 + 4 + 8 + 12 + 16 + 20 + 24 + 28 + 32 + 36 + 40 + 44 + 48));

    // Another type starts again from its first page.
    const auto seen = record(*cubit);
    waitForTask(cubit->filterByType(2));
    EXPECT_EQ(*seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(namesOf(loaded().parties), namesInOrder(QStringLiteral("AND type = 2")));
    EXPECT_EQ(loaded().totalCount, 50);
    EXPECT_EQ(loaded().summary.totalCustomers, 0);
    EXPECT_EQ(loaded().summary.totalSuppliers, loaded().summary.totalParties);
    EXPECT_DOUBLE_EQ(loaded().summary.totalReceivable, 0.0);

    // A next page belongs to the filter shown, whatever type the call names.
    waitForTask(cubit->filterByType(1));
    waitForTask(cubit->fetchPartyReport(2, true));
    EXPECT_EQ(namesOf(loaded().parties), namesInOrder(QStringLiteral("AND type = 1")));
    EXPECT_EQ(cubit->partyType(), 1);
}

TEST_F(PartyReportTest, APageIsOneReadWhateverTheNumberOfParties)
{
    for (int n : {3, 60}) {
        SCOPED_TRACE(n);
        while (namesInOrder().size() < n)
            addParty(QStringLiteral("Party %1").arg(namesInOrder().size(), 3, 10, QLatin1Char('0')), 1);
        cubit = getIt().create<PartyReportCubit>();
        const QStringList selects = selectsDuring([&] { waitForTask(cubit->fetchPartyReport()); });
        EXPECT_EQ(selects.size(), 2) << selects.join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(loaded().totalCount, n);
    }
}

TEST_F(PartyReportTest, LedgerFiguresOfEachParty)
{
    const QString kiran = addParty(QStringLiteral("Kiran"), 1, 250.0, 1, at(4, 1));
    const QString vendor = addParty(QStringLiteral("Vendor"), 2);
    const QString bill = sale(2, QStringLiteral("B-1"), kiran, at(4, 2), 1000.0, 180.0);
    sale(3, QStringLiteral("SR-1"), kiran, at(4, 3), 100.0, 18.0, {}, bill);
    sale(1, QStringLiteral("SO-1"), kiran, at(4, 4), 500.0, 0.0);
    payment(1, kiran, at(4, 5), 300.0, QStringLiteral("acc-cash"));
    purchase(2, QStringLiteral("PB-1"), vendor, at(4, 6), 2000.0, 100.0);
    purchase(3, QStringLiteral("PR-1"), vendor, at(4, 7), 200.0, 10.0);
    waitForTask(cubit->fetchPartyReport());
    const auto parties = loaded().parties;
    ASSERT_EQ(parties.size(), 2u);
    struct Figures {
        QString id;
        qint64 transactions;
        double sales;
        double purchases;
    };
    // Sales and purchases net of their returns; the order is a transaction but no sale.
    const std::vector<Figures> expected{{kiran, 5, 1062.0, 0.0}, {vendor, 2, 0.0, 1890.0}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(parties[i].name.toStdString());
        EXPECT_EQ(parties[i].id, expected[i].id);
        EXPECT_EQ(parties[i].totalTransactions, expected[i].transactions);
        EXPECT_EQ(parties[i].totalTransactions,
                  database->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM transactions t JOIN transaction_types tt "
                                                        "ON tt.id = t.transaction_type_id WHERE t.party_id = ? AND t.deleted_at IS NULL"),
                                         {db::toSql(expected[i].id)})
                      .front()
                      .readInt(QStringLiteral("n")));
        EXPECT_DOUBLE_EQ(parties[i].totalSales, expected[i].sales);
        EXPECT_DOUBLE_EQ(parties[i].totalPurchases, expected[i].purchases);
        EXPECT_DOUBLE_EQ(parties[i].totalBalance * (parties[i].typeOfBalance == 1 ? 1 : -1), storedBalance(expected[i].id));
    }
}

TEST_F(PartyReportTest, SearchTextIsTakenLiterally)
{
    addParty(QStringLiteral("50% Discount Store"), 1);
    addParty(QStringLiteral("A_B Traders"), 1);
    addParty(QStringLiteral("AxB Traders"), 1);
    const QString priya = addParty(QStringLiteral("Priya"), 2, 0.0, 1, std::nullopt, QStringLiteral("27AAAPL1234C1ZV"),
                                   QStringLiteral("Priya Textiles"));
    auto stored = *repo<PartyRepository>()->getById(priya);
    stored.mobileNo = QStringLiteral("9876543210");
    repo<PartyRepository>()->upsert(stored);
    struct Search {
        const char* text;
        QStringList names;
    };
    const std::vector<Search> searches{
        {"", {QStringLiteral("50% Discount Store"), QStringLiteral("A_B Traders"), QStringLiteral("AxB Traders"), QStringLiteral("Priya")}},
        {"50%", {QStringLiteral("50% Discount Store")}},
        {"a_b", {QStringLiteral("A_B Traders")}},
        {"textiles", {QStringLiteral("Priya")}},
        {"98765", {QStringLiteral("Priya")}},
        {"27aaapl", {QStringLiteral("Priya")}},
        {"%", {QStringLiteral("50% Discount Store")}},
    };
    for (const Search& s : searches) {
        SCOPED_TRACE(s.text);
        waitForTask(cubit->updateSearchQuery(QString::fromLatin1(s.text)));
        EXPECT_EQ(namesOf(loaded().parties), s.names);
        EXPECT_EQ(loaded().totalCount, s.names.size());
        EXPECT_EQ(loaded().summary.totalParties, s.names.size());
    }
}

TEST_F(PartyReportTest, TheExportHasEveryPartyOfTheLoadedFilter)
{
    writeParties();
    struct Case {
        std::optional<qint64> type;
        qint64 parties;
        QStringList subtitle;
    };
    for (const Case& c : {Case{std::nullopt, 120, {}}, Case{1, 70, {QStringLiteral("Customers")}}, Case{2, 50, {QStringLiteral("Suppliers")}}}) {
        SCOPED_TRACE(c.parties);
        cubit = getIt().create<PartyReportCubit>();
        waitForTask(cubit->fetchPartyReport(c.type));
        waitForTask(cubit->loadMore()); // two pages shown, or all of them
        writer->written.clear();
        waitForTask(cubit->generatePdf(reports::ExportFlags{.isCsv = true}));
        ASSERT_EQ(writer->written.size(), 1u);
        const reports::ReportDocument& doc = writer->written.front().document;
        EXPECT_EQ(writer->written.front().format, reports::ReportFileFormat::csv);
        EXPECT_EQ(doc.stem, QStringLiteral("party_report_"));
        EXPECT_EQ(doc.subtitleLines, c.subtitle);
        ASSERT_EQ(doc.tables.size(), 1u);
        EXPECT_EQ(qint64(doc.tables.front().rows.size()), c.parties);
        EXPECT_EQ(doc.summary.front().second.toLongLong(), c.parties);
    }
}

TEST_F(PartyReportTest, AnUnknownPartyTypeIsRefusedBeforeAnyRead)
{
    const QStringList selects = selectsDuring([&] { waitForTask(cubit->fetchPartyReport(3)); });
    EXPECT_TRUE(selects.isEmpty()) << selects.join(QStringLiteral("\n")).toStdString();
    const auto* error = std::get_if<PartyReportError>(&cubit->state());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message, QStringLiteral("Unknown party type. Choose customers, suppliers or all parties."));
}

} // namespace
