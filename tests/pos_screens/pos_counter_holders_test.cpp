#include "sale_editor/sale_editor_fixture.h"

#include "cubit/pos/pos_cubit.h"
#include "generated/app_localizations.h"
#include "composition/pos_registrations.h"
#include "repositories/pos_terminal_repository.h"
#include "repositories/pos_terminal_session_repository.h"
#include "screens/pos_terminal/pos_terminal_selection_screen.h"
#include "platform/device_info_service.h"
#include "support/shop_toasts.h"
#include "support/in_language.h"
#include "support/write_faults.h"
#include <QFrame>
#include "repositories/sale_repository.h"
#include "platform/connectivity.h"
#include "screens/pos/desktop/pos_screen_desktop.h"
#include "screens/pos/desktop/widgets/pos_cart_panel.h"
#include "screens/pos/desktop/widgets/pos_payment_dialog.h"
#include "screens/pos/desktop/widgets/pos_product_grid.h"
#include "widgets/common/common_snackbar.h"
#include "support/wait_and_shots.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QPushButton>
#include <QTest>

namespace {

QWidget* focusedWidget() { return QApplication::focusWidget(); }

void press(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(focusedWidget(), k, m);
    QTest::qWait(20);
}

void typeText(const QString& text)
{
    QTest::keyClicks(focusedWidget(), text);
    QTest::qWait(20);
}

// The counter screen on the real holders and the real encrypted file, without a terminal (the
// plain "/pos_screen" page): items "item-a" and "item-b" at 100 with codes "item-a-code" and
// "item-b-code", warehouses wh-1 and wh-2, a cash account.
class PosCounterHolders : public SaleEditorTest {
protected:
    void SetUp() override
    {
        SaleEditorTest::SetUp();
        registerPosServices(getIt());
        NetworkHelper::setOverrideForTests(true);
        host = std::make_unique<QWidget>();
        host->resize(1366, 768);
        CommonSnackbar::setHost(host.get());
    }
    void TearDown() override
    {
        CommonSnackbar::closeAll();
        CommonSnackbar::setHost(nullptr);
        if (cubit)
            cubit->close();
        host.reset();
        QTest::qWait(20);
        cubit.reset();
        SaleEditorTest::TearDown();
    }

    PosScreenDesktop* open()
    {
        cubit = std::shared_ptr<PosCubit>(getIt().create<PosCubit>().release());
        auto* col = new QVBoxLayout(host.get());
        col->setContentsMargins(0, 0, 0, 0);
        auto* screen = new PosScreenDesktop(cubit, std::nullopt, {}, host.get());
        col->addWidget(screen);
        host->show();
        host->activateWindow();
        EXPECT_TRUE(waitUntil([&] { return std::holds_alternative<PosLoaded>(cubit->state()) && focusedWidget() == screen->scanField(); }));
        return screen;
    }
    const PosLoaded* loaded() const { return std::get_if<PosLoaded>(&cubit->state()); }
    double quantityOf(const QString& itemId) const
    {
        if (const PosLoaded* l = loaded())
            if (const PosCartItemModel* line = l->lineOf(itemId))
                return line->quantity;
        return 0;
    }
    qint64 posSales()
    {
        return database->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM sales WHERE is_pos_entry = 1 AND deleted_at IS NULL"))
            .front()
            .readInt(QStringLiteral("n"));
    }
    bool toastSays(const QString& text) const { return test_support::toastSays(text); }

    // Saves a picture of the window when ORVANE_POS_SHOTS names a folder.
    void shot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("ORVANE_POS_SHOTS");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QTest::qWait(80);
        host->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

    std::unique_ptr<QWidget> host;
    std::shared_ptr<PosCubit> cubit;
};

} // namespace

