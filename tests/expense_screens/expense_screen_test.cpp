#include "expense_screen_fixture.h"

#include "generated/app_localizations.h"
#include "support/phone_layout_for_test.h"
#include "support/wait_and_shots.h"
#include "screens/expenses/add_expanse_category_desktop.h"
#include "screens/expenses/add_expanse_screen.h"
#include "screens/expenses/expanse_screen_desktop.h"
#include "screens/expenses/expense_list_view.h"
#include "screens/expenses/expense_tree.h"
#include "screens/expenses/recurring_expense_action_dialog.h"
#include "screens/expenses/recurring_expense_list_widget.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/plain_pick_lists.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

class ExpenseScreenWidgetTest : public ExpenseScreenTest {
protected:
    void TearDown() override
    {
        delete screen;
        ExpenseScreenTest::TearDown();
    }
    void openScreen()
    {
        screen = new ExpanseScreenDesktop(&window);
        screen->resize(1366, 768);
        window.show();
        screen->show();
        QTRY_VERIFY(std::holds_alternative<ExpenseCategoryLoaded>(screen->categoryCubit()->state()));
        QTRY_VERIFY(std::holds_alternative<ExpenseLoaded>(screen->expenseCubit()->state()));
        waitForTask(screen->fetchPermission());
        QTest::qWait(10);
        const QString dir = qEnvironmentVariable("ORVANE_EXPENSE_SHOTS");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            window.grab().save(QDir(dir).filePath(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) + QStringLiteral(".png")));
        }
    }
    QStringList texts(const char* name)
    {
        QStringList out;
        for (auto* l : screen->findChildren<QLabel*>(QString::fromLatin1(name)))
            if (l->isVisibleTo(screen))
                out << l->text();
        return out;
    }
    QWidget* find(const char* name, const QString& categoryId = {})
    {
        for (auto* w : screen->findChildren<QWidget*>(QString::fromLatin1(name)))
            if (w->isVisibleTo(screen) && (categoryId.isEmpty() || w->property("categoryId").toString() == categoryId))
                return w;
        return nullptr;
    }
    ExpenseModel addTemplate(const QString& id, qint64 status)
    {
        ExpenseModel t;
        t.id = id;
        t.companyId = kCompany;
        t.financialYearId = QStringLiteral("fy-1");
        t.expenseDate = QDateTime::currentDateTime();
        t.expenseCategoryId = QStringLiteral("rent");
        t.title = QStringLiteral("Godown rent");
        t.amount = t.totalAmount = 9000;
        t.status = status;
        t.frequency = 2;
        t.startDate = QDateTime(QDate::currentDate().addDays(10), QTime(0, 0));
        t.nextExecutionDate = t.startDate;
        t.createdBy = kUser;
        t.createdAt = QDateTime::currentDateTimeUtc();
        repo<RecurringExpenseRepository>()->insertRecurringExpense(t);
        return t;
    }
    QPointer<ExpanseScreenDesktop> screen;
};

struct MenuCase {
    qint64 status;
    bool canEdit;
    bool canDelete;
    const char* values;
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.status << (c.canEdit ? " edit" : "") << (c.canDelete ? " delete" : ""); }

class RecurringMenuTest : public ::testing::TestWithParam<MenuCase> {};

} // namespace

// The two seeded categories come first in their order, then other system main categories by name;
// a non-system top-level category is listed as uncategorized and a category under a
// sub-category nowhere, yet it still makes "Add Expense" appear for "All".
TEST_F(ExpenseScreenWidgetTest, TheTreeSortsMainCategoriesAndOffersAddExpenseOnlyWhereItFits)
{
    addCategory(QStringLiteral("zz"), QStringLiteral("Admin Costs"), std::nullopt, true);
    addCategory(QStringLiteral("orphan"), QStringLiteral("Old Misc"), std::nullopt);
    openScreen();
    EXPECT_EQ(texts("expenseMainName"), (QStringList{loc("directExpense"), loc("indirectExpense"), QStringLiteral("Admin Costs")}));
    EXPECT_EQ(texts("expenseOrphanName"), QStringList{QStringLiteral("Old Misc")});
    EXPECT_TRUE(find("expenseAllCard")->property("selected").toBool());
    EXPECT_TRUE(find("expenseAddButton")) << "the seeded main categories take expenses before any sub-category exists";

    // Opening a group shows that it has no sub-categories and selects it; no "Add Expense" then.
    screen->onMainTap(*repo<ExpenseCategoryRepository>()->getCategoryById(QStringLiteral("indirect")));
    QTRY_VERIFY(find("expenseNoSubCategories"));
    EXPECT_TRUE(find("expenseMainGroup", QStringLiteral("indirect"))->property("selected").toBool());
    EXPECT_FALSE(find("expenseAddButton"));
    EXPECT_EQ(texts("expensePaneTitle"), QStringList{loc("indirectExpense")});
    screen->onMainTap(*repo<ExpenseCategoryRepository>()->getCategoryById(QStringLiteral("indirect")));
    QTRY_VERIFY(!find("expenseNoSubCategories"));

    // A category under the orphan is shown nowhere but counts for "All".
    addCategory(QStringLiteral("deep"), QStringLiteral("Hidden"), QStringLiteral("orphan"));
    waitForTask(screen->categoryCubit()->loadCategories());
    QTest::qWait(5);
    EXPECT_TRUE(texts("expenseSubName").isEmpty());
    EXPECT_TRUE(find("expenseAddButton"));
    const auto target = screen->addExpenseTarget();
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->categoryId.isEmpty());
    EXPECT_TRUE(target->selectable);
}

