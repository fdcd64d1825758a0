/*
 * Seeds thousands of documents, opens the signed-in application on its document lists and compares
 * what the screens report with the seeded data. The sale bill list is paged and filtered first,
 * then receives one new bill, whose row is used to save a payment and read it back in the history
 * panel. That order matters, because the history wait needs at least one payment row. The
 * remaining lists are then opened in turn and checked only for their row count.
 */
#include "document_list_fixture.h"

#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "repositories/transaction_repository.h"
#include "screens/document_lists/document_list_filter_bar.h"
#include "screens/document_lists/document_list_model.h"
#include "screens/document_lists/document_list_screen.h"
#include "screens/payments/create_payment_dialog_desktop.h"
#include "screens/payments/payment_history_dialog_desktop.h"
#include "routes/navigator.h"
#include "widgets/common/desktop_search_field.h"
#include "widgets/common/right_side_modal.h"
#include "widgets/common/table_pagination_footer.h"
#include "support/shop_walk_shots.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>

// The on-demand walk through the lists under a real display: 5,000 sale bills paged, searched
// and filtered with their totals checked against plain arithmetic, every list route, and the
// payment panels of a row. With ORVANE_WALK_SHOTS set, each step is a picture of the whole screen.
class DocumentListWalkTest : public DocumentListTest {
protected:
    void picture(const QString& name) { test_support::walkShot(name); }
    DocumentListScreen* open(const QString& route)
    {
        // EXPECT is used because a fatal ASSERT can't appear in a function that returns a value;
        // on a timeout the list is still opened and the test is marked failed.
        EXPECT_TRUE(waitFor([] { return getIt().get<StaffPermissionService>()->isInitialized(); }));
        return openDocumentList(*app, route);
    }
    template <typename T>
    static T* shown()
    {
        // Only visible widgets count, so a closed dialog that still exists as an object gives
        // null, which the wait after saving the payment relies on.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
                return t;
        return nullptr;
    }
};

TEST_F(DocumentListWalkTest, FiveThousandBillsEveryListAndThePaymentPanels)
{
    if (qEnvironmentVariableIsEmpty("ORVANE_LISTS_WALK"))
        GTEST_SKIP() << "set ORVANE_LISTS_WALK=1 (and a display) to walk the lists";
    seedLedgerAndPaymentKinds();
    // The seeded records are kept so the filtered count and total can be worked out from them
    // later.
    const auto docs = seed(false, 2, 5000);
    for (qint64 type : {1, 3, 4})
        seed(false, type, 40);
    for (qint64 type : {1, 2, 3})
        seed(true, type, 40);
    startSignedIn();
    app->mainWindow()->resize(1366, 768);

    DocumentListScreen* s = open(QStringLiteral("/sale-bills"));
    ASSERT_TRUE(s);
    ASSERT_TRUE(waitFor([&] { return s->controller()->summary().has_value(); }));
    EXPECT_EQ(s->pager()->options().totalItems, 5000);
    picture(QStringLiteral("lists-01-sale-bills-5000"));
    // The page index starts at zero, so 200 is the 201st page, as the picture's name says.
    s->pager()->options().onPageChanged(200);
    picture(QStringLiteral("lists-02-page-201"));
    s->filterBar()->searchField()->lineEdit()->setText(QStringLiteral("Asha"));
    s->controller()->setFromDay(day(5).date());
    s->controller()->setToDay(day(25).date());
    s->controller()->setFirm(kFirm);
    ASSERT_TRUE(waitFor([&] { return s->controller()->summary().has_value(); }));
    const auto want = expected(docs, s->controller()->filters());
    // Without this guard, filters that match nothing would let a count of 0 and a total of 0 pass.
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(s->pager()->options().totalItems, int(want.size()));
    double total = 0;
    for (const auto& d : want)
        total += *d.ledgerAmount;
    EXPECT_NEAR(s->controller()->summary()->totalAmount, total, 0.001);
    picture(QStringLiteral("lists-03-searched-dated-firm"));
    s->controller()->resetFilters();

    // A bill saved in a workspace tab shows in the open list.
    SeededDoc fresh;
    fresh.id = QStringLiteral("walk-fresh");
    fresh.companyId = kCompanyId;
    fresh.warehouseId = QStringLiteral("wh-1");
    fresh.partyName = kNames[0];
    fresh.orderNo = QStringLiteral("9001");
    fresh.orderDate = QDateTime::currentDateTime();
    fresh.total = 4321.5;
    fresh.ledgerAmount = fresh.total;
    fresh.ledgerBalance = fresh.total;
    store(false, 2, fresh, 0);
    // The bill was stored directly, so this notice is what tells the open list to look again.
    getIt().get<WorkspaceTabsCubit>()->notifyBillsChanged();
    ASSERT_TRUE(waitFor([&] { return s->model()->rowAt(0) && s->model()->rowAt(0)->documentId() == fresh.id; }, 1000));

    // The row's payment entry and, after a saved payment, its history.
    auto paying = s->flows().run(QStringLiteral("make_payment"), *s->model()->rowAt(0));
    CreatePaymentDialogDesktop* dialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (dialog = shown<CreatePaymentDialogDesktop>()) != nullptr; }));
    QTest::qWait(300);
    picture(QStringLiteral("lists-04-receive-payment"));
    dialog->logic()->chooseAccount(PaymentFormLogic::kChequeEntry);
    dialog->logic()->setChequeNo(QStringLiteral("112233"));
    waitForTask(dialog->save());
    ASSERT_TRUE(waitFor([&] { return shown<CreatePaymentDialogDesktop>() == nullptr; }));
    waitForTask(std::move(paying));
    auto history = s->flows().run(QStringLiteral("payment_history"), *s->model()->rowAt(0));
    PaymentHistoryDialogDesktop* panel = nullptr;
    // A visible panel may still be empty, so the wait also requires rows before the picture is
    // taken.
    ASSERT_TRUE(waitFor([&] { return (panel = shown<PaymentHistoryDialogDesktop>()) != nullptr && !panel->rows().empty(); }));
    picture(QStringLiteral("lists-05-payment-history"));
    closeRightSideModal(panel);
    waitForTask(std::move(history));

    int n = 6;
    for (const char* route : {"/bills", "/sale-returns", "/quotations", "/purchases", "/purchase-bills", "/purchase-returns"}) {
        DocumentListScreen* list = open(QString::fromLatin1(route));
        ASSERT_TRUE(list) << route;
        EXPECT_EQ(list->pager()->options().totalItems, 40) << route;
        // Numbering goes on from the five pictures above, padded to two digits, and route + 1
        // drops the slash: "/bills" gives "lists-06-bills".
        picture(QStringLiteral("lists-%1-%2").arg(n++, 2, 10, QLatin1Char('0')).arg(QString::fromLatin1(route + 1)));
    }
}
