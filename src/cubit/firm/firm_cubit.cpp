/*
 * Searches, saves and deletes the firms that belong to the session's company and publishes the
 * results as states. Saving and deleting claim m_busy, need the companySettings right, and confirm
 * through isFirmOf that an existing firm belongs to the company. The store change and the staging
 * of its sync record share one transaction, and SyncOutbox sends the record only after that.
 * Failures inside the try blocks are published as FirmError, while states() lets its exceptions
 * reach the caller.
 */
#include "cubit/firm/firm_cubit.h"

#include "sync/record_sync_payloads.h"
#include "cubit/company/company_cubit.h"
#include "cubit/holder_support.h"
#include "db/app_database.h"
#include "repositories/firm_repository.h"
#include "repositories/state_repository.h"
#include "generated/app_localizations.h"
#include "platform/ui_host.h"
#include "services/money/holder_permissions.h"
#include "session/session_manager.h"
#include "sync/sync_outbox.h"
#include "platform/logger/logger.h"

#include <stdexcept>

namespace {

using holder_support::errorText;
using holder_support::stageRecord;

// Being listed is not enough: the row's parent must also be the company, so a listed row with
// another parent or none does not count as its firm.
bool isFirmOf(FirmRepository& firms, const QString& firmId, const QString& companyId)
{
    for (const auto& f : firms.getFirmsByCompanyId(companyId))
        if (f.id == firmId && f.parentCompanyId == companyId)
            return true;
    return false;
}

} // namespace

FirmCubit::FirmCubit(std::shared_ptr<AppDatabase> database, std::shared_ptr<FirmRepository> firms, std::shared_ptr<StateRepository> states)
    : Cubit<FirmState>(FirmInitial{})
    , m_database(std::move(database))
    , m_firms(std::move(firms))
    , m_states(std::move(states))
{
}

QCoro::Task<void> FirmCubit::searchFirms(std::optional<QString> query)
{
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        emitState(FirmError{QStringLiteral("Company ID not found in session")}, true);
        co_return;
    }
    try {
        // A missing or blank query lists all firms of the company without a loading state, and
        // takes the count from the store.
        if (!query || query->trimmed().isEmpty()) {
            auto firms = m_firms->getFirmsByCompanyId(*company);
            emitState(FirmLoaded{std::move(firms), m_firms->getFirmsCount(*company), std::nullopt, false}, true);
        } else {
            emitState(FirmLoading{}, true);
            auto found = m_firms->searchFirms(*company, query->trimmed());
            // Counted before `found` is moved into the state; after the move its size would no
            // longer be the number of matches.
            const qint64 n = qint64(found.size());
            // The state keeps the query as typed although the search used the trimmed text: " abc
            // " searches for "abc" but is published with its spaces.
            emitState(FirmLoaded{std::move(found), n, query, true}, true);
        }
    } catch (const std::exception& e) {
        emitState(FirmError{QStringLiteral("Failed to search firms: ") + errorText(e)}, true);
    }
}

