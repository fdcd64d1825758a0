#include "app/app_routes.h"

#include "app/screen_openers_setup.h"
#include "routes/route_table.h"
#include "widgets/common/modal_overlay.h"

#include "widgets/layouts/route_guard.h"
#include "screens/activity_log/activity_log_screen.h"
#include "screens/sale_editor/create_sale_order_screen_desktop.h"
#include "screens/purchase_editor/create_purchase_order_screen_desktop.h"
#include "screens/dashboard/desktop_dashboard.h"
#include "screens/home/home_screen.h"
#include "widgets/document_editor/document_editor_pages.h"
#include "screens/workspace/workspace_screen.h"
#include "screens/pos/pos_screen.h"
#include "screens/pos_terminal/pos_terminal_selection_screen.h"
#include "widgets/layouts/desktop/desktop_menu_table.h"
#include "widgets/layouts/desktop/desktop_page.h"
#include "widgets/layouts/mobile/app_menu.h"
#include "widgets/layouts/mobile/mobile_page.h"
#include "platform/layout_mode.h"
#include "generated/app_localizations.h"
#include "screens/conflicts/conflict_screen.h"
#include "screens/document_lists/document_list_routes.h"
#include "app/phone_list_routes.h"
#include "app/phone_money_routes.h"
#include "screens/sale_editor/mobile/sale_editor_mobile_routes.h"
#include "screens/sale_editor/sale_editor_services.h"
#include "screens/auth/login_screen.h"
#include "screens/auth/otp_verify_screen.h"
#include "widgets/common/not_available_screen.h"
#include "screens/bank/bank_screen_desktop.h"
#include "screens/cheques/cheque_screen.h"
#include "screens/expenses/expanse_screen_desktop.h"
#include "screens/firm/firm_screens.h"
#include "screens/reports/reports_hub_screen.h"
#include "screens/parties/party_screen.h"
#include "screens/payments/payment_listing_screen_desktop.h"
#include "screens/passcode/pin_entry_screen.h"
#include "screens/registration/registration_screen.h"
#include "screens/splash/splash_screen.h"
#include "screens/staff_role/staff_role_screens.h"
#include "screens/settings/settings_screen.h"
#include "screens/theme_settings/theme_settings_screen.h"
#include "screens/items/mobile/barcode_list_screen_mobile.h"
#include "screens/items/mobile/phone_item_pages.h"
#include "screens/dashboard/mobile/more_actions_screen.h"
#include "screens/printer_settings/barcode_generator_screen.h"
#include "screens/printer_settings/printer_settings_screen.h"
#include "screens/items/item_tab_screen.h"
#include "screens/inventory/history/stock_transaction_history_screen.h"
#include "screens/inventory/transfer/stock_transfer_screen.h"
#include "screens/inventory/units/unit_screen.h"
#include "screens/inventory/warehouses/warehouse_screen.h"

#include <QVBoxLayout>
#include <QVariantMap>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

using Builder = std::function<QWidget*(const QVariant& arguments)>;

struct RouteEntry {
    const char* name;
    Builder generate; // the route generator's page
    Builder lookup;   // the page lookup's page
    bool carriesSettings = false;
};

// The routes whose builders put their page in the layout's frame themselves (with its guard).
std::set<QString>& selfFramedRoutes()
{
    static std::set<QString> names;
    return names;
}

