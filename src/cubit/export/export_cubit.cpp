/*
 * Runs one export through the shared repository and publishes its progress as states. Company,
 * right and an already running export are checked in that order before the repository starts. The
 * coroutine may outlast the cubit, so after each co_await it tests a guarded pointer before
 * touching members or publishing.
 */
#include "cubit/export/export_cubit.h"

#include "generated/app_localizations.h"
#include "services/money/holder_permissions.h"
#include "session/session_manager.h"
#include "services/tally/export_repository.h"
#include "platform/logger/logger.h"

#include <QPointer>

ExportCubit::ExportCubit(std::shared_ptr<tally::ExportRepository> repository, QObject* parent)
    : Cubit<ExportState>(ExportInitial{}, parent)
    , m_repository(std::move(repository))
{
}

QCoro::Task<void> ExportCubit::exportAllBills(QString format)
{
    // Becomes null when the cubit is destroyed during a suspension, where a plain `this` would
    // dangle.
    QPointer<ExportCubit> self(this);
    emitState(ExportLoading{});
    try {
        // Thrown inside the try, so a missing company is logged and published like any export
        // failure.
        if (SessionManager::getCompanyId().value_or(QString()).isEmpty())
            throw std::runtime_error("Exception: No company selected");
        auto allowed = holder_permissions::allows(ModuleKey::reports);
        const bool mayExport = co_await allowed;
        if (!self)
            co_return;
        if (!mayExport) {
            emitState(ExportError{holder_permissions::refusedText()});
            co_return;
        }
        if (m_repository->isRunning()) {
            emitState(ExportError{loc("tallyExportRunning")});
            co_return;
        }
        // The repository outlives this holder: a closed panel lets the export end quietly.
        auto repository = m_repository;
        auto task = repository->exportAllBills(tally::exportFormatOf(format));
        const QString folder = co_await task;
        if (!self)
            co_return;
        if (folder.isEmpty())
            emitState(ExportInitial{});
        else
            emitState(ExportSuccess{folder});
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[TallyExport] ") + QString::fromUtf8(e.what()));
        // The exception may arrive after the cubit is gone; it is still logged, but no state is
        // published.
        if (self)
            emitState(ExportError{QString::fromUtf8(e.what())});
    }
}

void ExportCubit::reset()
{
    emitState(ExportInitial{});
}
