#include "document_list_fixture.h"
#include "support/font_warnings.h"

#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "generated/app_localizations.h"
#include "models/theme_model.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "platform/layout_mode.h"
#include "screens/document_lists/combine_sale_orders_dialog.h"
#include "routes/navigator.h"
#include "widgets/document_editor/document_editor_pages.h"
#include "screens/document_lists/document_list_filter_bar.h"
#include "screens/document_lists/document_list_model.h"
#include "screens/document_lists/document_list_screen.h"
#include "widgets/common/not_available_screen.h"
#include "screens/document_lists/document_list_pdf_service.h"
#include "services/pdf/pdf_repository.h"
#include "platform/printing/printer_backend.h"
#include "services/printing/printer_service.h"
#include "composition/pdf_registrations.h"
#include "platform/file_dialogs.h"
#include "utils/startup_wait.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/desktop_search_field.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/common/table_pagination_footer.h"

#include <QLabel>
#include <QLineEdit>
#include "screens/sale_editor/create_sale_order_screen_desktop.h"
#include "support/editor_holder_parts.h"
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

namespace {

DocumentListScreen* listOn(MyApp& app)
{
    QWidget* page = app.navigator()->currentPage();
    return page ? page->findChild<DocumentListScreen*>() : nullptr;
}

} // namespace

class DocumentListScreenTest : public DocumentListTest {
protected:
    DocumentListScreen* open(const QString& route)
    {
        // The rights are read from the loaded permissions, as after the menu has loaded them.
        EXPECT_TRUE(waitFor([] { return getIt().get<StaffPermissionService>()->isInitialized(); }));
        app->navigator()->pushReplacementNamed(route);
        DocumentListScreen* screen = nullptr;
        EXPECT_TRUE(waitFor([&] { return (screen = listOn(*app)) != nullptr; }));
        return screen;
    }
};

TEST_F(DocumentListScreenTest, EveryListRouteShowsItsListWithRowsPagerAndTexts)
{
    seed(false, 1, 20);
    seed(false, 2, 20);
    seed(false, 3, 20);
    seed(false, 4, 20);
    seed(true, 1, 20);
    seed(true, 2, 20);
    seed(true, 3, 20);
    startSignedIn();
    for (const QString& route : {QStringLiteral("/bills"), QStringLiteral("/sale-bills"), QStringLiteral("/sale-returns"),
                                 QStringLiteral("/quotations"), QStringLiteral("/purchases"), QStringLiteral("/purchase-bills"),
                                 QStringLiteral("/purchase-returns")}) {
        SCOPED_TRACE(route.toStdString());
        DocumentListScreen* s = open(route);
        ASSERT_TRUE(s);
        ASSERT_TRUE(waitFor([&] { return s->contentIndex() == 3; }));
        EXPECT_EQ(s->model()->rowCount(), 15);
        EXPECT_EQ(s->pager()->options().totalPages, 2);
        EXPECT_TRUE(s->pager()->options().hasNextPage);
        EXPECT_FALSE(s->pager()->options().hasPreviousPage);
        EXPECT_TRUE(s->createButton()->isVisible()); // the owner may create
        // Two firms: the firm pick list is offered.
        ASSERT_TRUE(waitFor([&] { return s->filterBar()->firmPicker()->isVisible(); }));
        if (s->controller()->profile().hasSummary)
            ASSERT_TRUE(waitFor([&] { return !s->summaryTexts().join(QString()).contains(QStringLiteral("…")); }));
        // Each row has its action strip ending in "More actions".
        const int actions = s->model()->columnOf(DocumentListModel::Column::actions);
        QWidget* cell = s->table()->indexWidget(s->model()->index(0, actions));
        ASSERT_TRUE(cell);
        bool more = false;
        for (auto* b : cell->findChildren<QToolButton*>())
            more = more || b->property("actionKey").toString() == QStringLiteral("more");
        EXPECT_TRUE(more);
        shot(QStringLiteral("list") + QString(route).replace(QLatin1Char('/'), QLatin1Char('-')));
        s->pager()->options().onPageChanged(1);
        EXPECT_EQ(s->model()->rowCount(), 5);
        EXPECT_TRUE(s->pager()->options().hasPreviousPage);
    }
}

