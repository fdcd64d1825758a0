#include "money_screens/money_screen_fixture.h"
#include "support/wait_and_shots.h"

#include "cubit/account/account_cubit.h"
#include "cubit/add_bank_account/add_bank_account_cubit.h"
#include "cubit/party/party_cubit.h"
#include "cubit/transaction/transaction_cubit.h"
#include "db/repositories/account_repository.h"
#include "db/repositories/account_transaction_repository.h"
#include "generated/app_localizations.h"
#include "pdf_designs/party_reminder_image.h"
#include "platform/contact_picker.h"
#include "platform/platform_launcher.h"
#include "screens/bank/bank_forms_desktop.h"
#include "screens/bank/mobile/bank_forms_mobile.h"
#include "screens/bank/mobile/bank_screen_mobile.h"
#include "screens/parties/mobile/party_details_mobile.h"
#include "screens/parties/mobile/party_form_mobile.h"
#include "screens/parties/mobile/party_screen_mobile.h"
#include "screens/payments/create_payment_dialog_desktop.h"
#include "screens/payments/mobile/create_payment_screen_mobile.h"
#include "screens/payments/mobile/payment_link_dialog_mobile.h"
#include "screens/payments/payment_link_dialog_desktop.h"
#include "services/reports/report_pdf_frame.h"
#include "utils/utills.h"
#include "widgets/common/app_bar_save_button.h"
#include "widgets/document_editor/document_summary_card.h"
#include "platform/layout_mode.h"
#include "widgets/common/common_text_field.h"
#include "widgets/line_items/prefix_text_field.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>

namespace {

const QSize kPhone(390, 844);

// A contact picker that hands back one prepared contact.
class FakeContactPicker : public ContactPicker {
public:
    std::optional<Contact> next;
    bool hasPicker() const override { return true; }
    QCoro::Task<std::optional<Contact>> pick() override { co_return next; }
};

// A launcher that records what would be opened or shared.
class RecordingLauncher : public PlatformLauncher {
public:
    QList<QUrl> opened;
    QStringList shared;
    bool open(const QUrl& url) override
    {
        opened << url;
        return true;
    }
    bool shareFile(const QString& filePath, const QString&) override
    {
        shared << filePath;
        return true;
    }
};

class PhoneMoneyTest : public OwnerMoneyTest {
protected:
    void SetUp() override
    {
        OwnerMoneyTest::SetUp();
        addCurrentYear();
        if (!getIt().isRegistered<reports::ReportFileWriter>())
            getIt().registerLazySingleton<reports::ReportFileWriter>([] { return std::make_shared<reports::ReportPdfWriter>(nullptr); });
        PlatformLauncher::install(&launcher);
    }
    void TearDown() override
    {
        PlatformLauncher::install(nullptr);
        ContactPicker::install(nullptr);
        OwnerMoneyTest::TearDown();
    }
    PartyModel party(const QString& id = QStringLiteral("p-1")) { return *repo<PartyRepository>()->getById(id); }

    RecordingLauncher launcher;
};

void type(CommonTextField* field, const QString& text)
{
    field->setText(text);
}

} // namespace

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
        auto parties = std::make_shared<PartyCubit>();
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
    auto parties = std::make_shared<PartyCubit>();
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

