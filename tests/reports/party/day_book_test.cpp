// The day book of a busy day: every payment against a document, every return, every expense and
// every payment in or out that no document took up, once each, with the day's totals.

#include "party_report_fixture.h"

#include "cubit/reports/day_book_report_cubit.h"

#include <algorithm>
#include <tuple>

namespace {

// One row the day book should show, as a literal to compare with a DayBookTransactionItem. The
// busy day is written through the fixture's own helpers, loaded through a fresh cubit, and then
// compared with a hand-made list of these. `party` is held against displayName(), not partyName,
// and `mode` is nullopt for an entry that moved no account money.
struct Entry {
    QDateTime date;
    const char* voucherType;
    QString voucherNo;
    QString party;
    double moneyIn;
    double moneyOut;
    std::optional<QString> mode;
};

// Tests share one written day: writeBusyDay() has to run before load(), since load() reads what is
// stored at that moment. The party ids and the cubit are members so that they outlive those calls.
class DayBook : public PartyReportsTest {
protected:
    void SetUp() override
    {
        // The fixture comes first because it sets up the database. The prefix row gets a fixed id
        // so that a bill can name it: number "10" with "pre-inv" is shown as "INV-10".
        PartyReportsTest::SetUp();
        auto prefix = PrefixSettingsCompanion::insert(kCompany, 2, QStringLiteral("fy-1"), QStringLiteral("INV-"));
        prefix.id = QStringLiteral("pre-inv");
        database->insert(database->prefixSettings(), prefix);
    }
    void TearDown() override
    {
        // The cubit came out of the locator, so it is dropped before the fixture takes down what
        // it set up.
        cubit.reset();
        PartyReportsTest::TearDown();
    }

    // A time on 15 April 2026, the day under test; an entry of a neighbouring day has to be built
    // apart or shifted with addSecs.
    static QDateTime day(int hour, int minute = 0, int second = 0) { return QDateTime(QDate(2026, 4, 15), QTime(hour, minute, second)); }

    // Saves an expense through its cubit and returns the number it was stored under. The number is
    // looked up by title, so a title may be used only once in a test; a second expense with the
    // same title fails the row count.
    QString addExpense(const QString& title, const QDateTime& when, double amount, qint64 mode, const QString& account)
    {
        auto expenses = std::shared_ptr<ExpenseCubit>(getIt().create<ExpenseCubit>().release());
        ExpenseForm form{.accountId = account, .categoryId = QStringLiteral("cat-rent"), .expenseDate = when, .amount = amount,
                         .paymentMode = mode, .title = title};
        waitForTask(expenses->addExpense(form));
        expenses->close();
        const auto rows = database->customSelect(QStringLiteral("SELECT expense_no FROM expenses WHERE title = ?"), {db::toSql(title)});
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? QString() : rows.front().readText(QStringLiteral("expense_no"));
    }

