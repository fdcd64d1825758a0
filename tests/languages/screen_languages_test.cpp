#include "languages/cut_texts.h"
#include "composition/holders_from_registry.h"
#include "languages/visible_texts.h"
#include "support/font_warnings.h"

#include "document_lists/document_list_fixture.h"

#include "cubit/item/item_cubit.h"
#include "repositories/account_repository.h"
#include "repositories/business_category_repository.h"
#include "repositories/item_repository.h"
#include "generated/app_localizations.h"
#include "app/app_routes.h"
#include "routes/navigator.h"
#include "utils/shown_dates.h"
#include "screens/items/item_form_desktop.h"
#include "widgets/common/not_available_screen.h"
#include "screens/reports/reports_hub_screen.h"
#include "widgets/common/circular_progress_indicator.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/layouts/desktop/desktop_menu.h"
#include "widgets/layouts/desktop/desktop_page.h"
#include "widgets/layouts/desktop/desktop_sidebar.h"
#include "widgets/workspace/workspace_launcher.h"
#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "screens/payments/payment_link_dialog_desktop.h"
#include "widgets/common/tab_switcher.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QDir>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>
#include <iostream>

namespace {

// One part of the walk: it opens its screens on the running program, calls `snap` with a name for
// each view to check, and leaves them.
using Snap = std::function<void(const QString&)>;
struct Stop {
    QString name;
    std::function<void(const Snap&)> run;
    // A stop whose part of the walk this one joins, after it: what it learns is needed there.
    QString joins = {};
};

} // namespace

// Every built desktop screen, opened in English and then in Hindi, Gujarati and Marathi on the
// real program with stored data: no text the user sees in another language may be the English
// text of the same screen. Names and numbers the test stored, texts without Latin letters
// (amounts, dates in digits) and codes written in capitals (GSTIN, HSN, MRP) read the same in
// every language and are left aside.
class ScreenLanguagesTest : public DocumentListTest {
protected:
    void SetUp() override
    {
        DocumentListTest::SetUp();
        seedLedgerAndPaymentKinds();
        seed(false, 2, 4);
        seed(false, 1, 2, 10);
        seed(false, 3, 2, 20);
        seed(false, 4, 2, 30);
        seed(true, 2, 4, 40);
        seed(true, 1, 2, 50);
        seed(true, 3, 2, 60);
        for (auto [id, name, type] : {std::tuple{"bank-1", "HDFC Current", 1}, std::tuple{"cash-1", "Cash Counter", 2}}) {
            AccountModel a;
            a.id = QString::fromLatin1(id);
            a.companyId = kCompanyId;
            a.type = type;
            a.name = QString::fromLatin1(name);
            a.initialBalanceDate = kT0;
            a.createdAt = kT0;
            getIt().get<AccountRepository>()->insert(a);
            stored << a.name;
        }
        for (size_t i = 0; i < kIndustries.size(); ++i) {
            const QString name = QString::fromLatin1(kIndustries[i]);
            getIt().get<BusinessCategoryRepository>()->insertBusinessCategory({QStringLiteral("bc-%1").arg(i), name, {}, i < 3});
            stored << name;
        }
        ItemForm f{.name = QStringLiteral("Basmati Rice 5kg"), .hsnCode = QStringLiteral("1006"), .purchasePrice = 380, .sellingPrice = 450,
                   .warehouseId = QStringLiteral("wh-1"), .openingQuantity = 40};
        auto items = std::make_shared<ItemCubit>(itemStoresOf(getIt()));
        waitForTask(items->saveItem(f));
        items->close();
        stored << f.name << QStringLiteral("Shree Traders") << QStringLiteral("Ganesh Kirana Stores") << QStringLiteral("Shree Traders Branch")
               << QStringLiteral("Shree Traders Depot") << QStringLiteral("Ravi") << QStringLiteral("Main Godown") << QStringLiteral("Shop Floor");
        for (const QString& n : kNames)
            stored << n;
        // The program's and the maker's names read the same in every language, and so does what
        // the test types.
        stored << QStringLiteral("Orvane Pro") << QStringLiteral("DavuveZaz") << QStringLiteral("delete");
    }

    QWidget* window() { return app->mainWindow(); }

    // Waits until nothing on the window is loading any more.
    void settle()
    {
        waitFor(
            [&] {
                for (auto* p : window()->findChildren<CircularProgressIndicator*>())
                    if (p->isVisible())
                        return false;
                return true;
            },
            3000);
        QTest::qWait(250);
    }

