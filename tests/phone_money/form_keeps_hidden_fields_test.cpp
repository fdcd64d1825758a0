/*
 * Checks that saving a form after one typed change leaves the rest of the stored record alone.
 * Both tests take the same path: write a record by SQL, snapshot its row, open a form on it, type,
 * press Save, wait for the row to change, then compare the row and the queued sync body with the
 * original. The first test varies the hidden details of one bank account; the second drives a
 * table of cases over the other forms. The cases share one database and one sync queue, so records
 * are restored and the queue is emptied between them.
 */
#include "money_screens/money_screen_fixture.h"
#include "composition/money_holders.h"
#include "composition/holders_from_registry.h"
#include "support/wait_and_shots.h"

#include "sync/record_sync_payloads.h"
#include "cubit/account/account_cubit.h"
#include "cubit/cheque/cheque_cubit.h"
#include "cubit/expense/expense_cubit.h"
#include "cubit/party/party_cubit.h"
#include "repositories/account_repository.h"
#include "repositories/cheque_repository.h"
#include "repositories/company_repository.h"
#include "repositories/expense_repository.h"
#include "repositories/item_repository.h"
#include "screens/bank/bank_forms_desktop.h"
#include "screens/bank/mobile/bank_forms_mobile.h"
#include "screens/company/edit_company_screen_desktop.h"
#include "screens/company/mobile/edit_company_screen_mobile.h"
#include "screens/expenses/add_expanse_screen.h"
#include "screens/firm/firm_screens.h"
#include "screens/items/item_form_desktop.h"
#include "screens/items/items_support.h"
#include "screens/items/mobile/item_form_mobile.h"
#include "screens/payments/create_payment_dialog_desktop.h"
#include "screens/payments/mobile/create_payment_screen_mobile.h"
#include "screens/parties/mobile/party_form_mobile.h"
#include "screens/parties/party_form_desktop.h"
#include "widgets/common/app_bar_save_button.h"
#include "widgets/common/common_text_field.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>
#include <set>

namespace {

// Everything a stored row holds, column by column, as text (NULL as "<null>").
std::map<QString, QString> wholeRow(AppDatabase& database, const QString& table, const QString& id)
{
    // The map stays empty unless exactly one row has the id. Callers rely on that: a missing row
    // shows up as an empty snapshot or a size mismatch.
    std::map<QString, QString> out;
    const auto rows = database.customSelect(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(table), {id});
    if (rows.size() != 1)
        return out;
    const auto& row = rows.front();
    // The names come from the row itself, so a new column is compared without a change here. NULL
    // has its own text, which keeps it apart from an empty string.
    for (auto it = row.names()->cbegin(); it != row.names()->cend(); ++it)
        out[it.key()] = row.isNull(it.key()) ? QStringLiteral("<null>") : row.readText(it.key());
    return out;
}

// The newest queued body of a kind, parsed.
OrderedJson newestQueued(AppDatabase& database, const QString& type)
{
    const auto rows = database.customSelect(QStringLiteral("SELECT payload FROM sync_queue WHERE type = ? ORDER BY rowid DESC LIMIT 1"), {type});
    if (rows.empty())
        return OrderedJson();
    // With exceptions switched off, text that doesn't parse comes back as a discarded value. Like
    // the null returned for an empty queue it is not an object, so one is_object() check covers
    // both.
    return OrderedJson::parse(rows.front().readText(QStringLiteral("payload")).toStdString(), nullptr, false);
}

// Clicks into a form field's line edit and waits until it has the focus.
void clickInto(QWidget* field)
{
    auto* line = qobject_cast<QLineEdit*>(field);
    if (!line)
        line = field->findChild<QLineEdit*>();
    ASSERT_TRUE(line);
    QTest::mouseClick(line, Qt::LeftButton);
    // Keys are later sent to whatever widget has the focus, so typing must not start before it has
    // arrived here. Focus needs an active window, which is why the tests call activateWindow() on
    // the form first.
    ASSERT_TRUE(test_support::waitFor([&] { return QApplication::focusWidget() == line; }));
}

// Clicks into a form field, goes to its end and types `more` key by key into what has the focus.
void typeAtEnd(QWidget* field, const QString& more)
{
    // An assert in clickInto returns from clickInto only. The wrapper passes the failure on, so no
    // keys are typed when the focus never reached the field.
    ASSERT_NO_FATAL_FAILURE(clickInto(field));
    // The click puts the cursor where the mouse hit, which can be in the middle of the text. End
    // moves it behind the last character, so HDFC Current becomes HDFC Current A/c.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), more);
}

// Clicks into a form field, selects what it holds and types `text` in its place.
void typeOver(QWidget* field, const QString& text)
{
    ASSERT_NO_FATAL_FAILURE(clickInto(field));
    // Backspace removes the selection, so the field is empty before the new text goes in; a stored
    // 500 typed over with 750 can't become 500750.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClicks(QApplication::focusWidget(), text);
}

// The record of a queued body: the object under `key` when the body wraps it, else the body.
OrderedJson recordOf(const OrderedJson& body, const char* key)
{
    // The contains test comes before the read, because a const JSON object can't supply a missing
    // key. A key that holds something other than an object also gives back the whole body.
    if (body.is_object() && body.contains(key) && body[key].is_object())
        return body[key];
    return body;
}

// Adds nothing to its base; the separate type gives these tests a suite name of their own.
class FormKeepsHiddenFieldsTest : public OwnerMoneyTest {};

} // namespace

