/*
 * Drives the expense form the way a user would and checks both what it shows and what reaches the
 * repositories. The fixture seeds two categories and holds the expense and account cubits; a test
 * opens the form on them, fills the fields, waits for the save task and then reads back stored
 * records, toasts and field errors. Reopening replaces the form but keeps the cubits, so an edit
 * sees what an earlier save wrote. The tests cover field checks, payment modes, the category
 * choice, recurring templates, attachments and touch sizes on a phone.
 */
#include "expense_screen_fixture.h"

#include "repositories/account_transaction_repository.h"
#include "generated/app_localizations.h"
#include "platform/private_files.h"
#include "screens/expenses/add_expanse_screen.h"
#include "screens/expenses/expense_attachment.h"
#include "sync/sync_attachments.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/plain_pick_lists.h"
#include "support/phone_layout_for_test.h"
#include "platform/layout_mode.h"
#include "support/wait_and_shots.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "widgets/layouts/mobile/phone_touch_popups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace {

// Seeds one category of each main kind, rent under "indirect" and freight under "direct"; the
// category tests count on there being exactly one under "direct".
class ExpenseFormTest : public ExpenseScreenTest {
protected:
    void SetUp() override
    {
        ExpenseScreenTest::SetUp();
        addCategory(QStringLiteral("rent"), QStringLiteral("Rent"), QStringLiteral("indirect"));
        addCategory(QStringLiteral("freight"), QStringLiteral("Freight"), QStringLiteral("direct"));
        expenses = expenseCubit();
        accounts = accountCubit();
    }
    void TearDown() override
    {
        // The form goes before the cubits it was given are closed. If it is already gone, the
        // QPointer is null and the delete does nothing.
        delete form;
        expenses->close();
        accounts->close();
        ExpenseScreenTest::TearDown();
    }
    // Replaces any form still open, so a test can save in one form and edit in the next. An empty
    // category together with a selectable list makes the form show its category selector.
    void open(std::optional<QString> category, std::optional<ExpenseModel> expense = std::nullopt,
                           std::optional<std::vector<ExpenseCategoryModel>> selectable = std::nullopt)
    {
        delete form;
        form = new AddExpanseScreen(category, expense, selectable, accounts, expenses, &window);
        form->resize(546, 768);
        window.show();
        form->show();
        // The default payment source comes from the loaded accounts, so a test that read or saved
        // the form before this state would not find bank-1 chosen.
        QTRY_VERIFY(std::holds_alternative<AccountLoaded>(accounts->state()));
        QTest::qWait(5);
    }
    // Leaving out the bill clears that field, which the form accepts as no bill number.
    void fill(const QString& title, const QString& amount, const QString& bill = {})
    {
        form->titleField()->setText(title);
        form->amountField()->setText(amount);
        form->billField()->setText(bill);
    }
    std::vector<ExpenseCategoryModel> allCategories() { return repo<ExpenseCategoryRepository>()->getAllCategories(kCompany); }

    std::shared_ptr<ExpenseCubit> expenses;
    std::shared_ptr<AccountCubit> accounts;
    // A QPointer because a saved form closes itself and may be destroyed; the pointer then turns
    // null instead of dangling.
    QPointer<AddExpanseScreen> form;
};

struct FieldCase {
    const char* title;
    const char* amount;
    const char* bill;
    const char* field; // which field shows the message
    const char* message;
};

// GoogleTest finds this through the parameter's namespace and prints the row as text in a failure,
// not as raw bytes; it has to stay in the same namespace as FieldCase.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.field << " '" << c.title << "' '" << c.amount << "' '" << c.bill << "'"; }

// Only the parameter interface is added, since the fixture already brings the test base class;
// TestWithParam would bring in a second one.
class ExpenseFormChecks : public ExpenseFormTest, public ::testing::WithParamInterface<FieldCase> {};

} // namespace