// A row whose party has a business name draws the name over a grey second line, and a row with
// a sync conflict its "Conflict" badge, both in the list's own font: painting them prints no font
// warning (the list's font is sized in pixels, it has no point size to scale).
TEST_F(DocumentListScreenTest, ARowsSecondLineAndConflictBadgePrintNoFontWarning)
{
    PartyModel p{.id = QStringLiteral("cust-biz"), .companyId = kCompanyId, .partyGroupId = QStringLiteral("g"),
                 .name = QStringLiteral("Ramesh Patel"), .businessName = QStringLiteral("Patel Provisions"), .type = 1, .createdAt = kT0};
    getIt().get<PartyRepository>()->insert(p);
    SaleModel m;
    m.id = QStringLiteral("s-conflict");
    m.companyId = kCompanyId;
    m.type = DocumentType::order;
    m.status = DocumentStatus::active;
    m.orderNo = QStringLiteral("77");
    m.orderDate = day(1, 10, 0);
    m.customerId = *p.id;
    m.warehouseId = QStringLiteral("wh-1");
    m.financialYearId = QStringLiteral("fy-1");
    m.createdBy = kUserId;
    m.createdAt = m.orderDate;
    m.totalAmount = m.totalAmountWithTax = 250;
    m.hasConflict = true;
    getIt().get<SaleRepository>()->insert(m);
    startSignedIn();
    DocumentListScreen* s = open(QStringLiteral("/bills"));
    ASSERT_TRUE(s);
    ASSERT_TRUE(waitFor([&] { return s->contentIndex() == 3 && s->model()->rowCount() == 1; }));
    const QModelIndex row = s->model()->index(0, s->model()->columnOf(DocumentListModel::Column::party));
    ASSERT_EQ(row.data(DocumentListModel::PartySubtitleRole).toString(), QStringLiteral("Ramesh Patel"));
    ASSERT_TRUE(row.data(DocumentListModel::ConflictRole).toBool());
    FontWarnings warnings;
    s->table()->viewport()->grab();
    EXPECT_TRUE(warnings.seen().isEmpty()) << warnings.shown();
}

// Their speed is measured by the benchmarks ("bill list page of a month, with its count", "sales
// search, matching", "bill list summary cards of a month").
TEST_F(DocumentListScreenTest, FiveThousandBillsPageSearchFilterAndTotalUp)
{
    const auto docs = seed(false, 2, 5000);
    startSignedIn();
    DocumentListScreen* s = open(QStringLiteral("/sale-bills"));
    ASSERT_TRUE(s);
    ASSERT_TRUE(waitFor([&] { return s->contentIndex() == 3 && s->controller()->summary().has_value(); }));
    EXPECT_EQ(s->pager()->options().totalItems, 5000);
    EXPECT_EQ(s->pager()->options().totalPages, 334);

    s->pager()->options().onPageChanged(333);
    EXPECT_TRUE(waitFor([&] { return s->model()->rowCount() == 5; })) << s->model()->rowCount();
    s->filterBar()->searchField()->lineEdit()->setText(QStringLiteral("Asha"));
    EXPECT_TRUE(waitFor([&] { return s->controller()->filters().searchText == QStringLiteral("Asha"); }));
    EXPECT_EQ(s->controller()->filters().page, 0);
    s->controller()->setToDay(day(20).date());
    s->controller()->setFirm(kFirm);
    ASSERT_TRUE(waitFor([&] { return s->controller()->summary().has_value(); }));
    const auto want = expected(docs, s->controller()->filters());
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(s->pager()->options().totalItems, int(want.size()));
    double total = 0, unpaid = 0;
    for (const auto& d : want) {
        total += *d.ledgerAmount;
        unpaid += d.ledgerBalance;
    }
    EXPECT_NEAR(s->controller()->summary()->totalAmount, total, 0.001);
    const QStringList cards = s->summaryTexts();
    ASSERT_EQ(cards.size(), 6);
    EXPECT_EQ(cards[5], DocumentListModel::billsAmount(total));
    EXPECT_EQ(cards[3], DocumentListModel::billsAmount(unpaid));
    EXPECT_TRUE(cards[4].contains(QString::number(want.size()))) << cards[4].toStdString();
    shot(QStringLiteral("list-sale-bills-5000-filtered"));

    // The table holds one page of the 5,000 bills, never all of them, and paints it scrolled.
    s->controller()->resetFilters();
    ASSERT_TRUE(waitFor([&] { return s->pager()->options().totalItems == 5000; }));
    EXPECT_EQ(s->model()->rowCount(), 15);
    for (int i = 0; i < 4; ++i) {
        s->table()->verticalScrollBar()->setValue(i % 2 ? 0 : s->table()->verticalScrollBar()->maximum());
        s->table()->viewport()->repaint();
    }
}