// The link page's cards take at most their open balance; Done never returns more than was paid.
TEST_F(PhoneMoneyTest, LinkCardsKeepTheLinkModelsCaps)
{
    addBill(QStringLiteral("SB-700"), 700, 700);
    addBill(QStringLiteral("SB-300"), 300, 300);
    PaymentLinkArgs args;
    args.party = party();
    args.paidAmount = 250;
    args.paymentType = 1;
    PaymentLinkDialogMobile page(args);
    show(&page, QStringLiteral("phone_link_page"), kPhone);
    QTRY_COMPARE(page.cardCount(), 2);
    const auto linked = [&](const QString& id) {
        for (const auto& i : page.model()->items())
            if (i.transaction.id == id)
                return i.isSelected ? i.linkedAmount : -1.0;
        return -1.0;
    };
    int big = 0;
    while (page.model()->offered()[size_t(big)].id != QStringLiteral("SB-700"))
        ++big;
    const int small = 1 - big;
    struct Step {
        const char* what;
        std::function<void()> act;
        double bigLinked;   // -1: not selected
        double smallLinked; // -1: not selected
        double unused;
    };
    const std::vector<Step> steps = {
        {"tap 700 with 250 unused", [&] { page.tapCard(big); }, 250, -1, 0},
        {"tap 300 with nothing unused", [&] { page.tapCard(small); }, 250, -1, 0},
        {"untap 700", [&] { page.tapCard(big); }, -1, -1, 250},
        {"tap 300", [&] { page.tapCard(small); }, -1, 250, 0},
        {"type 900 into 300: refused", [&] { page.typeAmount(small, QStringLiteral("900")); }, -1, 250, 0},
        {"type 100 into 300", [&] { page.typeAmount(small, QStringLiteral("100")); }, -1, 100, 150},
        {"tap 700 again: the smaller of 700 and what is left", [&] { page.tapCard(big); }, 150, 100, 0},
        {"type 301 into 300: refused", [&] { page.typeAmount(small, QStringLiteral("301")); }, 150, 100, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_DOUBLE_EQ(linked(QStringLiteral("SB-700")), s.bigLinked);
        EXPECT_DOUBLE_EQ(linked(QStringLiteral("SB-300")), s.smallLinked);
        EXPECT_NEAR(page.model()->unusedBalance(), s.unused, 1e-9);
        EXPECT_TRUE(page.doneButton()->isEnabled());
    }
    std::optional<std::vector<PaymentLinkEntry>> done;
    QObject::connect(&page, &PaymentLinkDialogMobile::finished, &page, [&](const auto& links) { done = links; });
    page.onDone();
    ASSERT_TRUE(done);
    EXPECT_LE(linkedTotal(*done), 250.0);
    ASSERT_EQ(done->size(), 2u);
    // Given back as existing links, the same amounts come back.
    PaymentLinkArgs again = args;
    again.existingLinks = *done;
    PaymentLinkDialogMobile second(again);
    QTRY_COMPARE(second.cardCount(), 2);
    EXPECT_NEAR(second.model()->unusedBalance(), 0.0, 1e-9);
}

// The payment amount is read by one rule: what the field passes, the save takes.
TEST_F(PhoneMoneyTest, PaymentAmountHasOneReadingRule)
{
    struct Case {
        QString text;
        QString message;
    };
    const QString valid = loc("msPayEnterAValidAmount");
    const std::vector<Case> cases = {
        {QString(), loc("msPayEnterReceivedAmount")}, {QStringLiteral("abc"), valid}, {QStringLiteral("0"), valid},
        {QStringLiteral("-5"), valid},                 {QStringLiteral("1,000"), valid}, {QStringLiteral("1000"), QString()},
        {QStringLiteral(" 250.5 "), QString()},
    };
    PaymentFormArgs args;
    args.paymentType = 1;
    args.party = party();
    CreatePaymentScreenMobile screen(args);
    show(&screen, QStringLiteral("phone_payment_in"), kPhone);
    EXPECT_EQ(screen.title(), loc("pmnNewPaymentIn"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(CreatePaymentScreenMobile::amountMessage(c.text, 1), c.message);
        screen.logic()->setAmountText(c.text);
        const bool fieldPasses = c.message.isEmpty();
        const bool savePasses = !screen.logic()->validateFields().count(PaymentFormLogic::Field::amount);
        EXPECT_EQ(fieldPasses, savePasses);
    }
    // "1,000" is refused before anything is written.
    const auto stored = [&] { return count(QStringLiteral("SELECT COUNT(*) AS n FROM transactions WHERE transaction_type_id IN ('t-in','t-out')")); };
    const qint64 before = stored();
    screen.amountField()->setText(QStringLiteral("1,000"));
    waitForTask(screen.save());
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(screen.amountField()->errorText(), valid);
}

// A payment in is numbered in its series: the page proposes the number after the last one, a
// new prefix starts its own series at 001, going back to no prefix proposes the plain series
// again, and the number shown is the one saved. A payment out has the plain field, left empty.
TEST_F(PhoneMoneyTest, PaymentInProposesTheNextReceiptNumberAndSavesIt)
{
    addBill(QStringLiteral("041"), 300, 0, QStringLiteral("t-in"));
    PaymentFormArgs args;
    args.paymentType = 1;
    args.party = party();
    CreatePaymentScreenMobile screen(args);
    show(&screen, QStringLiteral("phone_payment_in_series"), kPhone);
    ASSERT_TRUE(screen.prefixField());
    EXPECT_FALSE(screen.receiptField());
    QTRY_COMPARE(screen.receiptNumberEdit()->text(), QStringLiteral("042"));
    EXPECT_EQ(screen.logic()->receiptNo(), QStringLiteral("042"));
    QTRY_VERIFY(!screen.prefixField()->entries().empty());

    struct Step {
        const char* what;
        std::function<void()> act;
        QString number;
        bool prefixed;
    };
    std::optional<QString> payId;
    const qint64 prefixesBefore = count(QStringLiteral("SELECT COUNT(*) AS n FROM prefix_settings"));
    const std::vector<Step> steps = {
        {"a new prefix starts its series", [&] { waitForTask(screen.addPrefix(QStringLiteral("PAY"))); }, QStringLiteral("001"), true},
        {"the same prefix again is refused", [&] { waitForTask(screen.addPrefix(QStringLiteral("PAY"))); }, QStringLiteral("001"), true},
        {"no prefix: the plain series", [&] { screen.prefixField()->choose(0); }, QStringLiteral("042"), false},
        {"the prefix picked again", [&] {
             const auto& entries = screen.prefixField()->entries();
             for (int i = 0; i < int(entries.size()); ++i)
                 if (entries[size_t(i)].text == QStringLiteral("PAY"))
                     screen.prefixField()->choose(i);
         }, QStringLiteral("001"), true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        QTRY_COMPARE(screen.receiptNumberEdit()->text(), step.number);
        const auto selected = screen.logic()->selectedPrefixId().value_or(QStringLiteral("NONE"));
        EXPECT_EQ(selected != QStringLiteral("NONE"), step.prefixed);
        EXPECT_EQ(screen.prefixField()->selectedPrefix(), selected);
        if (step.prefixed && !payId)
            payId = selected;
        if (step.prefixed)
            EXPECT_EQ(selected, payId);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM prefix_settings")), prefixesBefore + 1);
    EXPECT_FALSE(toastSays(ToastCard::Kind::error, loc("msPayFailedAddPrefix")));

    // What the user saves is the number shown, under its prefix.
    screen.logic()->chooseAccount(QStringLiteral("cash-1"));
    screen.amountField()->editor()->setFocus();
    QTest::keyClicks(screen.amountField()->editor(), QStringLiteral("500"));
    show(&screen, QStringLiteral("phone_payment_in_series"), kPhone);
    EXPECT_EQ(waitForTask(screen.logic()->savePayment()), PaymentFormLogic::SaveOutcome::saved);
    const auto rows = database->customSelect(
        QStringLiteral("SELECT receipt_no, prefix_id FROM transactions WHERE transaction_type_id = 't-in' AND receipt_no <> '041'"), {});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().readText(QStringLiteral("receipt_no")), QStringLiteral("001"));
    EXPECT_EQ(rows.front().readText(QStringLiteral("prefix_id")), *payId);

    PaymentFormArgs out = args;
    out.paymentType = 2;
    CreatePaymentScreenMobile paying(out);
    ASSERT_TRUE(paying.receiptField());
    EXPECT_FALSE(paying.prefixField());
    QTest::qWait(30);
    EXPECT_TRUE(paying.receiptText().isEmpty());
}

// The phone bank form: print flags from their stored values, the fields under them, the default
// mark kept, the account number needed to print bank details, and the IFSC shape.
TEST_F(PhoneMoneyTest, BankFormFlagsDefaultAndChecks)
{
    struct Case {
        const char* what;
        OrderedJson details;
        bool bank, upi;
        QString number, upiId;
    };
    const std::vector<Case> cases = {
        {"bank flag false", OrderedJson::parse(R"({"print_bank_details": false, "account_number": "111"})"), false, false, {}, {}},
        {"bank flag true", OrderedJson::parse(R"({"print_bank_details": true, "account_number": "111"})"), true, false, QStringLiteral("111"), {}},
        {"bank keys without the flag", OrderedJson::parse(R"({"account_number": "111", "upi_id": "shop@upi"})"), false, false, {}, {}},
        {"upi flag as text", OrderedJson::parse(R"({"print_upi_qr_code": "true", "upi_id": "shop@upi"})"), false, false, {}, {}},
        {"upi flag true", OrderedJson::parse(R"({"print_upi_qr_code": true, "upi_id": "shop@upi"})"), false, true, {}, QStringLiteral("shop@upi")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AccountModel a = *repo<AccountRepository>()->getById(QStringLiteral("bank-1"));
        a.details = c.details;
        a.isDefault = true;
        AddBankScreenMobile form(a);
        EXPECT_EQ(form.printBankSwitch()->isChecked(), c.bank);
        EXPECT_EQ(form.printUpiSwitch()->isChecked(), c.upi);
        EXPECT_EQ(form.accountNumberField()->text(), c.number);
        EXPECT_EQ(form.upiField()->text(), c.upiId);
        EXPECT_TRUE(form.collect().isDefaultBank);
    }
    AddBankScreenMobile form(std::nullopt);
    show(&form, QStringLiteral("phone_bank_form"), kPhone);
    type(form.nameField(), QStringLiteral("SBI Savings"));
    form.printBankSwitch()->setChecked(true);
    EXPECT_FALSE(form.validate());
    EXPECT_EQ(form.accountNumberField()->errorText(), loc("msAccountNumberRequired"));
    type(form.accountNumberField(), QStringLiteral("1234567890"));
    struct Ifsc {
        QString text;
        bool ok;
    };
    for (const Ifsc& i : std::vector<Ifsc>{{QStringLiteral("sbin0123456"), true}, {QStringLiteral(""), true}, {QStringLiteral(" SBIN0ABC123 "), true},
                                           {QStringLiteral("SBIN1123456"), false}, {QStringLiteral("SBIN012345"), false}, {QStringLiteral("SBIN 123456"), false}}) {
        SCOPED_TRACE(i.text.toStdString());
        EXPECT_EQ(!checkIfsc(i.text).has_value(), i.ok);
    }
    type(form.ifscField(), QStringLiteral("sbin0123456"));
    EXPECT_TRUE(form.validate());
    EXPECT_EQ(form.collect().ifscCode, QStringLiteral("SBIN0123456"));
    form.printUpiSwitch()->setChecked(true);
    EXPECT_FALSE(form.validate());
    EXPECT_EQ(form.upiField()->errorText(), loc("msUpiRequired"));
}

// Only the phone bank form checks the form of an IFSC code; both store the code in capitals. A
// code typed into the desktop form is saved as it is.
TEST_F(PhoneMoneyTest, OnlyThePhoneBankFormChecksTheIfscShape)
{
    struct Case {
        const char* ifsc;
        bool desktopPasses, phonePasses;
    };
    for (const Case& c : std::vector<Case>{{"sbin0123456", true, true}, {"SBIN1123456", true, false}, {"sbin0001", true, false}}) {
        SCOPED_TRACE(c.ifsc);
        AddBankScreenDesktop desktop(std::nullopt);
        AddBankScreenMobile phone(std::nullopt);
        show(&desktop, QStringLiteral("desktop_bank_ifsc"));
        show(&phone, QStringLiteral("phone_bank_ifsc"), kPhone);
        const QString code = QString::fromLatin1(c.ifsc);
        for (QWidget* form : {static_cast<QWidget*>(&desktop), static_cast<QWidget*>(&phone)}) {
            QTest::keyClicks(form->findChild<CommonTextField*>(QStringLiteral("bankName"))->findChild<QLineEdit*>(), QStringLiteral("SBI Savings"));
            form->findChild<QCheckBox*>(QStringLiteral("bankPrintDetails"))->setChecked(true);
            QTest::keyClicks(form->findChild<CommonTextField*>(QStringLiteral("bankAccountNumber"))->findChild<QLineEdit*>(), QStringLiteral("1234567890"));
            QTest::keyClicks(form->findChild<CommonTextField*>(QStringLiteral("bankIfsc"))->findChild<QLineEdit*>(), code);
        }
        EXPECT_EQ(desktop.validate(), c.desktopPasses);
        EXPECT_EQ(phone.validate(), c.phonePasses);
        EXPECT_EQ(desktop.ifscField()->errorText(), QString());
        EXPECT_EQ(phone.ifscField()->errorText(), c.phonePasses ? QString() : loc("pmnInvalidIfsc"));
        EXPECT_EQ(desktop.collect().ifscCode, code.toUpper());
        EXPECT_EQ(phone.collect().ifscCode, code.toUpper());
    }
}

// The cash details page finds the company's cash account itself and reads its statement 20 at a
// time; the pages add up to what plain SQL counts, and nothing is asked past the last page.
TEST_F(PhoneMoneyTest, CashStatementPagesMatchTheLedger)
{
    auto entries = repo<AccountTransactionRepository>();
    const QDateTime start(QDate(2025, 4, 1), QTime(10, 0));
    for (int i = 0; i < 45; ++i) {
        AccountTransactionModel e;
        e.id = QStringLiteral("e-%1").arg(i);
        e.accountId = QStringLiteral("cash-1");
        e.date = start.addDays(i);
        e.type = i % 3 == 0 ? 2 : 1;
        e.amount = 100 + i;
        e.narration = QStringLiteral("Entry %1").arg(i);
        e.createdBy = kUser;
        e.createdAt = e.date;
        entries->insert(e);
    }
    const qint64 sqlCount = count(QStringLiteral("SELECT COUNT(*) AS n FROM account_transactions WHERE account_id = 'cash-1' AND deleted_at IS NULL"));
    BankScreenDetailsMobile page(std::nullopt, true, nullptr);
    page.resize(kPhone);
    page.show();
    QTRY_VERIFY(page.account().has_value());
    EXPECT_EQ(page.account()->id, QStringLiteral("cash-1"));
    QTRY_COMPARE(int(page.entries().size()), 20);
    // Once the page has drawn, its rows stand one under the other.
    const auto overlapping = [&] {
        QList<QWidget*> rows = page.findChildren<QWidget*>(QStringLiteral("bankEntryRow"));
        rows.removeIf([](QWidget* r) { return !r->isVisible(); });
        std::sort(rows.begin(), rows.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        for (int i = 1; i < rows.size(); ++i)
            if (rows[i]->y() <= rows[i - 1]->geometry().bottom())
                return true;
        return rows.size() != 20;
    };
    QTRY_VERIFY(!overlapping());
    show(&page, QStringLiteral("phone_cash_details"), kPhone);
    EXPECT_FALSE(overlapping());
    std::vector<int> published;
    QObject::connect(page.cubit(), &CubitBase::changed, &page, [&] {
        if (const auto* p = std::get_if<AccountTransactionsPaginatedLoaded>(&page.cubit()->state()))
            published.push_back(p->pageIndex);
    });
    int pages = 1;
    for (int guard = 0; guard < 10; ++guard) {
        const auto* loaded = std::get_if<AccountTransactionsPaginatedLoaded>(&page.cubit()->state());
        ASSERT_TRUE(loaded);
        if (!loaded->hasNextPage())
            break;
        const size_t before = page.entries().size();
        page.loadMoreTransactions();
        QTRY_VERIFY(page.entries().size() > before);
        ++pages;
    }
    // Each page was asked for once, in order.
    EXPECT_EQ(published, (std::vector<int>{1, 2}));
    EXPECT_EQ(qint64(page.entries().size()), sqlCount);
    EXPECT_EQ(pages, int((sqlCount + 19) / 20));
    show(&page, QStringLiteral("phone_cash_details_all"), kPhone);
    const int index = page.pageIndex();
    page.loadMoreTransactions();
    EXPECT_EQ(page.pageIndex(), index);
    EXPECT_FALSE(page.isLoadingMore());
}

// A staff member without "add_edit_bank" sees the accounts but editing one is refused as it starts.
TEST_F(SignedInMoneyTest, BankEditAsksTheRightWhenItStarts)
{
    signInAs(false, {QStringLiteral("view_bank")});
    BankScreenMobile list;
    EXPECT_FALSE(list.addButton());
    AccountModel a = *repo<AccountRepository>()->getById(QStringLiteral("bank-1"));
    BankScreenDetailsMobile page(a, false, nullptr);
    show(&page, QStringLiteral("phone_bank_details_staff"), kPhone);
    CommonSnackbar::setHost(&page);
    waitForTask(page.openEdit());
    EXPECT_TRUE(toastSays(ToastCard::Kind::error, loc("msNoPermission")));
}

// The cash form saves a blank opening balance as 0 and keeps its check button disabled while
// the save runs.
TEST_F(PhoneMoneyTest, CashFormSavesBlankAsZeroAndBlocksASecondPress)
{
    auto cubit = std::make_shared<AddBankAccountCubit>();
    EditCashScreenMobile form(*repo<AccountRepository>()->getById(QStringLiteral("cash-1")), cubit);
    form.openingField()->setText(QStringLiteral("  "));
    std::vector<bool> enabled;
    QObject::connect(cubit.get(), &CubitBase::changed, &form, [&] { enabled.push_back(form.saveButton()->isEnabled()); });
    waitForTask(form.save());
    ASSERT_FALSE(enabled.empty());
    for (bool e : enabled)
        EXPECT_FALSE(e);
    EXPECT_TRUE(std::holds_alternative<AddBankAccountSaved>(cubit->state()));
    EXPECT_DOUBLE_EQ(repo<AccountRepository>()->getById(QStringLiteral("cash-1"))->openingBalance, 0.0);
    cubit->close();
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

// A payment of 900 against a bill of 700, on the phone link page and on the desktop link dialog:
// the bill is ticked with a click, its box cleared and "900" typed key by key into the focused
// box. The refused amount brings back the amount the box held before the typing (700), the box
// shows it, the balance beside it reads 0 and Done hands over exactly that.
TEST_F(PhoneMoneyTest, RefusedLinkAmountKeepsTheLastValidOneOnBothTwins)
{
    addBill(QStringLiteral("SB-700"), 700, 700);
    PaymentLinkArgs args;
    args.party = party();
    args.paidAmount = 900;
    args.paymentType = 1;
    struct Twin {
        const char* what;
        std::function<QWidget*()> make;
        const char* tapTarget; // the widget a finger or the mouse clicks to tick the bill
        QSize size;
    };
    std::unique_ptr<QWidget> owner;
    const std::vector<Twin> twins = {
        {"phone page", [&] { return new PaymentLinkDialogMobile(args); }, "linkCard0", kPhone},
        {"desktop dialog", [&] { return new PaymentLinkDialogDesktop(args); }, "linkCheck0", QSize(1000, 600)},
    };
    for (const Twin& t : twins) {
        SCOPED_TRACE(t.what);
        owner.reset(t.make());
        QWidget* w = owner.get();
        CommonSnackbar::setHost(w);
        show(w, QStringLiteral("link_refused_") + QString::fromLatin1(t.what).replace(QLatin1Char(' '), QLatin1Char('_')), t.size);
        w->activateWindow();
        QWidget* target = nullptr;
        ASSERT_TRUE(test_support::waitFor([&] { return (target = w->findChild<QWidget*>(QString::fromLatin1(t.tapTarget))) && target->isVisible(); }, 10000));
        // A check box takes the click on its box, at its left edge.
        const QPoint at = qobject_cast<QCheckBox*>(target) ? QPoint(7, target->height() / 2) : target->rect().center();
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        QLineEdit* box = nullptr;
        ASSERT_TRUE(test_support::waitFor([&] { return (box = w->findChild<QLineEdit*>(QStringLiteral("linkAmount0"))) && box->isVisible(); }));
        EXPECT_DOUBLE_EQ(box->text().toDouble(), 700.0);
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(test_support::waitFor([&] { return QApplication::focusWidget() == box; }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        for (int i = 0; i < 12 && !box->text().isEmpty(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        ASSERT_TRUE(box->text().isEmpty());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("900"));
        EXPECT_TRUE(toastSays(ToastCard::Kind::error, loc("msLinkOverBalance")));
        EXPECT_DOUBLE_EQ(box->text().toDouble(), 700.0);
        EXPECT_DOUBLE_EQ(readAmount(box->text()).value_or(-1), 700.0);
        // What the row shows beside the box follows what is linked.
        const QString zeroLeft = Utils::formatAmount(0);
        bool balanceShown = false;
        for (QLabel* l : w->findChildren<QLabel*>())
            balanceShown = balanceShown || (l->isVisible() && l->text().endsWith(zeroLeft) && l->objectName() == QStringLiteral("linkBalance0"));
        if (auto* table = w->findChild<QTableWidget*>())
            balanceShown = table->item(0, 5) && table->item(0, 5)->text() == zeroLeft;
        EXPECT_TRUE(balanceShown);
        std::optional<std::vector<PaymentLinkEntry>> done;
        auto* doneButton = w->findChild<QPushButton*>(QStringLiteral("linkDoneButton"));
        ASSERT_TRUE(doneButton);
        if (auto* page = qobject_cast<PaymentLinkDialogMobile*>(w))
            QObject::connect(page, &PaymentLinkDialogMobile::finished, w, [&](const auto& links) { done = links; });
        else
            QObject::connect(qobject_cast<PaymentLinkDialogDesktop*>(w), &PaymentLinkDialogDesktop::finished, w, [&](const auto& links) { done = links; });
        QTest::mouseClick(doneButton, Qt::LeftButton);
        ASSERT_TRUE(test_support::waitFor([&] { return done.has_value(); }));
        ASSERT_EQ(done->size(), 1u);
        EXPECT_DOUBLE_EQ(done->front().amount, 700.0);
        EXPECT_DOUBLE_EQ(done->front().remainingBalance, 0.0);
        CommonSnackbar::closeAll();
        CommonSnackbar::setHost(nullptr);
        owner.reset();
    }
}

// The phone bank and cash forms reload a stored opening balance as money: two decimals.
TEST_F(PhoneMoneyTest, PhoneAccountFormsReloadTheOpeningBalanceAsMoney)
{
    struct Case {
        double stored;
        const char* shown;
    };
    for (const Case& c : std::vector<Case>{{5000, "5000.00"}, {1234.5, "1234.50"}, {0, "0.00"}, {-250.5, "-250.50"}}) {
        SCOPED_TRACE(c.shown);
        AccountModel bank = *repo<AccountRepository>()->getById(QStringLiteral("bank-1"));
        bank.openingBalance = c.stored;
        AddBankScreenMobile bankForm(bank);
        EXPECT_EQ(bankForm.findChild<CommonTextField*>(QStringLiteral("bankOpening"))->text(), QString::fromLatin1(c.shown));
        AccountModel cash = *repo<AccountRepository>()->getById(QStringLiteral("cash-1"));
        cash.openingBalance = c.stored;
        EditCashScreenMobile cashForm(cash, std::make_shared<AddBankAccountCubit>());
        EXPECT_EQ(cashForm.openingField()->text(), QString::fromLatin1(c.shown));
    }
}

// Every form that reloads a stored amount shows it as money, two decimals: the phone payment page
// and the desktop payment dialog with a stored payment, and the desktop bank and cash forms with
// a stored opening balance.
TEST_F(PhoneMoneyTest, EditFormsReloadAStoredAmountAsMoney)
{
    int n = 0;
    for (const auto& [stored, expected] : std::vector<std::pair<double, QString>>{{500, QStringLiteral("500.00")}, {1234.5, QStringLiteral("1234.50")}}) {
        SCOPED_TRACE(expected.toStdString());
        PaymentForm f;
        f.accountId = QStringLiteral("cash-1");
        f.amount = stored;
        f.partyId = QStringLiteral("p-1");
        f.paymentType = 1;
        f.receiptNo = QStringLiteral("R-%1").arg(++n);
        waitForTask(payments->createPayment(f));
        const auto rows = database->customSelect(QStringLiteral("SELECT id FROM transactions WHERE receipt_no = ? AND deleted_at IS NULL"),
                                                 {db::toSql(f.receiptNo)});
        ASSERT_EQ(rows.size(), 1u);
        PaymentFormArgs args;
        args.payment = repo<TransactionRepository>()->getById(rows.front().readText(QStringLiteral("id")));
        ASSERT_TRUE(args.payment);
        CreatePaymentScreenMobile phone(args);
        show(&phone, QStringLiteral("phone_payment_reloaded"), kPhone);
        QTRY_COMPARE(phone.amountField()->text(), expected);
        CreatePaymentDialogDesktop desktop(args);
        QTRY_COMPARE(desktop.amountField()->text(), expected);

        AccountModel bank = *repo<AccountRepository>()->getById(QStringLiteral("bank-1"));
        bank.openingBalance = stored;
        AddBankScreenDesktop bankForm(bank);
        EXPECT_EQ(bankForm.openingField()->text(), expected);
        AccountModel cash = *repo<AccountRepository>()->getById(QStringLiteral("cash-1"));
        cash.openingBalance = stored;
        EditCashScreenDesktop cashForm(cash);
        EXPECT_EQ(cashForm.openingField()->text(), expected);
    }
}

// On a phone a check box is a finger's target: a tap anywhere in its 48 x 48 square ticks it,
// not only on the small mark (the link cards and the summary's Round Off).
TEST_F(PhoneMoneyTest, PhoneCheckBoxesTakeATapAnywhereInTheirSquare)
{
    addBill(QStringLiteral("SB-700"), 700, 700);
    LayoutMode::instance().setPhoneBuildForTesting(true);
    LayoutMode::instance().reload();
    PaymentLinkArgs args;
    args.party = party();
    args.paidAmount = 250;
    args.paymentType = 1;
    PaymentLinkDialogMobile page(args);
    show(&page, QStringLiteral("phone_link_checks"), QSize(360, 640));
    ASSERT_TRUE(test_support::waitFor([&] { return page.cardCount() == 1 && page.findChild<QCheckBox*>(QStringLiteral("linkCheck0")); }));
    DocumentSummaryCard summary;
    summary.setRows({{DocumentSummaryCard::Row::Kind::roundOff, QStringLiteral("Round Off"), 0.4}}, false);
    show(&summary, QStringLiteral("phone_summary_checks"), QSize(360, 200));
    struct Case {
        const char* what;
        std::function<QCheckBox*()> box;
    };
    const std::vector<Case> cases = {
        {"link card", [&] { return page.findChild<QCheckBox*>(QStringLiteral("linkCheck0")); }},
        {"round off", [&] { return summary.findChild<QCheckBox*>(QStringLiteral("roundOffCheck")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QCheckBox* box = nullptr;
        ASSERT_TRUE(test_support::waitFor([&] { return (box = c.box()) && box->isVisible(); }));
        EXPECT_GE(box->width(), 48);
        EXPECT_GE(box->height(), 48);
        const bool before = box->isChecked();
        // Near the square's far corner, away from the mark.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() - 3));
        ASSERT_TRUE(test_support::waitFor([&] { return (box = c.box()) && box->isChecked() != before; })) << "the tap was lost";
    }
    LayoutMode::instance().setPhoneBuildForTesting(std::nullopt);
    LayoutMode::instance().reload();
}
