/*
 * Drives the expense and expense category holders against the real database and checks what their
 * calls leave behind: rows, account balances, queued sync bodies and activity log entries. A test
 * waits for the holder's task to finish, then reads the holder's current state and the tables, so
 * both must agree. The recurring tests move time by passing a later day to the booking call
 * instead of waiting. A separate plain test checks the date arithmetic of the schedule with fixed
 * days and needs no device or database.
 */
#include "holder_fixture.h"

#include "cubit/expense/expense_cubit.h"
#include "cubit/expense_category/expense_category_cubit.h"
#include "repositories/account_repository.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/expense_category_repository.h"
#include "repositories/expense_repository.h"
#include "repositories/financial_year_repository.h"
#include "repositories/recurring_expense_repository.h"
#include "services/money/recurring_schedule.h"

namespace {

// Gives the tests two bank accounts with a zero balance, a financial year around the present
// moment, and a two-level category tree: "rent" and "power" under "top".
class ExpenseCubitTest : public HolderTest {
protected:
    void SetUp() override
    {
        // Must come first: it provides the database, the signed-in company and the registry that
        // the rest of this method uses.
        HolderTest::SetUp();
        // Added by this fixture itself; the lambda holds its own copy of the database handle and
        // runs when the repository is first asked for, a few lines below.
        getIt().registerLazySingleton<FinancialYearRepository>([db = database] { return std::make_shared<FinancialYearRepository>(db); });
        // An expense is refused when no financial year exists, so without this seed the tests that
        // add one would end in ExpenseError.
        test_support::seedFinancialYear(QDateTime::currentDateTimeUtc());
        for (auto id : {"bank-1", "bank-2"})
            addAccount(QString::fromLatin1(id), 1, QString::fromLatin1(id));
        addCategory(QStringLiteral("top"), std::nullopt);
        addCategory(QStringLiteral("rent"), QStringLiteral("top"));
        addCategory(QStringLiteral("power"), QStringLiteral("top"));
        cubit = std::make_shared<ExpenseCubit>(ExpenseCubit::Stores{database, repo<ExpenseRepository>(), repo<RecurringExpenseRepository>(),
                                                                    repo<AccountTransactionRepository>(), repo<ExpenseCategoryRepository>(),
                                                                    repo<FinancialYearRepository>()});
        // Connected after the holder is built, so the list starts empty and holds just the states
        // published by the test's own calls.
        seen = record(*cubit);
    }
    void TearDown() override
    {
        // Closed while the device set up by the base class still stands; the base is torn down
        // afterwards.
        cubit->close();
        HolderTest::TearDown();
    }
    // The id doubles as the name. No parent makes a main category; a parent id files it as a
    // sub-category.
    void addCategory(const QString& id, std::optional<QString> parent)
    {
        test_support::seedExpenseCategory({.id = id, .companyId = kCompany, .name = id, .parentCategoryId = std::move(parent), .createdBy = kUser});
    }
    // A form that passes all checks as it stands, so a test changes one field and knows what
    // caused the result. The payment mode follows the account: 2 with one, 3 when std::nullopt is
    // passed.
    ExpenseForm form(double amount, std::optional<QString> account = QStringLiteral("bank-1"), QString category = QStringLiteral("rent"))
    {
        ExpenseForm f{.accountId = account, .categoryId = category, .expenseDate = QDateTime(QDate(2026, 4, 10), QTime(11, 0)),
                      .amount = amount, .paymentMode = account ? 2 : 3, .title = QStringLiteral("Shop rent")};
        return f;
    }
    // An id without a row reads as -1, not 0, so a missing account cannot pass for an untouched
    // one.
    double balance(const char* account)
    {
        return real(QStringLiteral("SELECT current_balance AS v FROM accounts WHERE id = ?"), QString::fromLatin1(account));
    }
    // Needs at least one live expense, as front() is taken unchecked. With several the query sets
    // no order, so fetch the id while there is just one.
    QString onlyExpense()
    {
        return database->customSelect(QStringLiteral("SELECT id FROM expenses WHERE deleted_at IS NULL")).front().readText(QStringLiteral("id"));
    }
    // Throws std::bad_variant_access when the holder is in another state, which ends the test as a
    // failure.
    const ExpenseLoaded& loaded() const { return std::get<ExpenseLoaded>(cubit->state()); }

