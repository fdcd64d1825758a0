#pragma once

// The context the sheet tests write their sheets in: the company, the period and the moment the
// sheet is made. Each test keeps the texts its assertions read.

#include "services/reports/report_sheet_frame.h"
#include "sheet_designs/kit/sheet_blocks.h"

#include <QByteArray>
#include <QDateTime>

namespace sheet_contexts {

// The company `businessName`; with `fullCompany` also its address, phone, e-mail, GSTIN and state
// (Gujarat).
inline sheets::SheetContext forCompany(const QString& businessName, bool fullCompany)
{
    sheets::SheetContext c;
    c.company.businessName = businessName;
    if (fullCompany) {
        c.company.location = QStringLiteral("Ring Road, Surat");
        c.company.phoneNo = QStringLiteral("9825012345");
        c.company.email = QStringLiteral("shree@example.in");
        c.company.gstin = QStringLiteral("24ABCDE1234F1Z5");
        c.stateName = QStringLiteral("Gujarat");
    }
    return c;
}

// April 2026 as the period (to `lastTime` on the 30th), the sheet made on 2 May 2026 at `madeAt`.
inline void madeForApril(sheets::SheetContext& c, const QTime& madeAt, const QTime& lastTime = QTime(23, 59))
{
    c.now = QDateTime(QDate(2026, 5, 2), madeAt);
    c.from = QDateTime(QDate(2026, 4, 1), QTime(0, 0));
    c.to = QDateTime(QDate(2026, 4, 30), lastTime);
}

// The file the sheet writer builds, in `format`, of the report of `type` over `source` (its rows,
// or the report it lays out) in the context `c`.
template <typename Source>
QByteArray sheetOf(ReportType type, Source source, const sheets::SheetContext& c, reports::ReportFileFormat format)
{
    reports::ReportDocument d;
    d.type = type;
    d.source = std::move(source);
    return reports::ReportSheetWriter::build(*reports::reportSheetEntry(type), c, d, format);
}

} // namespace sheet_contexts