// A new company has only the two seeded main categories: "All" offers "Add Expense", the form
// offers those categories, and the expense is filed under the one chosen and listed under it.
TEST_F(ExpenseScreenWidgetTest, ANewCompanyAddsAnExpenseUnderASeededCategory)
{
    openScreen();
    QWidget* add = find("expenseAddButton");
    ASSERT_TRUE(add) << "no \"Add Expense\" on a new company";
    QTest::mouseClick(add, Qt::LeftButton);
    QPointer<AddExpanseScreen> form;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (form = window.findChild<AddExpanseScreen*>()) && form->isVisible(); }));
    QTest::qWait(300); // the sheet has slid in
    ASSERT_TRUE(form->showCategorySelector());
    form->selectMainCategory(QStringLiteral("direct"));
    EXPECT_TRUE(form->subCategoriesForSelectedMain().empty());
    for (auto [field, typed] : {std::pair{form->titleField(), "Shop cleaning"}, std::pair{form->amountField(), "350"}}) {
        QTest::mouseClick(field->editor(), Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(typed));
    }
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    auto stored = [&] { return count(QStringLiteral("SELECT COUNT(*) AS n FROM expenses WHERE expense_category_id = 'direct' AND title = 'Shop cleaning' AND deleted_at IS NULL")); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored() == 1; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form || !form->isVisible(); })) << "the form closes after the save";
    // Selecting the main category lists what was filed under it.
    screen->onMainTap(*repo<ExpenseCategoryRepository>()->getCategoryById(QStringLiteral("direct")));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto* loaded = std::get_if<ExpenseLoaded>(&screen->expenseCubit()->state());
        return loaded && loaded->expenses.size() == 1 && loaded->expenses.front().title == QStringLiteral("Shop cleaning");
    }));
}