// Each bad entry shows its message under its field and nothing is written.
TEST_P(ExpenseFormChecks, ABadFieldShowsItsMessageAndSavesNothing)
{
    const FieldCase& c = GetParam();
    open(QStringLiteral("rent"));
    fill(QString::fromUtf8(c.title), QString::fromUtf8(c.amount), QString::fromUtf8(c.bill));
    waitForTask(form->saveExpense(false));
    // A field name other than "title" or "amount" falls through to the bill field, so a misspelt
    // name in a row would check the wrong field.
    CommonTextField* field = QLatin1String(c.field) == QLatin1String("title")    ? form->titleField()
                             : QLatin1String(c.field) == QLatin1String("amount") ? form->amountField()
                                                                                 : form->billField();
    EXPECT_EQ(field->errorText(), loc(c.message));
    EXPECT_EQ(live(QStringLiteral("expenses")), 0);
    EXPECT_TRUE(form->isVisible());
}

// An empty amount asks for one, while 0, -5 and "abc" share the message that it must be positive.
// The bill row has two spaces on purpose: a single space is accepted, as the next test shows.
INSTANTIATE_TEST_SUITE_P(Fields, ExpenseFormChecks,
                         ::testing::Values(FieldCase{"", "100", "", "title", "expenseEnterTitle"},
                                           FieldCase{"   ", "100", "", "title", "expenseEnterTitle"},
                                           FieldCase{"Rent", "", "", "amount", "expenseEnterAmount"},
                                           FieldCase{"Rent", "0", "", "amount", "expenseAmountPositive"},
                                           FieldCase{"Rent", "-5", "", "amount", "expenseAmountPositive"},
                                           FieldCase{"Rent", "abc", "", "amount", "expenseAmountPositive"},
                                           FieldCase{"Rent", "100", "  ", "bill", "expenseEnterBillNumber"}));

// A single blank bill number passes and is stored as absent; the first account is the default
// source and a bank account gives payment mode 2 with its money-out entry.
TEST_F(ExpenseFormTest, ANewExpenseIsSavedWithItsAccountEntryAndTheFormCloses)
{
    open(QStringLiteral("rent"));
    EXPECT_EQ(form->paymentSource(), QStringLiteral("bank-1"));
    EXPECT_EQ(form->paymentDropdown()->comboBox()->itemText(0), QStringLiteral("Cheque"));
    fill(QStringLiteral(" Shop rent "), QStringLiteral("1500"), QStringLiteral(" "));
    form->noteField()->setText(QStringLiteral("  "));
    form->setExpenseDate(QDateTime(QDate(2026, 4, 10), QTime(0, 0)));
    // Online, the save waits on the server: a second press meanwhile does nothing.
    NetworkHelper::setOverrideForTests(true);
    // QCoro tasks start running when called, so the first save is already under way when the
    // second is made. Waiting for the first before calling the second would no longer test a
    // double press.
    auto first = form->saveExpense(false);
    auto second = form->saveExpense(false);
    waitForTask(std::move(first));
    waitForTask(std::move(second));
    const auto stored = liveExpenses();
    // Exactly one record proves that the second press wrote nothing.
    ASSERT_EQ(stored.size(), 1u);
    const ExpenseModel& e = stored.front();
    EXPECT_EQ(e.title, QStringLiteral("Shop rent"));
    EXPECT_DOUBLE_EQ(e.totalAmount, 1500);
    EXPECT_EQ(e.expenseCategoryId, QStringLiteral("rent"));
    EXPECT_EQ(e.accountId, std::optional<QString>(QStringLiteral("bank-1")));
    EXPECT_EQ(e.paymentMode, 2);
    // The bill was one space and the note two; both are stored as absent, not as blank text.
    EXPECT_FALSE(e.referenceNo);
    EXPECT_FALSE(e.description);
    // Compared in local time because midnight can fall on another day in UTC: at UTC+5:30, 10
    // April 00:00 is 9 April 18:30.
    EXPECT_EQ(e.expenseDate.toLocalTime().date(), QDate(2026, 4, 10));
    // The entry's id is derived from the expense's id, so the entry can be looked up without
    // searching the account.
    EXPECT_TRUE(repo<AccountTransactionRepository>()->getById(ExpenseCubit::entryIdFor(e.id)));
    EXPECT_EQ(toasts(ToastCard::Kind::success), QStringList{loc("expenseAdded")});
    // Closing may hide the form or destroy it, so the null check has to come before isVisible.
    QTRY_VERIFY(!form || !form->isVisible());
}

