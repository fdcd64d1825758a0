/*
 * Holds the parts of a paged report that need no template: the export texts worded for a PDF and,
 * for each of the two filter kinds, the check made before a page is read and the text logged for
 * it. The payment mode filter builds on the period one, so both check and log a period alike.
 */
#include "cubit/reports/paged_report_cubit.h"

#include "repositories/reports/report_sql.h"

namespace reports {

ExportTexts pdfExportTexts(const QString& logTag)
{
    const QString noCompany = QStringLiteral("Company information not found");
    return savedAs(exportTexts(logTag, QStringLiteral("No data available to generate PDF"), noCompany, noCompany,
                               QStringLiteral("Failed to generate PDF: ")),
                   QStringLiteral("Xlsx generated successfully"), QStringLiteral("CSV generated successfully"),
                   QStringLiteral("PDF generated successfully"));
}

void ByPeriod::check(const Filter& period)
{
    checkPeriod(period);
}

QString ByPeriod::logText(const Filter& period)
{
    return QStringLiteral(" fromDate:") + report_sql::logText(period.from) + QStringLiteral(" toDate:") + report_sql::logText(period.to);
}

void ByPeriodAndPaymentMode::check(const Filter& filter)
{
    checkPeriod(filter.period);
    report_sql::checkPaymentLineType(filter.paymentMode);
}

QString ByPeriodAndPaymentMode::logText(const Filter& filter)
{
    // No mode is logged as "null", which keeps a report over all modes apart from one read for a
    // given number.
    return ByPeriod::logText(filter.period) + QStringLiteral(" paymentMode:")
         + (filter.paymentMode ? QString::number(*filter.paymentMode) : QStringLiteral("null"));
}

} // namespace reports
