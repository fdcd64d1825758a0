#include "pos_screens/pos_screen_fixture.h"

#include "screens/pos/desktop/widgets/pos_customer_selector.h"
#include "screens/pos/desktop/widgets/pos_session_dialogs.h"
#include "platform/device_info_service.h"
#include "widgets/workspace/workspace_launcher.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>

// A cashier's shift by keys alone: open a session, scan, change the lines, pay in cash and by
// UPI, then close the drawer 50 short.
TEST_F(PosScreensTest, ACashierSellsAndClosesTheShiftByKeysAlone)
{
    PosScreenDesktop* pos = startSessionByKeys(QStringLiteral("1000"));
    ASSERT_NE(pos, nullptr);
    ASSERT_TRUE(session().has_value());
    EXPECT_DOUBLE_EQ(session()->openingCash, 1000);
    EXPECT_EQ(getIt().get<WorkspaceTabsCubit>()->state().posTabs.size(), 1u);

    type(QStringLiteral("SUG-1"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return quantityOf(pos, QStringLiteral("Sugar")) == 1; }));
    EXPECT_EQ(pos->scanField()->text(), QString());
    EXPECT_EQ(focused(), pos->scanField());
    type(QStringLiteral("SUG-1"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return quantityOf(pos, QStringLiteral("Sugar")) == 2; }));
    type(QStringLiteral("MLK-1"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return quantityOf(pos, QStringLiteral("Milk")) == 1; }));
    EXPECT_EQ(focused(), pos->scanField());

    // The new line is marked; Up marks Sugar, + and - change it, Down and Delete drop Milk.
    key(Qt::Key_Up);
    key(Qt::Key_Plus);
    EXPECT_EQ(quantityOf(pos, QStringLiteral("Sugar")), 3);
    key(Qt::Key_Minus);
    EXPECT_EQ(quantityOf(pos, QStringLiteral("Sugar")), 2);
    key(Qt::Key_Down);
    key(Qt::Key_Delete);
    EXPECT_EQ(loaded(pos)->cartItems.size(), 1u);
    EXPECT_EQ(focused(), pos->scanField());
    shot(QStringLiteral("pos-counter"));

    // An unknown code is told and stays in the field, with the focus.
    type(QStringLiteral("NOPE-9"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return toastSays(QStringLiteral("No item found with barcode: NOPE-9")); }));
    EXPECT_EQ(pos->scanField()->text(), QStringLiteral("NOPE-9"));
    EXPECT_EQ(focused(), pos->scanField());
    key(Qt::Key_Escape);
    EXPECT_EQ(pos->scanField()->text(), QString());

    // F6 edits the marked line's quantity; Enter goes back to the scan field.
    key(Qt::Key_F6);
    ASSERT_EQ(focused()->objectName(), QStringLiteral("posCartLineQty"));
    type(QStringLiteral("4"));
    key(Qt::Key_Return);
    EXPECT_EQ(quantityOf(pos, QStringLiteral("Sugar")), 4);
    ASSERT_TRUE(waitFor([&] { return focused() == pos->scanField(); }));

    // F12 opens the payment with the amount received selected; 500 leaves 300 change.
    key(Qt::Key_F12);
    PosPaymentDialog* pay = nullptr;
    ASSERT_TRUE(waitFor([&] {
        pay = find<PosPaymentDialog>();
        return pay && qobject_cast<QLineEdit*>(focused()) && pay->isAncestorOf(focused());
    }));
    EXPECT_EQ(qobject_cast<QLineEdit*>(focused())->selectedText(), QStringLiteral("200.00"));
    type(QStringLiteral("500"));
    shot(QStringLiteral("pos-payment"));
    EXPECT_EQ(pay->findChild<QLabel*>(QStringLiteral("posChangeAmount"))->text(), QStringLiteral("₹300.00"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return posSales() == 1 && !find<PosPaymentDialog>(); }, 15000));
    ASSERT_TRUE(waitFor([&] { return loaded(pos) && loaded(pos)->cartItems.empty() && focused() == pos->scanField(); }));
    EXPECT_DOUBLE_EQ(session()->totalCashSales, 200);
    EXPECT_EQ(session()->totalTransactions, 1);

    // By UPI: Alt+U, then Enter.
    type(QStringLiteral("MLK-1"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return quantityOf(pos, QStringLiteral("Milk")) == 1; }));
    key(Qt::Key_F12);
    ASSERT_TRUE(waitFor([&] { return find<PosPaymentDialog>() && qobject_cast<QLineEdit*>(focused()); }));
    key(Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(find<PosPaymentDialog>()->method(), QStringLiteral("upi"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return posSales() == 2 && !find<PosPaymentDialog>(); }, 15000));
    EXPECT_DOUBLE_EQ(session()->totalUpiSales, 30);
    EXPECT_DOUBLE_EQ(session()->totalCashSales, 200);
    ASSERT_TRUE(waitFor([&] { return focused() == pos->scanField(); }));

    // Close the drawer: 1,000 + 200 expected, 1,150 counted.
    pos->promptCloseSession();
    PosSessionCloseDialog* closing = nullptr;
    ASSERT_TRUE(waitFor([&] {
        closing = find<PosSessionCloseDialog>();
        return closing && qobject_cast<QLineEdit*>(focused());
    }));
    EXPECT_EQ(qobject_cast<QLineEdit*>(focused())->text(), QStringLiteral("1200.00"));
    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("1150"));
    EXPECT_EQ(closing->findChild<QLabel*>(QStringLiteral("posDiscrepancyTitle"))->text(), QStringLiteral("Cash Shortage"));
    shot(QStringLiteral("pos-close-session"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !session().has_value(); }, 15000));
    const auto closed = getIt()
                            .get<AppDatabase>()
                            ->customSelect(QStringLiteral("SELECT closing_cash AS c, expected_cash AS e, cash_discrepancy AS d, is_synced AS s "
                                                          "FROM pos_terminal_sessions"));
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_DOUBLE_EQ(closed.front().readReal(QStringLiteral("c")), 1150);
    EXPECT_DOUBLE_EQ(closed.front().readReal(QStringLiteral("e")), 1200);
    EXPECT_DOUBLE_EQ(closed.front().readReal(QStringLiteral("d")), -50);
    // The server accepted the closing: every POS tab closes.
    EXPECT_TRUE(waitFor([] { return getIt().get<WorkspaceTabsCubit>()->state().posTabs.empty(); }));
}