// Cash accounts give payment mode 1, "Cheque" gives 3 without an account, an unknown id 2; an
// edit keeps the expense's category and changes its entry with the amount.
TEST_F(ExpenseFormTest, PaymentModesFollowTheSourceAndAnEditKeepsTheCategory)
{
    open(QStringLiteral("rent"));
    EXPECT_EQ(form->getPaymentModeInt(QStringLiteral("cash-1")), 1);
    EXPECT_EQ(form->getPaymentModeInt(QStringLiteral("bank-1")), 2);
    EXPECT_EQ(form->getPaymentModeInt(AddExpanseScreen::kCheque), 3);
    EXPECT_EQ(form->getPaymentModeInt(QStringLiteral("gone")), 2);
    form->setPaymentSource(QStringLiteral("cash-1"));
    fill(QStringLiteral("Tea"), QStringLiteral("150"));
    waitForTask(form->saveExpense(false));
    ASSERT_EQ(liveExpenses().size(), 1u);
    ExpenseModel saved = liveExpenses().front();
    EXPECT_EQ(saved.paymentMode, 1);

    // Opened under freight although the expense belongs to rent; only because the two differ does
    // the later category check prove that the form's own category is ignored on an edit.
    open(QStringLiteral("freight"), saved);
    EXPECT_EQ(form->amountField()->text(), QStringLiteral("150.00"));
    EXPECT_FALSE(form->saveAndNewButton());
    EXPECT_FALSE(form->recurringBox()->isEnabled());
    form->amountField()->setText(QStringLiteral("175.5"));
    form->setPaymentSource(AddExpanseScreen::kCheque);
    waitForTask(form->saveExpense(false));
    const auto changed = repo<ExpenseRepository>()->getExpenseById(saved.id);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->expenseCategoryId, QStringLiteral("rent"));
    EXPECT_DOUBLE_EQ(changed->totalAmount, 175.5);
    EXPECT_EQ(changed->paymentMode, 3);
    EXPECT_FALSE(changed->accountId);
    const auto entry = repo<AccountTransactionRepository>()->getById(ExpenseCubit::entryIdFor(saved.id));
    // The lookup may still return a deleted entry carrying deletedAt, so both a missing and a
    // marked entry count as removed.
    EXPECT_TRUE(!entry || entry->deletedAt) << "a cheque expense keeps no account entry";
    EXPECT_TRUE(toasts(ToastCard::Kind::success).contains(loc("expenseUpdated")));
}

// With "All" the form asks for a main and a sub-category; choosing another main empties the sub.
TEST_F(ExpenseFormTest, TheCategoryPickNeedsBothChoices)
{
    open(QString(), std::nullopt, allCategories());
    ASSERT_TRUE(form->showCategorySelector());
    fill(QStringLiteral("Lorry hire"), QStringLiteral("800"));
    waitForTask(form->saveExpense(false));
    // isVisibleTo asks whether the label would show once the form does, so the result does not
    // depend on the window being on screen.
    EXPECT_TRUE(form->mainCategoryError()->isVisibleTo(form));
    EXPECT_TRUE(form->subCategoryError()->isVisibleTo(form));
    EXPECT_EQ(form->subCategoryError()->text(), loc("itemsSelectCategoryTitle"));
    form->selectMainCategory(QStringLiteral("direct"));
    ASSERT_EQ(form->subCategoriesForSelectedMain().size(), 1u);
    form->selectSubCategory(QStringLiteral("freight"));
    // Going from direct to indirect drops the freight choice, so the next save complains about the
    // sub-category alone. Going back to direct does not restore it, which is why freight is picked
    // again below.
    form->selectMainCategory(QStringLiteral("indirect"));
    waitForTask(form->saveExpense(false));
    EXPECT_FALSE(form->mainCategoryError()->isVisibleTo(form));
    EXPECT_TRUE(form->subCategoryError()->isVisibleTo(form));
    EXPECT_EQ(live(QStringLiteral("expenses")), 0);
    form->selectMainCategory(QStringLiteral("direct"));
    form->selectSubCategory(QStringLiteral("freight"));
    // The argument true stands for "Save & New": the expense is stored but the form stays open and
    // is emptied.
    waitForTask(form->saveExpense(true));
    ASSERT_EQ(liveExpenses().size(), 1u);
    EXPECT_EQ(liveExpenses().front().expenseCategoryId, QStringLiteral("freight"));
    // "Save & New" leaves an empty form with today's date.
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->titleField()->text().isEmpty());
    EXPECT_EQ(form->expenseDate().date(), QDate::currentDate());
}