TEST_F(PosCounterHolders, ScanKeysAndCashPaymentByKeysAlone)
{
    PosScreenDesktop* pos = open();
    typeText(QStringLiteral("item-a-code"));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return quantityOf(QStringLiteral("item-a")) == 1; }));
    EXPECT_EQ(pos->scanField()->text(), QString());
    EXPECT_EQ(focusedWidget(), pos->scanField());
    typeText(QStringLiteral("item-b-code"));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return quantityOf(QStringLiteral("item-b")) == 1; }));
    press(Qt::Key_Up);
    press(Qt::Key_Plus);
    EXPECT_EQ(quantityOf(QStringLiteral("item-a")), 2);
    shot(QStringLiteral("counter-two-lines"));
    press(Qt::Key_Down);
    press(Qt::Key_Delete);
    EXPECT_EQ(loaded()->cartItems.size(), 1u);

    typeText(QStringLiteral("NOPE"));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return toastSays(QStringLiteral("No item found with barcode: NOPE")); }));
    EXPECT_EQ(pos->scanField()->text(), QStringLiteral("NOPE"));
    EXPECT_EQ(focusedWidget(), pos->scanField());
    press(Qt::Key_Escape);
    EXPECT_EQ(pos->scanField()->text(), QString());

    // Typing searches after a pause, keeps the cards and the focus.
    typeText(QStringLiteral("item-b"));
    ASSERT_TRUE(waitUntil([&] { return pos->productGrid()->cards().size() == 1; }));
    EXPECT_EQ(focusedWidget(), pos->scanField());
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return pos->productGrid()->cards().size() >= 2; }));

    const double due = loaded()->grandTotal();
    press(Qt::Key_F12);
    PosPaymentDialog* pay = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        pay = host->findChild<PosPaymentDialog*>();
        return pay && qobject_cast<QLineEdit*>(focusedWidget()) && pay->isAncestorOf(focusedWidget());
    }));
    EXPECT_EQ(qobject_cast<QLineEdit*>(focusedWidget())->selectedText(), QString::number(due, 'f', 2));
    // Below the total is refused and nothing is stored.
    typeText(QString::number(due - 0.01, 'f', 2));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return toastSays(QStringLiteral("Payment amount cannot be less than total amount")); }));
    EXPECT_EQ(posSales(), 0);
    press(Qt::Key_A, Qt::ControlModifier);
    typeText(QString::number(due + 50, 'f', 2));
    EXPECT_EQ(pay->findChild<QLabel*>(QStringLiteral("posChangeAmount"))->text(), QStringLiteral("₹50.00"));
    shot(QStringLiteral("counter-payment"));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return posSales() == 1 && !host->findChild<PosPaymentDialog*>(); }, 15000));
    ASSERT_TRUE(waitUntil([&] { return loaded() && loaded()->cartItems.empty() && focusedWidget() == pos->scanField(); }));
    const auto rows = database->customSelect(QStringLiteral("SELECT total_amount AS t FROM sales WHERE is_pos_entry = 1"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows.front().readReal(QStringLiteral("t")), due);
}

// A shop without a default bank account takes cash only, and the payment says why UPI is missing
// and where to set it up: F12 on this counter shows the note under the Cash tile. Each state of
// the default bank account gives its own note (or the UPI tile), whole, in every language.
TEST_F(PosCounterHolders, APaymentWithoutUpiSaysWhatIsMissing)
{
    PosScreenDesktop* pos = open();
    typeText(QStringLiteral("item-a-code"));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return quantityOf(QStringLiteral("item-a")) == 1; }));
    press(Qt::Key_F12);
    PosPaymentDialog* pay = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        pay = host->findChild<PosPaymentDialog*>();
        return pay && focusedWidget() && pay->isAncestorOf(focusedWidget());
    }));
    EXPECT_EQ(pay->findChild<QPushButton*>(QStringLiteral("posMethod_upi")), nullptr);
    auto* why = pay->findChild<QLabel*>(QStringLiteral("posUpiMissing"));
    ASSERT_NE(why, nullptr);
    EXPECT_TRUE(why->isVisible());
    EXPECT_EQ(why->text(), loc("posUpiNoDefaultBank"));
    shot(QStringLiteral("counter-payment-no-upi"));
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !host->findChild<PosPaymentDialog*>(); }));
    (void)pos;

    AccountModel bank;
    bank.id = QStringLiteral("bank-x");
    bank.companyId = kCompany;
    bank.name = QStringLiteral("HDFC");
    bank.type = 1;
    bank.isDefault = true;
    const struct {
        const char* what;
        std::optional<OrderedJson> details;
        const char* note; // none: the UPI tile shows
    } cases[] = {{"no UPI id", OrderedJson{{"print_upi_qr_code", true}}, "posUpiNoUpiId"},
                 {"QR code off", OrderedJson{{"upi_id", "shree@hdfc"}, {"print_upi_qr_code", false}}, "posUpiNoUpiId"},
                 {"no details", std::nullopt, "posUpiNoUpiId"},
                 {"UPI id and QR code", OrderedJson{{"upi_id", "shree@hdfc"}, {"print_upi_qr_code", true}}, nullptr}};
    for (const char* language : {"en", "hi", "gu", "mr"}) {
        LocalizationX::instance().setLocale(QString::fromLatin1(language));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(language) + ": " + c.what);
            PosPaymentDialog::Input in;
            in.totalAmount = 100;
            in.defaultBankAccount = bank;
            in.defaultBankAccount->details = c.details;
            PosPaymentDialog dialog(cubit, in);
            dialog.QWidget::show();
            QTest::qWait(20);
            auto* note = dialog.findChild<QLabel*>(QStringLiteral("posUpiMissing"));
            EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("posMethod_upi")) != nullptr, c.note == nullptr);
            if (!c.note) {
                EXPECT_EQ(note, nullptr);
                continue;
            }
            ASSERT_NE(note, nullptr);
            EXPECT_EQ(note->text(), loc(c.note));
            EXPECT_LE(note->heightForWidth(note->width()), note->height()) << "the note is cut";
        }
    }
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