// After a save the list holds the saved expense's category; in both layouts the pane's title names
// that category and the count and total are that category's, as the stored expenses give them.
TEST_F(ExpenseScreenWidgetTest, TheListASaveReturnsToSaysItsFilterWithItsTotal)
{
    addCategory(QStringLiteral("rent"), QStringLiteral("Rent"), QStringLiteral("indirect"));
    addCategory(QStringLiteral("tea"), QStringLiteral("Tea"), QStringLiteral("direct"));
    for (const bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "desktop");
        std::optional<test_support::PhoneLayoutForTest> layout;
        if (phone)
            layout.emplace();
        auto cubit = expenseCubit();
        for (const auto& [category, amount] : {std::pair{"rent", 50.0}, std::pair{"tea", 30.0}}) {
            ExpenseForm f{.categoryId = QString::fromLatin1(category), .expenseDate = QDateTime::currentDateTime(), .amount = amount,
                          .paymentMode = 3, .title = QStringLiteral("Old %1").arg(amount)};
            waitForTask(cubit->addExpense(f));
        }
        cubit->close();
        openScreen();
        if (phone)
            screen->resize(360, 640);
        EXPECT_EQ(texts("expensePaneTitle"), QStringList{loc("expenseAll")});
        EXPECT_EQ(texts("expenseTotalCount"), QStringList{loc("expenseTotalExpenses") + QStringLiteral(": 2")});

        QWidget* add = find("expenseAddButton");
        ASSERT_TRUE(add);
        QTest::mouseClick(add, Qt::LeftButton);
        QPointer<AddExpanseScreen> form;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (form = window.findChild<AddExpanseScreen*>()) && form->isVisible(); }));
        ASSERT_TRUE(form->showCategorySelector());
        form->selectMainCategory(QStringLiteral("direct"));
        form->selectSubCategory(QStringLiteral("tea"));
        for (auto [field, typed] : {std::pair{form->titleField(), "Milk"}, std::pair{form->amountField(), "40"}}) {
            QTest::mouseClick(field->editor(), Qt::LeftButton);
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(typed));
        }
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return live(QStringLiteral("expenses")) == 3; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form || !form->isVisible(); }));
        // The title says the filter the list holds, and the figures are that filter's.
        ASSERT_TRUE(QTest::qWaitFor([&] { return texts("expensePaneTitle") == QStringList{QStringLiteral("Tea")}; }))
            << texts("expensePaneTitle").join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(texts("expenseTotalCount"), QStringList{loc("expenseTotalExpenses") + QStringLiteral(": 2")});
        EXPECT_EQ(texts("expenseTotalSum"), QStringList{loc("expenseTotalAmount") + QStringLiteral(": ₹70.00")});
        test_support::frameShot(window, phone ? QStringLiteral("phone-expenses-after-save") : QStringLiteral("expenses-after-save"));
        // "All" shows everything on file again.
        screen->onAll();
        ASSERT_TRUE(QTest::qWaitFor([&] { return texts("expenseTotalCount") == QStringList{loc("expenseTotalExpenses") + QStringLiteral(": 3")}; }));
        EXPECT_EQ(texts("expensePaneTitle"), QStringList{loc("expenseAll")});
        EXPECT_EQ(texts("expenseTotalSum"), QStringList{loc("expenseTotalAmount") + QStringLiteral(": ₹120.00")});
        delete screen;
        database->customStatement(QStringLiteral("DELETE FROM expenses"), {}, {QStringLiteral("expenses")});
        database->customStatement(QStringLiteral("DELETE FROM account_transactions"), {}, {QStringLiteral("account_transactions")});
    }
}

// The list shows the expenses of the selection with their count and total; the recurring tab
// lists the templates; deleting an expense asks first and reports success only once deleted.
TEST_F(ExpenseScreenWidgetTest, ExpensesAreListedWithTotalsAndDeletedAfterConfirmation)
{
    addCategory(QStringLiteral("rent"), QStringLiteral("Rent"), QStringLiteral("indirect"));
    addTemplate(QStringLiteral("t-1"), 1);
    auto cubit = expenseCubit();
    for (double amount : {1200.0, 34500.5}) {
        ExpenseForm f{.categoryId = QStringLiteral("rent"), .expenseDate = QDateTime::currentDateTime(), .amount = amount, .paymentMode = 3,
                      .title = QStringLiteral("Rent %1").arg(amount)};
        waitForTask(cubit->addExpense(f));
    }
    cubit->close();
    openScreen();
    EXPECT_EQ(texts("expenseTotalCount"), QStringList{loc("expenseTotalExpenses") + QStringLiteral(": 2")});
    EXPECT_EQ(texts("expenseTotalSum"), QStringList{loc("expenseTotalAmount") + QStringLiteral(": ₹35,700.50")});
    screen->selectTab(1);
    QTRY_VERIFY(screen->findChild<RecurringExpenseListWidget*>());
    EXPECT_EQ(screen->findChild<RecurringExpenseListWidget*>()->findChildren<QFrame*>(QStringLiteral("recurringExpenseCard")).size(), 1);
    screen->selectTab(0);

    auto* list = screen->findChild<ExpenseListView*>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->menuButton(0));
    // Cancel keeps it; confirm deletes it.
    list->choose(0, QStringLiteral("delete"));
    auto* ask = topDialog<DeleteAlertDialog>();
    ASSERT_TRUE(ask);
    ask->cancel();
    QTest::qWait(20);
    EXPECT_EQ(live(QStringLiteral("expenses")), 2);
    EXPECT_TRUE(host.successes.isEmpty());
    list = screen->findChild<ExpenseListView*>();
    list->choose(0, QStringLiteral("delete"));
    ask = topDialog<DeleteAlertDialog>();
    ASSERT_TRUE(ask);
    ask->confirm();
    QTRY_COMPARE(live(QStringLiteral("expenses")), 1);
    QTRY_COMPARE(host.successes, QStringList{loc("expenseDeletedSuccessfully")});
    QTRY_COMPARE(texts("expenseTotalCount"), QStringList{loc("expenseTotalExpenses") + QStringLiteral(": 1")});
}