// A failure of the state holder is shown and the form stays open with its values.
TEST_F(ExpenseFormTest, AFailedSaveIsShownAndKeepsTheForm)
{
    // No selectable list is passed either, so this is not the selector's own error: the save
    // itself fails and the reason arrives as a toast.
    open(QString()); // no category at all
    fill(QStringLiteral("Diesel"), QStringLiteral("900"));
    waitForTask(form->saveExpense(false));
    EXPECT_EQ(live(QStringLiteral("expenses")), 0);
    const QStringList errors = toasts(ToastCard::Kind::error);
    ASSERT_EQ(errors.size(), 1);
    // Only the fixed beginning is compared; the rest is the text of the failure.
    EXPECT_TRUE(errors.front().startsWith(QStringLiteral("Failed to save expense: ")));
    EXPECT_TRUE(toasts(ToastCard::Kind::success).isEmpty());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->titleField()->text(), QStringLiteral("Diesel"));
}

// Editing a template keeps its start date (the form shows the start date, not the moment the
// list was read); the months due since the start are booked with the bill number.
TEST_F(ExpenseFormTest, EditingARecurringExpenseKeepsItsStartDate)
{
    // Three days beyond two whole months put the monthly dates clearly in the past. On 20 May the
    // start is 17 March, and 17 April and 17 May are due as well.
    const QDateTime start(QDate::currentDate().addMonths(-2).addDays(-3), QTime(0, 0));
    open(QStringLiteral("rent"));
    fill(QStringLiteral("Godown rent"), QStringLiteral("12000"), QStringLiteral("R-7"));
    form->setRecurring(true);
    EXPECT_TRUE(form->frequencyDropdown()->isVisibleTo(form));
    EXPECT_FALSE(form->attachmentBox()->isVisibleTo(form));
    EXPECT_EQ(form->frequency(), 2);
    form->setExpenseDate(start);
    waitForTask(form->saveExpense(false));
    const auto templates = repo<RecurringExpenseRepository>()->getAllRecurringExpenses(kCompany);
    ASSERT_EQ(templates.size(), 1u);
    EXPECT_EQ(templates.front().startDate->toLocalTime().date(), start.date());
    const auto booked = liveExpenses();
    // A lower bound, so the test does not hang on exactly how many dates the booking counts as
    // due.
    EXPECT_GE(booked.size(), 2u) << "the due months are booked";
    for (const auto& e : booked)
        EXPECT_EQ(e.referenceNo, std::optional<QString>(QStringLiteral("R-7")));

    // The second form is opened with the model from the cubit's list, as the screen would do it,
    // not with the repository's record; a start date lost while building that list would show up
    // here.
    waitForTask(expenses->loadExpenses(std::nullopt));
    const auto& listed = std::get<ExpenseLoaded>(expenses->state()).recurringExpenses;
    ASSERT_EQ(listed.size(), 1u);
    open(QStringLiteral("rent"), listed.front());
    EXPECT_TRUE(form->isRecurring());
    EXPECT_EQ(form->expenseDate().date(), start.date());
    form->amountField()->setText(QStringLiteral("12500"));
    waitForTask(form->saveExpense(false));
    const auto changed = repo<RecurringExpenseRepository>()->getRecurringExpenseById(listed.front().id);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->startDate->toLocalTime().date(), start.date());
    EXPECT_DOUBLE_EQ(changed->totalAmount, 12500);
    EXPECT_TRUE(toasts(ToastCard::Kind::success).contains(loc("expenseRecurringUpdated")));
}

