// The figures of the four point-of-sale day reports on a busy day worked out by hand, checked
// against plain SQL over the same file, the day's bounds, the chosen counter and the query plans.
#include "pos_report_fixture.h"

#include <QRegularExpression>

#include <algorithm>
#include <tuple>

using namespace pos_report_test;

namespace {

QString text(const QVariantMap& row, const char* key)
{
    return row.value(QString::fromLatin1(key)).toString();
}
double real(const QVariantMap& row, const char* key)
{
    return row.value(QString::fromLatin1(key)).toDouble();
}

} // namespace

class PosReportFiguresTest : public PosReportTest {
protected:
    std::vector<QVariantMap> counters(const QDateTime& day, std::optional<QString> terminal = std::nullopt)
    {
        auto holder = getIt().create<CounterWiseSalesReportCubit>();
        if (terminal)
            waitForTask(holder->updateTerminal(terminal));
        waitForTask(holder->updateDate(day));
        const auto* loaded = std::get_if<CounterWiseSalesReportLoaded>(&holder->state());
        EXPECT_TRUE(loaded) << errorOf(holder->state());
        return loaded ? loaded->data : std::vector<QVariantMap>{};
    }
    QVariantMap summary(const QDateTime& day)
    {
        auto holder = getIt().create<DailySalesReportCubit>();
        waitForTask(holder->updateDate(day));
        const auto* loaded = std::get_if<DailySalesReportLoaded>(&holder->state());
        EXPECT_TRUE(loaded) << errorOf(holder->state());
        return loaded ? loaded->data : QVariantMap{};
    }
    std::vector<QVariantMap> taxRows(const QDateTime& day)
    {
        auto holder = getIt().create<TaxSummaryReportCubit>();
        waitForTask(holder->updateDate(day));
        const auto* loaded = std::get_if<TaxSummaryReportLoaded>(&holder->state());
        EXPECT_TRUE(loaded) << errorOf(holder->state());
        return loaded ? loaded->data : std::vector<QVariantMap>{};
    }
    std::vector<QVariantMap> entries(const QDateTime& day)
    {
        auto holder = getIt().create<PaymentModeReportCubit>();
        waitForTask(holder->updateDate(day));
        const auto* loaded = std::get_if<PaymentModeReportLoaded>(&holder->state());
        EXPECT_TRUE(loaded) << errorOf(holder->state());
        return loaded ? loaded->data : std::vector<QVariantMap>{};
    }
    template <typename State>
    static std::string errorOf(const State& state)
    {
        std::string out = "state index " + std::to_string(state.index());
        std::visit(
            [&](const auto& s) {
                if constexpr (requires { s.message; })
                    out += ": " + s.message.toStdString();
            },
            state);
        return out;
    }

    // Plain SQL over the file, with the day's bounds as epoch seconds.
    double sql(const QString& statement, const QDate& day, std::vector<db::SqlValue> more = {})
    {
        std::vector<db::SqlValue> args = more;
        args.push_back(qint64(QDateTime(day, QTime(0, 0)).toSecsSinceEpoch()));
        args.push_back(qint64(QDateTime(day.addDays(1), QTime(0, 0)).toSecsSinceEpoch()));
        return scalar(statement, args);
    }
};