    bool openRoute(const QString& route)
    {
        closeOverlays();
        app->navigator()->pushReplacementNamed(route);
        if (!waitFor([&] { return app->currentRoute() == route; }))
            return false;
        settle();
        for (auto* n : window()->findChildren<NotAvailableScreen*>())
            if (n->isVisible())
                return false; // not built yet
        return true;
    }

    bool click(const char* objectName)
    {
        for (auto* b : window()->findChildren<QAbstractButton*>(QString::fromLatin1(objectName)))
            if (b->isVisible()) {
                QTest::mouseClick(b, Qt::LeftButton);
                return true;
            }
        ADD_FAILURE() << "no visible " << objectName;
        return false;
    }

    bool waitForOverlay()
    {
        if (!waitFor([&] { return !ModalOverlay::openOverlays(window()).isEmpty(); }))
            return false;
        QTest::qWait(350); // sheets slide in
        settle();
        return true;
    }

    void closeOverlays()
    {
        for (int i = 0; i < 3 && !ModalOverlay::openOverlays(window()).isEmpty(); ++i) {
            for (ModalOverlay* o : ModalOverlay::openOverlays(window()))
                o->closeWith();
            QTest::qWait(30);
        }
    }

    // A route, then each further tab of its tab switchers.
    void routeWithTabs(const QString& route, const Snap& snap)
    {
        if (!openRoute(route))
            return;
        snap(route);
        for (QPointer<TabSwitcher> tabs : window()->findChildren<TabSwitcher*>()) {
            if (!tabs->isVisible())
                continue;
            const int count = int(tabs->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly).size());
            for (int i = 1; i < count && tabs; ++i) {
                QTest::mouseClick(tabs->tab(i), Qt::LeftButton);
                settle();
                snap(route + QStringLiteral(" tab ") + QString::number(i));
            }
            break; // the page's own tabs; inner ones show in their own views
        }
    }

    // A form or dialog opened by a button of a route.
    void formFrom(const QString& route, const char* button, const QString& name, const Snap& snap,
                  const std::function<void()>& inside = {})
    {
        if (!openRoute(route) || !click(button) || !waitForOverlay())
            return;
        if (inside) {
            inside();
            settle();
        }
        snap(name);
        // A second picture of the form's end (the batch rows of the item form, say).
        for (QScrollArea* area : window()->findChildren<QScrollArea*>())
            if (area->isVisible() && ModalOverlay::of(area))
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QTest::qWait(50);
        picture(LocalizationX::instance().languageCode() + QLatin1Char('-') + name + QStringLiteral(" end"));
        closeOverlays();
    }

    void closeWorkspaceTabs()
    {
        auto tabs = getIt().get<WorkspaceTabsCubit>();
        for (const auto& list : {tabs->state().saleTabs, tabs->state().purchaseTabs})
            for (const WorkspaceTab& t : list)
                tabs->closeTab(t.id);
        QTest::qWait(50);
    }

    void editor(bool sale, const Snap& snap)
    {
        if (!openRoute(QStringLiteral("/dashboard")))
            return;
        if (sale)
            WorkspaceLauncher::openSaleBill(app->navigator()->currentPage());
        else
            WorkspaceLauncher::openPurchaseBill(app->navigator()->currentPage());
        if (!waitFor([&] { return app->currentRoute() == (sale ? WorkspaceLauncher::saleRoute : WorkspaceLauncher::purchaseRoute); }))
            return;
        settle();
        snap(sale ? QStringLiteral("sale editor") : QStringLiteral("purchase editor"));
        closeWorkspaceTabs();
    }

    // The owner's "Delete Account" question from the settings' "More" menu, chosen by keys, first
    // as it opens and then refused, with the field's message under the field.
    void deleteAccountDialog(const Snap& snap)
    {
        if (!openRoute(QStringLiteral("/settings")))
            return;
        QToolButton* more = window()->findChild<QToolButton*>(QStringLiteral("settingsMoreButton"));
        ASSERT_TRUE(more);
        ASSERT_TRUE(waitFor([&] { return more->isVisible(); }));
        // The menu runs its own loop: its one entry is chosen by keys once it shows.
        QTimer pick;
        pick.setInterval(10);
        QObject::connect(&pick, &QTimer::timeout, [&] {
            if (QWidget* menu = QApplication::activePopupWidget()) {
                pick.stop();
                QTest::keyClick(menu, Qt::Key_Down);
                QTest::keyClick(menu, Qt::Key_Return);
            }
        });
        pick.start();
        QTest::mouseClick(more, Qt::LeftButton);
        if (!waitForOverlay())
            return;
        snap(QStringLiteral("delete account"));
        auto* field = window()->findChild<QLineEdit*>();
        for (QLineEdit* e : window()->findChildren<QLineEdit*>())
            if (e->isVisible() && ModalOverlay::of(e))
                field = e;
        ASSERT_TRUE(field);
        QTest::keyClicks(field, QStringLiteral("delete"));
        click("dialogConfirmButton");
        settle();
        snap(QStringLiteral("delete account refused"));
        closeOverlays();
    }

    // The sign-up page's industry list, opened by a click and run to its end by a key: every row
    // is whole in sight, the last one too.
    void industryList()
    {
        if (!openRoute(QStringLiteral("/registration")))
            return;
        auto* industry = window()->findChild<QComboBox*>(QStringLiteral("industryType"));
        ASSERT_TRUE(industry);
        ASSERT_TRUE(waitFor([&] { return industry->count() >= int(kIndustries.size()); }));
        // The categories are the server's names, the same in every language.
        for (int i = 0; i < industry->count(); ++i)
            stored << industry->itemText(i);
        QTest::mouseClick(industry, Qt::LeftButton);
        QAbstractItemView* list = industry->view();
        ASSERT_TRUE(waitFor([&] { return list->isVisible(); }));
        QTest::keyClick(list, Qt::Key_End);
        QTest::qWait(30);
        picture(LocalizationX::instance().languageCode() + QStringLiteral("-industry list"), list->window());
        if (cutLanguages.contains(LocalizationX::instance().languageCode()))
            for (const QString& cut : cut_texts::rowsCut(list)) {
                ++cutFailures;
                ADD_FAILURE() << LocalizationX::instance().languageCode().toStdString() << " industry list: " << cut.toStdString();
            }
        industry->hidePopup();
        waitFor([&] { return !list->isVisible(); });
    }

    std::vector<Stop> stops()
    {
        std::vector<Stop> out;
        // The menu's routes in the menu's order, then every other route of the table that builds a
        // desktop screen. The sign-in pages are walked signed out (signedOutStops); the bill
        // workspaces are the editors below; the POS screen opens only on a session the server has
        // accepted, which the POS tests hold.
        QStringList routes = menuRoutes;
        const QStringList notHere = {QStringLiteral("/sale-bills-workspace"), QStringLiteral("/purchase-bills-workspace"),
                                     QStringLiteral("/pos-workspace"), QStringLiteral("/pos_screen")};
        for (const QString& route : AppRoutes::routeNames())
            if (!routes.contains(route) && !notHere.contains(route) && !AppRoutes::headerlessRoutes().contains(route))
                routes << route;
        for (const QString& route : routes)
            out.push_back({route, [this, route](const Snap& snap) { routeWithTabs(route, snap); }});
        out.push_back({QStringLiteral("item form"), [this](const Snap& snap) {
                           formFrom(QStringLiteral("/items"), "addItemButton", QStringLiteral("item form"), snap, [this] { click("addBatch"); });
                       }});
        out.push_back({QStringLiteral("party form"),
                       [this](const Snap& snap) { formFrom(QStringLiteral("/parties"), "partyAddButton", QStringLiteral("party form"), snap); }});
        out.push_back({QStringLiteral("payment entry"), [this](const Snap& snap) {
                           formFrom(QStringLiteral("/payment-in"), "createPaymentButton", QStringLiteral("payment entry"), snap);
                       }});
        out.push_back({QStringLiteral("expense form"),
                       [this](const Snap& snap) { formFrom(QStringLiteral("/expanse"), "expenseAddButton", QStringLiteral("expense form"), snap); }});
        out.push_back({QStringLiteral("bank form"),
                       [this](const Snap& snap) { formFrom(QStringLiteral("/bank"), "bankAddButton", QStringLiteral("bank form"), snap); }});
        out.push_back({QStringLiteral("warehouse form"), [this](const Snap& snap) {
                           formFrom(QStringLiteral("/warehouse"), "addWarehouseButton", QStringLiteral("warehouse form"), snap);
                       }});
        out.push_back({QStringLiteral("unit form"),
                       [this](const Snap& snap) { formFrom(QStringLiteral("/units"), "addUnitButton", QStringLiteral("unit form"), snap); }});
        out.push_back({QStringLiteral("delete account"), [this](const Snap& snap) { deleteAccountDialog(snap); }});
        // The pages before signing in, opened over the signed-in window.
        for (const char* route : {"/login", "/registration", "/otp_verify"})
            out.push_back({QString::fromLatin1(route), [this, route](const Snap& snap) {
                               if (openRoute(QString::fromLatin1(route)))
                                   snap(QString::fromLatin1(route));
                           }});
        // The list's names join the texts that read the same in every language, which the sign-up
        // page's own view shows too: it is walked in the part of that page.
        out.push_back({QStringLiteral("industry list"), [this](const Snap&) { industryList(); }, QStringLiteral("/registration")});
        out.push_back({QStringLiteral("quick create"), [this](const Snap& snap) {
                           if (!openRoute(QStringLiteral("/dashboard")) || !click("quickCreateButton"))
                               return;
                           settle();
                           snap(QStringLiteral("quick create"));
                           click("quickCreateClose");
                           QTest::qWait(50);
                       }});
        out.push_back({QStringLiteral("link dialog"), [this](const Snap& snap) {
                           if (!openRoute(QStringLiteral("/payment-in")))
                               return;
                           PaymentLinkArgs args;
                           args.party = *getIt().get<PartyRepository>()->getById(QStringLiteral("cust-1"));
                           args.paidAmount = 500;
                           auto linking = showPaymentLinkDialogDesktop(app->navigator()->currentPage(), args);
                           if (!waitForOverlay())
                               return;
                           snap(QStringLiteral("link dialog"));
                           closeOverlays();
                           waitForTask(std::move(linking));
                       }});
        // Every report of the hub, each on its own view (a stop each, opened from the hub).
        for (ReportType type : allReportTypes()) {
            const QString view = QStringLiteral("report ") + reportTypeName(type);
            out.push_back({view, [this, type, view](const Snap& snap) {
                               if (!openRoute(QStringLiteral("/reports")))
                                   return;
                               auto* hub = window()->findChild<ReportsHubScreen*>();
                               ASSERT_TRUE(hub);
                               if (!hub->openReport(type))
                                   return;
                               settle();
                               snap(view);
                           }});
        }
        out.push_back({QStringLiteral("sale editor"), [this](const Snap& snap) { editor(true, snap); }});
        out.push_back({QStringLiteral("purchase editor"), [this](const Snap& snap) { editor(false, snap); }});
        return out;
    }

    void picture(const QString& name, QWidget* shown = nullptr)
    {
        const QString dir = qEnvironmentVariable("ORVANE_LANGUAGE_SHOTS");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        (shown ? shown : window())->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

    // Business categories come from the server, in English.
    static inline const std::vector<const char*> kIndustries = {
        "Retail Shop", "Kirana and General Store", "Wholesale and Distribution", "Pharmacy and Medical Store", "Restaurant and Cafe",
        "Electronics and Mobile Shop", "Clothing and Textiles", "Hardware and Sanitary", "Jewellery", "Stationery and Books",
        "Automobile Spares", "Dairy and Sweets", "Services"};

    QSet<QString> stored;
    QStringList menuRoutes;
    // The languages whose screens are also checked for cut texts.
    const QSet<QString> cutLanguages = {QStringLiteral("hi"), QStringLiteral("gu")};
    int cutFailures = 0;
    // Views with cut texts whose mend is under way elsewhere; each is named with what it waits for.
    const std::map<QString, QString> pendingCuts = {};
    // The conflict centre and the activity log are technical records whose texts are English in
    // every language; they are opened (and must open) but not checked.
    const QSet<QString> englishOnlyViews = {QStringLiteral("/conflict-center"), QStringLiteral("/activity-logs-screen")};
    // Titles the reports catalogue keeps in English in every language (a report screen shows its
    // catalogue title).
    const QSet<QString> englishOnlyTexts = {QStringLiteral("Expense Module"),           QStringLiteral("Product-wise P&L Report"),
                                            QStringLiteral("Expense Transaction Report"), QStringLiteral("Expense Category Report"),
                                            QStringLiteral("Daily Sales Summary"),      QStringLiteral("Payment Mode Report"),
                                            QStringLiteral("Tax Summary"),              QStringLiteral("Counter-wise Sales"),
                                            // The expense reports' empty titles stay English in every language.
                                            QStringLiteral("No Expense Transactions Found"), QStringLiteral("No Expense Categories Found"),
                                            // The day book's search label.
                                            QStringLiteral("Search by party name or bill/invoice no"),
                                            // The main company's badge on the settings firm card.
                                            QStringLiteral("Main Company"),
                                            // The item forms' batch rows.
                                            QStringLiteral("Batch number *"), QStringLiteral("Auto"), QStringLiteral("Quantity *"),
                                            QStringLiteral("Mfg date *"), QStringLiteral("Expiry date *"), QStringLiteral("Quick select"),
                                            QStringLiteral("+30 days"), QStringLiteral("+90 days"), QStringLiteral("+180 days"),
                                            QStringLiteral("+1 year"), QStringLiteral("+2 years"), QStringLiteral("Cost price"),
                                            QStringLiteral("Selling price *"), QStringLiteral("Notes (optional)"),
                                            // The firm form's logo picker.
                                            QStringLiteral("Firm Logo"), QStringLiteral("Select Logo (Up to 2MB)"),
                                            // The thermal paper sizes of the barcode printing.
                                            QStringLiteral("2 Inch (58mm)"), QStringLiteral("3 Inch (80mm)"),
                                            // The "More" page: the conflict and activity entries, their counts, and
                                            // the synchronisation card.
                                            QStringLiteral("Conflict Center"), QStringLiteral("Review pending sync conflicts and resolve them"),
                                            QStringLiteral("Activity Logs"), QStringLiteral("Inspect device activity and upload pending audit logs"),
                                            QStringLiteral("1 unsynced"), QStringLiteral("1 pending"), QStringLiteral("Sync"),
                                            QStringLiteral("Syncing..."), QStringLiteral("Never synced"),
                                            // The settings cards of the English panels, in their panels' language.
                                            QStringLiteral("Keyboard Shortcuts"), QStringLiteral("View shortcut keys for quick navigation"),
                                            QStringLiteral("Export Data for Tally"), QStringLiteral("XML & JSON in Tally-compatible format"),
                                            // The account deletion's check of the typed word.
                                            QStringLiteral("Type 'DELETE' to delete account")};
    // Texts that start alike and end in a value: the "More" page's last synchronisation time.
    const QStringList englishOnlyStarts = {QStringLiteral("Last Sync: ")};
    bool englishOnly(const QString& text) const
    {
        return englishOnlyTexts.contains(text)
               || std::any_of(englishOnlyStarts.begin(), englishOnlyStarts.end(), [&](const QString& s) { return text.startsWith(s); });
    }
};