// Each card counts and sums the same bills. Bills of 1,000 paid in full, 3,271 with 2,271 paid
// and 500 unpaid: one paid bill of 1,000 (not the 3,271 received), two open bills with 1,500
// still due, three bills of 4,771.
TEST_F(DocumentListScreenTest, EachSummaryCardCountsAndSumsTheSameBills)
{
    struct Bill {
        const char* id;
        double total;
        double balance;
    };
    for (bool purchase : {false, true}) {
        int i = 0;
        for (const Bill b : {Bill{"paid", 1000, 0}, Bill{"part", 3271, 1000}, Bill{"open", 500, 500}}) {
            SeededDoc d{.id = QString::fromLatin1(b.id) + (purchase ? QStringLiteral("-p") : QStringLiteral("-s")), .companyId = kCompanyId,
                        .warehouseId = QStringLiteral("wh-1"), .partyName = kNames[0], .orderNo = QString::number(100 + i),
                        .orderDate = QDateTime::currentDateTime().addSecs(-3600 * (i + 1)), .total = b.total, .ledgerAmount = b.total,
                        .ledgerBalance = b.balance, .paid = b.total - b.balance};
            store(purchase, 2, d, i++);
        }
    }
    startSignedIn();
    for (const char* route : {"/sale-bills", "/purchase-bills"}) {
        SCOPED_TRACE(route);
        DocumentListScreen* s = open(QString::fromLatin1(route));
        ASSERT_TRUE(s);
        ASSERT_TRUE(waitFor([&] { return s->contentIndex() == 3 && s->controller()->summary().has_value(); }));
        const QString one = loc("docListBillWordOne"), many = loc("docListBillsWord");
        EXPECT_EQ(s->summaryTexts(), (QStringList{loc("docListPaidBills") + QStringLiteral(" (1 ") + one + QStringLiteral(")"),
                                                   QStringLiteral("₹1,000"),
                                                   loc("docListUnpaidBills") + QStringLiteral(" (2 ") + many + QStringLiteral(")"),
                                                   QStringLiteral("₹1,500"),
                                                   loc("docListTotalBills") + QStringLiteral(" (3 ") + many + QStringLiteral(")"),
                                                   QStringLiteral("₹4,771")}));
        shot(QStringLiteral("list-cards") + QString::fromLatin1(route).replace(QLatin1Char('/'), QLatin1Char('-')));
    }
}

TEST_F(DocumentListScreenTest, ABillSavedInAWorkspaceTabShowsInTheOpenList)
{
    seed(false, 2, 5);
    startSignedIn();
    DocumentListScreen* s = open(QStringLiteral("/sale-bills"));
    ASSERT_TRUE(s);
    ASSERT_TRUE(waitFor([&] { return s->contentIndex() == 3 && s->controller()->summary() && s->controller()->summary()->totalCount == 5; }));
    SeededDoc fresh{.id = QStringLiteral("from-tab"), .companyId = kCompanyId, .warehouseId = QStringLiteral("wh-1"), .partyName = kNames[2],
                    .orderNo = QStringLiteral("7777"), .orderDate = QDateTime::currentDateTime(), .total = 250, .ledgerAmount = 250,
                    .ledgerBalance = 250};
    store(false, 2, fresh, 2);
    getIt().get<WorkspaceTabsCubit>()->notifyBillsChanged(); // what a tab's save raises
    ASSERT_TRUE(waitFor([&] { return s->model()->rowAt(0) && s->model()->rowAt(0)->documentId() == QStringLiteral("from-tab"); }));
    ASSERT_TRUE(waitFor([&] { return s->controller()->summary() && s->controller()->summary()->totalCount == 6; }));
}