// "Move to..." puts an orphan under the chosen main category and says so only after it moved;
// deleting a sub-category reports "Category Deleted" only when it is gone.
TEST_F(ExpenseScreenWidgetTest, MoveAndDeleteReportSuccessOnlyWhenDone)
{
    addCategory(QStringLiteral("orphan"), QStringLiteral("Old Misc"), std::nullopt);
    addCategory(QStringLiteral("rent"), QStringLiteral("Rent"), QStringLiteral("indirect"));
    openScreen();
    auto moving = screen->onMoveOrphan(*repo<ExpenseCategoryRepository>()->getCategoryById(QStringLiteral("orphan")));
    auto* dialog = topDialog<MoveCategoryDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("moveCategoryQuestion"))->text(), locFormat("expenseMoveQuestion", {QStringLiteral("Old Misc")}));
    QPushButton* indirect = nullptr;
    for (auto* b : dialog->findChildren<QPushButton*>(QStringLiteral("moveCategoryChoice")))
        if (b->property("categoryId").toString() == QStringLiteral("indirect"))
            indirect = b;
    ASSERT_TRUE(indirect);
    QTest::mouseClick(indirect, Qt::LeftButton);
    waitForTask(std::move(moving));
    EXPECT_EQ(repo<ExpenseCategoryRepository>()->getCategoryById(QStringLiteral("orphan"))->parentCategoryId,
              std::optional<QString>(QStringLiteral("indirect")));
    EXPECT_EQ(toasts(ToastCard::Kind::success), QStringList{loc("expenseCategoryMoved")});
    EXPECT_TRUE(texts("expenseOrphanName").isEmpty());

    // Another device removed "Rent" meanwhile: nothing is reported as deleted.
    const auto rent = *repo<ExpenseCategoryRepository>()->getCategoryById(QStringLiteral("rent"));
    repo<ExpenseCategoryRepository>()->softDeleteCategory(QStringLiteral("rent"));
    CommonSnackbar::closeAll();
    auto deleting = screen->showCategoryDeleteConfirmation(rent);
    auto* ask = topDialog<DeleteAlertDialog>();
    ASSERT_TRUE(ask);
    ask->confirm();
    waitForTask(std::move(deleting));
    EXPECT_TRUE(toasts(ToastCard::Kind::success).isEmpty());
    EXPECT_EQ(toasts(ToastCard::Kind::error).size(), 1);

    // The moved category is a sub-category now and is deleted for real.
    CommonSnackbar::closeAll();
    const auto moved = *repo<ExpenseCategoryRepository>()->getCategoryById(QStringLiteral("orphan"));
    auto again = screen->showCategoryDeleteConfirmation(moved);
    ask = topDialog<DeleteAlertDialog>();
    ASSERT_TRUE(ask);
    ask->confirm();
    waitForTask(std::move(again));
    EXPECT_EQ(toasts(ToastCard::Kind::success), QStringList{loc("itemsCategoryDeleted")});
    EXPECT_EQ(live(QStringLiteral("expense_categories")), 2);
}

// "Stop" asks in English, sets status 3 and the list shows it; a cancelled question changes nothing.
TEST_F(ExpenseScreenWidgetTest, StopEndsARecurringExpense)
{
    addCategory(QStringLiteral("rent"), QStringLiteral("Rent"), QStringLiteral("indirect"));
    addTemplate(QStringLiteral("t-1"), 2);
    openScreen();
    auto cubit = std::shared_ptr<ExpenseCubit>(screen->expenseCubit(), [](ExpenseCubit*) {});
    bool called = false;
    auto cancelled = RecurringExpenseActionDialog::showStop(screen, cubit, [&] { called = true; }, QStringLiteral("t-1"));
    auto* ask = topDialog<DeleteAlertDialog>();
    ASSERT_TRUE(ask);
    ask->cancel();
    waitForTask(std::move(cancelled));
    EXPECT_EQ(repo<RecurringExpenseRepository>()->getRecurringExpenseById(QStringLiteral("t-1"))->status, 2);

    auto stopping = RecurringExpenseActionDialog::showStop(screen, cubit, [&] { called = true; }, QStringLiteral("t-1"));
    ask = topDialog<DeleteAlertDialog>();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->findChild<QPushButton*>(QStringLiteral("dialogConfirmButton"))->text(), QStringLiteral("Stop"));
    ask->confirm();
    waitForTask(std::move(stopping));
    EXPECT_TRUE(called);
    EXPECT_EQ(repo<RecurringExpenseRepository>()->getRecurringExpenseById(QStringLiteral("t-1"))->status, 3);
    EXPECT_EQ(toasts(ToastCard::Kind::success), QStringList{QStringLiteral("Recurring expense stopped successfully")});
    const auto& loaded = std::get<ExpenseLoaded>(screen->expenseCubit()->state());
    ASSERT_EQ(loaded.recurringExpenses.size(), 1u);
    EXPECT_EQ(loaded.recurringExpenses.front().status, 3);
}

