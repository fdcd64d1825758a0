/*
 * Keeps one table that ties each report type to its stored name and its hub section, and answers
 * the lookups from it. Going from a type to its data indexes the table by the enum's value, while
 * going from a name to a type searches it. The list of all types is read from the same table, so
 * its order is the table's order.
 */
#include "models/report_models/report_type.h"

#include "utils/enum_table.h"

namespace {

struct Entry {
    ReportType type;
    const char* name;
    ModuleKey section;
};

// Entries must stand in the same order as the enumerators, one for each, because entryOf uses the
// position: gstr1 has value 10 and must be the eleventh entry. A type added or moved in the enum
// needs the same change here, or later types get another report's name and section.
const Entry kEntries[] = {
    {ReportType::stockSummary, "stockSummary", ModuleKey::inventoryValuation},
    {ReportType::itemDetail, "itemDetail", ModuleKey::inventoryValuation},
    {ReportType::stockDetail, "stockDetail", ModuleKey::inventoryValuation},
    {ReportType::todaysStockReport, "todaysStockReport", ModuleKey::inventoryValuation},
    {ReportType::lowStock, "lowStock", ModuleKey::inventoryValuation},
    {ReportType::salesReport, "salesReport", ModuleKey::salesReport},
    {ReportType::invoiceReport, "invoiceReport", ModuleKey::salesReport},
    {ReportType::salesReturn, "salesReturn", ModuleKey::salesReport},
    {ReportType::purchaseReport, "purchaseReport", ModuleKey::purchaseReport},
    {ReportType::purchaseBillReport, "purchaseBillReport", ModuleKey::purchaseReport},
    {ReportType::gstr1, "gstr1", ModuleKey::gstReport},
    {ReportType::gstr3b, "gstr3b", ModuleKey::gstReport},
    {ReportType::gstr2b, "gstr2b", ModuleKey::gstReport},
    {ReportType::gstrRateReport, "gstrRateReport", ModuleKey::gstReport},
    {ReportType::partyStatementReport, "partyStatementReport", ModuleKey::partyReport},
    {ReportType::allPartyReport, "allPartyReport", ModuleKey::partyReport},
    {ReportType::dayBook, "dayBook", ModuleKey::partyReport},
    {ReportType::expenseTransactionReport, "expenseTransactionReport", ModuleKey::expensesReport},
    {ReportType::expenseCategoryReport, "expenseCategoryReport", ModuleKey::expensesReport},
    {ReportType::dailySalesSummary, "dailySalesSummary", ModuleKey::posReports},
    {ReportType::paymentModeReport, "paymentModeReport", ModuleKey::posReports},
    {ReportType::taxSummaryReport, "taxSummaryReport", ModuleKey::posReports},
    {ReportType::counterWiseSales, "counterWiseSales", ModuleKey::posReports},
    {ReportType::productPLReport, "productPLReport", ModuleKey::inventoryValuation},
};

const Entry& entryOf(ReportType type)
{
    // There is no bounds check, so type must be a declared enumerator and not an unchecked cast
    // from a number.
    return kEntries[static_cast<int>(type)];
}

} // namespace

const std::vector<ReportType>& allReportTypes()
{
    // Built on the first call and kept for the life of the program, so callers may hold the
    // reference.
    static const std::vector<ReportType> all = enum_table::keysOf(kEntries, &Entry::type);
    return all;
}

QString reportTypeName(ReportType type)
{
    return QString::fromLatin1(entryOf(type).name);
}

QString reportTypeText(ReportType type)
{
    return QStringLiteral("ReportType.") + reportTypeName(type);
}

std::optional<ReportType> reportTypeFromName(const QString& name)
{
    // The match is exact and case-sensitive, and takes the bare name: "gstr1" is found,
    // "ReportType.gstr1" is not.
    return enum_table::keyWhere(kEntries, &Entry::type, [&](const Entry& e) { return name == QLatin1String(e.name); });
}

ModuleKey reportSectionKey(ReportType type)
{
    return entryOf(type).section;
}

bool isRealReport(ReportType type)
{
    return type != ReportType::gstr3b && type != ReportType::gstr2b;
}