QCoro::Task<void> FirmCubit::addOrUpdateFirm(FirmForm form)
{
    // A second save or delete that arrives while one is running ends here and publishes nothing.
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    emitState(FirmLoading{}, true);
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        emitState(FirmError{QStringLiteral("Company ID not found in session")}, true);
        co_return;
    }
    if (!co_await holder_permissions::allows(ModuleKey::companySettings)) {
        emitState(FirmError{holder_permissions::refusedText()}, true);
        co_return;
    }
    std::vector<StagedRecord> staged;
    try {
        if (form.name.trimmed().isEmpty())
            throw std::invalid_argument("The firm name is required");
        // Tested before the lookup so that the company's own id gets its own message instead of
        // "Firm not found".
        if (form.firmId && *form.firmId == *company)
            throw std::invalid_argument("A company cannot be its own firm");
        // A form without a firmId skips this check, as there is no existing row whose owner could
        // be verified.
        if (form.firmId && !isFirmOf(*m_firms, *form.firmId, *company))
            throw std::invalid_argument("Firm not found");
        m_database->transaction([&] {
            // The row returned by the store, not the form, is what gets staged, so the sync record
            // describes the firm as the store reports it.
            const CompanyModel firm = m_firms->addOrUpdateFirm(holder_support::nonEmpty(form.email), holder_support::nonEmpty(form.gstin), form.firmId,
                                                               holder_support::nonEmpty(form.location), holder_support::nonEmpty(form.logo),
                                                               form.name.trimmed(), *company, holder_support::nonEmpty(form.phoneNo),
                                                               holder_support::nonEmpty(form.stateId));
            loggerDavuveZaz().info(QStringLiteral("[Company] FirmCubit addOrUpdateFirm added successfully>>>") + firm.businessName);
            const QString id = firm.id.value_or(QString());
            staged.push_back(
                CompanyCubit::stageCompany(firm, std::nullopt, std::nullopt, false, true, [firms = m_firms, id](std::optional<qint64>) {
                    loggerDavuveZaz().info(QStringLiteral("[Company] FirmCubit _syncCompany markSynced"));
                    firms->markCompanySynced(id);
                }));
        });
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Company] FirmCubit addOrUpdateFirm e:") + errorText(e));
        emitState(FirmError{QStringLiteral("Failed to add firm data: ") + errorText(e)}, true);
        co_return;
    }
    co_await SyncOutbox::sendAll(std::move(staged));
    // This state signals completion and carries no firms; searchFirms must run again to obtain the
    // list.
    emitState(FirmLoaded{{}, 0, std::nullopt, false}, true);
}

// Calls `done`, when one is given, only after the deletion has committed and sendAll has returned.
// Refusals and exceptions are reported through FirmError instead, and a busy cubit reports
// nothing.
QCoro::Task<void> FirmCubit::deleteFirm(QString firmId, std::function<void(bool)> done)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    emitState(FirmLoading{}, true);
    loggerDavuveZaz().info(QStringLiteral("[Company] FirmCubit deleteFirm id:") + firmId);
    if (!co_await holder_permissions::allows(ModuleKey::companySettings)) {
        emitState(FirmError{holder_permissions::refusedText()}, true);
        co_return;
    }
    std::vector<StagedRecord> staged;
    try {
        const auto company = SessionManager::getCompanyId();
        // An empty optional never equals a QString, so a session without a company passes this
        // test and is stopped by the next one.
        if (firmId == company)
            throw std::invalid_argument("The company itself cannot be deleted here");
        // Only a live firm of the current company; never another company by its id.
        if (!company || !isFirmOf(*m_firms, firmId, *company))
            throw std::invalid_argument("Firm not found");
        m_database->transaction([&] {
            m_firms->softDelete(firmId);
            // Built from the id alone, so the deleted row does not have to be read back.
            const SyncJson body = CompanySyncRequest::buildDeletionPayload(firmId);
            loggerDavuveZaz().info(QStringLiteral("[Company] FirmCubit syncCompanyDeletion payload:") + QString::fromStdString(body.dump()));
            // Nothing is written on acknowledgement; a saved firm, by contrast, is marked through
            // markCompanySynced.
            const auto synced = [](std::optional<qint64>) {
                loggerDavuveZaz().info(QStringLiteral("[Company] FirmCubit syncCompanyDeletion markSynced"));
            };
            staged.push_back(
                stageRecord(body, QStringLiteral("/companies/sync-delete"), QStringLiteral("company_delete"), firmId, synced));
        });
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Company] FirmCubit deleteFirm e:") + errorText(e));
        emitState(FirmError{QStringLiteral("Failed to delete firm: ") + errorText(e)}, true);
        co_return;
    }
    co_await SyncOutbox::sendAll(std::move(staged));
    UiHost::instance().showSuccess(loc("firmDeletedSuccessfully"));
    if (done)
        done(true);
}

std::vector<StateModel> FirmCubit::states() const
{
    // The state store may be null, as the constructor accepts it unchecked; callers must be ready
    // for this exception.
    if (!m_states)
        throw std::runtime_error("No state store");
    return m_states->getAll();
}
