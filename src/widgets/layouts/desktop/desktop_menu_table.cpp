#include "widgets/layouts/desktop/desktop_menu_table.h"

#include "generated/app_localizations.h"
#include "services/staff_permission_service.h"

#include <QStringList>

namespace {

QString anyModuleKeys(std::initializer_list<ModuleKey> keys)
{
    QStringList out;
    for (ModuleKey k : keys)
        out << moduleKeyValue(k);
    return out.join(QLatin1Char('|'));
}

} // namespace

QString DesktopMenuEntry::label() const
{
    return *labelKey ? loc(labelKey) : QStringLiteral("POS");
}

QString DesktopMenuSection::header() const
{
    return *headerKey ? loc(headerKey) : QString();
}

const std::vector<DesktopMenuSection>& desktopMenuTable()
{
    using I = FrameIcons::Icon;
    // Cheques are money documents like bank and cash entries, so the same rights open them.
    static const std::vector<DesktopMenuSection> table = {
        {"", {{I::dashboard, "menuDashboard", QStringLiteral("/dashboard"), 0, {}, {}}}},
        {"", {{I::pointOfSale, "", QStringLiteral("/pos_terminal_selection"), 1,
               anyModuleKeys({ModuleKey::pos, ModuleKey::addTerminal, ModuleKey::editTerminal, ModuleKey::deleteTerminal,
                              ModuleKey::viewTerminal}),
               QStringLiteral("new_feature_pos"), true, false}}},
        {"menuInventoryManagement",
         {{I::list, "menuItems", QStringLiteral("/items"), 2,
           anyModuleKeys({ModuleKey::viewItem, ModuleKey::viewCategory, ModuleKey::viewUnit, ModuleKey::viewUnitConversion}), {}},
          {I::homeWork, "warehouse", QStringLiteral("/warehouse"), 3, anyModuleKeys({ModuleKey::viewWarehouse}), {}},
          {I::transfer, "menuStockTransactions", QStringLiteral("/stock_transaction_history"), 4,
           anyModuleKeys({ModuleKey::viewStockTransfer}), {}}}},
        {"menuSales",
         {{I::description, "quotations", QStringLiteral("/quotations"), 21, QStringLiteral("view_quotations"),
           QStringLiteral("new_feature_quotations")},
          {I::pointOfSale, "menuSaleOrder", QStringLiteral("/bills"), 5, QStringLiteral("view_sale_order"), {}},
          {I::assignment, "menuSaleBill", QStringLiteral("/sale-bills"), 6, QStringLiteral("view_sale_bill"), {}},
          {I::assignmentAdd, "menuSaleReturn", QStringLiteral("/sale-returns"), 7, QStringLiteral("view_sale_return"), {}},
          {I::payment, "menuPaymentIn", QStringLiteral("/payment-in"), 8, QStringLiteral("payments_in"), {}},
          {I::person, "menuCustomers", QStringLiteral("/parties"), 9, QStringLiteral("view_customer"), {}}}},
        {"menuPurchase",
         {{I::shoppingCart, "menuPurchaseOrder", QStringLiteral("/purchases"), 10, QStringLiteral("view_purchase_order"), {}},
          {I::receipt, "menuPurchaseBill", QStringLiteral("/purchase-bills"), 11, QStringLiteral("view_purchase_bill"), {}},
          {I::assignmentReturn, "menuPurchaseReturn", QStringLiteral("/purchase-returns"), 12,
           QStringLiteral("view_purchase_return"), {}},
          {I::payment, "menuPaymentOut", QStringLiteral("/payment-out"), 13, QStringLiteral("payments_out"), {}},
          {I::person, "menuSuppliers", QStringLiteral("/parties"), 14, QStringLiteral("view_supplier"), {}}}},
        {"menuBankAndCash",
         {{I::accountBalance, "menuBank", QStringLiteral("/bank"), 15, QStringLiteral("add_edit_bank"), {}},
          {I::payments, "menuCashAccount", QStringLiteral("/cash_acc"), 16, QStringLiteral("cash_account"), {}},
          {I::receipt, "menuCheque", QStringLiteral("/cheque_payments"), 100,
           QStringLiteral("add_edit_bank|cash_account|payments_in|payments_out"), {}},
          {I::money, "menuExpenses", QStringLiteral("/expanse"), 17,
           anyModuleKeys({ModuleKey::addExpensesCategory, ModuleKey::editExpensesCategory, ModuleKey::deleteExpensesCategory,
                          ModuleKey::viewExpensesCategory, ModuleKey::addExpenses, ModuleKey::editExpenses,
                          ModuleKey::deleteExpenses}),
           QStringLiteral("new_feature_expenses")}}},
        {"menuReportsAndAnalytics",
         {{I::assessment, "menuReports", QStringLiteral("/reports"), 18,
           anyModuleKeys({ModuleKey::reports, ModuleKey::salesReport, ModuleKey::purchaseReport, ModuleKey::inventoryValuation,
                          ModuleKey::gstReport, ModuleKey::partyReport, ModuleKey::expensesReport, ModuleKey::posReports}),
           {}}}},
        {"menuSettingsAndConfiguration",
         {{I::settings, "menuSettings", QStringLiteral("/settings"), 19, {}, QStringLiteral("new_feature_settings")}}},
    };
    return table;
}

bool desktopMenuPermits(const StaffPermissionService& permissions, const QString& moduleKey)
{
    if (moduleKey.isEmpty())
        return true;
    if (permissions.isOwner())
        return true;
    if (!moduleKey.contains(QLatin1Char('|')))
        return permissions.hasModulePermissionByKey(moduleKey);
    for (const QString& part : moduleKey.split(QLatin1Char('|'))) {
        if (permissions.hasModulePermissionByKey(part.trimmed()))
            return true;
    }
    return false;
}

std::optional<QString> desktopRouteModuleKey(const QString& route, const QVariant& arguments)
{
    std::optional<int> index;
    if (arguments.isValid() && !arguments.isNull() && arguments.canConvert<int>())
        index = arguments.toInt();
    QStringList keys;
    bool found = false;
    for (const DesktopMenuSection& s : desktopMenuTable()) {
        for (const DesktopMenuEntry& e : s.items) {
            if (e.route != route)
                continue;
            if (index && e.index == *index)
                return e.moduleKey;
            found = true;
            if (e.moduleKey.isEmpty())
                return QString();
            keys << e.moduleKey;
        }
    }
    if (!found)
        return std::nullopt;
    return keys.join(QLatin1Char('|'));
}

int desktopDefaultMenuIndex(const QString& route)
{
    for (const DesktopMenuSection& s : desktopMenuTable()) {
        for (const DesktopMenuEntry& e : s.items) {
            if (e.route == route)
                return e.index;
        }
    }
    return -1;
}