// The title of a route's inner phone page (localisation key; "" for the fixed "POS").
const char* phoneTitleKey(const QString& route)
{
    static const std::map<QString, const char*> keys = {
        {QStringLiteral("/dashboard"), "menuDashboard"}, {QStringLiteral("/settings"), "menuSettings"},
        {QStringLiteral("/units"), "itemsUnits"},
        {QStringLiteral("/items"), "menuItems"}, {QStringLiteral("/purchases"), "menuPurchaseOrder"},
        {QStringLiteral("/parties"), "phoneMenuParties"}, {QStringLiteral("/purchase-bills"), "menuPurchaseBill"},
        {QStringLiteral("/purchase-returns"), "menuPurchaseReturn"}, {QStringLiteral("/payment-out"), "menuPaymentOut"},
        {QStringLiteral("/bills"), "menuSaleOrder"}, {QStringLiteral("/sale-bills"), "menuSaleBill"},
        {QStringLiteral("/sale-returns"), "menuSaleReturn"}, {QStringLiteral("/payment-in"), "menuPaymentIn"},
        {QStringLiteral("/firm"), "firm"}, {QStringLiteral("/add_firm"), "firm"}, {QStringLiteral("/cash_acc"), "menuCashAccount"},
        {QStringLiteral("/cash_mobile_acc"), "menuCashAccount"}, {QStringLiteral("/reports"), "menuReports"},
        {QStringLiteral("/more-actions"), "phoneMenuMore"}, {QStringLiteral("/barcode_generator"), "printingGenerateBarcodes"},
        {QStringLiteral("/barcode_list"), "items2GenerateBarcode"}, {QStringLiteral("/bank"), "menuBank"},
        {QStringLiteral("/printer_settings"), "printingSettingsTitle"}, {QStringLiteral("/staff_role"), "phoneStaffRoles"},
        {QStringLiteral("/theme_settings"), "phoneThemeSettings"}, {QStringLiteral("/quotations"), "quotations"},
        {QStringLiteral("/expanse"), "menuExpenses"}, {QStringLiteral("/pos_terminal_selection"), "posUiTerminalTitle"},
        {QStringLiteral("/cheque_payments"), "menuCheque"}, {QStringLiteral("/sale-bills-workspace"), "menuSaleBill"},
        {QStringLiteral("/purchase-bills-workspace"), "menuPurchaseBill"}, {QStringLiteral("/conflict-center"), "settingsConflictCenter"},
        {QStringLiteral("/activity-logs-screen"), "settingsActivityLogs"}, {QStringLiteral("/warehouse"), "warehouse"},
        {QStringLiteral("/stock_transfer"), "itemsStockTransfer"}, {QStringLiteral("/stock_transaction_history"), "menuStockTransactions"},
    };
    const auto it = keys.find(route);
    return it == keys.end() ? "" : it->second;
}

// The phone page of a route around its content: the bottom-menu destinations get the main
// frame with their entry marked, every other route an inner page with its title.
QWidget* phoneFrame(const QString& route, QWidget* content)
{
    const int menuIndex = AppMenu::indexOfRoute(route);
    if (menuIndex >= 0)
        return MobilePage::mainPage(menuIndex, content);
    const char* key = phoneTitleKey(route);
    return MobilePage::innerPage(*key ? loc(key) : QStringLiteral("POS"), content);
}

// The route's phone content, when a phone screen is installed for it.
std::optional<AppRoutes::Builder> phoneBuilder(const QString& route)
{
    return RouteTable::phonePage(route);
}

// A page guarded by `key`, in the frame of the layout in use: beside the sidebar (desktop) or in
// a phone page, built from the phone screen when one is installed.
QWidget* layoutFrame(const QString& route, int menuIndex, const QString& key, const QVariant& args,
                     std::function<QWidget*()> desktopContent)
{
    if (LayoutMode::instance().isPhone()) {
        std::function<QWidget*()> content = desktopContent;
        const auto phone = phoneBuilder(route);
        if (phone)
            content = [phone = *phone, args] { return phone(args); };
        QWidget* page = phoneFrame(route, new RouteGuard(key, content));
        // A screen made for the phone (touch-sized throughout), not a desktop screen in the frame.
        page->setProperty("phoneScreen", phone.has_value());
        return page;
    }
    auto* framedPage = new DesktopPage(menuIndex, new RouteGuard(key, desktopContent));
    framedPage->setProperty("routeName", route);
    return framedPage;
}

// A desktop destination: the sidebar with the entry's menu index beside the page, which opens only
// for a user holding the entry's right (checked here again, not only by the menu). Routes whose
// generator reads a whole number check its kind even before their screen exists.
Builder framed(const char* name, std::function<QWidget*(const QVariant&)> page = {}, bool intArg = false)
{
    selfFramedRoutes().insert(QString::fromLatin1(name));
    return [name, page, intArg](const QVariant& args) -> QWidget* {
        const QString route = QString::fromLatin1(name);
        if (intArg)
            (void)AppRoutes::optionalInt(args, route);
        int index = desktopDefaultMenuIndex(route);
        if (args.isValid() && !args.isNull() && args.canConvert<int>())
            index = args.toInt();
        const QString key = desktopRouteModuleKey(route, args).value_or(QString());
        return layoutFrame(route, index, key, args, [page, args, route]() -> QWidget* {
            return page ? page(args) : new NotAvailableScreen(route);
        });
    };
}