    // The day of 15 April 2026 and the days around it; the expense's number.
    QString writeBusyDay()
    {
        // The names are chosen for the search test: capitals here are found by "ramesh", and
        // Suresh carries a separate business name, which the book shows in place of his own.
        ramesh = addParty(QStringLiteral("RAMESH TRADERS"), 1);
        suresh = addParty(QStringLiteral("Suresh"), 1, 0.0, 1, std::nullopt, std::nullopt, QStringLiteral("Suresh General Stores"));
        supplier = addParty(QStringLiteral("Mahalaxmi Suppliers"), 2);
        // 1,000 and 180 tax make a bill of 1,180. The 500 in cash with it is the part that enters
        // the book as a "Sale".
        const QString b10 = sale(2, QStringLiteral("10"), ramesh, day(10), 1000.0, 180.0, {pay(1, 500.0, QStringLiteral("acc-cash"), day(10))},
                                 std::nullopt, QStringLiteral("pre-inv"));
        // Sixteen hours before 10:00 is 18:00 on 14 April, so this bill lies outside the day while
        // the payment that settles it lies inside.
        const QString b11 = sale(2, QStringLiteral("11"), suresh, day(10).addSecs(-16 * 3600), 2000.0, 0.0);
        Json links = Json::array();
        // Of the 3,000 received, 2,000 goes to bill 11 and 600 to bill 10, which leaves 400
        // unlinked. Bill 10 is Ramesh's, yet the entry is expected under Suresh, who paid. Both
        // bills must be stored by now, since the links need their ledger ids.
        links.push_back(Json{{"transactionId", ledgerOfSale(b11).toStdString()}, {"amount", 2000.0}});
        links.push_back(Json{{"transactionId", ledgerOfSale(b10).toStdString()}, {"amount", 600.0}});
        payment(1, suresh, day(12), 3000.0, QStringLiteral("acc-bank"), links, std::nullopt, QStringLiteral("PIN-1"));
        payment(1, ramesh, day(13), 250.0, QStringLiteral("acc-cash"), Json::array(), std::nullopt, QStringLiteral("PIN-2"));
        // The return has a blank number of its own and is linked to bill 10, so the book is
        // expected to show it as "INV-10", the number of that bill.
        sale(3, QStringLiteral("  "), ramesh, day(14), 300.0, 0.0, {}, b10);
        purchase(2, QStringLiteral("PB-10"), supplier, day(9), 5000.0, 0.0, {pay(3, 2000.0, QStringLiteral("acc-bank"), day(9))});
        payment(2, supplier, day(16), 1500.0, QStringLiteral("acc-cash"), Json::array(), std::nullopt, QStringLiteral("POUT-1"));
        purchase(3, QStringLiteral("PR-10"), supplier, day(17), 700.0, 0.0);
        // Paid from the bank at 11:30, this is the largest sum of the day, and the only money out
        // that belongs to no party.
        const QString expenseNo = addExpense(QStringLiteral("Shop rent April"), day(11, 30), 8000.0, 2, QStringLiteral("acc-bank"));
        // The day's edges: the last second is in it, the next midnight is not.
        payment(1, ramesh, day(23, 59, 59), 1.0, QStringLiteral("acc-cash"), Json::array(), std::nullopt, QStringLiteral("PIN-3"));
        payment(1, ramesh, QDateTime(QDate(2026, 4, 16), QTime(0, 0)), 99.0, QStringLiteral("acc-cash"), Json::array(), std::nullopt,
                QStringLiteral("PIN-4"));
        // A bill of the day that was deleted leaves nothing.
        const QString b12 = sale(2, QStringLiteral("12"), ramesh, day(15), 111.0, 0.0, {pay(1, 111.0, QStringLiteral("acc-cash"), day(15))});
        // Deleting must succeed: a bill left behind would add an entry and 111 to money in, and
        // its account entry would upset the comparison with accountMoney().
        EXPECT_TRUE(waitForTask(sales().deleteSaleOrder(b12)).has_value());
        return expenseNo;
    }

    // Replaces the cubit, so a reference from an earlier call dangles after the next one. The
    // result points into the cubit's state and is also good only until that state changes.
    const DayBookReportLoaded& load(const QString& search = QString())
    {
        cubit = getIt().create<DayBookReportCubit>();
        // 08:00 is just a moment within the day. The book covers all of it, from midnight to
        // 23:59:59, whatever hour is passed.
        waitForTask(cubit->updateDate(day(8)));
        if (!search.isEmpty())
            waitForTask(cubit->updateSearchQuery(search));
        // Returned when the state is not the loaded one, so that the caller still gets a valid
        // reference and fails on its own checks instead of crashing here.
        static const DayBookReportLoaded empty;
        if (const auto* e = std::get_if<DayBookReportError>(&cubit->state()))
            ADD_FAILURE() << e->message.toStdString();
        const auto* loaded = std::get_if<DayBookReportLoaded>(&cubit->state());
        return loaded ? *loaded : empty;
    }

    // Account money of the day (in: 1, out: 2), straight from the account entries.
    double accountMoney(qint64 type)
    {
        // TOTAL gives 0.0 where SUM would give NULL for no rows, and an aggregate without GROUP BY
        // has exactly one row, so front() is valid. The upper bound is exclusive: 23:59:59 counts,
        // the next midnight does not.
        return database
            ->customSelect(QStringLiteral("SELECT TOTAL(amount) AS v FROM account_transactions WHERE deleted_at IS NULL AND type = ? "
                                          "AND date >= ? AND date < ?"),
                           {db::toSql(type), db::toSql(QDateTime(QDate(2026, 4, 15), QTime(0, 0))),
                            db::toSql(QDateTime(QDate(2026, 4, 16), QTime(0, 0)))})
            .front()
            .readReal(QStringLiteral("v"));
    }