// A form keeps what it does not show. Each stored record below has fields the form hides behind a
// switch that is off (or does not show at all); the user changes one shown field by typing and
// presses Save. The stored row then differs from the original only in that field and the save's
// own marks (time, sync state, balance recomputed from the same entries), and the queued body
// differs from the original's body in the same fields only.
TEST_F(FormKeepsHiddenFieldsTest, ChangingOneShownFieldKeepsEveryOtherStoredField)
{
    struct Case {
        const char* what;
        const char* details;
        bool isDefault;
        std::function<QWidget*(const AccountModel&)> open;
        QSize size;
    };
    // The holder, number, IFSC and branch are filled while their flag is false, so the form has to
    // write back values it doesn't show.
    const char* bankHidden = R"({"print_bank_details": false, "account_holder_name": "Shree Traders", "account_number": "50100012345678",)"
                             R"( "ifsc_code": "HDFC0001234", "branch_name": "MG Road"})";
    const char* upiHidden = R"({"print_bank_details": true, "account_holder_name": "Shree Traders", "account_number": "50100012345678",)"
                            R"( "ifsc_code": "HDFC0001234", "branch_name": "MG Road", "print_upi_qr_code": false, "upi_id": "shree@hdfc"})";
    // With no flags stored at all, a save that adds default flags changes the parsed details and
    // fails the comparison below.
    const char* noFlags = R"({"account_number": "50100012345678", "upi_id": "shree@hdfc"})";
    const auto phone = [](const AccountModel& a) -> QWidget* { return new AddBankScreenMobile(a); };
    const auto desktop = [](const AccountModel& a) -> QWidget* { return new AddBankScreenDesktop(a); };
    const std::vector<Case> cases = {
        {"phone bank form, bank details switched off", bankHidden, true, phone, QSize(360, 640)},
        {"phone bank form, UPI switched off", upiHidden, false, phone, QSize(390, 844)},
        {"phone bank form, stored values without their flags", noFlags, true, phone, QSize(360, 640)},
        {"desktop bank form, bank details unticked", bankHidden, true, desktop, QSize(1366, 768)},
        {"desktop bank form, UPI unticked", upiHidden, false, desktop, QSize(1366, 768)},
    };
    // Columns a save sets itself, whatever the form showed.
    const std::set<QString> saveMarks = {QStringLiteral("updated_at"), QStringLiteral("is_synced")};
    // A second bank account, so that HDFC not being the default is a choice the form must keep (the
    // company's only bank account is always its default).
    AccountModel other = *repo<AccountRepository>()->getById(QStringLiteral("bank-1"));
    other.id = QStringLiteral("bank-2");
    other.name = QStringLiteral("SBI Savings");
    repo<AccountRepository>()->upsert(other);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case left the account renamed, so the name goes back to HDFC Current
        // together with this case's details and default flag. Otherwise typing at the end would
        // give HDFC Current A/c A/c, and the wait for the new name would run out.
        database->customStatement(QStringLiteral("UPDATE accounts SET name = 'HDFC Current', details = ?, is_default = ?, opening_balance = 5000, "
                                                 "current_balance = 0 WHERE id = 'bank-1'"),
                                  {QString::fromLatin1(c.details), qint64(c.isDefault ? 1 : 0)}, {QStringLiteral("accounts")});
        const AccountModel original = *repo<AccountRepository>()->getById(QStringLiteral("bank-1"));
        const auto before = wholeRow(*database, QStringLiteral("accounts"), QStringLiteral("bank-1"));
        ASSERT_FALSE(before.empty());

        std::unique_ptr<QWidget> form(c.open(original));
        // The distance from the first element is the case's index, giving names such as
        // keeps_hidden_0. It works because c refers to the element inside the vector and is not a
        // copy.
        show(form.get(), QStringLiteral("keeps_hidden_") + QString::number(&c - cases.data()), c.size);
        form->activateWindow();
        auto* name = form->findChild<CommonTextField*>(QStringLiteral("bankName"));
        ASSERT_TRUE(name);
        typeAtEnd(name, QStringLiteral(" A/c"));
        auto* save = form->findChild<QPushButton*>(QStringLiteral("accountSave"));
        ASSERT_TRUE(save);
        QTest::mouseClick(save, Qt::LeftButton);
        ASSERT_TRUE(test_support::waitFor([&] { return repo<AccountRepository>()->getById(QStringLiteral("bank-1"))->name == QStringLiteral("HDFC Current A/c"); }));
        form.reset();

        const auto after = wholeRow(*database, QStringLiteral("accounts"), QStringLiteral("bank-1"));
        // If the row had vanished, after would be empty; stopping at the size check keeps
        // after.at() from throwing.
        ASSERT_EQ(after.size(), before.size());
        for (const auto& [column, was] : before) {
            if (saveMarks.count(column))
                continue;
            // Details are compared as parsed JSON, so spacing in the text doesn't matter while a
            // lost or added key does. current_balance, set to 0 above, matches none of the
            // branches and is not compared, since the save works it out again.
            if (column == QStringLiteral("name"))
                EXPECT_EQ(after.at(column), QStringLiteral("HDFC Current A/c"));
            else if (column == QStringLiteral("details"))
                EXPECT_EQ(OrderedJson::parse(after.at(column).toStdString(), nullptr, false), OrderedJson::parse(was.toStdString(), nullptr, false));
            else if (column != QStringLiteral("current_balance"))
                EXPECT_EQ(after.at(column).toStdString(), was.toStdString()) << column.toStdString();
        }

        // The body the server gets: the original's, with the new name.
        AccountModel renamed = original;
        // The copy starts from the model read before the form opened, so a hidden value that the
        // form drops is still in the expected body.
        renamed.name = QStringLiteral("HDFC Current A/c");
        const OrderedJson expected = AccountRepository::buildSyncPayload(renamed, {})["account"];
        const OrderedJson queued = newestQueued(*database, QStringLiteral("account"));
        ASSERT_TRUE(queued.is_object() && queued.contains("account")) << queued.dump();
        const OrderedJson& sent = queued["account"];
        // The loop goes over the expected keys: a missing or altered key fails, while an extra key
        // in the sent body is not looked at.
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const std::string key = it.key();
            // This looks for a part of the name, so a key such as opening_balance is passed over
            // as well. The row comparison above does check that column.
            if (key.find("updated") != std::string::npos || key.find("synced") != std::string::npos || key.find("balance") != std::string::npos)
                continue;
            ASSERT_TRUE(sent.contains(key)) << key;
            EXPECT_EQ(sent[key], it.value()) << key;
        }
        // The next case reads the newest account body; emptying the queue keeps it from picking up
        // this one.
        database->customStatement(QStringLiteral("DELETE FROM sync_queue"), {}, {QStringLiteral("sync_queue")});
    }
}