// The payment list of one direction (1 in, 2 out).
std::function<QWidget*(const QVariant&)> paymentList(qint64 paymentType)
{
    return [paymentType](const QVariant&) -> QWidget* { return new PaymentListingScreenDesktop(paymentType); };
}

// The customer and supplier tabs; the menu index picks the tab.
std::function<QWidget*(const QVariant&)> partyTabs()
{
    return [](const QVariant& args) -> QWidget* {
        std::optional<int> index;
        if (args.isValid() && !args.isNull() && args.canConvert<int>())
            index = args.toInt();
        return new PartyTabScreen(index);
    };
}

// The bank accounts, or the cash account.
std::function<QWidget*(const QVariant&)> bankPage(bool cash)
{
    return [cash](const QVariant&) -> QWidget* { return new BankScreenDesktop(cash); };
}

// The cheque list; the argument is the menu entry to highlight.
std::function<QWidget*(const QVariant&)> chequePage()
{
    return [](const QVariant& args) -> QWidget* {
        std::optional<int> index;
        if (args.isValid() && !args.isNull() && args.canConvert<int>())
            index = args.toInt();
        return new ChequeScreen(index);
    };
}

// The reports hub (the route opens only for a user with a report right).
QWidget* reportsHubPage(const QVariant&)
{
    return new ReportsHubScreen();
}

// The expense screen (the frame shows the menu index it was opened with).
std::function<QWidget*(const QVariant&)> expansePage()
{
    return [](const QVariant&) -> QWidget* { return new ExpanseScreenDesktop(); };
}

Builder workspace(const char* name, WorkspaceTabType type)
{
    return [name, type](const QVariant&) -> QWidget* {
        if (type == WorkspaceTabType::sale)
            CreateSaleOrderScreenDesktop::installWorkspaceContent();
        if (type == WorkspaceTabType::purchase)
            CreatePurchaseOrderScreenDesktop::installWorkspaceContent();
        if (type == WorkspaceTabType::pos)
            PosScreen::installWorkspaceContent();
        auto* screen = new WorkspaceScreen(type);
        screen->setProperty("routeName", QString::fromLatin1(name));
        return screen;
    };
}

// The printer settings beside the sidebar; the entry to highlight comes with the route (17 when
// none is given).
Builder printerSettings()
{
    selfFramedRoutes().insert(QStringLiteral("/printer_settings"));
    return [](const QVariant& args) -> QWidget* {
        int index = 17;
        if (args.isValid() && !args.isNull() && args.canConvert<int>())
            index = args.toInt();
        return layoutFrame(QStringLiteral("/printer_settings"), index, QString(), args,
                           [] { return new PrinterSettingsScreen(); });
    };
}

// An administration page beside the sidebar (Settings marked unless the route names an entry),
// opened only for a user holding one of `keys` ("a|b": any of them).
Builder adminPage(const char* name, const char* keys, std::function<QWidget*()> page)
{
    selfFramedRoutes().insert(QString::fromLatin1(name));
    return [name, keys, page](const QVariant& args) -> QWidget* {
        int index = 19;
        if (args.isValid() && !args.isNull() && args.canConvert<int>())
            index = args.toInt();
        return layoutFrame(QString::fromLatin1(name), index, QString::fromLatin1(keys), args, page);
    };
}

Builder firmPage()
{
    return adminPage("/firm", "company_settings", [] { return new FirmScreenDesktop(); });
}

Builder addFirmPage()
{
    return adminPage("/add_firm", "company_settings", [] { return new AddFirmScreenDesktop(std::nullopt); });
}

Builder staffRolePage()
{
    return adminPage("/staff_role", "view_user|view_role", [] { return new RoleStaffScreenDesktop(); });
}

std::optional<int> menuArgument(const QVariant& args)
{
    if (args.isValid() && !args.isNull() && args.canConvert<int>())
        return args.toInt();
    return std::nullopt;
}

QWidget* itemsPage(const QVariant&) { return new ItemTabContent(); }
QWidget* settingsPage(const QVariant& args) { return new SettingsScreen(menuArgument(args)); }
QWidget* unitsPage(const QVariant&) { return new UnitScreen(); }
QWidget* warehousePage(const QVariant&) { return new WarehouseScreenDesktop(); }
QWidget* stockTransferPage(const QVariant& args) { return new StockTransferScreenDesktop(menuArgument(args)); }
QWidget* stockHistoryPage(const QVariant& args) { return new StockTransactionHistoryScreenDesktop(menuArgument(args)); }