    QString ramesh, suresh, supplier;
    std::unique_ptr<DayBookReportCubit> cubit;
};

// The group goes by the kind of voucher, not by the direction of the money: a sale return pays 300
// out and still stands in the first group, while a purchase return brings 700 in and stands in the
// second.
bool moneyInGroup(const QString& voucherType)
{
    return voucherType == QLatin1String("Sale") || voucherType == QLatin1String("Sale Return") || voucherType == QLatin1String("Payment In");
}

TEST_F(DayBook, EveryMoneyMovementOfTheDayOnce)
{
    const QString expenseNo = writeBusyDay();
    const DayBookReportLoaded& loaded = load();
    const DayBookReport& report = loaded.report;
    // Payments show the name of the account they went through. The expense, though paid from the
    // same bank account, is expected to show "Bank".
    const QString bank = QStringLiteral("HDFC Current");
    const QString cash = QStringLiteral("Cash");
    std::vector<Entry> expected{
        {day(23, 59, 59), "Payment In", QStringLiteral("PIN-3"), QStringLiteral("RAMESH TRADERS"), 1.0, 0.0, cash},
        {day(14), "Sale Return", QStringLiteral("INV-10"), QStringLiteral("RAMESH TRADERS"), 0.0, 300.0, std::nullopt},
        // A payment in on account, taken up by no document.
        {day(13), "Payment In", QStringLiteral("PIN-2"), QStringLiteral("RAMESH TRADERS"), 250.0, 0.0, cash},
        // One payment in linked to two bills: one entry under its receipt number, not one "Sale"
        // entry per bill it settled.
        {day(12), "Payment In", QStringLiteral("PIN-1"), QStringLiteral("Suresh General Stores"), 3000.0, 0.0, bank},
        {day(10), "Sale", QStringLiteral("INV-10"), QStringLiteral("RAMESH TRADERS"), 500.0, 0.0, cash},
        {day(17), "Purchase Return", QStringLiteral("PR-10"), QStringLiteral("Mahalaxmi Suppliers"), 700.0, 0.0, std::nullopt},
        {day(16), "Payment Out", QStringLiteral("POUT-1"), QStringLiteral("Mahalaxmi Suppliers"), 0.0, 1500.0, cash},
        {day(11, 30), "Expense", expenseNo, QStringLiteral("Shop Rent"), 0.0, 8000.0, QStringLiteral("Bank")},
        {day(9), "Purchase", QStringLiteral("PB-10"), QStringLiteral("Mahalaxmi Suppliers"), 0.0, 2000.0, bank},
    };
    // Stops the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(report.entries.size(), expected.size());
    // Money in first, then money out, each newest first (equal times in any order).
    auto key = [](const QDateTime& d, const QString& type, const QString& no, double in) {
        // false sorts before true, so the money-in group leads, and the negated seconds put the
        // newest first. Type, number and amount only break ties, which makes entries of the same
        // second line up in both lists.
        return std::make_tuple(!moneyInGroup(type), -d.toSecsSinceEpoch(), type, no, in);
    };
    // Order is checked on the report as delivered, by neighbouring pairs, before the copy below is
    // sorted; sorting first would hide a wrong order.
    for (std::size_t i = 1; i < report.entries.size(); ++i) {
        const auto& a = report.entries[i - 1];
        const auto& b = report.entries[i];
        EXPECT_LE(std::make_tuple(!moneyInGroup(a.voucherType), -a.date.toSecsSinceEpoch()),
                  std::make_tuple(!moneyInGroup(b.voucherType), -b.date.toSecsSinceEpoch()))
            << "entry " << i;
    }
    std::vector<DayBookTransactionItem> got = report.entries;
    std::sort(got.begin(), got.end(), [&](const auto& a, const auto& b) {
        return key(a.date, a.voucherType, a.voucherNo, a.moneyIn) < key(b.date, b.voucherType, b.voucherNo, b.moneyIn);
    });
    std::sort(expected.begin(), expected.end(), [&](const Entry& a, const Entry& b) {
        return key(a.date, QString::fromLatin1(a.voucherType), a.voucherNo, a.moneyIn)
               < key(b.date, QString::fromLatin1(b.voucherType), b.voucherNo, b.moneyIn);
    });
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(testing::Message() << expected[i].voucherType << " " << expected[i].voucherNo.toStdString());
        EXPECT_EQ(got[i].date, expected[i].date);
        EXPECT_EQ(got[i].voucherType, QString::fromLatin1(expected[i].voucherType));
        EXPECT_EQ(got[i].voucherNo, expected[i].voucherNo);
        EXPECT_EQ(got[i].displayName(), expected[i].party);
        EXPECT_DOUBLE_EQ(got[i].moneyIn, expected[i].moneyIn);
        EXPECT_DOUBLE_EQ(got[i].moneyOut, expected[i].moneyOut);
        EXPECT_EQ(got[i].paymentMode, expected[i].mode);
    }
    // The expense goes by its title; its category stands as its business name.
    const auto expense = std::find_if(got.begin(), got.end(), [](const auto& e) { return e.voucherType == QLatin1String("Expense"); });
    // The iterator is dereferenced next, so a missing expense has to end the test here.
    ASSERT_NE(expense, got.end());
    EXPECT_EQ(expense->partyName, QStringLiteral("Shop rent April"));
    // The bill paid at billing still has 80 open after the cash and the link; the payment in
    // shows its whole amount, and in its balance the 400 no bill took up.
    for (const auto& e : got) {
        if (e.voucherType == QLatin1String("Sale") && e.voucherNo == QLatin1String("INV-10")) {
            // 1,000 + 180 = 1,180 billed; less 500 in cash and 600 from PIN-1, 80 stays open. Here
            // totalAmount is that open rest, not the sum of the bill.
            EXPECT_DOUBLE_EQ(e.billAmount, 1180.0);
            EXPECT_DOUBLE_EQ(e.totalAmount, 80.0);
        }
        if (e.voucherNo == QLatin1String("PIN-1")) {
            EXPECT_DOUBLE_EQ(e.billAmount, 3000.0);
            EXPECT_DOUBLE_EQ(e.totalAmount, 400.0);
        }
    }