// The same rule over every other form that hides stored fields behind a switch or a tab, or does
// not show them at all, on the phone and on the desktop: a stored record whose hidden fields are
// all set is opened, one shown field is changed by typing, Save is pressed. The stored row (and
// the rows stored with it) differs from the original only in that field, the save's own marks and
// what the save recomputes; the queued body carries every key of the original's body with its
// value, the changed one new.
TEST_F(FormKeepsHiddenFieldsTest, EveryFormChangesOnlyTheFieldTheUserChanged)
{
    // One fixed time, 10:30 local time on 1 April 2025, serves for the creation and business
    // dates, so a save that puts in the current time shows up as a changed column.
    const qint64 t0 = QDateTime(QDate(2025, 4, 1), QTime(10, 30)).toSecsSinceEpoch();
    auto sql = [&](const QString& text, const std::vector<db::SqlValue>& values, const QString& table) {
        database->customStatement(text, values, {table});
    };
    // Reference rows the records point at.
    sql(QStringLiteral("INSERT INTO states (id, name, created_at) VALUES ('st-gj', 'Gujarat', ?)"), {t0}, QStringLiteral("states"));
    sql(QStringLiteral("INSERT INTO business_categories (id, name) VALUES ('bc-1', 'Grocery')"), {}, QStringLiteral("business_categories"));
    sql(QStringLiteral("INSERT INTO party_groups (id, company_id, name, type, created_at) VALUES ('pg-1', ?, 'Wholesale', 1, ?)"), {kCompany, t0},
        QStringLiteral("party_groups"));
    sql(QStringLiteral("INSERT INTO expense_categories (id, company_id, name, created_by, created_at) VALUES ('rent', ?, 'Rent', ?, ?)"),
        {kCompany, kUser, t0}, QStringLiteral("expense_categories"));

    // The records, each with every field set that its form hides or does not show.
    auto storeParty = [&] {
        // The desktop and phone cases of a form use the same record, so a store function has to
        // bring back the starting values and not just add to what is there. Here the party is
        // Ramesh Traders again after an earlier case made it Ramesh Traders Pvt.
        sql(QStringLiteral("UPDATE parties SET name = 'Ramesh Traders', party_group_id = 'pg-1', business_name = 'Ramesh & Sons', email = 'ramesh@example.com', "
                           "mobile_no = '9876543210', credit_limit = 25000, gstin = '24AAACR5055K1Z5', gst_type = 2, version = 3, "
                           "created_at = ? WHERE id = 'p-1'"),
            {t0}, QStringLiteral("parties"));
        // Two addresses of different address_type are stored, so a save that rewrites the party's
        // addresses has to keep the ids and contents of both.
        sql(QStringLiteral("DELETE FROM party_addresses"), {}, QStringLiteral("party_addresses"));
        sql(QStringLiteral("INSERT INTO party_addresses (id, company_id, party_id, address_type, type, address, pincode, city, state_id, "
                           "created_at, version) VALUES ('pa-1', ?, 'p-1', 1, 1, '12 Station Road', '395003', 'Surat', 'st-gj', ?, 2), "
                           "('pa-2', ?, 'p-1', 2, 1, 'Godown 4, Sachin GIDC', '394230', 'Surat', 'st-gj', ?, 2)"),
            {kCompany, t0, kCompany, t0}, QStringLiteral("party_addresses"));
    };
    auto storeItem = [&] {
        sql(QStringLiteral("DELETE FROM items"), {}, QStringLiteral("items"));
        sql(QStringLiteral("INSERT INTO items (id, company_id, item_type, name, hsn_code, description, serial_no, purchase_price, "
                           "purchase_price_tax_type, selling_price, selling_price_tax_type, discount_on_price, discount_type, min_stock, "
                           "is_line_item, created_at, updated_at, version) VALUES ('item-1', ?, 1, 'Basmati Rice', '1006', 'Long grain', "
                           "'890100001', 80, 'with_tax', 100, 'with_tax', 5, 'percent', 10, 0, ?, ?, 2)"),
            {kCompany, t0, t0}, QStringLiteral("items"));
    };
    auto storeCompany = [&] {
        sql(QStringLiteral("UPDATE companies SET buisness_name = 'Shree Traders', name = 'shree-traders', email = 'accounts@shree.in', "
                           "gstin = '24AAACS1234A1Z5', location = 'Ring Road, Surat', state = 'st-gj', phone_no = '9123456780', "
                           "logo = 'logo_1.png', business_category_id = 'bc-1', is_default = 1, created_at = ?, version = 4 WHERE id = ?"),
            {t0, kCompany}, QStringLiteral("companies"));
    };
    auto storeFirm = [&] {
        // Only the firm is deleted, because its parent company is a row of the same table and has
        // to stay.
        sql(QStringLiteral("DELETE FROM companies WHERE id = 'firm-1'"), {}, QStringLiteral("companies"));
        sql(QStringLiteral("INSERT INTO companies (id, buisness_name, name, email, gstin, location, state, phone_no, logo, "
                           "business_category_id, parent_company_id, created_at, updated_at, version) VALUES ('firm-1', "
                           "'Shree Traders Ring Road', 'ring-road', 'ringroad@shree.in', '24AAACS1234A1Z5', 'Ring Road, Surat', 'st-gj', "
                           "'9123456781', 'firm_logo.png', 'bc-1', ?, ?, ?, 2)"),
            {kCompany, t0, t0}, QStringLiteral("companies"));
    };
    auto storeCash = [&] {
        sql(QStringLiteral("UPDATE accounts SET details = '{\"till\": \"Counter 1\"}', is_default = 1, opening_balance = 500, "
                           "current_balance = 500, initial_balance_date = ?, version = 3 WHERE id = 'cash-1'"),
            {t0}, QStringLiteral("accounts"));
    };
    auto storeExpense = [&] {
        sql(QStringLiteral("DELETE FROM expenses"), {}, QStringLiteral("expenses"));
        // The amounts agree with one another: 10000 plus 1800 tax is 11800. None of the three is
        // exempt from the comparison, so a save that works out the total again must arrive at the
        // same figure.
        sql(QStringLiteral("INSERT INTO expenses (id, company_id, financial_year_id, expense_no, expense_date, expense_category_id, vendor_id, "
                           "account_id, title, description, reference_no, amount, tax_amount, total_amount, payment_mode, status, notes, "
                           "prefix_id, created_by, created_at, version) VALUES ('exp-1', ?, 'fy-1', 'EXP-7', ?, 'rent', 'p-2', 'cash-1', "
                           "'Shop rent', 'December', 'R-12', 10000, 1800, 11800, 1, 1, 'paid at the counter', 'px-1', ?, ?, 2)"),
            {kCompany, t0, kUser, t0}, QStringLiteral("expenses"));
    };

    // A payment in by a cheque dated three days after the payment, already deposited into the
    // bank: its lines are marked deposited and the bank holds the deposit's entry.
    const qint64 chequeDay = t0 + 3 * 86400;
    // The entry's id is derived from the cheque's id, so the test asks ChequeCubit for it and
    // doesn't spell out an id that could differ from the derived one.
    const QString depositEntry = ChequeCubit::depositEntryId(QStringLiteral("chq-1"));
    auto storeCheque = [&] {
        // The same list of ids goes to the four tables, although an id is stored in only one of
        // them; the others simply find no match for it.
        for (const char* table : {"transactions", "transaction_payments", "cheques", "account_transactions"})
            sql(QStringLiteral("DELETE FROM %1 WHERE id IN ('pay-1', 'tp-1', 'chq-1', ?)").arg(QLatin1String(table)), {depositEntry},
                QString::fromLatin1(table));
        // The rows form a chain: the cheque points at tp-1, tp-1 at pay-1, and the bank's entry at
        // pay-1 as well. The amount is 5000 in all four, so they agree before the form opens.
        sql(QStringLiteral("INSERT INTO transactions (id, company_id, transaction_type_id, financial_year_id, receipt_no, party_id, "
                           "transaction_type, amount, balance_amount, payment_status, transaction_date, created_at, version) VALUES "
                           "('pay-1', ?, 't-out', 'fy-1', 'PO-7', 'p-2', 2, 5000, 5000, 1, ?, ?, 2)"),
            {kCompany, t0, t0}, QStringLiteral("transactions"));
        sql(QStringLiteral("INSERT INTO transaction_payments (id, transaction_id, payment_type, amount, ref_no, payment_date, payment_status, "
                           "created_at, version) VALUES ('tp-1', 'pay-1', 2, 5000, 'Counter cheque', ?, 2, ?, 2)"),
            {t0, t0}, QStringLiteral("transaction_payments"));
        sql(QStringLiteral("INSERT INTO cheques (id, company_id, transaction_payment_id, amount, cheque_no, issue_date, account_id, "
                           "cheque_status, created_at, version) VALUES ('chq-1', ?, 'tp-1', 5000, '004512', ?, 'bank-1', 2, ?, 2)"),
            {kCompany, chequeDay, t0}, QStringLiteral("cheques"));
        sql(QStringLiteral("INSERT INTO account_transactions (id, account_id, date, type, amount, narration, transaction_id, created_by, "
                           "created_at) VALUES (?, 'bank-1', ?, 2, 5000, 'Cheque 004512 withdrawn', 'pay-1', ?, ?)"),
            {depositEntry, chequeDay, kUser, chequeDay}, QStringLiteral("account_transactions"));
    };
    auto chequePayment = [&] {
        // Runs when the form is opened, so the payment is read after storeCheque has written it.
        PaymentFormArgs args;
        args.paymentType = 2;
        args.payment = *repo<TransactionRepository>()->getById(QStringLiteral("pay-1"));
        return args;
    };
    auto chequeBody = [&] {
        ChequeModel c = *getIt().get<ChequeRepository>()->getById(QStringLiteral("chq-1"));
        c.chequeNo = QStringLiteral("004513");
        c.issueDate = c.issueDate.toUTC(); // a save sends its dates in UTC
        return ChequeSyncRequest::buildPayload(c)["cheque"];
    };
    // The cheque is the record being changed; these rows around it must come through the save
    // untouched, apart from the save's own marks.
    const std::vector<std::pair<QString, QString>> chequeRows = {{QStringLiteral("transactions"), QStringLiteral("pay-1")},
                                                                 {QStringLiteral("transaction_payments"), QStringLiteral("tp-1")},
                                                                 {QStringLiteral("account_transactions"), depositEntry}};
    auto chequeReady = [](QWidget* f) {
        // Parties and accounts are waited for separately. Typing begins once both are in and the
        // number field is visible with the stored 004512; keys sent earlier could be lost when the
        // form fills itself.
        auto* logic = f->findChild<PaymentFormLogic*>();
        auto* field = f->findChild<CommonTextField*>(QStringLiteral("paymentChequeNo"));
        return logic && logic->partiesLoaded() && logic->accountsLoaded() && field && field->isVisible()
               && field->text() == QStringLiteral("004512");
    };

    // These readers ask the repository on each call, so they give the record as stored at that
    // moment. They dereference the result directly and therefore need the record to be there
    // first.
    auto party = [&] { return *repo<PartyRepository>()->getById(QStringLiteral("p-1")); };
    auto item = [&] { return *repo<ItemRepository>()->getSingleItem(QStringLiteral("item-1")); };
    auto company = [&](const QString& id) { return *getIt().get<CompanyRepository>()->getCompanyById(id); };
    auto account = [&](const QString& id) { return *repo<AccountRepository>()->getById(id); };
    auto expense = [&] { return *repo<ExpenseRepository>()->getExpenseById(QStringLiteral("exp-1")); };

    // Holders the forms share with their openers.
    auto expenses = std::shared_ptr<ExpenseCubit>(getIt().create<ExpenseCubit>().release());
    auto accounts = std::shared_ptr<AccountCubit>(getIt().create<AccountCubit>().release());
    ItemHolders items = itemHoldersFromRegistry(true);

    auto named = [](const char* name) {
        // A function is returned because the form doesn't exist yet when the table of cases is
        // built. It keeps the bare pointer, which holds for the string literals used below. An
        // unknown name gives null, and run stops on that.
        return [name](QWidget* form) -> QWidget* { return form->findChild<QWidget*>(QString::fromLatin1(name)); };
    };
    auto namedButton = [](const char* name) {
        return [name](QWidget* form) -> QAbstractButton* { return form->findChild<QAbstractButton*>(QString::fromLatin1(name)); };
    };
    auto barSave = [](QWidget* form) -> QAbstractButton* { return form->findChild<AppBarSaveButton*>(); };

    auto partyBody = [&] {
        PartyModel p = party();
        p.name = QStringLiteral("Ramesh Traders Pvt");
        return PartyApiRequest::buildPayload({}, std::nullopt, p);
    };
    auto itemBody = [&] {
        ItemModel i = item();
        i.name = QStringLiteral("Basmati Rice Gold");
        return i.toJson();
    };
    auto companyBody = [&](const QString& id, const QString& name) {
        // id and name are captured by value, since this inner function runs after companyBody has
        // returned and its parameters are gone. company is reached by reference and lives to the
        // end of the test.
        return [&, id, name] {
            CompanyModel c = company(id);
            c.businessName = name;
            return CompanySyncRequest::buildPayload(c);
        };
    };
    auto cashBody = [&] {
        AccountModel a = account(QStringLiteral("cash-1"));
        a.openingBalance = 750;
        return AccountRepository::buildSyncPayload(a, {})["account"];
    };
    auto expenseBody = [&] {
        ExpenseModel e = expense();
        e.title = QStringLiteral("Shop rent Dec");
        return ExpenseCubit::buildExpensePayload(e);
    };

    // One form to drive. The initialisers below go by position, so the order of these fields
    // matters. The functions are only stored here; run calls store first, then body, open, ready,
    // field and save, in that order.
    struct Case {
        const char* what;
        std::function<void()> store;
        QString table, id;
        std::vector<std::pair<QString, QString>> alsoStored; // rows saved with the record, compared whole
        std::function<QWidget*()> open;
        QSize size;
        std::function<bool(QWidget*)> ready;
        std::function<QWidget*(QWidget*)> field;
        bool replace;
        // The keys sent, which are not the whole result when replace is false: typing " Pvt"
        // leaves Ramesh Traders Pvt, the text expected in stored.
        QString typed;
        std::function<QAbstractButton*(QWidget*)> save;
        QString column, stored; // the changed column and what it holds after the save
        // Columns the save works out again from the changed one. They are left out of the row
        // comparison, and out of the body comparison where a key has the same name.
        std::set<QString> recomputed;
        QString queueType;
        const char* bodyKey;
        // Builds the expected record from what is in the database, so it has to run after store
        // and before the save.
        std::function<OrderedJson()> body;
        std::set<std::string> notSent; // keys the body never carries
    };
    const auto always = [](QWidget*) { return true; };
    // Desktop and phone cases of one form share the store function and the expected body; what
    // differs is how the form is built, sized and searched. A cash case goes like this: store 500,
    // type 750 over it, expect 750.0 in opening_balance and leave current_balance out.
    const std::vector<Case> cases = {
        {"desktop party form", storeParty, QStringLiteral("parties"), QStringLiteral("p-1"),
         {{QStringLiteral("party_addresses"), QStringLiteral("pa-1")}, {QStringLiteral("party_addresses"), QStringLiteral("pa-2")}},
         [&] { return new PartyFormDesktop(party(), 1, std::shared_ptr<PartyCubit>(makePartyCubit(getIt()))); }, QSize(1366, 768), always, named("partyName"), false,
         QStringLiteral(" Pvt"), namedButton("partySave"), QStringLiteral("name"), QStringLiteral("Ramesh Traders Pvt"), {},
         QStringLiteral("party"), "party", partyBody, {}},
        {"phone party form", storeParty, QStringLiteral("parties"), QStringLiteral("p-1"),
         {{QStringLiteral("party_addresses"), QStringLiteral("pa-1")}, {QStringLiteral("party_addresses"), QStringLiteral("pa-2")}},
         [&] { return new EditPartyScreenMobile(party(), 1, std::shared_ptr<PartyCubit>(makePartyCubit(getIt())), nullptr); }, QSize(360, 640), always,
         [](QWidget* f) -> QWidget* { return static_cast<PartyFormMobile*>(f)->nameField(); }, false, QStringLiteral(" Pvt"), barSave,
         QStringLiteral("name"), QStringLiteral("Ramesh Traders Pvt"), {}, QStringLiteral("party"), "party", partyBody, {}},
        {"desktop item form", storeItem, QStringLiteral("items"), QStringLiteral("item-1"), {},
         [&] { return new ItemFormDesktop(items, ItemWithRelational{item(), std::nullopt, std::nullopt}); }, QSize(1366, 768),
         [](QWidget* f) { return static_cast<ItemFormDesktop*>(f)->batchesLoaded(); }, named("itemName"), false, QStringLiteral(" Gold"),
         namedButton("itemFormSave"), QStringLiteral("name"), QStringLiteral("Basmati Rice Gold"), {}, QStringLiteral("item"), "item",
         itemBody, {}},
        {"phone item form", storeItem, QStringLiteral("items"), QStringLiteral("item-1"), {},
         [&] { return new ItemFormMobile(items, ItemWithRelational{item(), std::nullopt, std::nullopt}); }, QSize(360, 640),
         [](QWidget* f) { return static_cast<ItemFormMobile*>(f)->saveEnabled(); }, named("itemName"), false, QStringLiteral(" Gold"),
         barSave, QStringLiteral("name"), QStringLiteral("Basmati Rice Gold"), {}, QStringLiteral("item"), "item", itemBody, {}},
        {"desktop company form", storeCompany, QStringLiteral("companies"), kCompany, {},
         [&] { return new EditCompanyScreenDesktop(company(kCompany)); }, QSize(1120, 768), always, named("editCompanyName"), false,
         QStringLiteral(" Pvt"), namedButton("editCompanySave"), QStringLiteral("buisness_name"), QStringLiteral("Shree Traders Pvt"), {},
         QStringLiteral("company"), "company", companyBody(kCompany, QStringLiteral("Shree Traders Pvt")), {"logo"}},
        {"phone company form", storeCompany, QStringLiteral("companies"), kCompany, {},
         [&] { return new EditCompanyScreenMobile(company(kCompany)); }, QSize(360, 640), always, named("editCompanyName"), false,
         QStringLiteral(" Pvt"), barSave, QStringLiteral("buisness_name"), QStringLiteral("Shree Traders Pvt"), {}, QStringLiteral("company"),
         "company", companyBody(kCompany, QStringLiteral("Shree Traders Pvt")), {"logo"}},
        {"firm form (every layout)", storeFirm, QStringLiteral("companies"), QStringLiteral("firm-1"), {},
         [&] { return new AddFirmScreenDesktop(company(QStringLiteral("firm-1"))); }, QSize(1120, 768), always, named("firmName"), false,
         QStringLiteral(" Branch"), namedButton("addFirmSave"), QStringLiteral("buisness_name"), QStringLiteral("Shree Traders Ring Road Branch"),
         {}, QStringLiteral("company"), "company", companyBody(QStringLiteral("firm-1"), QStringLiteral("Shree Traders Ring Road Branch")), {"logo"}},
        {"desktop cash account form", storeCash, QStringLiteral("accounts"), QStringLiteral("cash-1"), {},
         [&] { return new EditCashScreenDesktop(account(QStringLiteral("cash-1"))); }, QSize(683, 768), always, named("cashOpening"), true,
         QStringLiteral("750"), namedButton("accountSave"), QStringLiteral("opening_balance"),
         QStringLiteral("750.0"), {QStringLiteral("current_balance")}, QStringLiteral("account"), "account", cashBody, {}},
        {"phone cash account form", storeCash, QStringLiteral("accounts"), QStringLiteral("cash-1"), {},
         [&] { return new EditCashScreenMobile(account(QStringLiteral("cash-1")), nullptr); }, QSize(360, 640), always, named("cashOpening"),
         true, QStringLiteral("750"), barSave, QStringLiteral("opening_balance"), QStringLiteral("750.0"), {QStringLiteral("current_balance")},
         QStringLiteral("account"), "account", cashBody, {}},
        {"expense form (every layout)", storeExpense, QStringLiteral("expenses"), QStringLiteral("exp-1"), {},
         [&] { return new AddExpanseScreen(QStringLiteral("rent"), expense(), std::nullopt, accounts, expenses); }, QSize(546, 768),
         [&](QWidget*) { return std::holds_alternative<AccountLoaded>(accounts->state()); },
         [](QWidget* f) -> QWidget* { return static_cast<AddExpanseScreen*>(f)->titleField(); }, false, QStringLiteral(" Dec"),
         [](QWidget* f) -> QAbstractButton* { return static_cast<AddExpanseScreen*>(f)->saveButton(); }, QStringLiteral("title"),
         QStringLiteral("Shop rent Dec"), {}, QStringLiteral("expense"), "expense", expenseBody, {}},
        {"desktop payment form, a deposited cheque", storeCheque, QStringLiteral("cheques"), QStringLiteral("chq-1"), chequeRows,
         [&] { return new CreatePaymentDialogDesktop(chequePayment()); }, QSize(1093, 768), chequeReady, named("paymentChequeNo"), true,
         QStringLiteral("004513"), namedButton("paymentSave"), QStringLiteral("cheque_no"), QStringLiteral("004513"), {},
         QStringLiteral("cheque"), "cheque", chequeBody, {}},
        {"phone payment page, a deposited cheque", storeCheque, QStringLiteral("cheques"), QStringLiteral("chq-1"), chequeRows,
         [&] { return new CreatePaymentScreenMobile(chequePayment()); }, QSize(360, 640), chequeReady, named("paymentChequeNo"), true,
         QStringLiteral("004513"), barSave, QStringLiteral("cheque_no"), QStringLiteral("004513"), {}, QStringLiteral("cheque"), "cheque",
         chequeBody, {}},
    };
    // Columns a save sets itself, whatever the form showed.
    const std::set<QString> saveMarks = {QStringLiteral("updated_at"), QStringLiteral("is_synced"), QStringLiteral("version")};
    // What the form's fields say when a save did not happen.
    auto messages = [](QWidget* form) {
        // Joins the field errors as "name: text; ". They are printed when the wait for the stored
        // value fails, where a refused save would otherwise look like a slow one.
        std::string out;
        for (auto* f : form->findChildren<CommonTextField*>())
            if (!f->errorText().isEmpty())
                out += f->objectName().toStdString() + ": " + f->errorText().toStdString() + "; ";
        return out;
    };
    // A fatal failure in here returns from the lambda only, so the loop goes on with the next case
    // and one run reports the broken forms together.
    auto run = [&](const Case& c) {
        c.store();
        // Bodies left by earlier cases go, so the newest entry found after the save is not an old
        // one.
        database->customStatement(QStringLiteral("DELETE FROM sync_queue"), {}, {QStringLiteral("sync_queue")});
        const auto before = wholeRow(*database, c.table, c.id);
        ASSERT_FALSE(before.empty());
        std::vector<std::map<QString, QString>> alsoBefore;
        for (const auto& [table, id] : c.alsoStored)
            alsoBefore.push_back(wholeRow(*database, table, id));
        // Taken now because body reads the database: after the save it would start from the saved
        // record and repeat whatever the form had lost.
        const OrderedJson expected = c.body();

        std::unique_ptr<QWidget> form(c.open());
        show(form.get(), QStringLiteral("keeps_all_") + QString::number(&c - cases.data()), c.size);
        form->activateWindow();
        ASSERT_TRUE(test_support::waitFor([&] { return c.ready(form.get()); }));
        QWidget* field = c.field(form.get());
        ASSERT_TRUE(field);
        if (c.replace)
            typeOver(field, c.typed);
        else
            typeAtEnd(field, c.typed);
        QAbstractButton* save = c.save(form.get());
        ASSERT_TRUE(save);
        QTest::mouseClick(save, Qt::LeftButton);
        // Waits on the column's stored text. If the row is missing, the empty map yields an empty
        // string, and the wait goes on until it times out.
        ASSERT_TRUE(test_support::waitFor([&] { return wholeRow(*database, c.table, c.id)[c.column] == c.stored; }))
            << wholeRow(*database, c.table, c.id)[c.column].toStdString() << " " << messages(form.get());
        // The row can change before the body is queued, so the queue gets a wait of its own.
        ASSERT_TRUE(test_support::waitFor([&] { return newestQueued(*database, c.queueType).is_object(); }));
        form.reset();

        const auto after = wholeRow(*database, c.table, c.id);
        ASSERT_EQ(after.size(), before.size());
        for (const auto& [column, was] : before) {
            // The changed column needs no second look, as the wait above has already matched it
            // with stored. The version is exempt in these cases.
            if (saveMarks.count(column) || c.recomputed.count(column) || column == c.column)
                continue;
            if (column == QStringLiteral("details"))
                EXPECT_EQ(OrderedJson::parse(after.at(column).toStdString(), nullptr, false), OrderedJson::parse(was.toStdString(), nullptr, false));
            else
                EXPECT_EQ(after.at(column).toStdString(), was.toStdString()) << column.toStdString();
        }
        for (size_t i = 0; i < c.alsoStored.size(); ++i) {
            // A row that the save deleted, or stored again under a new id, gives an empty map
            // here. Its columns then compare as <gone>, and the failure names the table and
            // column.
            const auto now = wholeRow(*database, c.alsoStored[i].first, c.alsoStored[i].second);
            for (const auto& [column, was] : alsoBefore[i])
                if (!saveMarks.count(column))
                    EXPECT_EQ((now.count(column) ? now.at(column) : QStringLiteral("<gone>")).toStdString(), was.toStdString())
                        << c.alsoStored[i].first.toStdString() << "." << column.toStdString();
        }

        // The body the server gets: the original's keys and values, with the one change.
        const OrderedJson sent = recordOf(newestQueued(*database, c.queueType), c.bodyKey);
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const std::string key = it.key();
            // Arrays are passed over, so nested lists in a body are not compared here; a party's
            // addresses are checked through their own rows in alsoStored. The company and firm
            // cases list logo in notSent, so its absence from the body is no failure.
            if (c.notSent.count(key) || key.find("updated") != std::string::npos || key.find("synced") != std::string::npos
                || key == "version" || key == "has_conflict" || c.recomputed.count(QString::fromStdString(key)) || it.value().is_array())
                continue;
            // A missing key is reported without ending the case, so one pass lists the missing
            // keys together. The value is read only once the key is known to exist.
            if (!sent.contains(key)) {
                ADD_FAILURE() << "the body has no " << key << ": " << sent.dump();
                continue;
            }
            EXPECT_EQ(sent[key], it.value()) << key;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run(c);
    }
    // The forms of the cases are destroyed by now, so none of them uses the holders any more, and
    // the test closes what it created.
    expenses->close();
    accounts->close();
    if (items.items)
        items.items->close();
}