TEST_F(DocumentListScreenTest, ActionsAskTheirRightAgainWhenTheyRun)
{
    seed(false, 3, 3);
    startSignedIn();
    auto keys = std::make_shared<QSet<QString>>(QSet<QString>{"delete_sale_return", "edit_sale_return"});
    auto* s = new DocumentListScreen(DocumentKind::saleReturn, granting(keys));
    s->resize(1200, 700);
    s->show();
    ASSERT_TRUE(waitFor([&] { return s->contentIndex() == 3; }));
    const DocumentListRow row = *s->model()->rowAt(0);
    keys->clear(); // the menu was drawn with the delete right, which is gone now
    s->flows().run(QStringLiteral("delete"), row);
    QTest::qWait(50);
    EXPECT_TRUE(ModalOverlay::openOverlays().isEmpty());
    int pushed = app->navigator()->depth();
    s->flows().run(QStringLiteral("view_edit"), row);
    QTest::qWait(50);
    EXPECT_EQ(app->navigator()->depth(), pushed);

    // With the right, the sale editor page opens on the return.
    keys->insert(QStringLiteral("edit_sale_return"));
    s->flows().run(QStringLiteral("view_edit"), row);
    ASSERT_TRUE(waitFor([&] { return app->navigator()->depth() == pushed + 1; }));
    auto* editor = qobject_cast<CreateSaleOrderScreenDesktop*>(app->navigator()->currentPage());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->cubit()->state().opening.saleId, row.documentId());
    EXPECT_EQ(editor->cubit()->state().opening.type, DocumentType::returnNote);
    app->navigator()->pop();
    delete s;
}

TEST_F(DocumentListScreenTest, DeletingAfterConfirmationShowsTheToastAndKeepsTheFilters)
{
    const auto docs = seed(false, 3, 30);
    startSignedIn();
    auto keys = std::make_shared<QSet<QString>>(QSet<QString>{"delete_sale_return"});
    auto* s = new DocumentListScreen(DocumentKind::saleReturn, granting(keys));
    s->resize(1200, 700);
    s->show();
    ASSERT_TRUE(waitFor([&] { return s->contentIndex() == 3; }));
    s->controller()->setFirm(kFirm);
    const qint64 before = s->controller()->view().totalCount;
    const DocumentListRow row = *s->model()->rowAt(0);
    s->flows().run(QStringLiteral("delete"), row);
    ASSERT_TRUE(waitFor([&] { return !ModalOverlay::openOverlays().isEmpty(); }));
    auto* dialog = ModalOverlay::openOverlays().back()->findChild<DeleteAlertDialog*>();
    ASSERT_TRUE(dialog);
    dialog->confirm();
    ASSERT_TRUE(waitFor([&] { return s->controller()->view().totalCount == before - 1; }));
    for (const auto& r : s->controller()->view().rows)
        EXPECT_EQ(r.sale()->sale.companyId, kFirm);
    ASSERT_TRUE(waitFor([&] { return CommonSnackbar::overlay() && !CommonSnackbar::overlay()->toasts().isEmpty(); }));
    EXPECT_TRUE(CommonSnackbar::overlay()->toasts().back()->message().contains(row.orderNo().value_or(QString())));
    delete s;
}

TEST_F(DocumentListScreenTest, EachPdfFlowGetsItsOwnResultAndAPrintErrorIsShown)
{
    seed(false, 2, 2);
    startSignedIn();
    const QString saved = folders.root() + QStringLiteral("/saved-bill.pdf");
    ScriptedFileDialogs dialogs;
    dialogs.enqueue(saved);
    FileDialogs::install(&dialogs);
    PdfRepository::setPrintHandler([](QString) -> QCoro::Task<void> {
        throw std::runtime_error("Failed to print PDF: no printer");
        co_return;
    });
    DocumentListPdfService service;
    DocumentListController c(DocumentKind::saleBill, listParts(), granting(std::make_shared<QSet<QString>>()));
    c.start();
    const DocumentListRow row = c.view().rows.front();

    // Started together: the print's failure never becomes the download's outcome, nor the reverse.
    auto printing = service.print(nullptr, DocumentKind::saleBill, row);
    auto downloading = service.download(nullptr, DocumentKind::saleBill, row);
    const DocumentPdfResult printed = waitForTask(std::move(printing));
    const DocumentPdfResult downloaded = waitForTask(std::move(downloading));
    EXPECT_FALSE(printed.ok);
    EXPECT_TRUE(printed.error.contains(QStringLiteral("no printer"))) << printed.error.toStdString();
    EXPECT_TRUE(downloaded.ok);
    EXPECT_EQ(downloaded.filePath, saved);
    ASSERT_TRUE(QFile::exists(saved));
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));

    // Through the list's flow the print error reaches the user.
    DocumentPdfService::install(std::make_shared<DocumentListPdfService>());
    auto* s = new DocumentListScreen(DocumentKind::saleBill, granting(std::make_shared<QSet<QString>>()));
    s->resize(1200, 700);
    s->show();
    ASSERT_TRUE(waitFor([&] { return s->contentIndex() == 3; }));
    CommonSnackbar::closeAll();
    waitForTask(s->flows().run(QStringLiteral("print"), *s->model()->rowAt(0)));
    ASSERT_TRUE(waitFor([&] { return CommonSnackbar::overlay() && !CommonSnackbar::overlay()->toasts().isEmpty(); }));
    EXPECT_TRUE(CommonSnackbar::overlay()->toasts().back()->message().startsWith(QStringLiteral("Failed to print sale bill: ")));
    delete s;
    PdfRepository::setPrintHandler({});
    FileDialogs::install(nullptr);
    DocumentPdfService::install(nullptr);
}

