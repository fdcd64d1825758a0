#pragma once

#include "services/reports/report_pdf_frame.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <vector>

// The PDF entries of the stock reports, the party list, report and statement, the bank and cash
// account statement and the stock transfer.
namespace reports {

void appendStockAndPartyPdfEntries(std::vector<ReportPdfEntry>& entries);

// Whether the signed-in user may use any of the modules `keys` ("view_customer", ...): the owner
// always, staff by their role. A program without the permission service allows everything.
QCoro::Task<bool> mayUseAny(QStringList keys);

} // namespace reports