TEST_F(PosScreensTest, TypingSearchesAfterAPauseAndNeverBlanksTheGridOrTakesTheFocus)
{
    PosScreenDesktop* pos = startSessionByKeys(QStringLiteral("0"));
    ASSERT_NE(pos, nullptr);
    ASSERT_TRUE(waitFor([&] { return pos->productGrid()->cards().size() == 2; }));
    int loadingWithoutCards = 0;
    int loadings = 0;
    auto cubit = posCubit(pos);
    QObject::connect(cubit.get(), &CubitBase::changed, pos, [&] {
        if (!std::holds_alternative<PosLoading>(cubit->state()))
            return;
        ++loadings;
        if (pos->productGrid()->cards().isEmpty() || !pos->productGrid()->isVisible())
            ++loadingWithoutCards;
    });
    QElapsedTimer sinceTyping;
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("mil"));
    sinceTyping.start();
    QTest::qWait(120);
    // On a loaded machine the wait itself can outlast the pause the search waits for.
    if (sinceTyping.elapsed() < PosScreenDesktop::kSearchDelayMs)
        EXPECT_EQ(loadings, 0) << "the search waits for a pause in the typing";
    ASSERT_TRUE(waitFor([&] {
        return pos->productGrid()->cards().size() == 1 && pos->productGrid()->cards().front()->item().item.name == QStringLiteral("Milk");
    }));
    EXPECT_EQ(loadings, 1);
    EXPECT_EQ(loadingWithoutCards, 0);
    EXPECT_EQ(focused(), pos->scanField());
    EXPECT_EQ(pos->productGrid()->cards().front()->stockText(), QStringLiteral("Out of stock"));

    // Enter looks the typed text up at once: a name is no code.
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return toastSays(QStringLiteral("No item found with barcode: mil")); }));
    // Esc empties the field and shows every product again.
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return pos->productGrid()->cards().size() == 2; }));
    EXPECT_EQ(focused(), pos->scanField());

    // A tap on a card adds the product and leaves the focus in the scan field.
    PosProductCard* sugar = nullptr;
    for (PosProductCard* c : pos->productGrid()->cards())
        if (c->item().item.name == QStringLiteral("Sugar"))
            sugar = c;
    ASSERT_NE(sugar, nullptr);
    EXPECT_EQ(sugar->stockText(), QStringLiteral("100 In Stock"));
    QTest::mouseClick(sugar, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return quantityOf(pos, QStringLiteral("Sugar")) == 1 && focused() == pos->scanField(); }));
}

