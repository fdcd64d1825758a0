#include "pdf_designs/report/account_statement_pdf_design.h"

#include "generated/app_localizations.h"
#include "models/stored_codes.h"

namespace report_pdf {

using pdfkit::Align;
using pdfkit::BlockPtr;

std::vector<BlockPtr> accountStatementPage(const PageHeading& heading, const AccountStatementExport& statement)
{
    const ReportTheme& theme = heading.theme;
    PageHeading titled = heading;
    titled.title = loc(statement.account.type == AccountType::cash ? "rpspTitleCashStatement" : "rpspTitleBankStatement");
    const QString duration = statement.fromDate && statement.toDate
                                 ? locFormat("rpdfDuration", {dateText(*statement.fromDate), dateText(*statement.toDate)})
                                 : loc("rpspDurationAll");
    auto information = informationBox(QStringList{loc("rpspAccountLabel") + statement.account.name, duration}, theme);

    const Align L = Align::Left, C = Align::Center, R = Align::Right;
    std::vector<ColumnSpec> columns = {{loc("rpspColSrNoDot"), 1, C, C},        {loc("rpdfColDate"), 1.5, C, C},
                                       {loc("rpdfColPartyName"), 2.4, L, L},    {loc("rpdfColDescription"), 2.6, L, L},
                                       {loc("rpspColReferenceNo"), 1.6, L, L},  {loc("rpspColReferenceType"), 1.6, C, C},
                                       {loc("rpspColType"), 1.2, C, C},         {loc("rpdfColBillAmount"), 1.6, R, R},
                                       {loc("rpdfColCredit"), 1.5, R, R},       {loc("rpdfColDebit"), 1.5, R, R},
                                       {loc("rpdfColBalance"), 1.7, R, R}};
    columns[0].fixed = 24;
    TableLook look;
    look.cells.headerSize = 8;
    look.cells.bodySize = 7;
    look.cells.padX = 4;
    look.cells.padY = 5;
    std::vector<CellRow> cells;
    cells.reserve(statement.rows.size());
    int n = 0;
    const QString zero = QStringLiteral("0.00");
    for (const AccountStatementRow& r : statement.rows) {
        const bool credit = r.type == AccountEntryType::moneyIn;
        QString reference = r.referenceType ? *r.referenceType
                                            : (r.isOpeningBalance == 2 ? loc("rpspOpeningBalance") : QStringLiteral("-"));
        cells.push_back(textRow(columns,
                                {QString::number(++n), dateText(r.date), r.partyDisplayName(),
                                 r.narration ? *r.narration : QStringLiteral("-"), r.referenceNo ? *r.referenceNo : QStringLiteral("-"),
                                 reference, loc(credit ? "rpdfColCredit" : "rpdfColDebit"),
                                 r.billAmount ? amountText(*r.billAmount) : QStringLiteral("-"),
                                 credit && r.amount > 0 ? amountText(r.amount) : zero, !credit && r.amount > 0 ? amountText(r.amount) : zero,
                                 amountText(r.balance)},
                                look.cells));
    }
    SummaryLook summaryLook;
    summaryLook.padding = 10;
    summaryLook.itemGap = 24;
    auto summary = summaryBox({{loc("rpspTotalTransactions"), QString::number(statement.rows.size()), {}},
                               {loc("rpspTotalCredit"), amountText(statement.totalCredit()), green()},
                               {loc("rpspTotalDebit"), amountText(statement.totalDebit()), red()},
                               {loc("rpspNetAmount"), amountText(statement.netAmount()), {}},
                               {loc("rpspCurrentBalance"), amountText(statement.account.currentBalance), theme.primary}},
                              summaryLook, theme);
    return standardPage(headerBlock(titled), information, table(columns, std::move(cells), look, theme), summary);
}

} // namespace report_pdf