namespace {

struct AttachmentCase {
    const char* name;
    qint64 bytes; // 0: a real PNG picture
    bool accepted;
};

void PrintTo(const AttachmentCase& c, std::ostream* os) { *os << c.name; }

class ExpenseAttachmentTest : public ExpenseFormTest, public ::testing::WithParamInterface<AttachmentCase> {};

} // namespace

// The bill comes only from the file the user picks: it is copied into the attachment folder with
// private modes and the expense names the copy; other types and files over 5 MB are refused.
TEST_P(ExpenseAttachmentTest, APickedBillIsCopiedIntoTheAttachmentFolder)
{
    const AttachmentCase& c = GetParam();
    // The picked file lies outside the attachment folder, so a stored path equal to it would mean
    // that nothing was copied.
    const QString source = folders.root() + QStringLiteral("/picked/") + QString::fromUtf8(c.name);
    QDir().mkpath(QFileInfo(source).path());
    if (c.bytes == 0) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(source, "PNG"));
    } else {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The filler is no valid PDF or JPEG, yet such rows are expected to pass: what counts here
        // is the file's extension and size, not its content.
        f.write(QByteArray(int(c.bytes), 'x'));
    }
    open(QStringLiteral("rent"));
    // The answer has to be queued before selectFile asks for it.
    dialogs.enqueue(source);
    waitForTask(form->attachmentBox()->selectFile());
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_TRUE(dialogs.requests().front().group.extensions.contains(QStringLiteral("pdf")));
    fill(QStringLiteral("Courier"), QStringLiteral("60"));
    waitForTask(form->saveExpense(false));
    const auto stored = liveExpenses();
    ASSERT_EQ(stored.size(), 1u);
    // A refused file does not block the save: the expense is stored without an attachment and one
    // error toast tells the user.
    if (!c.accepted) {
        EXPECT_FALSE(stored.front().attachment);
        EXPECT_EQ(toasts(ToastCard::Kind::error).size(), 1);
        return;
    }
    ASSERT_TRUE(stored.front().attachment);
    const QString copy = *stored.front().attachment;
    EXPECT_NE(copy, source);
    EXPECT_TRUE(SyncAttachments::isInsideFolder(copy));
    // Octal modes: 0600 lets only the owner read and write the copy, 0700 lets only the owner
    // enter the folder.
    EXPECT_EQ(PrivateFiles::modeOf(copy), 0600);
    EXPECT_EQ(PrivateFiles::modeOf(SyncAttachments::folder()), 0700);
    QFile original(source), copied(copy);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), copied.readAll());
}

// The size limit is inclusive: a file of exactly kMaxBytes passes and one byte more is refused.
// The text file is far below the limit, so its type alone rules it out.
INSTANTIATE_TEST_SUITE_P(Files, ExpenseAttachmentTest,
                         ::testing::Values(AttachmentCase{"bill photo.png", 0, true}, AttachmentCase{"invoice.pdf", 2048, true},
                                           AttachmentCase{"limit.jpg", expense_attachment::kMaxBytes, true},
                                           AttachmentCase{"big.jpeg", expense_attachment::kMaxBytes + 1, false},
                                           AttachmentCase{"notes.txt", 100, false}));

