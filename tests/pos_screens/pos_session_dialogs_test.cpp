#include "screens/pos/desktop/widgets/pos_session_dialogs.h"
#include "support/shop_toasts.h"

#include "platform/connectivity.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "support/wait_and_shots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using test_support::toastMessages;

namespace {

QWidget* focused() { return QApplication::focusWidget(); }

void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(focused(), k, m);
    QTest::qWait(20);
}

void type(const QString& text)
{
    QTest::keyClicks(focused(), text);
    QTest::qWait(20);
}

bool waitFor(const std::function<bool()>& cond, int ms = 15000)
{
    return test_support::waitFor(cond, ms);
}

class PosSessionDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        NetworkHelper::setOverrideForTests(true);
        host = std::make_unique<QWidget>();
        host->resize(1366, 768);
        host->show();
        host->activateWindow();
        CommonSnackbar::setHost(host.get());
        QTest::qWait(20);
    }
    void TearDown() override
    {
        CommonSnackbar::closeAll();
        CommonSnackbar::setHost(nullptr);
        host.reset();
        NetworkHelper::setOverrideForTests(std::nullopt);
        QTest::qWait(10);
    }

    // Runs the opening dialog: `keys` is typed over the selected start text, then Enter.
    struct Opened {
        bool done = false;
        std::optional<double> amount;
    };
    std::shared_ptr<Opened> open()
    {
        auto out = std::make_shared<Opened>();
        [](QWidget* h, std::shared_ptr<Opened> o) -> QCoro::Task<void> {
            o->amount = co_await PosSessionOpenDialog::show(h, QStringLiteral("Counter 1"));
            o->done = true;
        }(host.get(), out);
        EXPECT_TRUE(waitFor([] { return focused() && focused()->parentWidget() && qobject_cast<QLineEdit*>(focused()); }));
        return out;
    }

    static PosTerminalSessionModel session(double opening, double cash, double upi, int minutesAgo)
    {
        PosTerminalSessionModel s;
        s.id = QStringLiteral("s-1");
        s.terminalId = QStringLiteral("t-1");
        s.openingCash = opening;
        s.totalCashSales = cash;
        s.totalUpiSales = upi;
        s.totalSales = cash + upi;
        s.totalTransactions = 3;
        s.startedAt = QDateTime::currentDateTime().addSecs(-60 * minutesAgo - 5);
        return s;
    }

    std::unique_ptr<QWidget> host;
};

} // namespace

TEST_F(PosSessionDialogs, TheOpeningCashIsCheckedBeforeItIsHandedBack)
{
    // The untouched start text opens with 0.
    auto first = open();
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return first->done; }));
    EXPECT_EQ(first->amount, 0.0);

    struct Case {
        QString typed;
        QString toast; // empty: accepted
        double amount;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("-5"), QStringLiteral("Opening cash cannot be negative"), 0},
        {QStringLiteral("12abc"), QStringLiteral("Invalid amount"), 0},
        {QStringLiteral("1000.50"), QString(), 1000.50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        CommonSnackbar::closeAll();
        auto o = open();
        key(Qt::Key_A, Qt::ControlModifier);
        type(c.typed);
        key(Qt::Key_Return);
        if (c.toast.isEmpty()) {
            ASSERT_TRUE(waitFor([&] { return o->done; }));
            EXPECT_EQ(o->amount, c.amount);
        } else {
            QTest::qWait(50);
            EXPECT_FALSE(o->done);
            EXPECT_TRUE(toastMessages().contains(c.toast)) << toastMessages().join(QStringLiteral(" | ")).toStdString();
            key(Qt::Key_Escape);
            ASSERT_TRUE(waitFor([&] { return o->done; }));
            EXPECT_FALSE(o->amount.has_value());
        }
    }

    // Offline the dialog stays open with what was typed.
    CommonSnackbar::closeAll();
    auto offline = open();
    NetworkHelper::setOverrideForTests(false);
    key(Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_FALSE(offline->done);
    EXPECT_TRUE(toastMessages().contains(QStringLiteral("No internet connection")));
    NetworkHelper::setOverrideForTests(true);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return offline->done; }));
    EXPECT_EQ(offline->amount, 0.0);
}

TEST_F(PosSessionDialogs, TheClosingShowsTheExpectedCashAndTheShortageOfTheCount)
{
    // Opening 1,000; cash sales 500 and 250; UPI 300: 1,750 should be in the drawer.
    const PosTerminalSessionModel s = session(1000, 750, 300, 125);
    struct Closed {
        bool done = false;
        std::optional<PosSessionClosing> closing;
    };
    auto out = std::make_shared<Closed>();
    [](QWidget* h, PosTerminalSessionModel s, std::shared_ptr<Closed> o) -> QCoro::Task<void> {
        o->closing = co_await PosSessionCloseDialog::show(h, s, QStringLiteral("Counter 1"));
        o->done = true;
    }(host.get(), s, out);
    PosSessionCloseDialog* dialog = nullptr;
    ASSERT_TRUE(waitFor([&] {
        dialog = host->findChild<PosSessionCloseDialog*>();
        return dialog && qobject_cast<QLineEdit*>(focused());
    }));
    EXPECT_DOUBLE_EQ(dialog->expectedCash(), 1750);
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("posCloseExpected"))->text(), QStringLiteral("₹1,750.00"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("posCloseDuration"))->text(), QStringLiteral("2h 5m"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(focused())->text(), QStringLiteral("1750.00"));
    auto* box = dialog->findChild<QWidget*>(QStringLiteral("posDiscrepancyBox"));
    EXPECT_FALSE(box->isVisible());

    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("1700"));
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("posDiscrepancyTitle"))->text(), QStringLiteral("Cash Shortage"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("posDiscrepancyAmount"))->text(), QStringLiteral("₹50.00"));
    EXPECT_DOUBLE_EQ(dialog->discrepancy(), -50);
    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("1800"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("posDiscrepancyTitle"))->text(), QStringLiteral("Cash Surplus"));

    // A negative count is refused; the panel stays with its input.
    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("-1"));
    key(Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_FALSE(out->done);
    EXPECT_TRUE(toastMessages().contains(QStringLiteral("Closing cash cannot be negative")));

    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("1700"));
    auto* notes = dialog->findChild<CommonTextField*>(QStringLiteral("posClosingNotes"));
    notes->editor()->setFocus();
    type(QStringLiteral("  short by fifty  "));
    dialog->handleCloseSession();
    ASSERT_TRUE(waitFor([&] { return out->done; }));
    ASSERT_TRUE(out->closing.has_value());
    EXPECT_DOUBLE_EQ(out->closing->closingCash, 1700);
    EXPECT_EQ(out->closing->notes, QStringLiteral("short by fifty"));
}

TEST_F(PosSessionDialogs, DurationsReadInHoursAndMinutes)
{
    const std::vector<std::pair<qint64, QString>> cases = {
        {125 * 60, QStringLiteral("2h 5m")}, {59 * 60 + 59, QStringLiteral("0h 59m")}, {0, QStringLiteral("0h 0m")}, {-30, QStringLiteral("0h 0m")}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(PosSessionCloseDialog::formatDuration(seconds), text) << seconds;
}