// A staff member without the rights is refused when the action runs: no dialog opens and
// nothing changes ("Move to...", "Add Sub-Category" and "Stop" are offered to them).
TEST_F(ExpenseScreenWidgetTest, ActionsWithoutTheRightAreRefusedWhenRun)
{
    addCategory(QStringLiteral("orphan"), QStringLiteral("Old Misc"), std::nullopt);
    addCategory(QStringLiteral("rent"), QStringLiteral("Rent"), QStringLiteral("indirect"));
    addTemplate(QStringLiteral("t-1"), 1);
    becomeStaff({QStringLiteral("add_expenses")});
    openScreen();
    EXPECT_TRUE(screen->rights().addExpense);
    EXPECT_FALSE(screen->rights().editCategory);
    EXPECT_FALSE(find("expenseHeaderAddCategory")) << "the header button needs the add-category right";
    EXPECT_TRUE(find("expenseAddUnderMain")) << "the group's add button follows the add-expense right";

    waitForTask(screen->onMoveOrphan(*repo<ExpenseCategoryRepository>()->getCategoryById(QStringLiteral("orphan"))));
    waitForTask(screen->showAddCategoryDialog(std::nullopt, QStringLiteral("indirect")));
    auto cubit = std::shared_ptr<ExpenseCubit>(screen->expenseCubit(), [](ExpenseCubit*) {});
    waitForTask(RecurringExpenseActionDialog::showStop(screen, cubit, [] {}, QStringLiteral("t-1")));
    EXPECT_TRUE(ModalOverlay::openOverlays(&window).isEmpty());
    EXPECT_EQ(toasts(ToastCard::Kind::error), QStringList(3, loc("expenseNoPermission")));
    EXPECT_FALSE(repo<ExpenseCategoryRepository>()->getCategoryById(QStringLiteral("orphan"))->parentCategoryId);
    EXPECT_EQ(repo<RecurringExpenseRepository>()->getRecurringExpenseById(QStringLiteral("t-1"))->status, 1);
    EXPECT_EQ(live(QStringLiteral("expense_categories")), 4);
}

// The sub-category form adds under the preselected main category and closes with true; blank
// names are refused; an edit keeps the parent fixed.
TEST_F(ExpenseScreenWidgetTest, TheCategoryFormAddsAndEditsSubCategories)
{
    auto* form = new AddExpanseCategoryDesktop(std::nullopt, QStringLiteral("indirect"), &window);
    form->show();
    QTRY_COMPARE(form->parentDropdown()->comboBox()->count(), 2);
    EXPECT_EQ(form->parentDropdown()->comboBox()->itemText(0), loc("directExpense"));
    EXPECT_EQ(form->parentDropdown()->comboBox()->currentData().toString(), QStringLiteral("indirect"));
    form->nameField()->setText(QStringLiteral("   "));
    waitForTask(form->onSave());
    EXPECT_EQ(form->nameField()->errorText(), loc("expenseProvideCategoryName"));
    form->nameField()->setText(QStringLiteral(" Electricity "));
    form->descriptionField()->setText(QStringLiteral("  "));
    waitForTask(form->onSave());
    QTRY_VERIFY(!form->isVisible());
    const auto all = repo<ExpenseCategoryRepository>()->getAllCategories(kCompany);
    const auto it = std::find_if(all.begin(), all.end(), [](const ExpenseCategoryModel& c) { return c.name == QStringLiteral("Electricity"); });
    ASSERT_NE(it, all.end());
    EXPECT_EQ(it->parentCategoryId, std::optional<QString>(QStringLiteral("indirect")));
    EXPECT_FALSE(it->description);
    EXPECT_EQ(toasts(ToastCard::Kind::success), QStringList{loc("itemsCategoryAdded")});
    delete form;

    auto* edit = new AddExpanseCategoryDesktop(*it, std::nullopt, &window);
    edit->show();
    QTRY_COMPARE(edit->parentDropdown()->comboBox()->count(), 2);
    EXPECT_FALSE(edit->parentDropdown()->comboBox()->isEnabled());
    edit->nameField()->setText(QStringLiteral("Power"));
    waitForTask(edit->onSave());
    QTRY_VERIFY(!edit->isVisible());
    const auto changed = repo<ExpenseCategoryRepository>()->getCategoryById(it->id);
    EXPECT_EQ(changed->name, QStringLiteral("Power"));
    EXPECT_EQ(changed->parentCategoryId, std::optional<QString>(QStringLiteral("indirect")));
    delete edit;
}