Builder homePage()
{
    return framed("/dashboard", [](const QVariant&) { return new DashboardScreen(); });
}

QWidget* otpVerify(const QVariant& args)
{
    const AppRoutes::OtpVerifyArguments a = AppRoutes::otpVerifyArguments(args);
    return new OTPVerifyScreen(a.mobile, a.isForgotPasscode, a.isSignup);
}

// The passcode entry as a page of its own: passing it closes the page with true.
QWidget* pinEntry(const QVariant&)
{
    auto* holder = new QWidget;
    auto* col = new QVBoxLayout(holder);
    col->addWidget(new PinEntryScreen([holder](bool passed) {
        if (Navigator* nav = Navigator::of(holder))
            nav->pop(passed);
    }), 0, Qt::AlignCenter);
    return holder;
}

const std::vector<RouteEntry>& table()
{
    // The purchase editor pages the lists push (installed before any list can ask for one).
    CreatePurchaseOrderScreenDesktop::installWorkspaceContent();
    // The POS tabs, and the menu's question which terminal this device holds.
    PosScreen::installWorkspaceContent();
    // The phone item pages.
    installPhoneItemPages();
    // The forms and pages the shared widgets open.
    installScreenOpeners();
    // The phone lists, dashboard and "More" page.
    installPhoneListPages();
    static const std::vector<RouteEntry> routes = {
        {"/dashboard", homePage(), homePage()},
        {"/splash", [](const QVariant&) { return new SplashScreen(); }, [](const QVariant&) { return new SplashScreen(); }},
        {"/otp_verify", otpVerify, otpVerify},
        {"/login", [](const QVariant&) { return new LoginScreen(); }, [](const QVariant&) { return new LoginScreen(); }},
        {"/registration", [](const QVariant&) { return new RegistrationScreen(); },
         [](const QVariant&) { return new RegistrationScreen(); }},
        {"/settings", framed("/settings", settingsPage), framed("/settings", settingsPage)},
        {"/pin_entry", pinEntry, pinEntry},
        {"/units", framed("/units", unitsPage), framed("/units", unitsPage)},
        {"/items", framed("/items", itemsPage), framed("/items", itemsPage)},
        {"/purchases", framed("/purchases", documentListPage("/purchases")), framed("/purchases", documentListPage("/purchases"))},
        {"/parties", framed("/parties", partyTabs()), framed("/parties", partyTabs())},
        {"/purchase-bills", framed("/purchase-bills", documentListPage("/purchase-bills")), framed("/purchase-bills", documentListPage("/purchase-bills"))},
        {"/purchase-returns", framed("/purchase-returns", documentListPage("/purchase-returns")), framed("/purchase-returns", documentListPage("/purchase-returns"))},
        {"/payment-out", framed("/payment-out", paymentList(2)), framed("/payment-out", paymentList(2))},
        {"/bills", framed("/bills", documentListPage("/bills")), framed("/bills", documentListPage("/bills"))},
        {"/sale-bills", framed("/sale-bills", documentListPage("/sale-bills")), framed("/sale-bills", documentListPage("/sale-bills"))},
        {"/sale-returns", framed("/sale-returns", documentListPage("/sale-returns")), framed("/sale-returns", documentListPage("/sale-returns"))},
        {"/payment-in", framed("/payment-in", paymentList(1)), framed("/payment-in", paymentList(1))},
        {"/firm", firmPage(), firmPage()},
        {"/cash_acc", framed("/cash_acc", bankPage(true)), framed("/cash_acc", bankPage(true))},
        {"/reports", framed("/reports", reportsHubPage), framed("/reports", reportsHubPage)},
        {"/cash_mobile_acc", framed("/cash_mobile_acc", phone_money_routes::cashAccountDetails),
         framed("/cash_mobile_acc", phone_money_routes::cashAccountDetails)},
        {"/more-actions", [](const QVariant&) -> QWidget* { return new MoreActionsScreen(); },
         [](const QVariant&) -> QWidget* { return new MoreActionsScreen(); }},
        {"/barcode_generator", [](const QVariant&) { return new BarcodeGeneratorScreen(); },
         [](const QVariant&) { return new BarcodeGeneratorScreen(); }},
        {"/barcode_list", [](const QVariant&) -> QWidget* { return new BarcodeListScreenMobile(); },
         [](const QVariant&) -> QWidget* { return new BarcodeListScreenMobile(); }},
        {"/add_firm", addFirmPage(), addFirmPage()},
        {"/bank", framed("/bank", bankPage(false)), framed("/bank", bankPage(false))},
        {"/printer_settings", printerSettings(), printerSettings()},
        {"/staff_role", staffRolePage(), staffRolePage()},
        {"/theme_settings", [](const QVariant&) { return new ThemeSettingsScreen(); },
         [](const QVariant&) { return new ThemeSettingsScreen(); }},
        {"/quotations", framed("/quotations", documentListPage("/quotations")), framed("/quotations", documentListPage("/quotations"))},
        {"/expanse", framed("/expanse", expansePage(), true), framed("/expanse", expansePage(), true)},
        {"/pos_screen", [](const QVariant&) { return new PosScreen(std::nullopt, false); },
         [](const QVariant&) { return new PosScreen(std::nullopt, false); }, true},
        {"/pos_terminal_selection", [](const QVariant&) { return new PosTerminalSelectionScreen(); },
         [](const QVariant&) { return new PosTerminalSelectionScreen(); }, true},
        {"/cheque_payments", framed("/cheque_payments", chequePage(), true), framed("/cheque_payments", chequePage())},
        {"/sale-bills-workspace", workspace("/sale-bills-workspace", WorkspaceTabType::sale), workspace("/sale-bills-workspace", WorkspaceTabType::sale), true},
        {"/purchase-bills-workspace", workspace("/purchase-bills-workspace", WorkspaceTabType::purchase), workspace("/purchase-bills-workspace", WorkspaceTabType::purchase), true},
        {"/pos-workspace", workspace("/pos-workspace", WorkspaceTabType::pos), workspace("/pos-workspace", WorkspaceTabType::pos), true},
        {"/conflict-center", [](const QVariant&) { return new ConflictScreen(); }, [](const QVariant&) { return new ConflictScreen(); }},
        {"/activity-logs-screen", [](const QVariant&) { return new ActivityLogScreen(); },
         [](const QVariant&) { return new ActivityLogScreen(); }},
        {"/warehouse", framed("/warehouse", warehousePage, true), framed("/warehouse", warehousePage), true},
        {"/stock_transfer", framed("/stock_transfer", stockTransferPage, true), framed("/stock_transfer", stockTransferPage), true},
        {"/stock_transaction_history", framed("/stock_transaction_history", stockHistoryPage, true),
         framed("/stock_transaction_history", stockHistoryPage), true},
    };
    return routes;
}