    std::shared_ptr<ExpenseCubit> cubit;
    std::shared_ptr<std::vector<int>> seen;
};

// The account entry, the balance, the queued body and the log line all come from the one call to
// addExpense.
TEST_F(ExpenseCubitTest, AddWritesExpenseEntryLogAndQueueTogether)
{
    waitForTask(cubit->addExpense(form(1200)));
    // The last index recorded is the current state, so 2 is ExpenseLoaded, which the next line
    // reads.
    EXPECT_EQ(*seen, (std::vector<int>{1, 2})); // the reload of the expense's category
    EXPECT_EQ(loaded().categoryId, QStringLiteral("rent"));
    ASSERT_EQ(loaded().expenses.size(), 1u);
    const QString id = onlyExpense();
    // The entry's id is computed from the expense's id, so it is found without matching on title
    // or amount.
    const auto entry = repo<AccountTransactionRepository>()->getById(ExpenseCubit::entryIdFor(id));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->type, 2);
    EXPECT_EQ(entry->narration, QStringLiteral("Expense: Shop rent"));
    // The account started at zero, so one expense of 1200 leaves it at -1200.
    EXPECT_DOUBLE_EQ(balance("bank-1"), -1200);
    EXPECT_EQ(queued(QStringLiteral("expense")), 1);
    EXPECT_EQ(logged(QStringLiteral("expense"), QStringLiteral("create")), 1);
    // The account entry travels inside the expense's own queued body, as a list with one element.
    const auto body = OrderedJson::parse(
        database->customSelect(QStringLiteral("SELECT payload FROM sync_queue")).front().readText(QStringLiteral("payload")).toStdString());
    EXPECT_EQ(body["account_transactions"].size(), 1u);

    // The count of entries stays at the one written for the first expense.
    waitForTask(cubit->addExpense(form(300, std::nullopt)));
    EXPECT_EQ(live(QStringLiteral("account_transactions")), 1); // by cheque: no entry
}

