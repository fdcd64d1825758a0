// What each report screen says in place of its rows: nothing found, a failed load, nothing chosen.

#include "screens/reports/report_declaration.h"

#include "generated/app_localizations.h"

namespace report_screens {
namespace {

using Look = StateMessage::Look;

StateMessage said(const char* title, const char* subtitle = nullptr)
{
    return StateMessage{loc(title), subtitle ? loc(subtitle) : QString(), Look::message, false};
}

StateMessage line(const QString& text, Look look)
{
    return StateMessage{text, QString(), look, false};
}

// The icon message titled `title` over the failure's text.
StateMessage failedWith(const char* title)
{
    return StateMessage{loc(title), QString(), Look::message, true};
}

// The failure's text alone, in red, after `prefix`.
void failureInRed(ReportMessages& m, const QString& prefix = {})
{
    m.failure = line(QString(), Look::red);
    m.failurePrefix = prefix;
}

} // namespace

ReportMessages messagesFor(ReportType type)
{
    ReportMessages m;
    m.empty = said("rssNoDataAvailable");
    m.failure = failedWith("rssFailedToLoad");
    m.pick = said("reportScreensPickParty");
    switch (type) {
    case ReportType::salesReport:
        m.empty = said("rssNoSalesFound", "rssTryAdjusting");
        break;
    case ReportType::purchaseReport:
        m.empty = said("rssNoPurchaseData", "rssTryAdjusting");
        break;
    case ReportType::invoiceReport:
        m.empty = said("rssNoInvoices", "rssTryAdjusting");
        m.failure = failedWith("rssInvoiceFailed");
        break;
    case ReportType::purchaseBillReport:
        m.empty = said("rssNoPurchaseBills", "rssTryAdjusting");
        m.failure = failedWith("rssPurchaseBillFailed");
        break;
    case ReportType::salesReturn:
        m.empty = said("rssNoSaleReturns");
        break;
    case ReportType::partyStatementReport:
        m.pick = said("rssPickPartyTitle", "rssPickPartySubtitle");
        m.empty = said("rssNoTransactions", "rssNoPartyTransactions");
        break;
    case ReportType::allPartyReport:
        m.empty = said("rssNoParties", "rssTryAdjusting");
        // The holder's message says what failed.
        m.failure = StateMessage{QString(), QString(), Look::message, true};
        break;
    case ReportType::dayBook:
        m.empty = line(loc("rssNoDayTransactions"), Look::grey);
        m.searchEmpty = loc("rssNoResultsFor");
        failureInRed(m);
        break;
    case ReportType::stockSummary:
        m.empty = said("rssNoStockData");
        // "Error: " is the same in every language here.
        failureInRed(m, QStringLiteral("Error: "));
        break;
    case ReportType::stockDetail:
        m.empty = said("rssNoStockData");
        failureInRed(m, loc("rssErrorWord") + QStringLiteral(": "));
        break;
    case ReportType::lowStock:
        m.empty = said("rssNoLowStock", "rssAllAboveMinimum");
        failureInRed(m, loc("rssErrorWord") + QStringLiteral(": "));
        break;
    case ReportType::itemDetail:
        m.pick = said("rssNoItemSelected");
        m.failure = line(loc("rssItemRowsFailed"), Look::red);
        break;
    case ReportType::todaysStockReport:
        m.empty = said("rssNoStockData", "rssNoTodaysMovement");
        m.initial = said("rssNoDataAvailable");
        m.failure = failedWith("rssErrorLoadingReport");
        break;
    case ReportType::productPLReport:
        m.empty = said("rssNoDataFound", "rssTryAdjusting");
        break;
    case ReportType::expenseCategoryReport:
        m.empty = said("rssNoExpenseCategories", "rssTryAdjusting");
        break;
    case ReportType::expenseTransactionReport:
        m.empty = said("rssNoExpenseTransactions");
        break;
    case ReportType::gstrRateReport:
        m.empty = line(loc("rssNoDataForPeriod"), Look::grey);
        failureInRed(m, QStringLiteral("Error: "));
        break;
    case ReportType::gstr1:
        m.empty = line(loc("rssNoDataForPeriod"), Look::grey);
        failureInRed(m, QStringLiteral("Error: "));
        break;
    case ReportType::counterWiseSales:
    case ReportType::taxSummaryReport:
        m.empty = line(loc("rssNoDataAvailable"), Look::grey);
        m.initial = line(QString(), Look::blank);
        failureInRed(m);
        break;
    case ReportType::paymentModeReport:
        m.empty = line(loc("rssNoDataAvailable"), Look::grey);
        failureInRed(m);
        break;
    case ReportType::dailySalesSummary:
        // A day without sales is a row of zeros, never an empty table.
        m.empty = line(QString(), Look::blank);
        m.initial = line(QString(), Look::blank);
        failureInRed(m);
        break;
    case ReportType::gstr3b:
    case ReportType::gstr2b:
        break;
    }
    return m;
}

} // namespace report_screens