namespace {

// One receipt printer that keeps the raw jobs it is sent.
class ReceiptPrinter : public PrinterBackend {
public:
    QStringList printerNames() override { return {QStringLiteral("TVS RP3160")}; }
    PlatformPrinterInfo properties(const QString& name) override
    {
        PlatformPrinterInfo p;
        p.name = name;
        p.portName = QStringLiteral("usb://") + name;
        p.status = QStringLiteral("idle");
        return p;
    }
    bool setDefaultPrinter(const QString&) override { return true; }
    PrintJobResult printRaw(const QString& printer, const QByteArray& bytes, const QString&) override
    {
        jobs.push_back({printer, bytes});
        return PrintJobResult{true, int(jobs.size()), {}};
    }
    PrintJobResult printPdf(const QString&, const QByteArray&, const QString&) override { return {}; }
    std::vector<std::pair<QString, QByteArray>> jobs;
};

} // namespace

// The row's thermal receipt goes to the stored receipt printer as one raw ESC/POS job.
TEST_F(DocumentListScreenTest, TheThermalReceiptOfARowGoesToTheStoredReceiptPrinter)
{
    seed(false, 2, 2);
    startSignedIn();
    if (!getIt().isRegistered<PdfRepository>())
        registerPdfServices(getIt());
    ReceiptPrinter printer;
    PrinterBackend::install(&printer);
    PrinterService::instance().resetForTests();
    SessionManager::setDefaultPrinter(QString(), QStringLiteral("TVS RP3160"), QString());

    DocumentListPdfService service;
    DocumentListController c(DocumentKind::saleBill, listParts(), granting(std::make_shared<QSet<QString>>()));
    c.start();
    ASSERT_FALSE(c.view().rows.empty());
    const DocumentListRow row = c.view().rows.front();
    const DocumentPdfResult r = waitForTask(service.thermalReceipt(nullptr, DocumentKind::saleBill, row));
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].first, QStringLiteral("TVS RP3160"));
    EXPECT_TRUE(printer.jobs[0].second.startsWith(QByteArray("\x1b\x40", 2))) << "starts with the printer's initialise command";
    PrinterBackend::install(nullptr);
    PrinterService::instance().resetForTests();
}

// On a phone the combine-orders dialog fits 360 and 390 px windows with no text cut: its title
// wraps, the customer and date fields stand one above the other, and so do the total and the
// button; Back (Escape) closes it without a result.
TEST_F(DocumentListTest, TheCombineDialogFitsAPhoneWithNothingCut)
{
    LayoutMode::instance().setPhoneBuildForTesting(true);
    struct Restore {
        ~Restore() { LayoutMode::instance().setPhoneBuildForTesting(std::nullopt); }
    } restore;
    for (const int width : {360, 390}) {
        SCOPED_TRACE(width);
        QWidget window;
        window.resize(width, 640);
        window.show();
        QTest::qWait(20);
        auto task = std::make_unique<QCoro::Task<std::optional<std::vector<QString>>>>(CombineSaleOrdersDialog::show(&window));
        CombineSaleOrdersDialog* dialog = nullptr;
        ASSERT_TRUE(waitFor([&] { return (dialog = window.findChild<CombineSaleOrdersDialog*>()) != nullptr; }));
        const QRect inWindow(dialog->mapTo(&window, QPoint(0, 0)), dialog->size());
        EXPECT_TRUE(window.rect().contains(inWindow));
        auto inside = [&](QWidget* w) { return dialog->rect().contains(QRect(w->mapTo(dialog, QPoint(0, 0)), w->size())); };
        for (const char* name : {"combineCustomer", "dateRangePickerField", "combineProceed", "combineClose", "combineTitle", "combineTotal"}) {
            auto* w = dialog->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_TRUE(w) << name;
            EXPECT_TRUE(inside(w)) << name;
        }
        auto* title = dialog->findChild<QLabel*>(QStringLiteral("combineTitle"));
        EXPECT_TRUE(title->wordWrap());
        EXPECT_GE(title->height(), title->heightForWidth(title->width())) << "the wrapped title is shown whole";
        auto* proceed = dialog->findChild<QPushButton*>(QStringLiteral("combineProceed"));
        EXPECT_GE(proceed->width(), proceed->fontMetrics().horizontalAdvance(proceed->text()) + 16) << "the button's text is not cut";
        auto* range = dialog->findChild<QLabel*>(QStringLiteral("dateRangeText"));
        ASSERT_TRUE(range);
        EXPECT_TRUE(inside(range));
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_FALSE(waitForTask(std::move(*task)).has_value());
        QTest::qWait(20);
        EXPECT_EQ(window.findChild<CombineSaleOrdersDialog*>(), nullptr);
    }
}