// Five updates of one expense run in sequence, each starting from what the step before left, while
// a twin expense stands by on bank-1.
TEST_F(ExpenseCubitTest, ChangesMoveTheEntryFoundByItsId)
{
    waitForTask(cubit->addExpense(form(1000)));
    // Read before the twin is added, while the query can match just this row.
    const QString id = onlyExpense();
    // Another expense with the same title and amount on the same account must never be touched.
    waitForTask(cubit->addExpense(form(1000)));
    struct Step {
        const char* name;
        ExpenseForm change;
        // Balances expected after the step. The twin's 1000 stays in bank1 throughout: with this
        // expense at 700 on the same account it is -1000 - 700 = -1700.
        double bank1, bank2;
    };
    auto retitled = form(700);
    retitled.title = QStringLiteral("Godown rent");
    // Moving to bank-2 gives bank-1 its 700 back (-1000) and charges bank-2 (-700). Dropping the
    // account returns bank-2 to 0, and coming back with 250 makes bank-1 -1250. The order matters,
    // because the last step must create an entry again after a step that had none.
    const std::vector<Step> steps = {
        {"amount", form(700), -1700, 0},
        {"title only", retitled, -1700, 0},
        {"account", [&] { auto f = form(700, QStringLiteral("bank-2")); return f; }(), -1000, -700},
        {"no account", form(700, std::nullopt), -1000, 0},
        {"back to bank-1", form(250), -1250, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        waitForTask(cubit->updateExpense(id, s.change));
        ASSERT_TRUE(std::holds_alternative<ExpenseLoaded>(cubit->state()));
        EXPECT_DOUBLE_EQ(balance("bank-1"), s.bank1);
        EXPECT_DOUBLE_EQ(balance("bank-2"), s.bank2);
    }
    // The last form carries the default title again, so the narration must have left "Godown rent"
    // behind, and the entry is back under the same id.
    EXPECT_EQ(repo<AccountTransactionRepository>()->getById(ExpenseCubit::entryIdFor(id))->narration, QStringLiteral("Expense: Shop rent"));
    EXPECT_EQ(logged(QStringLiteral("expense"), QStringLiteral("update")), 5);

    waitForTask(cubit->deleteExpense(id));
    // Deleting returns the 250 of the last step: -1250 becomes -1000, the twin's share alone.
    EXPECT_DOUBLE_EQ(balance("bank-1"), -1000);
    EXPECT_EQ(queued(QStringLiteral("expense_delete")), 1);
    EXPECT_EQ(logged(QStringLiteral("expense"), QStringLiteral("delete")), 1);
    EXPECT_EQ(live(QStringLiteral("expenses")), 1);
}

// A refused expense must end in ExpenseError with no trace in the four tables an accepted one
// writes to.
TEST_F(ExpenseCubitTest, RefusedAndFailingWritesLeaveNothing)
{
    struct Case {
        const char* name;
        std::function<void(ExpenseForm&)> change;
    };
    // Each change spoils one field of a valid form. The title is a space and not empty, so a check
    // for length alone would let it through.
    const std::vector<Case> cases = {
        {"no title", [](ExpenseForm& f) { f.title = QStringLiteral(" "); }},
        {"negative amount", [](ExpenseForm& f) { f.amount = -5; }},
        {"no category", [](ExpenseForm& f) { f.categoryId.clear(); }},
        {"unknown account", [](ExpenseForm& f) { f.accountId = QStringLiteral("nope"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = form(100);
        c.change(f);
        waitForTask(cubit->addExpense(f));
        EXPECT_TRUE(std::holds_alternative<ExpenseError>(cubit->state()));
        // These counts take in soft-deleted rows, unlike live(), so a row written and then marked
        // deleted would be noticed as well.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM expenses")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM account_transactions")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM sync_queue")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM local_activity_logs")), 0);
    }
    // The form itself is valid here; the missing year alone causes the refusal, and the message
    // has to name it.
    database->customStatement(QStringLiteral("DELETE FROM financial_years"), {});
    waitForTask(cubit->addExpense(form(100)));
    EXPECT_TRUE(std::get<ExpenseError>(cubit->state()).message.contains(QStringLiteral("financial year")));
    // The financial year is still missing at this point, yet the message is the general one: a
    // missing company is reported ahead of a missing year.
    SessionManager::setCompanyId(QString());
    waitForTask(cubit->addExpense(form(100)));
    EXPECT_EQ(std::get<ExpenseError>(cubit->state()).message, QStringLiteral("Required data not found"));
}

// The three expenses have no account, so just the category sets them apart.
TEST_F(ExpenseCubitTest, CategoryFilterOfTheList)
{
    waitForTask(cubit->addExpense(form(1, std::nullopt, QStringLiteral("rent"))));
    waitForTask(cubit->addExpense(form(2, std::nullopt, QStringLiteral("power"))));
    waitForTask(cubit->addExpense(form(3, std::nullopt, QStringLiteral("top"))));
    // Expected number of rows, compared with both the listed expenses and the total. An unknown
    // category gives an empty loaded list, not an error.
    struct Case {
        std::optional<QString> category;
        size_t rows;
    };
    // A main category lists what is filed under it as well as under its sub-categories.
    for (const auto& c : std::vector<Case>{{std::nullopt, 3}, {QStringLiteral("top"), 3}, {QStringLiteral("rent"), 1}, {QStringLiteral("ghost"), 0}}) {
        SCOPED_TRACE(c.category.value_or(QStringLiteral("all")).toStdString());
        waitForTask(cubit->loadExpenses(c.category));
        EXPECT_EQ(loaded().expenses.size(), c.rows);
        EXPECT_EQ(loaded().totalCount, qint64(c.rows));
    }
}

// firstAfter gives the first occurrence strictly later than a day, and due lists the occurrences
// up to and including a day.
TEST(RecurringScheduleTest, DatesClampAndCountFromTheStart)
{
    using recurring_schedule::firstAfter;
    // The frequency runs from 0 to 4: daily, weekly, monthly, quarterly, yearly.
    struct Case {
        const char* name;
        QDate start;
        qint64 frequency;
        QDate day;
        QDate expected;
    };
    // Occurrences are counted from the start, not from the one before, so a short month does not
    // shift the later ones. Monthly from 31 January gives 28 February, which is not after 1 March,
    // and then 31 March, not 28 March. A start that lies ahead is itself the answer.
    const std::vector<Case> cases = {
        {"monthly from 31 January into February", {2025, 1, 31}, 2, {2025, 2, 10}, {2025, 2, 28}},
        {"monthly from 31 January, leap year", {2024, 1, 31}, 2, {2024, 2, 10}, {2024, 2, 29}},
        {"monthly back to the 31st", {2025, 1, 31}, 2, {2025, 3, 1}, {2025, 3, 31}},
        {"quarterly counts from the start month", {2025, 1, 15}, 3, {2025, 3, 10}, {2025, 4, 15}},
        {"quarterly on the day itself moves on", {2025, 1, 15}, 3, {2025, 4, 15}, {2025, 7, 15}},
        {"yearly from 29 February", {2024, 2, 29}, 4, {2025, 3, 2}, {2026, 2, 28}},
        {"weekly", {2026, 1, 5}, 1, {2026, 1, 12}, {2026, 1, 19}},
        {"daily", {2026, 1, 5}, 0, {2026, 3, 1}, {2026, 3, 2}},
        {"future start", {2027, 1, 5}, 2, {2026, 3, 1}, {2027, 1, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(firstAfter(c.start, c.frequency, c.day), c.expected);
    }
    // With no earlier occurrence given, the list begins at the start date. The next after 30 April
    // would be 31 May, past the limit of 1 May.
    const auto due = recurring_schedule::due({2025, 1, 31}, 2, std::nullopt, {2025, 5, 1});
    EXPECT_EQ(due, (std::vector<QDate>{{2025, 1, 31}, {2025, 2, 28}, {2025, 3, 31}, {2025, 4, 30}}));
    // Given 31 March as the last one handled, only what follows it is due.
    EXPECT_EQ(recurring_schedule::due({2025, 1, 31}, 2, QDate(2025, 3, 31), {2025, 5, 1}), (std::vector<QDate>{{2025, 4, 30}}));
}

// Adding a template books at once what is already due, and a repeated run must not book the same
// occurrence again.
TEST_F(ExpenseCubitTest, RecurringBooksEveryDueOccurrenceOnce)
{
    RecurringExpenseForm f;
    f.expense = form(500);
    f.frequency = 2;
    const QDate today = QDate::currentDate();
    // In a shorter month addMonths falls back to the last day: from 31 May this is 28 or 29
    // February. The expectations below therefore start from this date, not from today's day of the
    // month.
    f.startDate = QDateTime(today.addMonths(-3), QTime(0, 0));
    waitForTask(cubit->addRecurringExpense(f));
    ASSERT_TRUE(std::holds_alternative<ExpenseLoaded>(cubit->state()));
    EXPECT_EQ(live(QStringLiteral("expenses")), 4); // three months ago, two, one, and today
    // Four occurrences of 500 each.
    EXPECT_DOUBLE_EQ(balance("bank-1"), -2000);
    ASSERT_EQ(loaded().recurringExpenses.size(), 1u);
    // A copy, because the calls below change the holder's state and finally remove the template.
    const auto tmpl = loaded().recurringExpenses.front();
    // The schedule keeps the start's day of the month: started on 30 September, it falls next on
    // 30 January, not on the day a month after today (31 January).
    EXPECT_EQ(tmpl.nextExecutionDate->date(), today.addMonths(-3).addMonths(4));
    EXPECT_EQ(tmpl.dayOfMonth, today.addMonths(-3).day());
    EXPECT_EQ(logged(QStringLiteral("recurring_expense"), QStringLiteral("create")), 1);
    EXPECT_EQ(logged(QStringLiteral("expense"), QStringLiteral("create")), 4);

    // Loading again books nothing more; a due date that passes books exactly its occurrence.
    EXPECT_EQ(cubit->bookDueOccurrences(today), 0);
    // The argument plays the part of today, so a month passes without waiting.
    EXPECT_EQ(cubit->bookDueOccurrences(today.addMonths(1)), 1);
    EXPECT_EQ(cubit->bookDueOccurrences(today.addMonths(1)), 0);
    EXPECT_EQ(live(QStringLiteral("expenses")), 5);

    // Paused templates book nothing; a resumed one goes on from today.
    waitForTask(cubit->updateRecurringExpenseStatus(tmpl.id, 2));
    EXPECT_EQ(cubit->getRecurringExpenseStatus(tmpl.id), 2);
    // If the template were active, two more occurrences would be due by then.
    EXPECT_EQ(cubit->bookDueOccurrences(today.addMonths(3)), 0);
    EXPECT_EQ(logged(QStringLiteral("recurring_expense"), QStringLiteral("pause")), 1);

    waitForTask(cubit->deleteRecurringExpense(tmpl.id));
    EXPECT_EQ(queued(QStringLiteral("recurring_expense_delete")), 1);
    EXPECT_EQ(live(QStringLiteral("expenses")), 5); // booked expenses stay
    EXPECT_TRUE(loaded().recurringExpenses.empty());
}

// The template is stored with its first date, but no expense exists before that day comes.
TEST_F(ExpenseCubitTest, FutureRecurringBooksNothingYet)
{
    RecurringExpenseForm f;
    f.expense = form(500);
    f.frequency = 1;
    f.startDate = QDateTime(QDate::currentDate().addDays(1), QTime(0, 0));
    waitForTask(cubit->addRecurringExpense(f));
    EXPECT_EQ(live(QStringLiteral("expenses")), 0);
    const auto tmpl = loaded().recurringExpenses.front();
    EXPECT_EQ(tmpl.nextExecutionDate->date(), QDate::currentDate().addDays(1));
    // A weekly template keeps the weekday of its start and leaves the day of the month unset; the
    // monthly one above keeps the day of the month.
    EXPECT_EQ(tmpl.dayOfWeek, QDate::currentDate().addDays(1).dayOfWeek());
    EXPECT_FALSE(tmpl.dayOfMonth.has_value());
}

// Seeds no categories, so the two found after the first load can only come from the holder itself.
class ExpenseCategoryCubitTest : public HolderTest {};

// The first load creates the two system categories; these refuse edits and deletion, while a
// category added under them can be changed and removed.
TEST_F(ExpenseCategoryCubitTest, SystemCategoriesTreeAndRefusals)
{
    auto cubit = std::make_shared<ExpenseCategoryCubit>(database, repo<ExpenseCategoryRepository>());
    waitForTask(cubit->loadCategories());
    auto list = std::get<ExpenseCategoryLoaded>(cubit->state()).categories;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(queued(QStringLiteral("expense_category")), 2);
    waitForTask(cubit->loadCategories());
    EXPECT_EQ(queued(QStringLiteral("expense_category")), 2); // the waiting bodies are not queued twice

    // Picked by name, so the test does not depend on the order of the list.
    const auto direct = list.front().name == QStringLiteral("Direct Expense") ? list.front() : list.back();
    // The description comes first, then the name, then the parent. Outer spaces are trimmed, so "
    // shop " is stored as "shop".
    waitForTask(cubit->addCategory(QStringLiteral(" shop "), QStringLiteral("Rent"), direct.id));
    const auto added = std::get<ExpenseCategoryAdded>(cubit->state()).category;
    EXPECT_EQ(added.description, QStringLiteral("shop"));

    struct Case {
        const char* name;
        std::function<void()> act;
        QString text;
    };
    // For "three levels" the parent is the category just added, itself a sub-category, so nothing
    // may go beneath it. The texts are fragments looked for in the message.
    const std::vector<Case> cases = {
        {"edit system", [&] { auto c = direct; c.name = QStringLiteral("X"); waitForTask(cubit->updateCategory(c)); }, QStringLiteral("System categories cannot be edited")},
        {"delete system", [&] { waitForTask(cubit->deleteCategory(direct.id)); }, QStringLiteral("System categories cannot be deleted")},
        {"three levels", [&] { waitForTask(cubit->addCategory(std::nullopt, QStringLiteral("Deep"), added.id)); }, QStringLiteral("sub-category")},
        {"no name", [&] { waitForTask(cubit->addCategory(std::nullopt, QStringLiteral(" "), direct.id)); }, QStringLiteral("name")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        ASSERT_TRUE(std::holds_alternative<ExpenseCategoryError>(cubit->state()));
        EXPECT_TRUE(std::get<ExpenseCategoryError>(cubit->state()).message.contains(c.text));
    }
    // Two system categories and "Rent"; the refused calls added and removed nothing.
    EXPECT_EQ(live(QStringLiteral("expense_categories")), 3);

    // The copy keeps the id, so the update renames the stored row and the list stays at three.
    auto moved = added;
    moved.name = QStringLiteral("Shop rent");
    waitForTask(cubit->updateCategory(moved));
    list = std::get<ExpenseCategoryLoaded>(cubit->state()).categories;
    EXPECT_EQ(list.size(), 3u);
    waitForTask(cubit->deleteCategory(added.id));
    EXPECT_EQ(std::get<ExpenseCategoryLoaded>(cubit->state()).categories.size(), 2u);
    EXPECT_EQ(queued(QStringLiteral("expense_category_delete")), 1);
    cubit->close();
}

} // namespace
