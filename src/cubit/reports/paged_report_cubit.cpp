#include "cubit/reports/paged_report_cubit.h"

#include "db/repositories/reports/report_sql.h"

namespace reports {

ExportTexts pdfExportTexts(const QString& logTag)
{
    ExportTexts texts;
    texts.notLoaded = QStringLiteral("No data available to generate PDF");
    texts.noCompanyId = QStringLiteral("Company information not found");
    texts.noCompanyRow = QStringLiteral("Company information not found");
    texts.failurePrefix = QStringLiteral("Failed to generate PDF: ");
    texts.savedXlsx = QStringLiteral("Xlsx generated successfully");
    texts.savedCsv = QStringLiteral("CSV generated successfully");
    texts.savedPdf = QStringLiteral("PDF generated successfully");
    texts.logTag = logTag;
    return texts;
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
    return ByPeriod::logText(filter.period) + QStringLiteral(" paymentMode:")
         + (filter.paymentMode ? QString::number(*filter.paymentMode) : QStringLiteral("null"));
}

} // namespace reports