const RouteEntry* find(const QString& name)
{
    // The sale editor pages and hooks are there before any page that opens them.
    sale_editor_services::install();
    phone_money_routes::install();
    sale_editor_mobile::install();
    for (const RouteEntry& e : table()) {
        if (name == QLatin1String(e.name))
            return &e;
    }
    return nullptr;
}

// A page of the route table in the layout in use: screens without a frame of their own (all but
// the sign-in pages) stand in an inner phone page, built from the phone screen when one is
// installed. The page remembers its route, arguments and layout, so that it can be built again
// as its twin when the layout changes.
QWidget* inLayout(const RouteEntry& e, const Builder& build, const QVariant& arguments)
{
    const QString name = QString::fromLatin1(e.name);
    const bool phone = LayoutMode::instance().isPhone();
    QWidget* page = nullptr;
    if (phone && !AppRoutes::headerlessRoutes().contains(name) && !selfFramedRoutes().count(name)) {
        if (auto builder = phoneBuilder(name)) {
            page = phoneFrame(name, new RouteGuard(QString(), [b = *builder, arguments] { return b(arguments); }));
            page->setProperty("phoneScreen", true);
        } else {
            page = phoneFrame(name, build(arguments));
        }
    } else {
        page = build(arguments);
    }
    page->setProperty("routeName", name);
    // The sign-in pages look the same in both layouts and are never built again.
    if (!AppRoutes::headerlessRoutes().contains(name)) {
        page->setProperty("routeArguments", arguments);
        page->setProperty("routeLayout", phone ? QStringLiteral("phone") : QStringLiteral("desktop"));
    }
    return page;
}

} // namespace

void AppRoutes::installPhonePage(const QString& name, Builder builder)
{
    RouteTable::installPhonePage(name, std::move(builder));
}

