/*
 * Runs the list-documents driver command on seeded documents and checks its JSON reply: paging,
 * summary, filters and refusals. The tests seed first, then send JSON requests through one helper
 * that waits for the command's task.
 */
#include "phone_lists_fixture.h"

#include "list_documents_command.h"

namespace {

// The JSON text is the command's single argument. An error thrown inside the task comes out of the
// wait, which the EXPECT_THROW checks rely on.
nlohmann::ordered_json listDocuments(const QString& json)
{
    DeviceCommand c;
    c.name = QStringLiteral("list-documents");
    c.arguments = {json};
    return waitForTask(list_documents_command::run(c));
}

} // namespace

// The driver's phone list: pages of 20 appended, and the summary of the loaded rows as plain SQL
// gives it over the same first rows.
TEST_F(PhoneListTest, TheDriverListsPagesAppendedWithTheSummaryOfTheLoadedRows)
{
    seed(false, 1, 45);
    // Two pages of 20 out of 45 rows load 40 and leave 5, so has_more is true.
    const auto out = listDocuments(QStringLiteral(R"({"kind": "sale_orders", "pages": 2})"));
    ASSERT_TRUE(out["ok"].get<bool>()) << out.dump();
    EXPECT_EQ(out["rows"].size(), 40u);
    EXPECT_EQ(out["pages_loaded"].get<int>(), 2);
    EXPECT_EQ(out["total_count"].get<qint64>(), 45);
    EXPECT_TRUE(out["has_more"].get<bool>());
    const auto [count, total] = firstRows(1, 40, QStringLiteral("total_amount"));
    const auto [count2, balance] = firstRows(1, 40, QStringLiteral("balance_amount"));
    EXPECT_EQ(out["summary"]["count"].get<qint64>(), count);
    EXPECT_NEAR(out["summary"]["total_amount"].get<double>(), total, 1e-6);
    EXPECT_NEAR(out["summary"]["balance"].get<double>(), balance, 1e-6);

    // Nine pages are more than there are: 20, 20 and 5 use up the 45 rows, and asking further is
    // no error.
    const auto all = listDocuments(QStringLiteral(R"({"kind": "sale_orders", "pages": 9})"));
    EXPECT_EQ(all["rows"].size(), 45u);
    EXPECT_FALSE(all["has_more"].get<bool>());
}

TEST_F(PhoneListTest, TheDriverAppliesPeriodsAsWholeDaysAndRefusesBadInput)
{
    seed(false, 4, 60);
    // The request carries its own today, so thisMonth gives 1 to 30 April 2026 whatever the clock
    // says.
    const auto month = listDocuments(QStringLiteral(R"({"kind": "quotations", "period": "thisMonth", "today": "2026-04-10", "status": 3})"));
    ASSERT_TRUE(month["ok"].get<bool>()) << month.dump();
    EXPECT_EQ(month["filters"]["from"], "2026-04-01");
    EXPECT_EQ(month["filters"]["to"], "2026-04-30");
    for (const auto& r : month["rows"]) {
        EXPECT_EQ(r["status"].get<qint64>(), 3);
        EXPECT_EQ(r["date"].get<std::string>().substr(0, 7), "2026-04");
    }
    // Refusals come in two forms: a custom period without its end gets a reply with ok false and a
    // message, while an unknown kind, an unreadable date and broken JSON throw.
    const auto half = listDocuments(QStringLiteral(R"({"kind": "quotations", "period": "custom", "from": "2026-04-01"})"));
    EXPECT_FALSE(half["ok"].get<bool>());
    EXPECT_EQ(half["error"], "Please select both from and to dates");
    EXPECT_THROW(listDocuments(QStringLiteral(R"({"kind": "invoices"})")), DeviceCommandError);
    EXPECT_THROW(listDocuments(QStringLiteral(R"({"kind": "quotations", "from": "1st April"})")), DeviceCommandError);
    EXPECT_THROW(listDocuments(QStringLiteral("not json")), DeviceCommandError);
}