// A language and one part of the walk: the stops are dealt out in turn to kScreenLanguageParts
// parts, so that every stop is walked by exactly one part of each language (the whole walk of one
// language took minutes under the sanitizers; a part takes seconds).
struct ScreenLanguagePart {
    const char* language;
    int part;
};
constexpr int kScreenLanguageParts = 12;

// Each language and part is checked in a test of its own (they run side by side): every screen of
// the part is seen in English first, then in the language, and no text seen in English may be
// shown again.
class ScreenLanguageTest : public ScreenLanguagesTest, public ::testing::WithParamInterface<ScreenLanguagePart> {
};

void PrintTo(const ScreenLanguagePart& p, std::ostream* os)
{
    *os << p.language << " part " << p.part + 1;
}

TEST_P(ScreenLanguageTest, EveryScreenShowsItsTextsInTheChosenLanguage)
{
    startSignedIn();
    app->mainWindow()->resize(1366, 768);
    auto* page = qobject_cast<DesktopPage*>(app->navigator()->currentPage());
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitFor([&] { return page->sidebar()->menu()->permissionsReady(); }));
    menuRoutes = page->sidebar()->menu()->shownRoutes();

    std::vector<Stop> part;
    {
        const std::vector<Stop> all = stops();
        ASSERT_GE(all.size(), size_t(kScreenLanguageParts));
        std::map<QString, int> partOf;
        int dealt = 0;
        for (const Stop& stop : all) {
            const int p = stop.joins.isEmpty() ? dealt++ % kScreenLanguageParts : partOf.at(stop.joins);
            partOf[stop.name] = p;
            if (p == GetParam().part)
                part.push_back(stop);
        }
    }

    std::map<QString, SeenTexts> english;
    int failures = 0;
    for (const char* code : {"en", GetParam().language}) {
        const QString language = QString::fromLatin1(code);
        MyApp::setLocale(window(), language);
        // Every text of the language is shaped by its own script's font: Qt has nothing to say.
        FontWarnings fonts;
        qsizetype fontsAtStart = 0;
        bool firstView = true;
        for (const Stop& stop : part) {
            stop.run([&](const QString& view) {
                const SeenTexts seen = visible_texts::collect(window());
                // The page shown while the language changed still holds parts drawn in the fonts of
                // the language before (its charts among them); from the next view on nothing may warn.
                if (firstView) {
                    fontsAtStart = fonts.seen().size();
                    firstView = false;
                }
                picture(language + QLatin1Char('-') + QString(view).replace(QLatin1Char('/'), QLatin1Char('_')));
                if (language == QLatin1String("en")) {
                    english[view] = seen;
                    return;
                }
                EXPECT_TRUE(english.count(view)) << "not seen in English: " << view.toStdString();
                if (cutLanguages.contains(language)) {
                    // The top layer is judged: the dialog or sheet open over the page, else the page.
                    const QList<ModalOverlay*> overlays = ModalOverlay::openOverlays(window());
                    QWidget* layer = overlays.isEmpty() ? window() : overlays.last();
                    const QStringList cuts = cut_texts::find(layer, stored, {QStringLiteral("toastOverlay")});
                    const auto pending = pendingCuts.find(view);
                    for (const QString& cut : cuts) {
                        if (pending != pendingCuts.end()) {
                            std::cout << "pending (" << pending->second.toStdString() << "): " << cut.toStdString() << "\n";
                            continue;
                        }
                        ++cutFailures;
                        ADD_FAILURE() << language.toStdString() << " " << view.toStdString() << ": " << cut.toStdString();
                    }
                }
                if (englishOnlyViews.contains(view))
                    return;
                const SeenTexts& en = english[view];
                for (const auto& [text, where] : seen) {
                    if (en.count(text) && !englishOnly(text) && !visible_texts::sameInEveryLanguage(text, stored)) {
                        ++failures;
                        ADD_FAILURE() << language.toStdString() << " " << view.toStdString() << ": English text \"" << text.toStdString()
                                      << "\" in " << where.toStdString();
                    } else if (const QString word = visible_texts::englishWordIn(text, stored); !word.isEmpty() && !englishOnly(text)) {
                        ++failures;
                        ADD_FAILURE() << language.toStdString() << " " << view.toStdString() << ": English word \"" << word.toStdString()
                                      << "\" in \"" << text.toStdString() << "\" in " << where.toStdString();
                    }
                }
            });
        }
        EXPECT_EQ(fonts.seen().size(), fontsAtStart) << language.toStdString() << ": font warnings\n" << fonts.shown();
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(cutFailures, 0);
    MyApp::setLocale(window(), QStringLiteral("en"));
}