    // In: 1 + 250 + 3,000 + 500 + 700 = 4,451. Out: 300 + 1,500 + 8,000 + 2,000 = 11,800. The
    // total is in less out, so it is negative here.
    EXPECT_DOUBLE_EQ(report.totalMoneyIn, 4451.0);
    EXPECT_DOUBLE_EQ(report.totalMoneyOut, 11800.0);
    EXPECT_DOUBLE_EQ(report.totalAmount, -7349.0);
    // Payments alone: 500 + 3,000 + 250 + 1. The side total adds the return to them, 3,751 + 300 =
    // 4,051, and does not subtract it.
    EXPECT_DOUBLE_EQ(report.salePaymentTotal, 3751.0);
    EXPECT_DOUBLE_EQ(report.saleReturnTotal, 300.0);
    EXPECT_DOUBLE_EQ(report.saleSideTotal, 4051.0);
    // The expense counts on the purchase side: 2,000 + 1,500 + 8,000 = 11,500, and with the return
    // of 700 the side comes to 12,200.
    EXPECT_DOUBLE_EQ(report.purchasePaymentTotal, 11500.0);
    EXPECT_DOUBLE_EQ(report.purchaseReturnTotal, 700.0);
    EXPECT_DOUBLE_EQ(report.purchaseSideTotal, 12200.0);
    // Returns were not refunded, so the payments are exactly the day's account money.
    EXPECT_DOUBLE_EQ(report.salePaymentTotal, accountMoney(1));
    // A second source for the same figure: the account entries are summed by SQL, without going
    // through the report.
    EXPECT_DOUBLE_EQ(report.purchasePaymentTotal, accountMoney(2));
}