TEST_F(PosCounterHolders, AZeroQuantityNamesItsItemAndTooLargeDiscountsAreNotSent)
{
    PosScreenDesktop* pos = open();
    typeText(QStringLiteral("item-a-code"));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return quantityOf(QStringLiteral("item-a")) == 1; }));
    press(Qt::Key_F6);
    ASSERT_EQ(focusedWidget()->objectName(), QStringLiteral("posCartLineQty"));
    press(Qt::Key_Backspace);
    EXPECT_EQ(quantityOf(QStringLiteral("item-a")), 0);
    press(Qt::Key_F12);
    ASSERT_TRUE(waitUntil([&] { return toastSays(QStringLiteral("\"item-a\" has invalid quantity.")); }));
    EXPECT_FALSE(host->findChild<PosPaymentDialog*>());
    typeText(QStringLiteral("2"));
    press(Qt::Key_Return);
    EXPECT_EQ(quantityOf(QStringLiteral("item-a")), 2);
    ASSERT_TRUE(waitUntil([&] { return focusedWidget() == pos->scanField(); }));

    PosCartLineRow* row = pos->cartPanel()->rows().front();
    press(Qt::Key_F8);
    ASSERT_EQ(focusedWidget(), row->discountField());
    typeText(QStringLiteral("201"));
    // Each key is sent as typed: 2 and 20 are taken, 201 (above 2 x 100) is not.
    EXPECT_EQ(loaded()->cartItems.front().discountAmount, 20);
    EXPECT_TRUE(row->discountField()->property("invalid").toBool());
    EXPECT_EQ(row->discountField()->text(), QStringLiteral("201"));
    press(Qt::Key_Backspace);
    EXPECT_EQ(focusedWidget(), row->discountField()) << (focusedWidget() ? focusedWidget()->objectName().toStdString() : "none");
    EXPECT_EQ(row->discountField()->text(), QStringLiteral("20"));
    EXPECT_EQ(loaded()->cartItems.front().discountAmount, 20);
    EXPECT_FALSE(row->discountField()->property("invalid").toBool());
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return focusedWidget() == pos->scanField(); }));
    // Ctrl+W on a bill with lines asks first (the box is answered "Cancel").
    QTimer::singleShot(150, [this] {
        if (auto* box = host->findChild<QMessageBox*>(QStringLiteral("unsavedChangesDialog")))
            box->reject();
    });
    press(Qt::Key_W, Qt::ControlModifier);
    QTest::qWait(300);
    EXPECT_EQ(loaded()->cartItems.size(), 1u);
}