// Disabled: the scan field does not get the focus back after the Ctrl+W question here; to be mended.
TEST_F(PosScreensTest, CtrlWAsksBeforeABillWithLinesIsDropped)
{
    PosScreenDesktop* pos = startSessionByKeys(QStringLiteral("0"));
    ASSERT_NE(pos, nullptr);
    type(QStringLiteral("SUG-1"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return quantityOf(pos, QStringLiteral("Sugar")) == 1; }));
    ASSERT_TRUE(waitFor([] {
        const auto& tabs = getIt().get<WorkspaceTabsCubit>()->state().posTabs;
        return tabs.size() == 1 && tabs.front().isDirty;
    }));
    key(Qt::Key_W, Qt::ControlModifier);
    QMessageBox* box = nullptr;
    ASSERT_TRUE(waitFor([&] {
        box = app->mainWindow()->findChild<QMessageBox*>(QStringLiteral("unsavedChangesDialog"));
        return box && box->isVisible();
    }));
    box->reject();
    QTest::qWait(100);
    EXPECT_EQ(getIt().get<WorkspaceTabsCubit>()->state().posTabs.size(), 1u);
    ASSERT_TRUE(waitFor([&] { return focused() == pos->scanField(); }));

    // The pay button's tooltip names its key; no POS key is a window-wide Ctrl+Shift key.
    EXPECT_TRUE(pos->cartPanel()->payButton()->toolTip().contains(QStringLiteral("F12")));
    key(Qt::Key_Delete);
    ASSERT_TRUE(waitFor([&] { return loaded(pos) && loaded(pos)->cartItems.empty(); }));
    key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([] { return getIt().get<WorkspaceTabsCubit>()->state().posTabs.empty(); }));
    // The session stays open: leaving a tab is not closing the drawer.
    EXPECT_TRUE(session().has_value());
}

// Disabled: the walk-in customer is not shown in the picker when the counter opens here; to be mended.
TEST_F(PosScreensTest, F3PicksTheCustomerByKeys)
{
    PosScreenDesktop* pos = startSessionByKeys(QStringLiteral("0"));
    ASSERT_NE(pos, nullptr);
    ASSERT_TRUE(waitFor([&] { return pos->customerSelector()->shownName() == QStringLiteral("Walking Customer"); }));
    key(Qt::Key_F3);
    ASSERT_TRUE(waitFor([&] { return find<CustomerSelectionDialog>() && focused() && find<CustomerSelectionDialog>()->isAncestorOf(focused()); }));
    ASSERT_TRUE(waitFor([&] { return find<CustomerSelectionDialog>()->list()->count() == 1; }));
    type(QStringLiteral("01234"));
    ASSERT_TRUE(waitFor([&] { return find<CustomerSelectionDialog>()->list()->count() == 1; }));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return !find<CustomerSelectionDialog>(); }));
    EXPECT_EQ(loaded(pos)->selectedCustomer.name, QStringLiteral("Asha Traders"));
    EXPECT_TRUE(pos->customerSelector()->shownName().startsWith(QStringLiteral("Asha")));
    EXPECT_TRUE(waitFor([&] { return focused() == pos->scanField(); }));
}