// Enter on a focused button presses it, in a page and in a dialog over it: "+ New Sale Bill"
// opens a bill tab; in the delete question, Enter on "Cancel" answers no and on the red button yes.
TEST_F(DocumentListScreenTest, EnterPressesTheFocusedButtonOfAPageAndOfADialog)
{
    seed(false, 2, 3);
    startSignedIn();
    DocumentListScreen* s = open(QStringLiteral("/sale-bills"));
    ASSERT_TRUE(s);
    ASSERT_TRUE(waitFor([&] { return s->contentIndex() == 3 && s->createButton()->isVisible(); }));
    app->mainWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app->mainWindow()));
    s->createButton()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), s->createButton());
    const size_t tabsBefore = getIt().get<WorkspaceTabsCubit>()->state().saleTabs.size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return getIt().get<WorkspaceTabsCubit>()->state().saleTabs.size() == tabsBefore + 1; }))
        << "Enter on \"+ New Sale Bill\" opened no bill";

    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirm" : "cancel");
        DeleteAlertDialog::Options o;
        o.title = QStringLiteral("Delete");
        o.message = QStringLiteral("Delete the bill?");
        o.confirmText = QStringLiteral("Delete");
        o.cancelText = QStringLiteral("Cancel");
        std::optional<std::optional<bool>> answer;
        auto asking = [&]() -> QCoro::Task<void> {
            auto t = DeleteAlertDialog::show(app->mainWindow(), o);
            answer = co_await t;
        };
        auto running = asking();
        QPushButton* target = nullptr;
        ASSERT_TRUE(waitFor([&] {
            for (QPushButton* b : app->mainWindow()->findChildren<QPushButton*>())
                if (b->isVisible() && b->text() == (confirm ? o.confirmText : o.cancelText) && !s->isAncestorOf(b))
                    target = b;
            return target != nullptr;
        }));
        target->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), target);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(waitFor([&] { return answer.has_value(); })) << "Enter on the dialog's button did nothing";
        if (!answer)
            if (auto* dialog = app->mainWindow()->findChild<DeleteAlertDialog*>())
                dialog->cancel();
        ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
        EXPECT_EQ(answer->value_or(false), confirm);
    }
}

// Under the red preset the list's own buttons take the theme's colour: "+ New Sale Bill" is
// filled with it and "Reset Filters" is drawn in it, never the blue of the default look.
TEST_F(DocumentListScreenTest, TheListButtonsTakeTheThemesColour)
{
    seed(false, 2, 3);
    ThemeModel before{.primary = AppColors::primaryBlue, .selected = AppColors::selectedBlue, .selectedMenu = AppColors::selectedMenu,
                      .light = AppColors::lightBlue, .accent = AppColors::accentOrange, .dark = AppColors::sidebarDark};
    startSignedIn();
    DocumentListScreen* s = open(QStringLiteral("/sale-bills"));
    ASSERT_TRUE(s);
    ASSERT_TRUE(waitFor([&] { return s->contentIndex() == 3 && s->createButton()->isVisible(); }));
    // The preset arrives while the list is open, as the stored theme does after the start.
    const ThemeModel red = ThemeModel::byId(QStringLiteral("crimson_red"));
    AppTheme::applyColors(red);
    AppTheme::apply();
    QTest::qWait(50);
    const QImage create = s->createButton()->grab().toImage();
    EXPECT_EQ(create.pixelColor(4, create.height() / 2).name(), red.primary.name()) << "\"+ New Sale Bill\"";
    const QImage reset = s->filterBar()->resetButton()->grab().toImage();
    EXPECT_EQ(reset.pixelColor(reset.width() / 2, 0).name(), red.primary.name()) << "the border of \"Reset Filters\"";
    AppTheme::applyColors(before);
    AppTheme::apply();
}
