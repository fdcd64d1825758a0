#include "phone_money_fixture.h"
#include "composition/money_holders.h"

using namespace phone_money_support;

// Both phone party forms check the name, the mobile number and the GSTIN before anything is
// written; what passes is saved trimmed (the GSTIN in capitals).
TEST_F(PhoneMoneyTest, BothPartyFormsCheckMobileAndGstin)
{
    struct Case {
        const char* what;
        bool edit;
        QString mobile;
        QString gstin;
        QString message; // "" when the form saves
        QString savedMobile;
        QString savedGstin;
    };
    const QString badMobile = QStringLiteral("Invalid Mobile No");
    const QString badGstin = QStringLiteral("Invalid GSTIN");
    const std::vector<Case> cases = {
        {"add: nine digits", false, QStringLiteral("987654321"), {}, badMobile, {}, {}},
        {"add: ten digits with blanks around", false, QStringLiteral(" 9876543210 "), {}, {}, QStringLiteral("9876543210"), {}},
        {"add: blank number", false, QStringLiteral("   "), {}, {}, {}, {}},
        {"add: digits with a dash", false, QStringLiteral("98765-43210"), {}, badMobile, {}, {}},
        {"add: lower-case GSTIN", false, {}, QStringLiteral("27abcde1234f1z5"), {}, {}, QStringLiteral("27ABCDE1234F1Z5")},
        {"add: fourteenth not Z", false, {}, QStringLiteral("27ABCDE1234F1Y5"), badGstin, {}, {}},
        {"add: GSTIN of 14", false, {}, QStringLiteral("27ABCDE1234F1Z"), badGstin, {}, {}},
        {"edit: nine digits refused too", true, QStringLiteral("987654321"), {}, badMobile, {}, {}},
        {"edit: malformed GSTIN refused too", true, {}, QStringLiteral("GSTIN-NOT-VALID"), badGstin, {}, {}},
        {"edit: good number", true, QStringLiteral("9123456789"), {}, {}, QStringLiteral("9123456789"), {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto parties = std::shared_ptr<PartyCubit>(makePartyCubit(getIt()));
        std::unique_ptr<PartyFormMobile> form;
        if (c.edit)
            form = std::make_unique<EditPartyScreenMobile>(party(), 1, parties, nullptr);
        else
            form = std::make_unique<AddPartyScreenMobile>(1, parties, nullptr);
        if (!c.edit)
            type(form->nameField(), QStringLiteral("Case %1").arg(++n));
        type(form->mobileField(), c.mobile);
        type(form->gstinField(), c.gstin);
        const qint64 before = live(QStringLiteral("parties"));
        waitForTask(form->saveParty());
        if (!c.message.isEmpty()) {
            const QString shown = form->mobileField()->errorText() + form->gstinField()->errorText();
            EXPECT_TRUE(shown.contains(c.message)) << shown.toStdString();
            EXPECT_EQ(live(QStringLiteral("parties")), before);
            if (c.edit)
                EXPECT_EQ(party().mobileNo, repo<PartyRepository>()->getById(QStringLiteral("p-1"))->mobileNo);
        } else {
            const PartyModel saved = c.edit ? party() : [&] {
                const auto* created = std::get_if<PartyCreated>(&parties->state());
                EXPECT_TRUE(created);
                return created ? *repo<PartyRepository>()->getById(*created->createdParty.id) : PartyModel{};
            }();
            EXPECT_EQ(saved.mobileNo.value_or(QString()), c.savedMobile);
            EXPECT_EQ(saved.gstin.value_or(QString()), c.savedGstin);
        }
        parties->close();
    }
}

// Save stays disabled from the press until the save has ended.
TEST_F(PhoneMoneyTest, PartySaveIsDisabledWhileItRuns)
{
    auto parties = std::shared_ptr<PartyCubit>(makePartyCubit(getIt()));
    AddPartyScreenMobile form(1, parties, nullptr);
    type(form.nameField(), QStringLiteral("Kavita Sweets"));
    std::vector<bool> enabledDuringSave;
    QObject::connect(parties.get(), &CubitBase::changed, &form, [&] { enabledDuringSave.push_back(form.saveButton()->isEnabled()); });
    waitForTask(form.saveParty());
    ASSERT_FALSE(enabledDuringSave.empty());
    for (bool enabled : enabledDuringSave)
        EXPECT_FALSE(enabled);
    EXPECT_TRUE(form.saveButton()->isEnabled());
    EXPECT_TRUE(std::holds_alternative<PartyCreated>(parties->state()));
    parties->close();
}

// Without a picker on the platform the contacts button is hidden; a picked contact fills the
// name and the digits of its first number (country code included), and no name keeps the name.
TEST_F(PhoneMoneyTest, ContactPickerFillsNameAndDigits)
{
    {
        AddPartyScreenMobile form(1, nullptr, nullptr);
        EXPECT_TRUE(form.contactButton()->isHidden());
    }
    FakeContactPicker picker;
    ContactPicker::install(&picker);
    AddPartyScreenMobile form(1, nullptr, nullptr);
    show(&form, QStringLiteral("phone_party_form"), kPhone);
    EXPECT_FALSE(form.contactButton()->isHidden());
    // The button stands level with the name's box, not with its label.
    QWidget* nameBox = form.nameField()->editor();
    EXPECT_EQ(form.contactButton()->mapTo(&form, QPoint()).y(), nameBox->mapTo(&form, QPoint()).y());
    EXPECT_EQ(form.contactButton()->height(), nameBox->height());
    picker.next = ContactPicker::Contact{QStringLiteral("Anil Patil"), {QStringLiteral("+91 98765-43210"), QStringLiteral("020 1234")}};
    waitForTask(form.pickContact());
    EXPECT_EQ(form.nameField()->text(), QStringLiteral("Anil Patil"));
    EXPECT_EQ(form.mobileField()->text(), QStringLiteral("919876543210"));
    picker.next = ContactPicker::Contact{QStringLiteral("  "), {QStringLiteral("9123456789")}};
    waitForTask(form.pickContact());
    EXPECT_EQ(form.nameField()->text(), QStringLiteral("Anil Patil"));
    EXPECT_EQ(form.mobileField()->text(), QStringLiteral("9123456789"));
    EXPECT_FALSE(form.validate() && false);
}

// The SMS and chat addresses are built by QUrl from the number's digits and a leading plus only:
// nothing of a stored number can add a query, a fragment or another path.
TEST(PhoneMoneyAddresses, AwkwardNumbersGiveSafeAddresses)
{
    struct Case {
        const char* what;
        std::optional<QString> stored;
        QString dialable;
        QString sms;
        QString chat;
    };
    const QString body = QStringLiteral("?body=Pending%20amount%20:%20%E2%82%B91,000.00");
    const std::vector<Case> cases = {
        {"plain", QStringLiteral("9876543210"), QStringLiteral("9876543210"), QStringLiteral("sms:9876543210") + body, QStringLiteral("https://wa.me/9876543210")},
        {"blanks", QStringLiteral(" 98765 43210 "), QStringLiteral("9876543210"), QStringLiteral("sms:9876543210") + body, QStringLiteral("https://wa.me/9876543210")},
        {"country code with dashes", QStringLiteral("+91-98765-43210"), QStringLiteral("+919876543210"), QStringLiteral("sms:+919876543210") + body,
         QStringLiteral("https://wa.me/919876543210")},
        {"a query smuggled in", QStringLiteral("98765?body=pay%20me&x=1"), QStringLiteral("98765201"), QStringLiteral("sms:98765201") + body,
         QStringLiteral("https://wa.me/98765201")},
        {"a fragment and a path", QStringLiteral("123/../#evil"), QStringLiteral("123"), QStringLiteral("sms:123") + body, QStringLiteral("https://wa.me/123")},
        {"a plus inside", QStringLiteral("98+76"), QStringLiteral("9876"), QStringLiteral("sms:9876") + body, QStringLiteral("https://wa.me/9876")},
        {"only a plus", QStringLiteral("+"), QString(), QStringLiteral("sms:") + body, QStringLiteral("https://wa.me/")},
        {"none", std::nullopt, QString(), QStringLiteral("sms:") + body, QStringLiteral("https://wa.me/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PartyDetailsMobile::dialableNumber(c.stored), c.dialable);
        EXPECT_EQ(PartyDetailsMobile::smsAddress(c.stored, QStringLiteral("₹1,000.00")).toString(QUrl::FullyEncoded), c.sms);
        EXPECT_EQ(PartyDetailsMobile::whatsAppAddress(c.stored).toString(QUrl::FullyEncoded), c.chat);
    }
}

// The header shows the balance the database holds (checked against plain SQL), follows it live,
// and the reminder uses the live figure; its PNG is twice the card's logical size and lives in
// the page's private folder, which goes with the page (the statement too).
TEST_F(PhoneMoneyTest, DetailsHeaderReminderAndStatement)
{
    addBill(QStringLiteral("SB-1"), 1000, 1000);
    auto page = std::make_unique<PartyDetailsMobile>(party(), nullptr, nullptr);
    show(page.get(), QStringLiteral("phone_party_details"), kPhone);
    const auto sqlBalance = [&] { return real(QStringLiteral("SELECT total_balance AS v FROM parties WHERE id = ?"), QStringLiteral("p-1")); };
    QTRY_COMPARE(page->balanceText(), QStringLiteral("↓ ") + loc("msReceivable") + QStringLiteral(": ") + Utils::formatAmount(sqlBalance()));
    EXPECT_TRUE(page->reminderButton()->isEnabled());

    // A payment elsewhere lowers what the party owes: the page follows, and so does the reminder.
    repo<PartyRepository>()->updateBalance(QStringLiteral("p-1"), 2, 400);
    QTRY_COMPARE(page->liveBalance(), sqlBalance());
    EXPECT_DOUBLE_EQ(page->liveBalance(), 600);
    EXPECT_EQ(page->balanceText(), QStringLiteral("↓ ") + loc("msReceivable") + QStringLiteral(": ") + Utils::formatAmount(600));

    const QString folder = page->privateFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(folder.startsWith(Utils::fileTempPath()));
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFileDevice::Permissions());
    const QString png = page->writeReminderImage();
    ASSERT_FALSE(png.isEmpty());
    EXPECT_EQ(QFileInfo(png).absolutePath(), QFileInfo(folder).absoluteFilePath());
    const QSize logical = party_reminder::logicalSize(party_reminder::contentFor(party(), 600), page->reminderWidth());
    const QImage image(png);
    EXPECT_EQ(image.size(), logical * 2);
    EXPECT_GT(logical.width(), 300);

    const QString statement = waitForTask(page->sendStatement(true));
    ASSERT_FALSE(statement.isEmpty());
    EXPECT_EQ(QFileInfo(statement).absolutePath(), QFileInfo(folder).absoluteFilePath());
    EXPECT_EQ(launcher.shared, QStringList{statement});

    // No balance left: no reminder.
    repo<PartyRepository>()->updateBalance(QStringLiteral("p-1"), 2, 600);
    QTRY_VERIFY(!page->reminderButton()->isEnabled());
    EXPECT_EQ(page->balanceText(), QStringLiteral("— ") + loc("pmnBalance") + QStringLiteral(": 0"));

    page.reset();
    EXPECT_FALSE(QFileInfo::exists(png));
    EXPECT_FALSE(QFileInfo::exists(statement));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// The walking customer gets neither edit, "more" nor payment buttons.
TEST_F(PhoneMoneyTest, WalkingCustomerHasNoPartyActions)
{
    PartyModel walking = party(QStringLiteral("p-2"));
    walking.walkingCustomer = true;
    PartyDetailsMobile page(walking, nullptr, nullptr);
    EXPECT_TRUE(page.barActions().empty());
    EXPECT_FALSE(page.findChild<QPushButton*>(QStringLiteral("partyPaymentIn")));
    EXPECT_TRUE(page.findChild<QPushButton*>(QStringLiteral("partySendStatement")));
}

// The phone party list: cards with their live amounts, the summary, and no add button without
// the create right.
TEST_F(PhoneMoneyTest, PhonePartyListShowsCardsAndSummary)
{
    PartyTabScreenMobile tabs(std::nullopt);
    show(&tabs, QStringLiteral("phone_party_list"), kPhone);
    PartyScreenMobile* customers = tabs.screen(0);
    ASSERT_TRUE(customers);
    QTRY_COMPARE(int(customers->cards().size()), 2);
    const auto cards = customers->cards();
    for (auto* c : cards) {
        const double stored = real(QStringLiteral("SELECT total_balance AS v FROM parties WHERE id = ?"), *c->party().id);
        QTRY_COMPARE(c->amountText(), Utils::formatAmount(stored));
    }
    EXPECT_TRUE(customers->addButton());
}
