/*
 * Exports a report to a file a part at a time, for a save to a chosen place or for printing. The
 * export coroutine checks the right, takes the session's company, settles the path, opens the
 * report's stream and passes it to the writing coroutine, which pulls parts until the stream
 * answers false. The screen may be closed during a wait, so its owner is held by a QPointer, and a
 * closed screen and a pressed cancel reach the writer as one stop test. The stream must let go of
 * the device before the file is committed or dropped.
 */
#include "services/reports/report_stream.h"

#include "repositories/company_repository.h"
#include "platform/ui_host.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/report_export_steps.h"
#include "services/reports/report_pdf_frame.h"
#include "services/reports/report_rights.h"
#include "session/session_manager.h"
#include "utils/file_names.h"
#include "platform/file_writing.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"

#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include <chrono>
#include <exception>
#include <stdexcept>

namespace reports {

namespace {

// A name in `folder` no file holds yet: the name itself, else with _1, _2, ... before the extension.
QString unusedName(const QString& folder, const QString& name)
{
    // Split at the last dot, so "a.b.pdf" becomes "a.b" and "pdf". With report.pdf and
    // report_1.pdf in the folder the loop tries both and gives report_2.pdf.
    const QFileInfo info(name);
    QString candidate = name;
    for (int n = 1; QFileInfo::exists(QDir(folder).filePath(candidate)); ++n)
        candidate = FileNames::fitted(info.completeBaseName(),
                                      QLatin1Char('_') + QString::number(n) + (info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix()));
    return candidate;
}

QString extensionOf(ReportFileFormat format)
{
    // There is no default case, so a compiler that warns on enum switches points here when a
    // format is added. The return after it serves a value outside the enumerators.
    switch (format) {
    case ReportFileFormat::pdf: return QStringLiteral("pdf");
    case ReportFileFormat::xlsx: return QStringLiteral("xlsx");
    case ReportFileFormat::csv: return QStringLiteral("csv");
    }
    return QStringLiteral("pdf");
}

} // namespace

bool hasStreamedDesign(ReportType type, ReportFileFormat)
{
    // The format is left unnamed because the answer is the same for each of them.
    return type == ReportType::gstr1;
}

// `stream` is a reference kept across suspensions: the caller must hold the stream until this task
// has finished, as runStreamedExport does by awaiting it inside the scope of its unique_ptr.
QCoro::Task<bool> writeStreamed(ReportFileStream& stream, QString path, std::function<void(qint64 done, qint64 total)> progress,
                                std::function<bool()> cancelled)
{
    // Written beside the target under a part name and renamed into place when whole; a part file
    // that is never committed (a failure, a cancel) goes with its writer.
    QDir().mkpath(QFileInfo(path).absolutePath());
    file_writing::WholeFile file(path);
    // The stream lets go of the file before the file goes, on every path.
    struct Release {
        ReportFileStream& stream;
        // Locals are destroyed in reverse order, so this guard has to stay declared after `file`;
        // declared before it, release() would run when the device is already gone.
        ~Release() { stream.release(); }
    } release{stream};
    if (progress)
        progress(stream.done(), stream.total());
    while (true) {
        const bool more = stream.writeNext(file.device());
        // Checked before `more` is looked at, so the call that ends the stream has its writing
        // checked too.
        file.check();
        if (!more)
            break;
        if (progress)
            progress(stream.done(), stream.total());
        // The window answers between two pages: the progress paints, a cancel is heard.
        auto pause = QCoro::sleepFor(std::chrono::milliseconds(0));
        co_await std::move(pause);
        // Asked after the pause, because a click is delivered during it. Once writeNext has
        // answered false the loop is left without asking again, so a late cancel no longer stops
        // the commit.
        if (cancelled && cancelled())
            co_return false;
    }
    if (progress)
        progress(stream.total(), stream.total());
    // Released by hand so a writer still holding the device ends its output before the rename. The
    // guard calls release() once more on return, so an implementation has to bear a second call.
    stream.release();
    file.commit();
    co_return true;
}

QCoro::Task<void> runStreamedExport(QObject* owner, ModuleKey section, std::optional<StreamedReport> report, ExportFlags flags,
                                    ExportTexts texts, ExportScreen screen)
{
    QPointer<QObject> guard(owner);
    UiHost& ui = UiHost::instance();
    const ReportFileFormat format = flags.format();
    try {
        auto rightTask = export_steps::mayExport(guard, section);
        const bool allowed = co_await std::move(rightTask);
        if (!allowed)
            co_return;
        if (!report) {
            ui.showError(texts.notLoaded);
            co_return;
        }
        const std::optional<CompanyModel> company = export_steps::sessionCompany(texts.noCompanyId, texts.noCompanyRow);
        if (!company)
            co_return;
        const QString name = FileNames::fitted(report->fileName(format, QDateTime::currentMSecsSinceEpoch()));
        const bool temporary = flags.prints();
        QString path;
        if (temporary) {
            QString folder = Utils::fileTempPath();
            // An empty temporary path falls back to the documents folder, and an existing file
            // there keeps its name because the new one is numbered.
            if (folder.isEmpty())
                folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            QDir().mkpath(folder);
            path = QDir(folder).filePath(unusedName(folder, name));
        } else {
            auto asking = PdfRepository::askSavePath(name, extensionOf(format));
            const std::optional<QString> chosen = co_await std::move(asking);
            if (!guard || !chosen)
                co_return;
            path = QFileInfo(*chosen).absoluteFilePath();
        }
        bool written = false;
        try {
            // Opened inside the inner try, so a failure to read the documents gets the same
            // wording as a failure to write them.
            std::unique_ptr<ReportFileStream> stream = report->open(*company, format);
            // A closed screen stops the export as a cancel does.
            const std::function<bool()> stopped = [guard, cancelled = screen.cancelled] { return !guard || (cancelled && cancelled()); };
            auto writing = writeStreamed(*stream, path, screen.progress, stopped);
            written = co_await std::move(writing);
        } catch (const ExportRefused&) {
            // A refusal passes on unwrapped and keeps its own text; other exceptions get the
            // report's sentence around their cause.
            throw;
        } catch (const std::exception& e) {
            const QString cause = QString::fromUtf8(e.what());
            throw std::runtime_error(report->failureText(format, cause).toStdString());
        }
        loggerDavuveZaz().info(texts.logTag + QStringLiteral(" filePath:") + (written ? path : QString()));
        // When the screen closes after the commit the file stays; just the printing or the toast
        // is dropped.
        if (!written || !guard)
            co_return;
        if (temporary) {
            auto printTask = export_steps::printFile(path);
            co_await std::move(printTask);
            co_return;
        }
        if (texts.toastOnSave && screen.isShown())
            ui.showSuccess(export_steps::savedText(texts, format, path));
    } catch (...) {
        export_steps::showFailure(std::current_exception(), texts.logTag, texts.failurePrefix);
    }
}

} // namespace reports