std::vector<ScreenLanguagePart> screenLanguageParts()
{
    std::vector<ScreenLanguagePart> out;
    for (const char* language : {"hi", "gu", "mr"})
        for (int part = 0; part < kScreenLanguageParts; ++part)
            out.push_back({language, part});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenLanguageTest, ::testing::ValuesIn(screenLanguageParts()),
                         [](const ::testing::TestParamInfo<ScreenLanguagePart>& info) {
                             return std::string(info.param.language) + "_part" + std::to_string(info.param.part + 1);
                         });

// Dates on screen take the month names of the language and keep Latin figures (Marathi would
// write its own figures by default).
TEST(ShownDatesTest, MonthNamesOfTheLanguageWithLatinFigures)
{
    struct Case {
        const char* language;
        const char* shown;
    };
    const Case cases[] = {{"en", "Apr 1, 2025"}, {"hi", "अप्रैल 1, 2025"}, {"gu", "એપ્રિલ 1, 2025"}, {"mr", "एप्रि 1, 2025"}};
    for (const Case& c : cases) {
        LocalizationX::instance().setLocale(QString::fromLatin1(c.language));
        EXPECT_EQ(ShownDates::format(QDate(2025, 4, 1)), QString::fromUtf8(c.shown)) << c.language;
    }
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}