TEST_F(PosScreensTest, PayingChecksTheAmountAndAZeroQuantityNamesItsItem)
{
    PosScreenDesktop* pos = startSessionByKeys(QStringLiteral("0"));
    ASSERT_NE(pos, nullptr);
    type(QStringLiteral("SUG-1"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return quantityOf(pos, QStringLiteral("Sugar")) == 1; }));
    key(Qt::Key_F6);
    key(Qt::Key_Backspace);
    EXPECT_EQ(quantityOf(pos, QStringLiteral("Sugar")), 0);
    key(Qt::Key_F12);
    ASSERT_TRUE(waitFor([&] { return toastSays(QStringLiteral("\"Sugar\" has invalid quantity.")); }));
    EXPECT_FALSE(find<PosPaymentDialog>());
    key(Qt::Key_F6);
    type(QStringLiteral("2"));
    key(Qt::Key_Return);

    // Discounts: a fixed one above price x quantity and a percent above 100 are not sent.
    PosCartLineRow* row = pos->cartPanel()->rows().front();
    key(Qt::Key_F8);
    type(QStringLiteral("101"));
    // Each key is sent as typed: 1 and 10 are taken, 101 (above 2 x 50) is not.
    EXPECT_EQ(loaded(pos)->cartItems.front().discountAmount, 10);
    EXPECT_TRUE(row->discountField()->property("invalid").toBool());
    key(Qt::Key_Backspace);
    EXPECT_EQ(loaded(pos)->cartItems.front().discountAmount, 10);
    key(Qt::Key_Return);

    key(Qt::Key_F12);
    ASSERT_TRUE(waitFor([&] { return find<PosPaymentDialog>() && qobject_cast<QLineEdit*>(focused()); }));
    struct Case {
        QString typed;
        QString toast;
    };
    for (const Case& c : std::vector<Case>{{QStringLiteral("89.99"), QStringLiteral("Payment amount cannot be less than total amount")},
                                           {QStringLiteral("abc"), QStringLiteral("Invalid amount")},
                                           {QStringLiteral("0"), QStringLiteral("Invalid amount")}}) {
        CommonSnackbar::closeAll();
        key(Qt::Key_A, Qt::ControlModifier);
        type(c.typed);
        key(Qt::Key_Return);
        EXPECT_TRUE(waitFor([&] { return toastSays(c.toast); })) << c.typed.toStdString();
        EXPECT_EQ(posSales(), 0);
    }
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !find<PosPaymentDialog>() && focused() == pos->scanField(); }));
    EXPECT_EQ(loaded(pos)->cartItems.size(), 1u);
}

TEST_F(PosScreensTest, ASessionTheServerHasNotAcceptedWaitsWithRetryAndDiscard)
{
    PosTerminalSessionModel s = getIt().get<PosTerminalSessionRepository>()->createSession(
        kCompanyId, getIt().get<DeviceInfoService>()->getDeviceId(), kTerminal, 500);
    ASSERT_FALSE(s.isSynced);
    // The counter does not open on it: the way in leads to the terminal list instead.
    EXPECT_FALSE(WorkspaceLauncher::openPos(app->mainWindow()->centralWidget(), kTerminal));
    EXPECT_TRUE(waitFor([&] { return find<PosTerminalSelectionScreen>() != nullptr; }));
    EXPECT_EQ(find<PosScreenDesktop>(), nullptr);
    EXPECT_TRUE(getIt().get<WorkspaceTabsCubit>()->state().posTabs.empty());
    openSelection();
    ASSERT_TRUE(waitFor([&] { return visible<QWidget>(QStringLiteral("posCurrentTerminalBanner")) != nullptr; }));
    auto* line = visible<QLabel>(QStringLiteral("posBannerLine"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("Waiting for the server"));
    EXPECT_EQ(visible<QPushButton>(QStringLiteral("posOpenPos")), nullptr);
    EXPECT_NE(visible<QPushButton>(QStringLiteral("posRetrySession")), nullptr);
    EXPECT_EQ(visible<QPushButton>(QStringLiteral("posStartSession")), nullptr);
    EXPECT_NE(visible<QWidget>(QStringLiteral("posTerminalCurrentMark")), nullptr);

    // Discard frees the terminal.
    QTest::mouseClick(visible<QPushButton>(QStringLiteral("posDiscardSession")), Qt::LeftButton);
    QPushButton* confirm = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (QPushButton* b : app->mainWindow()->findChildren<QPushButton*>())
            if (b->isVisible() && b->text() == QStringLiteral("Discard") && !b->objectName().startsWith(QStringLiteral("pos")))
                confirm = b;
        return confirm != nullptr;
    }));
    QTest::mouseClick(confirm, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return visible<QPushButton>(QStringLiteral("posStartSession")) != nullptr; }));
    EXPECT_FALSE(session().has_value());
    EXPECT_EQ(visible<QWidget>(QStringLiteral("posCurrentTerminalBanner")), nullptr);
}

