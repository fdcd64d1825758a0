/*
 * Drives one report load from loading state to loaded or failed state, and fills the plain structs
 * behind report documents and export messages. A load takes a ticket, waits for the section's
 * right, then reads either beside the window or inline, with the results going out through the
 * callbacks in its steps. Owner and ticket are tested again after each wait, because both may have
 * changed while the coroutine was suspended. The export text builders are layered: the named sets
 * call the general one and then replace the saved-file toasts where they need their own.
 */
#include "cubit/reports/report_support.h"

#include "cubit/holder_support.h"
#include "cubit/read_beside.h"
#include "platform/logger/logger.h"

#include <QPointer>

#include <exception>
#include <memory>
#include <stdexcept>

namespace reports {

using read_beside::ReadBeside;
using read_beside::readBesideTheWindow;

QCoro::Task<void> runLoad(QObject* owner, LoadSequence* sequence, LoadSteps steps)
{
    // Becomes null when the owner is destroyed during a wait. The tests below read it before
    // `sequence`, so a sequence that is a member of the owner is not touched once the owner is
    // gone.
    QPointer<QObject> guard(owner);
    // Taken before the right is known, so even a load that ends up refused overtakes the earlier
    // one. If load A holds ticket 1 and load B starts during A's wait, m_last is 2, isCurrent(1)
    // is false and A ends silently.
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
        // `readBeside` takes precedence: when it is set, `run` is not called.
        if (steps.readBeside) {
            auto out = std::make_shared<ReadBeside>();
            auto reading = readBesideTheWindow(steps.database, steps.readBeside, out);
            co_await std::move(reading);
            // Tested before looking at `out`, so an overtaken load drops its error as well as its
            // result.
            if (!guard || !sequence->isCurrent(ticket))
                co_return;
            // Rethrown inside this try block so that errors from the reads reach the same handlers
            // as those from `run`.
            if (out->error)
                std::rethrow_exception(out->error);
            if (out->show)
                out->show();
        } else {
            steps.run();
        }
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

ExportTexts exportTexts(QString logTag, QString notLoaded, QString noCompanyId, QString noCompanyRow, QString failurePrefix)
{
    ExportTexts texts;
    texts.notLoaded = std::move(notLoaded);
    texts.noCompanyId = std::move(noCompanyId);
    texts.noCompanyRow = std::move(noCompanyRow);
    texts.failurePrefix = std::move(failurePrefix);
    texts.logTag = std::move(logTag);
    return texts;
}

ExportTexts savedAs(ExportTexts texts, QString xlsx, QString csv, QString pdf)
{
    texts.savedXlsx = std::move(xlsx);
    texts.savedCsv = std::move(csv);
    texts.savedPdf = std::move(pdf);
    return texts;
}

ExportTexts savedAsGenerated(ExportTexts texts)
{
    return savedAs(std::move(texts), QStringLiteral("Excel generated successfully"), QStringLiteral("CSV generated successfully"),
                   QStringLiteral("PDF generated successfully"));
}

ExportTexts quietExportTexts(QString logTag)
{
    return exportTexts(std::move(logTag), QStringLiteral("No data available to export"), QString(), QStringLiteral("Company not found"),
                       QStringLiteral("Failed to generate report export: "));
}

ExportTexts gstExportTexts(QString logTag)
{
    return savedAs(exportTexts(std::move(logTag), QStringLiteral("Please load the report first"), QStringLiteral("Company not found"),
                               QStringLiteral("Company details not found"), QStringLiteral("Failed to generate file: ")),
                   QStringLiteral("Excel file generated successfully"), QStringLiteral("CSV file generated successfully"),
                   QStringLiteral("PDF generated successfully"));
}

ExportTexts partyExportTexts(QString logTag)
{
    // One text serves both a session without a company id and a company row that is not found.
    const QString noCompany = QStringLiteral("Company information not found");
    return savedAsGenerated(exportTexts(std::move(logTag), QStringLiteral("No data available to generate report"), noCompany, noCompany,
                                        QStringLiteral("Failed to generate report: ")));
}

} // namespace reports