// A path that reached a record from outside is never shown or opened by the viewer; removing a
// picked bill saves the expense without one.
TEST_F(ExpenseFormTest, OnlyFilesOfTheAttachmentFolderAreOpened)
{
    const QString outside = folders.root() + QStringLiteral("/elsewhere.pdf");
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
    f.close();
    ExpenseAttachmentViewer foreign(outside);
    // The file does exist; it is reported as missing because it lies outside the attachment
    // folder.
    EXPECT_EQ(foreign.shownKind(), QStringLiteral("missing"));
    // The number passed in becomes part of the copy's name, before the extension: elsewhere.pdf
    // with 1234 gives elsewhere_1234.pdf. The copy has the same content as the foreign file, so
    // only its place makes the viewer accept it.
    const auto adopted = expense_attachment::adoptChosenFile(outside, 1234);
    ASSERT_TRUE(adopted.path);
    EXPECT_TRUE(adopted.path->endsWith(QStringLiteral("/elsewhere_1234.pdf")));
    ExpenseAttachmentViewer own(*adopted.path);
    EXPECT_EQ(own.shownKind(), QStringLiteral("pdf"));

    open(QStringLiteral("rent"));
    dialogs.enqueue(outside);
    waitForTask(form->attachmentBox()->selectFile());
    ASSERT_EQ(form->attachments().size(), 1u);
    form->attachmentBox()->removeFile();
    EXPECT_TRUE(form->attachments().empty());
    fill(QStringLiteral("Stationery"), QStringLiteral("45"));
    waitForTask(form->saveExpense(false));
    ASSERT_EQ(liveExpenses().size(), 1u);
    EXPECT_FALSE(liveExpenses().front().attachment);
}

// On a phone the expense form's "Recurring Expense" box takes a tap anywhere in its 48 x 48
// target, and the rows of its parent-category pick list are a finger high; tapped open.
TEST_F(ExpenseFormTest, OnAPhoneItsTargetsAreAFingersSize)
{
    // The layout, the popups and the window size are in place before open builds the form, so it
    // is built as on a phone.
    const test_support::PhoneLayoutForTest phone;
    PhoneTouchPopups::ensureInstalled();
    window.resize(360, 640);
    open(QString(), std::nullopt, allCategories());
    // Needed again after open, which sizes the form to 546 x 768.
    form->resize(360, 640);
    ASSERT_TRUE(form->showCategorySelector());

    auto* recurring = form->findChild<QCheckBox*>(QStringLiteral("expenseRecurring"));
    ASSERT_NE(recurring, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recurring->isVisible() && recurring->height() >= 48; }, 3000)) << recurring->height();
    EXPECT_GE(recurring->width(), 48);
    const bool before = recurring->isChecked();
    // One tap lands 3 pixels from the lower right corner, the next 2 pixels below the top edge,
    // both away from the middle of the box. The first has to flip the state and the second to
    // restore it, so a lost tap shows in either.
    QTest::mouseClick(recurring, Qt::LeftButton, {}, QPoint(recurring->width() - 3, recurring->height() - 3));
    EXPECT_TRUE(QTest::qWaitFor([&] { return recurring->isChecked() != before; }, 3000)) << "the tap under the text was lost";
    QTest::mouseClick(recurring, Qt::LeftButton, {}, QPoint(recurring->width() / 2, 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return recurring->isChecked() == before; }, 3000)) << "the tap over the text was lost";

    auto* parent = form->findChild<SearchableDropdownCore*>(QStringLiteral("expenseMainCategory"));
    ASSERT_NE(parent, nullptr);
    QTest::mouseClick(parent->lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return parent->isOpen() && parent->listWidget() && parent->listWidget()->isVisible(); }, 3000));
    QListWidget* rows = parent->listWidget();
    // Without at least one row the loop below would pass having checked nothing.
    ASSERT_GT(rows->count(), 0);
    test_support::frameShot(window, QStringLiteral("phone-expense-parent-rows"));
    for (int i = 0; i < rows->count(); ++i)
        EXPECT_GE(rows->visualItemRect(rows->item(i)).height(), 48) << rows->item(i)->text().toStdString();
}