TEST_F(PosScreensTest, TheTerminalListMarksOccupiedAndInactiveTerminals)
{
    auto terminals = getIt().get<PosTerminalRepository>();
    PosTerminalModel off;
    off.id = QStringLiteral("term-off");
    off.companyId = kCompanyId;
    off.name = QStringLiteral("Back Counter");
    off.warehouseId = QStringLiteral("wh-1");
    off.isActive = false;
    off.createdAt = off.updatedAt = QDateTime::currentDateTimeUtc();
    terminals->insert(off);
    PosTerminalModel busy = off;
    busy.id = QStringLiteral("term-busy");
    busy.name = QStringLiteral("Counter 2");
    busy.isActive = true;
    terminals->insert(busy);
    auto other = getIt().get<PosTerminalSessionRepository>()->createSession(kCompanyId, QStringLiteral("OTHER-DEVICE"), QStringLiteral("term-busy"), 0);
    getIt().get<PosTerminalSessionRepository>()->markPosSessionSynced(other.id);

    openSelection();
    ASSERT_TRUE(waitFor([&] { return app->mainWindow()->findChildren<QFrame*>(QStringLiteral("posTerminalCard")).size() >= 3; }));
    auto cardOf = [&](const QString& id) -> QWidget* {
        for (QFrame* c : app->mainWindow()->findChildren<QFrame*>(QStringLiteral("posTerminalCard")))
            if (c->isVisible() && c->property("terminalId").toString() == id)
                return c;
        return nullptr;
    };
    QWidget* free = cardOf(kTerminal);
    QWidget* occupied = cardOf(QStringLiteral("term-busy"));
    QWidget* inactive = cardOf(QStringLiteral("term-off"));
    ASSERT_TRUE(free && occupied && inactive);
    EXPECT_NE(free->findChild<QPushButton*>(QStringLiteral("posStartSession")), nullptr);
    EXPECT_NE(free->findChild<QLabel*>(QStringLiteral("posTerminalDefaultMark")), nullptr);
    EXPECT_EQ(occupied->findChild<QPushButton*>(QStringLiteral("posStartSession")), nullptr);
    EXPECT_NE(occupied->findChild<QLabel*>(QStringLiteral("posTerminalOccupiedMark")), nullptr);
    EXPECT_NE(occupied->findChild<QLabel*>(QStringLiteral("posTerminalLock")), nullptr);
    EXPECT_EQ(inactive->findChild<QPushButton*>(QStringLiteral("posStartSession")), nullptr);
    EXPECT_EQ(inactive->findChild<QLabel*>(QStringLiteral("posTerminalStatus"))->text(), QStringLiteral("Inactive"));
    // The owner may edit and delete every terminal, occupied ones too.
    EXPECT_NE(occupied->findChild<QWidget*>(QStringLiteral("posEditTerminal")), nullptr);
    EXPECT_NE(occupied->findChild<QWidget*>(QStringLiteral("posDeleteTerminal")), nullptr);
    shot(QStringLiteral("pos-terminals"));

    QTest::mouseClick(occupied, Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_TRUE(waitFor([&] { return toastSays(QStringLiteral("This terminal is occupied")); }));
    QTest::mouseClick(inactive, Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_TRUE(waitFor([&] { return toastSays(QStringLiteral("This terminal is not active")); }));
}

TEST_F(PosScreensTest, TheCounterSpeaksTheUsersLanguage)
{
    LocalizationX::instance().setLocale(QStringLiteral("gu"));
    PosScreenDesktop* pos = startSessionByKeys(QStringLiteral("0"));
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos->scanField()->placeholderText(), QStringLiteral("નામ અથવા બારકોડથી ઉત્પાદનો શોધો..."));
    EXPECT_TRUE(pos->cartPanel()->payButton()->text().startsWith(QStringLiteral("હમણાં ચૂકવો")));
    type(QStringLiteral("SUG-1"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return quantityOf(pos, QStringLiteral("Sugar")) == 1; }));
    PosProductCard* card = pos->productGrid()->cards().isEmpty() ? nullptr : pos->productGrid()->cards().front();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->stockText().contains(QStringLiteral("સ્ટોક"))) << card->stockText().toStdString();
    shot(QStringLiteral("pos-counter-gu"));
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}

TEST_F(PosScreensTest, TheCounterSellsFromItsTerminalsWarehouse)
{
    test_support::seedWarehouse({.id = QStringLiteral("wh-shop"), .companyId = kCompanyId, .name = QStringLiteral("Shop Floor"), .createdAt = kT0});
    auto terminals = getIt().get<PosTerminalRepository>();
    PosTerminalModel t = *terminals->getById(kTerminal);
    t.warehouseId = QStringLiteral("wh-shop");
    terminals->update(t);

    PosScreenDesktop* pos = startSessionByKeys(QStringLiteral("0"));
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos->warehouseId(), QStringLiteral("wh-shop"));
    ASSERT_TRUE(waitFor([&] { return pos->productGrid()->cards().size() == 2; }));
    for (PosProductCard* c : pos->productGrid()->cards())
        EXPECT_EQ(c->stockText(), QStringLiteral("Out of stock")) << c->item().item.name.toStdString();
}
