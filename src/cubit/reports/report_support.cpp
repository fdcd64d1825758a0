#include "cubit/reports/report_support.h"

#include "utils/logger/logger.h"

#include <QPointer>

#include <exception>

namespace reports {

QCoro::Task<void> runLoad(QObject* owner, LoadSequence* sequence, LoadSteps steps)
{
    QPointer<QObject> guard(owner);
    const std::uint64_t ticket = sequence->next();
    try {
        steps.loading();
        auto rightTask = mayOpen(steps.section);
        const bool allowed = co_await std::move(rightTask);
        if (!guard || !sequence->isCurrent(ticket))
            co_return;
        if (!allowed) {
            loggerDavuveZaz().warning(steps.logTag + QStringLiteral(" refused: no right"));
            steps.failed(refusedText());
            co_return;
        }
        steps.run();
    } catch (const ReportRefusal& refusal) {
        if (!guard || !sequence->isCurrent(ticket))
            co_return;
        loggerDavuveZaz().warning(steps.logTag + QStringLiteral(" refused: ") + refusal.message());
        steps.failed(refusal.message());
    } catch (const std::exception& e) {
        if (!guard || !sequence->isCurrent(ticket))
            co_return;
        const QString text = QString::fromUtf8(e.what());
        loggerDavuveZaz().error(steps.logTag + QStringLiteral(" error:") + text);
        steps.failed(steps.errorPrefix + text);
    } catch (...) {
        if (!guard || !sequence->isCurrent(ticket))
            co_return;
        loggerDavuveZaz().error(steps.logTag + QStringLiteral(" error: unknown"));
        steps.failed(steps.errorPrefix + QStringLiteral("unknown error"));
    }
}

ReportDocument documentHead(ReportType type, QString title, QString stem, bool landscape, std::optional<QDateTime> from,
                            std::optional<QDateTime> to)
{
    ReportDocument d;
    d.type = type;
    d.title = std::move(title);
    d.stem = std::move(stem);
    d.landscape = landscape;
    d.from = std::move(from);
    d.to = std::move(to);
    return d;
}

ExportTexts gstExportTexts(QString logTag)
{
    ExportTexts texts;
    texts.notLoaded = QStringLiteral("Please load the report first");
    texts.noCompanyId = QStringLiteral("Company not found");
    texts.noCompanyRow = QStringLiteral("Company details not found");
    texts.failurePrefix = QStringLiteral("Failed to generate file: ");
    texts.savedXlsx = QStringLiteral("Excel file generated successfully");
    texts.savedCsv = QStringLiteral("CSV file generated successfully");
    texts.savedPdf = QStringLiteral("PDF generated successfully");
    texts.logTag = std::move(logTag);
    return texts;
}

ExportTexts partyExportTexts(QString logTag)
{
    ExportTexts texts;
    texts.notLoaded = QStringLiteral("No data available to generate report");
    texts.noCompanyId = QStringLiteral("Company information not found");
    texts.noCompanyRow = QStringLiteral("Company information not found");
    texts.failurePrefix = QStringLiteral("Failed to generate report: ");
    texts.savedXlsx = QStringLiteral("Excel generated successfully");
    texts.savedCsv = QStringLiteral("CSV generated successfully");
    texts.savedPdf = QStringLiteral("PDF generated successfully");
    texts.logTag = std::move(logTag);
    return texts;
}

} // namespace reports