bool AppRoutes::hasPhonePage(const QString& name)
{
    return phoneBuilder(name).has_value();
}

bool AppRoutes::isBuiltForCurrentLayout(const QWidget* page)
{
    if (!page)
        return true;
    if (DocumentEditorPages::isEditorPage(page))
        return !DocumentEditorPages::needsTwin(page);
    const QString built = page->property("routeLayout").toString();
    if (built.isEmpty())
        return true; // not a page of the route table
    return (built == QLatin1String("phone")) == LayoutMode::instance().isPhone();
}

QWidget* AppRoutes::buildTwin(const QWidget* page)
{
    if (DocumentEditorPages::isEditorPage(page))
        return DocumentEditorPages::buildTwin(page);
    if (!page || page->property("routeLayout").toString().isEmpty())
        return nullptr;
    return getPageForRoute(page->property("routeName").toString(), page->property("routeArguments"));
}

PageRoute AppRoutes::onGenerateRoute(const RouteSettings& settings)
{
    const QString name = settings.name.value_or(QString());
    PageRoute route;
    if (const RouteEntry* e = find(name)) {
        route.page = inLayout(*e, e->generate, settings.arguments);
        if (e->carriesSettings) {
            route.name = name;
            route.arguments = settings.arguments;
        }
    } else {
        // Unknown names open the dashboard inside a route that carries the name asked for.
        const RouteEntry* home = find(QStringLiteral("/dashboard"));
        route.page = inLayout(*home, home->generate, QVariant());
        route.name = settings.name;
        route.arguments = settings.arguments;
    }
    return route;
}

QWidget* AppRoutes::getPageForRoute(const QString& name, const QVariant& arguments)
{
    if (const RouteEntry* e = find(name))
        return inLayout(*e, e->lookup, arguments);
    const RouteEntry* home = find(QStringLiteral("/dashboard"));
    return inLayout(*home, home->lookup, QVariant());
}

PageRoute AppRoutes::fadeRouteByName(const QString& name, const QVariant& arguments)
{
    return fade(getPageForRoute(name, arguments));
}

PageRoute AppRoutes::fade(QWidget* page)
{
    return RouteTable::fade(page);
}

QCoro::Task<QVariant> AppRoutes::rightSideModal(QWidget* context, QWidget* page, double widthFraction)
{
    return ModalOverlay::rightSideSheet(context, page, widthFraction);
}

// The route table is the source of the pages that screens and shared widgets ask for by name.
QWidget* RouteTable::pageFor(const QString& name, const QVariant& arguments)
{
    return AppRoutes::getPageForRoute(name, arguments);
}

PageRoute RouteTable::routeFor(const RouteSettings& settings)
{
    return AppRoutes::onGenerateRoute(settings);
}

QStringList AppRoutes::routeNames()
{
    QStringList names;
    for (const RouteEntry& e : table())
        names << QString::fromLatin1(e.name);
    return names;
}

const QStringList& AppRoutes::headerlessRoutes()
{
    static const QStringList list = {QStringLiteral("/splash"), QStringLiteral("/login"), QStringLiteral("/registration"),
                                     QStringLiteral("/otp_verify"), QStringLiteral("/pin_entry")};
    return list;
}

AppRoutes::OtpVerifyArguments AppRoutes::otpVerifyArguments(const QVariant& arguments)
{
    OtpVerifyArguments out;
    if (!arguments.isValid() || arguments.isNull())
        return out;
    if (arguments.typeId() != QMetaType::QVariantMap)
        throw RouteArgumentError("\"/otp_verify\" expects a map of arguments");
    const QVariantMap map = arguments.toMap();
    const QVariant mobile = map.value(QStringLiteral("mobile"));
    if (mobile.isValid() && !mobile.isNull())
        out.mobile = mobile.toString();
    out.isForgotPasscode = map.value(QStringLiteral("isForgotPasscode")).toBool();
    out.isSignup = map.value(QStringLiteral("isSignup")).toBool();
    return out;
}

std::optional<int> AppRoutes::optionalInt(const QVariant& arguments, const QString& routeName)
{
    if (!arguments.isValid() || arguments.isNull())
        return std::nullopt;
    switch (arguments.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return arguments.toInt();
    default:
        throw RouteArgumentError(("\"" + routeName + "\" expects a whole number as its argument").toStdString());
    }
}