TEST_F(DayBook, SearchNarrowsTheEntriesAndTheirTotalsOnly)
{
    writeBusyDay();
    struct Search {
        const char* text;
        std::size_t entries;
        double moneyIn;
        double moneyOut;
    };
    // The counts and sums follow from the nine entries. For "ramesh" they are 500 + 250 + 1 = 751
    // in and the 300 returned out. As a wildcard, "PIN-%" would find three receipts.
    const std::vector<Search> searches{
        {"", 9, 4451.0, 11800.0},
        {"  ramesh  ", 4, 751.0, 300.0},          // the party's name in capitals, the text trimmed
        {"general stores", 1, 3000.0, 0.0},       // the business name
        {"inv-10", 2, 500.0, 300.0},              // the number with its prefix
        {"pin-1", 1, 3000.0, 0.0},                // a payment by its receipt number
        {"shop rent", 1, 0.0, 8000.0},            // an expense's category
        {"PIN-%", 0, 0.0, 0.0},                   // taken literally
        {"P_B", 0, 0.0, 0.0},
    };
    for (const Search& s : searches) {
        SCOPED_TRACE(s.text);
        // The empty text skips updateSearchQuery() in load(), so the first case is the plain day.
        const DayBookReportLoaded& loaded = load(QString::fromLatin1(s.text));
        EXPECT_EQ(loaded.searchQuery, QString::fromLatin1(s.text).trimmed());
        EXPECT_EQ(loaded.report.entries.size(), s.entries);
        // The report's entries are already narrowed, so the filtered list must have the same
        // length.
        EXPECT_EQ(loaded.filteredTransactions().size(), s.entries);
        EXPECT_DOUBLE_EQ(loaded.report.totalMoneyIn, s.moneyIn);
        EXPECT_DOUBLE_EQ(loaded.report.totalMoneyOut, s.moneyOut);
        EXPECT_DOUBLE_EQ(loaded.report.totalAmount, s.moneyIn - s.moneyOut);
        // The per-kind totals are the whole day's.
        EXPECT_DOUBLE_EQ(loaded.report.salePaymentTotal, 3751.0);
        EXPECT_DOUBLE_EQ(loaded.report.purchaseSideTotal, 12200.0);
    }
}

TEST_F(DayBook, SearchReadsAgainWithoutALoadingStateAndTheExportIsTheLoadedDay)
{
    writeBusyDay();
    load();
    // Recording starts after the first load, so only the states that the search emits are seen.
    const auto seen = record(*cubit);
    waitForTask(cubit->updateSearchQuery(QStringLiteral("mahalaxmi")));
    // Exactly one state, the loaded one. The index is taken from a sample value, so it stays right
    // if the variant's alternatives are reordered.
    EXPECT_EQ(*seen, (std::vector<int>{int(DayBookReportState(DayBookReportLoaded{}).index())}));

    ui.toasts.clear();
    // Default flags give a PDF. The search for "mahalaxmi" is still in force, so the table holds
    // only its three entries.
    waitForTask(cubit->generateExport(reports::ExportFlags{}));
    ASSERT_EQ(writer->written.size(), 1u);
    const reports::ReportDocument& doc = writer->written.front().document;
    EXPECT_EQ(doc.stem, QStringLiteral("day_book_report_"));
    EXPECT_EQ(doc.from, QDateTime(QDate(2026, 4, 15), QTime(0, 0)));
    EXPECT_EQ(doc.to, QDateTime(QDate(2026, 4, 15), QTime(23, 59, 59)));
    ASSERT_EQ(doc.tables.size(), 1u);
    EXPECT_EQ(doc.tables.front().rows.size(), 3u); // the supplier's bill payment, payment out and return
    // Finds a summary value by its label. A missing label fails the test and yields 0.
    const auto summary = [&](const QString& name) {
        for (const auto& [label, value] : doc.summary)
            if (label == name)
                return value.toDouble();
        ADD_FAILURE() << "no " << name.toStdString();
        return 0.0;
    };
    // In is the return of 700 and out is 2,000 + 1,500, both narrowed by the search; the sale side
    // keeps the whole day's 4,051.
    EXPECT_DOUBLE_EQ(summary(QStringLiteral("Total Money In")), 700.0);
    EXPECT_DOUBLE_EQ(summary(QStringLiteral("Total Money Out")), 3500.0);
    EXPECT_DOUBLE_EQ(summary(QStringLiteral("Sale Side Total")), 4051.0);
    ASSERT_EQ(ui.toasts.size(), 1u);
    EXPECT_FALSE(ui.toasts.front().error);
    EXPECT_EQ(ui.toasts.front().message, QStringLiteral("PDF generated successfully"));

    // Before anything is loaded there is nothing to write.
    auto fresh = getIt().create<DayBookReportCubit>();
    ui.toasts.clear();
    waitForTask(fresh->generateExport(reports::ExportFlags{.isXlsx = true}));
    // Still the one document from the export above: the cubit without a loaded day wrote nothing
    // and only showed a toast.
    EXPECT_EQ(writer->written.size(), 1u);
    ASSERT_EQ(ui.toasts.size(), 1u);
    EXPECT_EQ(ui.toasts.front().message, QStringLiteral("No data available to generate report"));
}

} // namespace