// The counter takes the bill's outcome from the save itself: a bill the document store refuses
// (its cash account removed meanwhile on another device) is told in the store's own words, a write
// that fails as the failed payment with its cause, both in the cashier's language; the cart stays
// and nothing is stored until the bill can be written.
TEST_F(PosCounterHolders, ARefusedBillIsToldApartFromAFailedWriteInTheCashiersLanguage)
{
    const test_support::InLanguage hindi("hi");
    open();
    typeText(QStringLiteral("item-a-code"));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return quantityOf(QStringLiteral("item-a")) == 1; }));
    const QString account = loaded()->selectedAccount.value_or(AccountModel{}).id.value_or(QString());
    ASSERT_FALSE(account.isEmpty());
    press(Qt::Key_F12);
    QLineEdit* received = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        auto* pay = host->findChild<PosPaymentDialog*>();
        received = pay ? qobject_cast<QLineEdit*>(focusedWidget()) : nullptr;
        return received && pay->isAncestorOf(received);
    }));
    const auto payAndWait = [&] {
        CommonSnackbar::closeAll();
        QTest::keyClick(received, Qt::Key_Return);
        return waitUntil([&] { return !test_support::toastMessages().isEmpty() && loaded(); });
    };

    database->customStatement(QStringLiteral("UPDATE accounts SET deleted_at = ? WHERE id = ?"),
                              {db::toSql(QDateTime::currentDateTimeUtc()), db::toSql(account)});
    ASSERT_TRUE(payAndWait());
    EXPECT_EQ(test_support::toastMessages(), QStringList{QStringLiteral("भुगतान का खाता %1 मौजूद नहीं है").arg(account)});
    shot(QStringLiteral("counter-bill-refused-hi"));
    EXPECT_EQ(posSales(), 0);
    EXPECT_EQ(loaded()->cartItems.size(), 1u);

    database->customStatement(QStringLiteral("UPDATE accounts SET deleted_at = NULL WHERE id = ?"), {db::toSql(account)});
    {
        test_support::FaultInjector faults(*database);
        faults.arm(1);
        ASSERT_TRUE(payAndWait());
        faults.disarm();
    }
    const QStringList failed = test_support::toastMessages();
    ASSERT_EQ(failed.size(), 1) << failed.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(failed.front().startsWith(QStringLiteral("भुगतान विफल रहा: "))) << failed.front().toStdString();
    EXPECT_TRUE(failed.front().endsWith(QStringLiteral("injected write failure"))) << failed.front().toStdString();
    shot(QStringLiteral("counter-bill-failed-hi"));
    EXPECT_EQ(posSales(), 0);
    EXPECT_EQ(loaded()->cartItems.size(), 1u);

    CommonSnackbar::closeAll();
    QTest::keyClick(received, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return posSales() == 1 && !host->findChild<PosPaymentDialog*>(); }));
}

TEST_F(PosCounterHolders, TheTerminalListMarksTheDevicesOwnSessionAsWaitingUntilTheServerTakesIt)
{
    auto terminals = getIt().get<PosTerminalRepository>();
    auto add = [&](const QString& id, const QString& name, bool active) {
        PosTerminalModel t;
        t.id = id;
        t.companyId = kCompany;
        t.name = name;
        t.location = QStringLiteral("Front desk");
        t.warehouseId = QStringLiteral("wh-1");
        t.isActive = active;
        t.isDefault = id == QStringLiteral("t-1");
        t.createdAt = t.updatedAt = QDateTime::currentDateTimeUtc();
        terminals->insert(t);
    };
    add(QStringLiteral("t-1"), QStringLiteral("Counter 1"), true);
    add(QStringLiteral("t-2"), QStringLiteral("Counter 2"), true);
    add(QStringLiteral("t-3"), QStringLiteral("Back Counter"), false);
    getIt().get<PosTerminalSessionRepository>()->createSession(kCompany, getIt().get<DeviceInfoService>()->getDeviceId(), QStringLiteral("t-1"), 500);
    auto* col = new QVBoxLayout(host.get());
    col->setContentsMargins(0, 0, 0, 0);
    auto* screen = new PosTerminalSelectionScreen(host.get());
    col->addWidget(screen);
    host->show();
    ASSERT_TRUE(waitUntil([&] { return screen->findChildren<QFrame*>(QStringLiteral("posTerminalCard")).size() == 3; }, 15000));
    QTest::qWait(50);
    auto* line = screen->findChild<QLabel*>(QStringLiteral("posBannerLine"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("Waiting for the server"));
    EXPECT_EQ(screen->findChild<QPushButton*>(QStringLiteral("posOpenPos")), nullptr);
    EXPECT_NE(screen->findChild<QPushButton*>(QStringLiteral("posRetrySession")), nullptr);
    EXPECT_NE(screen->findChild<QPushButton*>(QStringLiteral("posDiscardSession")), nullptr);
    // The device holds a session: no card offers another one.
    EXPECT_EQ(screen->findChild<QPushButton*>(QStringLiteral("posStartSession")), nullptr);
    EXPECT_NE(screen->findChild<QLabel*>(QStringLiteral("posTerminalCurrentMark")), nullptr);
    shot(QStringLiteral("terminals-waiting"));
}
