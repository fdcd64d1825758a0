/*
 * Builds the hub's menu from a fixed table of sections, filtered by the user's rights, and tracks
 * which report is selected. The constructor fills the menu, so a new holder already has its loaded
 * state. The list is kept both in the member and in the published state; each change is made on a
 * copy, stored, then published, which keeps the two equal. Selection is checked against the
 * filtered list, while title lookup searches the whole table.
 */
#include "cubit/reports/reports_cubit.h"

#include "generated/app_localizations.h"
#include "services/staff_permission_service.h"
#include "platform/logger/logger.h"

namespace {

// A title in the language in effect, or a title the hub shows in English in every language.
struct Title {
    // Exactly one of the two pointers is set, by the helpers below. The table stores keys rather
    // than translated text, so text() follows the language in effect at each call although the
    // table is built once.
    const char* key = nullptr;
    const char* english = nullptr;
    QString text() const { return key ? loc(key) : QString::fromUtf8(english); }
};

constexpr Title localised(const char* key) { return Title{key, nullptr}; }
constexpr Title english(const char* text) { return Title{nullptr, text}; }

struct EntryRow {
    Title title;
    ReportType type;
};

struct SectionRow {
    Title header;
    const char* icon;
    ModuleKey key;
    std::vector<EntryRow> entries;
};

// Built on the first call and shared afterwards. Row order is menu order, and the first entry of
// the first permitted section becomes the default selection, so reordering rows also changes which
// report opens first. Each ReportType appears once; a second entry of the same type would be
// marked together with the first, and reportCatalogTitle would return only the first one's title.
const std::vector<SectionRow>& sectionRows()
{
    static const std::vector<SectionRow> rows{
        {localised("reportCatalogSales"), "auto_graph", ModuleKey::salesReport,
         {{localised("reportCatalogInvoiceReport"), ReportType::invoiceReport},
          {localised("reportCatalogItemWiseSales"), ReportType::salesReport},
          {localised("reportCatalogSalesReturn"), ReportType::salesReturn}}},
        {localised("reportCatalogPurchase"), "auto_graph", ModuleKey::purchaseReport,
         {{localised("reportCatalogPurchaseBill"), ReportType::purchaseBillReport},
          {localised("reportCatalogItemWisePurchase"), ReportType::purchaseReport}}},
        {localised("reportCatalogInventory"), "inventory_2_outlined", ModuleKey::inventoryValuation,
         {{localised("reportCatalogStockSummary"), ReportType::stockSummary},
          {localised("reportCatalogItemDetail"), ReportType::itemDetail},
          {localised("reportCatalogStockDetail"), ReportType::stockDetail},
          {localised("reportCatalogTodaysStock"), ReportType::todaysStockReport},
          {localised("reportCatalogLowStock"), ReportType::lowStock},
          {english("Product-wise P&L Report"), ReportType::productPLReport}}},
        {english("GST"), "inventory_2_outlined", ModuleKey::gstReport,
         {{localised("reportCatalogGstr1"), ReportType::gstr1},
          {localised("reportCatalogGstRateWise"), ReportType::gstrRateReport},
          {localised("reportCatalogGstr3b"), ReportType::gstr3b},
          {localised("reportCatalogGstr2b"), ReportType::gstr2b}}},
        {localised("reportCatalogParty"), "auto_graph", ModuleKey::partyReport,
         {{localised("reportCatalogPartyStatement"), ReportType::partyStatementReport},
          {localised("reportCatalogAllParty"), ReportType::allPartyReport},
          {localised("reportCatalogDayBook"), ReportType::dayBook}}},
        {english("Expense Module"), "auto_graph", ModuleKey::expensesReport,
         {{english("Expense Transaction Report"), ReportType::expenseTransactionReport},
          {english("Expense Category Report"), ReportType::expenseCategoryReport}}},
        {english("POS"), "podcasts", ModuleKey::posReports,
         {{english("Daily Sales Summary"), ReportType::dailySalesSummary},
          {english("Payment Mode Report"), ReportType::paymentModeReport},
          {english("Tax Summary"), ReportType::taxSummaryReport},
          {english("Counter-wise Sales"), ReportType::counterWiseSales}}},
    };
    return rows;
}

} // namespace

ReportsCubit::ReportsCubit(std::shared_ptr<StaffPermissionService> permissions)
    : Cubit<ReportsState>(ReportsInitial{})
    , m_permissions(std::move(permissions))
{
    loadReports();
}

bool ReportsCubit::hasPermission(ModuleKey key) const
{
    // Without a service every key is granted, which makes the whole table visible.
    if (!m_permissions)
        return true;
    return m_permissions->isOwner() || m_permissions->hasModulePermissionByKey(moduleKeyValue(key));
}

void ReportsCubit::loadReports()
{
    // The wide right is asked once and makes the section keys irrelevant. A user with only the GST
    // key gets a list of one section, with GSTR-1 selected.
    const bool allReports = hasPermission(ModuleKey::reports);
    std::vector<ReportSection> list;
    for (const SectionRow& row : sectionRows()) {
        if (!allReports && !hasPermission(row.key))
            continue;
        ReportSection section{row.header.text(), QString::fromLatin1(row.icon), {}};
        for (const EntryRow& entry : row.entries)
            section.subItems.push_back(ReportEntry{entry.title.text(), entry.type, false});
        list.push_back(std::move(section));
    }
    // Stays empty when no section is permitted; the state is still published, with an empty list.
    std::optional<ReportType> selected;
    if (!list.empty() && !list.front().subItems.empty()) {
        list.front().subItems.front().isSelected = true;
        selected = list.front().subItems.front().reportType;
    }
    // Copied before the move on the next line empties `list`.
    m_reportsList = list;
    emitState(ReportsLoaded{selected, std::move(list)}, true);
}

bool ReportsCubit::offers(ReportType type) const
{
    for (const ReportSection& section : m_reportsList) {
        for (const ReportEntry& entry : section.subItems) {
            if (entry.reportType == type)
                return true;
        }
    }
    return false;
}

void ReportsCubit::selectReport(ReportType type)
{
    // Tested against the filtered list, so a report in a section the user may not open is refused
    // even though the table contains it.
    if (!offers(type)) {
        loggerDavuveZaz().warning(QStringLiteral("[Report] ReportsCubit selectReport refused ") + reportTypeText(type)
                                  + QStringLiteral(": not in the user's catalogue"));
        return;
    }
    // Marks are changed on a copy, leaving the stored list whole until every entry has been set.
    std::vector<ReportSection> list = m_reportsList;
    for (ReportSection& section : list) {
        for (ReportEntry& entry : section.subItems)
            entry.isSelected = entry.reportType == type;
    }
    m_reportsList = list;
    emitState(ReportsLoaded{type, std::move(list)}, true);
}

namespace reports {

QString reportCatalogTitle(ReportType type)
{
    // Searches the full table regardless of rights, so a title is found even for a report the
    // user's own menu leaves out.
    for (const SectionRow& row : sectionRows()) {
        for (const EntryRow& entry : row.entries) {
            if (entry.type == type)
                return entry.title.text();
        }
    }
    // Reached only for a type that has no row in the table.
    return reportTypeName(type);
}

} // namespace reports
