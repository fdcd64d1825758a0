#pragma once

#include "models/auth/module_key.h"

#include <QString>

#include <optional>
#include <vector>

// Every report of the reports hub, in the hub's fixed order. `gstr3b` and `gstr2b` are listed but
// have no report behind them yet.
enum class ReportType {
    stockSummary,
    itemDetail,
    stockDetail,
    todaysStockReport,
    lowStock,
    salesReport,
    invoiceReport,
    salesReturn,
    purchaseReport,
    purchaseBillReport,
    gstr1,
    gstr3b,
    gstr2b,
    gstrRateReport,
    partyStatementReport,
    allPartyReport,
    dayBook,
    expenseTransactionReport,
    expenseCategoryReport,
    dailySalesSummary,
    paymentModeReport,
    taxSummaryReport,
    counterWiseSales,
    productPLReport,
};

// All 24 values in order.
const std::vector<ReportType>& allReportTypes();
// "stockSummary", "gstr1", ...
QString reportTypeName(ReportType type);
// "ReportType.stockSummary".
QString reportTypeText(ReportType type);
// The value a name (as reportTypeName writes it) stands for; none for an unknown name.
std::optional<ReportType> reportTypeFromName(const QString& name);
// The module key of the hub section that lists the report; `reports` opens every section.
ModuleKey reportSectionKey(ReportType type);
// Whether the report has a query behind it (false for the two placeholders).
bool isRealReport(ReportType type);
