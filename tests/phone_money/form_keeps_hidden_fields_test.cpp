#include "money_screens/money_screen_fixture.h"
#include "support/wait_and_shots.h"

#include "db/repositories/account_repository.h"
#include "screens/bank/bank_forms_desktop.h"
#include "screens/bank/mobile/bank_forms_mobile.h"
#include "widgets/common/common_text_field.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

// Everything a stored row holds, column by column, as text (NULL as "<null>").
std::map<QString, QString> wholeRow(AppDatabase& database, const QString& table, const QString& id)
{
    std::map<QString, QString> out;
    const auto rows = database.customSelect(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(table), {id});
    if (rows.size() != 1)
        return out;
    const auto& row = rows.front();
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
    return OrderedJson::parse(rows.front().readText(QStringLiteral("payload")).toStdString(), nullptr, false);
}

// Clicks into a form field, goes to its end and types `more` key by key into what has the focus.
void typeAtEnd(QWidget* field, const QString& more)
{
    auto* line = qobject_cast<QLineEdit*>(field);
    if (!line)
        line = field->findChild<QLineEdit*>();
    ASSERT_TRUE(line);
    QTest::mouseClick(line, Qt::LeftButton);
    ASSERT_TRUE(test_support::waitFor([&] { return QApplication::focusWidget() == line; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), more);
}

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
    const char* bankHidden = R"({"print_bank_details": false, "account_holder_name": "Shree Traders", "account_number": "50100012345678",)"
                             R"( "ifsc_code": "HDFC0001234", "branch_name": "MG Road"})";
    const char* upiHidden = R"({"print_bank_details": true, "account_holder_name": "Shree Traders", "account_number": "50100012345678",)"
                            R"( "ifsc_code": "HDFC0001234", "branch_name": "MG Road", "print_upi_qr_code": false, "upi_id": "shree@hdfc"})";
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        database->customStatement(QStringLiteral("UPDATE accounts SET name = 'HDFC Current', details = ?, is_default = ?, opening_balance = 5000, "
                                                 "current_balance = 0 WHERE id = 'bank-1'"),
                                  {QString::fromLatin1(c.details), qint64(c.isDefault ? 1 : 0)}, {QStringLiteral("accounts")});
        const AccountModel original = *repo<AccountRepository>()->getById(QStringLiteral("bank-1"));
        const auto before = wholeRow(*database, QStringLiteral("accounts"), QStringLiteral("bank-1"));
        ASSERT_FALSE(before.empty());

        std::unique_ptr<QWidget> form(c.open(original));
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
        ASSERT_EQ(after.size(), before.size());
        for (const auto& [column, was] : before) {
            if (saveMarks.count(column))
                continue;
            if (column == QStringLiteral("name"))
                EXPECT_EQ(after.at(column), QStringLiteral("HDFC Current A/c"));
            else if (column == QStringLiteral("details"))
                EXPECT_EQ(OrderedJson::parse(after.at(column).toStdString(), nullptr, false), OrderedJson::parse(was.toStdString(), nullptr, false));
            else if (column != QStringLiteral("current_balance"))
                EXPECT_EQ(after.at(column), was) << column.toStdString();
        }

        // The body the server gets: the original's, with the new name.
        AccountModel renamed = original;
        renamed.name = QStringLiteral("HDFC Current A/c");
        const OrderedJson expected = AccountRepository::buildSyncPayload(renamed, {})["account"];
        const OrderedJson queued = newestQueued(*database, QStringLiteral("account"));
        ASSERT_TRUE(queued.is_object() && queued.contains("account")) << queued.dump();
        const OrderedJson& sent = queued["account"];
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const std::string key = it.key();
            if (key.find("updated") != std::string::npos || key.find("synced") != std::string::npos || key.find("balance") != std::string::npos)
                continue;
            ASSERT_TRUE(sent.contains(key)) << key;
            EXPECT_EQ(sent[key], it.value()) << key;
        }
        database->customStatement(QStringLiteral("DELETE FROM sync_queue"), {}, {QStringLiteral("sync_queue")});
    }
}