TEST_P(RecurringMenuTest, TheCardMenuFollowsStatusAndRights)
{
    const MenuCase& c = GetParam();
    ExpenseModel t;
    t.status = c.status;
    EXPECT_EQ(RecurringExpenseListWidget::menuValues(t, c.canEdit, c.canDelete).join(QLatin1Char(',')), QString::fromLatin1(c.values));
}

INSTANTIATE_TEST_SUITE_P(Cases, RecurringMenuTest,
                         ::testing::Values(MenuCase{1, true, true, "edit,pause,stop,delete"}, MenuCase{2, true, false, "edit,resume,stop"},
                                           MenuCase{3, true, false, "edit"}, MenuCase{1, false, true, "stop,delete"},
                                           MenuCase{0, true, false, "edit,stop"}));

// Status words, colours and frequencies as the cards show them.
TEST(ExpenseCodes, WordsForStatusesAndFrequencies)
{
    EXPECT_EQ(expense_codes::expenseStatus(3).text, QStringLiteral("Paid"));
    EXPECT_EQ(expense_codes::expenseStatus(0).text, QStringLiteral("Unknown"));
    EXPECT_EQ(expense_codes::recurringStatus(std::nullopt).text, QStringLiteral("Recurring"));
    EXPECT_EQ(expense_codes::recurringStatus(3).text, QStringLiteral("Stopped"));
    EXPECT_EQ(expense_codes::frequencyWord(std::nullopt), QStringLiteral("Monthly"));
    EXPECT_EQ(expense_codes::frequencyWord(7), QStringLiteral("Monthly"));
    EXPECT_EQ(expense_codes::frequencyWord(3), QStringLiteral("Quarterly"));
}

// In Hindi the screen's texts follow the language, while the status chips stay English and the
// system categories show their Hindi names.
TEST_F(ExpenseScreenWidgetTest, TextsFollowTheLanguageButStatusChipsStayEnglish)
{
    addCategory(QStringLiteral("rent"), QStringLiteral("Rent"), QStringLiteral("indirect"));
    addCategory(QStringLiteral("orphan"), QStringLiteral("Old Misc"), std::nullopt);
    auto cubit = expenseCubit();
    ExpenseForm f;
    f.categoryId = QStringLiteral("rent");
    f.expenseDate = QDateTime::currentDateTime();
    f.amount = 2500;
    f.accountId = QStringLiteral("cash-1");
    f.paymentMode = 1;
    f.title = QStringLiteral("Dukan kiraya");
    f.description = QStringLiteral("Paid in cash at the shop");
    waitForTask(cubit->addExpense(f));
    cubit->close();
    LocalizationX::instance().setLocale(QStringLiteral("hi"));
    openScreen();
    screen->onMainTap(*repo<ExpenseCategoryRepository>()->getCategoryById(QStringLiteral("indirect")));
    QTest::qWait(20);
    screen->onAll();
    QTest::qWait(20);
    const QString dir = qEnvironmentVariable("ORVANE_EXPENSE_SHOTS");
    if (!dir.isEmpty())
        window.grab().save(QDir(dir).filePath(QStringLiteral("hindi.png")));
    const QStringList mains = texts("expenseMainName");
    LocalizationX::instance().setLocale(QStringLiteral("en"));
    EXPECT_EQ(mains, (QStringList{QStringLiteral("प्रत्यक्ष व्यय"), QStringLiteral("अप्रत्यक्ष व्यय")}));
    EXPECT_EQ(texts("expensePaneTitle"), QStringList{QStringLiteral("सभी")});
    auto* chip = screen->findChild<QLabel*>(QStringLiteral("expenseStatusChip"));
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->text(), QStringLiteral("Paid"));
}