// Every figure of the busy day, worked by hand from the bills in the fixture's table.
TEST_F(PosReportFiguresTest, TheBusyDayToThePaisa)
{
    const QDateTime day = at(QTime(15, 0));

    // Counters in the order of their first sale; bills are sales, the return is T1's refund, the
    // deleted bill, the ordinary bill, the firm's bill and the other days' bills are left out.
    struct Counter {
        const char* id;
        const char* name;
        const char* location;
        const char* cashier;
        qint64 bills;
        double sales, discounts, tax, refunds;
    };
    const std::vector<Counter> expectedCounters = {
        {"T1", "Counter 1", "Front Desk", "Ravi", 2, 1014.00, 50.00, 64.00, 118.00},
        {"T2", "Counter 2", "", "Meena", 1, 336.00, 0.00, 36.00, 0.00},
        {"", "Terminal", "", "Ravi", 1, 150.00, 0.00, 0.00, 0.00},
    };
    const auto rows = counters(day);
    ASSERT_EQ(rows.size(), expectedCounters.size()) << describe(rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Counter& e = expectedCounters[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(text(rows[i], "counterId"), QString::fromLatin1(e.id));
        EXPECT_EQ(text(rows[i], "counterName"), QString::fromLatin1(e.name));
        EXPECT_EQ(text(rows[i], "counterLocation"), QString::fromLatin1(e.location));
        EXPECT_EQ(text(rows[i], "cashierName"), QString::fromLatin1(e.cashier));
        EXPECT_EQ(rows[i].value("totalBills").toLongLong(), e.bills);
        EXPECT_DOUBLE_EQ(real(rows[i], "totalSalesAmount"), e.sales);
        EXPECT_DOUBLE_EQ(real(rows[i], "discounts"), e.discounts);
        EXPECT_DOUBLE_EQ(real(rows[i], "taxAmount"), e.tax);
        EXPECT_DOUBLE_EQ(real(rows[i], "refunds"), e.refunds);
        EXPECT_EQ(rows[i].value("date").toDateTime(), day);
    }

    // The day's summary over the company and its firm: POS-1, POS-2, POS-3, POS-4 and F-1.
    // Gross adds the discount back to what was paid (564 + 500 + 336 + 150 + 250); the items are
    // the summed quantities of the bills' live lines (3.5 + 1 + 3 + 2 + 1); the return is a refund.
    const QVariantMap s = summary(day);
    EXPECT_EQ(s.value("totalBills").toLongLong(), 5);
    EXPECT_DOUBLE_EQ(s.value("totalItemsSold").toDouble(), 10.5);
    struct Figure {
        const char* key;
        double value;
    };
    for (const Figure& f : {Figure{"grossSales", 1800.00}, Figure{"discounts", 50.00}, Figure{"netSales", 1750.00},
                            Figure{"taxAmount", 100.00}, Figure{"returns", 118.00}, Figure{"finalSalesTotal", 1750.00},
                            Figure{"openingCash", 0.00}, Figure{"closingCash", 1750.00}}) {
        SCOPED_TRACE(f.key);
        EXPECT_DOUBLE_EQ(s.value(QString::fromLatin1(f.key)).toDouble(), f.value);
    }

    // One row per bill in bill order; POS-3's removed 18 % line counts nowhere; POS-4's two 0 %
    // lines tie and the earlier one (no tax group) names the type.
    struct Bill {
        QTime time;
        const char* number;
        double amount;
        const char* type;
        double rate, tax, exempt, total;
    };
    const std::vector<Bill> expectedBills = {
        {QTime(9, 30), "POS-1", 564.00, "GST@18%", 18, 64.00, 0.00, 564.00},
        {QTime(11, 0), "POS-2", 450.00, "GST", 0, 0.00, 450.00, 450.00},
        {QTime(12, 15), "POS-3", 336.00, "GST@12%", 12, 36.00, 0.00, 336.00},
        {QTime(23, 59, 59), "POS-4", 150.00, "GST", 0, 0.00, 150.00, 150.00},
    };
    const auto bills = taxRows(day);
    ASSERT_EQ(bills.size(), expectedBills.size()) << describe(bills);
    for (std::size_t i = 0; i < bills.size(); ++i) {
        const Bill& e = expectedBills[i];
        SCOPED_TRACE(e.number);
        EXPECT_EQ(bills[i].value("date").toDateTime(), at(e.time));
        EXPECT_EQ(text(bills[i], "billNumber"), QString::fromLatin1(e.number));
        EXPECT_DOUBLE_EQ(real(bills[i], "billAmount"), e.amount);
        EXPECT_EQ(text(bills[i], "taxType"), QString::fromLatin1(e.type));
        EXPECT_DOUBLE_EQ(real(bills[i], "taxRate"), e.rate);
        EXPECT_DOUBLE_EQ(real(bills[i], "taxAmountCollected"), e.tax);
        EXPECT_DOUBLE_EQ(real(bills[i], "exemptSalesAmount"), e.exempt);
        EXPECT_DOUBLE_EQ(real(bills[i], "totalSalesIncludingTax"), e.total);
    }

    // One row per account entry, newest first: the mode is how the money moved (the refund paid
    // out in cash is cash), POS-1's two cash lines are one entry, the split bill has one entry per
    // account, the payment in without a document is listed, the ordinary bill is not.
    struct Entry {
        QTime time;
        const char* mode;
        const char* account;
        const char* reference;
        qint64 type;
        double amount, collected, refund;
        bool pos;
        const char* orderNo;
    };
    std::vector<Entry> expectedEntries = {
        {QTime(23, 59, 59), "Cash", "acc-cash", "POS-4", 1, 150, 150, 0, true, "POS-4"},
        {QTime(16, 0), "Cash", "acc-cash", "POS-R1", 2, 118, 0, 118, true, "POS-R1"},
        {QTime(14, 0), "Cash", "acc-cash", "RCPT-9", 1, 300, 300, 0, false, nullptr},
        {QTime(12, 15), "UPI", "acc-bank", "UPI-88", 1, 136, 136, 0, true, "POS-3"},
        {QTime(12, 15), "Cash", "acc-cash", "POS-3", 1, 200, 200, 0, true, "POS-3"},
        {QTime(11, 0), "UPI", "acc-bank", "UPI-77", 1, 450, 450, 0, true, "POS-2"},
        {QTime(9, 30), "Cash", "acc-cash", "POS-1", 1, 564, 564, 0, true, "POS-1"},
    };
    auto got = entries(day);
    ASSERT_EQ(got.size(), expectedEntries.size()) << describe(got);
    for (std::size_t i = 1; i < got.size(); ++i)
        EXPECT_GE(got[i - 1].value("date").toDateTime(), got[i].value("date").toDateTime());
    // Entries of one moment by account for the comparison.
    std::stable_sort(got.begin(), got.end(), [](const QVariantMap& a, const QVariantMap& b) {
        return std::make_tuple(b.value("date").toDateTime(), a.value("accountId").toString())
               < std::make_tuple(a.value("date").toDateTime(), b.value("accountId").toString());
    });
    for (std::size_t i = 0; i < got.size(); ++i) {
        const Entry& e = expectedEntries[i];
        SCOPED_TRACE(e.reference);
        EXPECT_EQ(got[i].value("date").toDateTime(), at(e.time));
        EXPECT_EQ(text(got[i], "paymentMode"), QString::fromLatin1(e.mode));
        EXPECT_EQ(text(got[i], "accountId"), QString::fromLatin1(e.account));
        EXPECT_EQ(text(got[i], "accountName"), QString::fromLatin1(e.account));
        EXPECT_EQ(text(got[i], "referenceId"), QString::fromLatin1(e.reference));
        EXPECT_EQ(got[i].value("type").toLongLong(), e.type);
        EXPECT_DOUBLE_EQ(real(got[i], "amount"), e.amount);
        EXPECT_DOUBLE_EQ(real(got[i], "totalCollected"), e.collected);
        EXPECT_DOUBLE_EQ(real(got[i], "refundAmount"), e.refund);
        EXPECT_EQ(got[i].value("isPosEntry").toBool(), e.pos);
        if (e.orderNo)
            EXPECT_EQ(text(got[i], "saleOrderNo"), QString::fromLatin1(e.orderNo));
        else
            EXPECT_TRUE(got[i].value("saleOrderNo").isNull());
        EXPECT_FALSE(text(got[i], "transactionId").isEmpty());
    }
}

// The totals and counts of every report equal what plain SQL over the file finds.
TEST_F(PosReportFiguresTest, TotalsEqualPlainSql)
{
    const QDateTime day = at(QTime(8, 0));
    const QString posBills = QStringLiteral("FROM sales WHERE company_id = ? AND is_pos_entry = 1 AND type = 2 AND deleted_at IS NULL "
                                            "AND order_date >= ? AND order_date < ?");
    const QString posReturns = QString(posBills).replace(QStringLiteral("type = 2"), QStringLiteral("type = 3"));
    const std::vector<db::SqlValue> company{db::toSql(kCompany)};

    double bills = 0, sales = 0, discounts = 0, tax = 0, refunds = 0;
    for (const auto& r : counters(day)) {
        bills += r.value("totalBills").toDouble();
        sales += real(r, "totalSalesAmount");
        discounts += real(r, "discounts");
        tax += real(r, "taxAmount");
        refunds += real(r, "refunds");
    }
    EXPECT_DOUBLE_EQ(bills, sql(QStringLiteral("SELECT COUNT(*) ") + posBills, kDay, company));
    EXPECT_NEAR(sales, sql(QStringLiteral("SELECT SUM(total_amount) ") + posBills, kDay, company), 0.005);
    EXPECT_NEAR(discounts, sql(QStringLiteral("SELECT SUM(total_discount) ") + posBills, kDay, company), 0.005);
    EXPECT_NEAR(tax, sql(QStringLiteral("SELECT SUM(total_tax) ") + posBills, kDay, company), 0.005);
    EXPECT_NEAR(refunds, sql(QStringLiteral("SELECT SUM(total_amount_with_tax) ") + posReturns, kDay, company), 0.005);

    const QString withFirms = QString(posBills).replace(QStringLiteral("company_id = ?"), QStringLiteral("company_id IN (?, ?)"));
    const std::vector<db::SqlValue> both{db::toSql(kCompany), db::toSql(kFirm)};
    const QVariantMap s = summary(day);
    EXPECT_DOUBLE_EQ(s.value("totalBills").toDouble(), sql(QStringLiteral("SELECT COUNT(*) ") + withFirms, kDay, both));
    EXPECT_NEAR(s.value("finalSalesTotal").toDouble(), sql(QStringLiteral("SELECT SUM(total_amount_with_tax) ") + withFirms, kDay, both), 0.005);
    EXPECT_NEAR(s.value("totalItemsSold").toDouble(),
                sql(QStringLiteral("SELECT SUM(quantity) FROM sale_items WHERE deleted_at IS NULL AND sale_id IN (SELECT id ") + withFirms
                        + QStringLiteral(")"),
                    kDay, both),
                0.0005);

    const auto billRows = taxRows(day);
    double collected = 0;
    for (const auto& r : billRows)
        collected += real(r, "taxAmountCollected");
    const QString liveLines = QStringLiteral("FROM sale_items WHERE deleted_at IS NULL AND sale_id IN (SELECT id ") + posBills + QStringLiteral(")");
    EXPECT_EQ(double(billRows.size()), sql(QStringLiteral("SELECT COUNT(DISTINCT sale_id) ") + liveLines, kDay, company));
    EXPECT_NEAR(collected, sql(QStringLiteral("SELECT SUM(total_tax) ") + liveLines, kDay, company), 0.005);

    // Entries on the company's accounts whose transaction is a live POS sale's or has no sale.
    const QString dayEntries = QStringLiteral(
        "FROM account_transactions e WHERE e.deleted_at IS NULL AND e.date >= ? AND e.date < ? "
        "AND e.account_id IN (SELECT id FROM accounts WHERE company_id = ? AND deleted_at IS NULL) "
        "AND e.transaction_id IN (SELECT id FROM transactions WHERE deleted_at IS NULL AND (sale_id IS NULL "
        "OR sale_id IN (SELECT id FROM sales WHERE is_pos_entry = 1 AND deleted_at IS NULL)))");
    const qint64 start = QDateTime(kDay, QTime(0, 0)).toSecsSinceEpoch();
    const qint64 end = QDateTime(kDay.addDays(1), QTime(0, 0)).toSecsSinceEpoch();
    const auto entryRows = entries(day);
    double in = 0, out = 0;
    for (const auto& r : entryRows)
        (r.value("type").toLongLong() == 1 ? in : out) += real(r, "amount");
    EXPECT_EQ(double(entryRows.size()), scalar(QStringLiteral("SELECT COUNT(*) ") + dayEntries, {start, end, db::toSql(kCompany)}));
    EXPECT_NEAR(in, scalar(QStringLiteral("SELECT SUM(amount) ") + dayEntries + QStringLiteral(" AND e.type = 1"), {start, end, db::toSql(kCompany)}),
                0.005);
    EXPECT_NEAR(out, scalar(QStringLiteral("SELECT SUM(amount) ") + dayEntries + QStringLiteral(" AND e.type = 2"), {start, end, db::toSql(kCompany)}),
                0.005);
}

// Only the local calendar day of the chosen moment counts: a bill at 23:59:59 belongs to its day,
// one at 00:00:00 to the next.
TEST_F(PosReportFiguresTest, TheDayIsTheLocalCalendarDay)
{
    struct Case {
        const char* name;
        QDateTime chosen;
        qint64 bills;      // counter-wise, all counters
        double sales;      // counter-wise, all counters
        qint64 taxRows;    // tax summary
        qint64 entries;    // payment mode
        double final;      // daily summary
    } cases[] = {
        {"the day before, late", at(QTime(23, 30), -1), 1, 70, 1, 1, 70},
        {"the busy day, first second", at(QTime(0, 0)), 4, 1500, 4, 7, 1750},
        {"the busy day, last second", at(QTime(23, 59, 59)), 4, 1500, 4, 7, 1750},
        {"the busy day given in UTC (still the day before there)", at(QTime(2, 0)).toUTC(), 4, 1500, 4, 7, 1750},
        {"the next day, midnight", at(QTime(0, 0), 1), 1, 300, 1, 1, 300},
        {"a day without sales", at(QTime(12, 0), 5), 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double bills = 0, sales = 0;
        for (const auto& r : counters(c.chosen)) {
            bills += r.value("totalBills").toDouble();
            sales += real(r, "totalSalesAmount");
        }
        EXPECT_EQ(bills, double(c.bills));
        EXPECT_DOUBLE_EQ(sales, c.sales);
        EXPECT_EQ(qint64(taxRows(c.chosen).size()), c.taxRows);
        EXPECT_EQ(qint64(entries(c.chosen).size()), c.entries);
        EXPECT_DOUBLE_EQ(summary(c.chosen).value("finalSalesTotal").toDouble(), c.final);
    }
}

// A chosen counter lists only itself; none (or the empty id) lists every counter; a counter of
// another company, or one that does not exist, is refused before any sale is read.
TEST_F(PosReportFiguresTest, TheChosenCounter)
{
    struct Case {
        const char* name;
        std::optional<QString> terminal;
        QStringList ids;       // the counters listed
        bool refused;
    } cases[] = {
        {"every counter", std::nullopt, {"T1", "T2", ""}, false},
        {"the empty id", QString(), {"T1", "T2", ""}, false},
        {"counter 1", QStringLiteral("T1"), {"T1"}, false},
        {"counter 2", QStringLiteral("T2"), {"T2"}, false},
        {"another company's counter", QStringLiteral("T9"), {}, true},
        {"no such counter", QStringLiteral("T404"), {}, true},
        {"a wildcard", QStringLiteral("%"), {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto holder = getIt().create<CounterWiseSalesReportCubit>();
        waitForTask(holder->updateDate(at(QTime(12, 0))));
        const QStringList statements = selectsOf([&] { waitForTask(holder->updateTerminal(c.terminal)); });
        if (c.refused) {
            const auto* error = std::get_if<CounterWiseSalesReportError>(&holder->state());
            ASSERT_TRUE(error);
            EXPECT_EQ(error->message, reports::notOfCompanyText());
            for (const QString& s : statements)
                EXPECT_FALSE(s.contains(QStringLiteral("FROM sales"))) << s.toStdString();
            continue;
        }
        const auto* loaded = std::get_if<CounterWiseSalesReportLoaded>(&holder->state());
        ASSERT_TRUE(loaded);
        QStringList ids;
        for (const auto& r : loaded->data)
            ids << text(r, "counterId");
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(loaded->terminalId, c.terminal && !c.terminal->isEmpty() ? c.terminal : std::nullopt);
    }
}

// Each report is one statement over the day's rows (the counter check one more); none reads a
// large table from end to end, and none sorts but the payments' newest-first order.
TEST_F(PosReportFiguresTest, OneIndexedStatementPerReport)
{
    const QStringList large{QStringLiteral("sales"), QStringLiteral("sale_items"), QStringLiteral("transactions"),
                            QStringLiteral("transaction_payments"), QStringLiteral("account_transactions")};
    // The names the plans use for them.
    const QStringList scanned = large + QStringList{QStringLiteral("s"), QStringLiteral("si"), QStringLiteral("t"),
                                                    QStringLiteral("p"), QStringLiteral("e")};
    static const QRegularExpression scan(QStringLiteral("^SCAN (\\w+)( AS \\w+)?$"));
    struct Case {
        const char* name;
        std::function<void()> load;
        int statements;
        // A line the plan must hold (the payment lines are found by transaction and account, not
        // by the account alone, which holds every payment of the till).
        const char* mustUse = nullptr;
        // Sorts and temporary tables allowed (the payments' newest-first order over several
        // accounts is the one sort); the others read in index order.
        int sorts = 0;
    };
    auto counter = getIt().create<CounterWiseSalesReportCubit>();
    auto daily = getIt().create<DailySalesReportCubit>();
    auto tax = getIt().create<TaxSummaryReportCubit>();
    auto payments = getIt().create<PaymentModeReportCubit>();
    const QDateTime day = at(QTime(12, 0));
    const std::vector<Case> cases = {
        {"counter-wise", [&] { waitForTask(counter->updateDate(day)); }, 1},
        {"counter-wise, one counter", [&] { waitForTask(counter->updateTerminal(QStringLiteral("T1"))); }, 2},
        {"daily summary", [&] { waitForTask(daily->updateDate(day)); }, 1},
        {"tax summary", [&] { waitForTask(tax->updateDate(day)); }, 1},
        {"payment mode", [&] { waitForTask(payments->updateDate(day)); }, 1,
         "SEARCH p USING INDEX idx_transaction_payments_transaction_account (transaction_id=? AND account_id=?)", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<QString, std::vector<db::SqlValue>>> seen;
        database->connection().setStatementObserver([&](const QString& sql, const std::vector<db::SqlValue>& args) {
            for (const QString& t : large)
                if (sql.contains(QStringLiteral("FROM ") + t) || sql.contains(QStringLiteral("JOIN ") + t)
                    || sql.contains(QStringLiteral("pos_terminals"))) {
                    seen.emplace_back(sql, args);
                    break;
                }
        });
        c.load();
        database->connection().setStatementObserver({});
        EXPECT_EQ(int(seen.size()), c.statements);
        for (const auto& [sql, args] : seen) {
            QStringList plan;
            for (const auto& row : database->customSelect(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, args)) {
                const QString detail = row.readText(QStringLiteral("detail")).trimmed();
                plan << detail;
                const auto m = scan.match(detail);
                EXPECT_FALSE(m.hasMatch() && scanned.contains(m.captured(1))) << detail.toStdString() << "\n" << sql.toStdString();
            }
            if (c.mustUse)
                EXPECT_TRUE(plan.contains(QString::fromLatin1(c.mustUse))) << plan.join(QLatin1Char('\n')).toStdString();
            EXPECT_LE(int(plan.filter(QStringLiteral("TEMP B-TREE")).size()), c.sorts) << plan.join(QLatin1Char('\n')).toStdString();
        }
    }
}
