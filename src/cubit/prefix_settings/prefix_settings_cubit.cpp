/*
 * Lists and adds number prefixes for one company and financial year. Both operations resolve that
 * pair through companyAndYear, whose exceptions they turn into a failure state. Adding runs in a
 * fixed order: check for a duplicate, write and stage in a transaction, send, then reload the list
 * through getPrefixSettings.
 */
#include "cubit/prefix_settings/prefix_settings_cubit.h"

#include "cubit/holder_support.h"
#include "db/app_database.h"
#include "repositories/financial_year_repository.h"
#include "repositories/prefix_settings_repository.h"
#include "session/session_manager.h"
#include "sync/sync_outbox.h"

#include <stdexcept>

namespace {

using holder_support::errorText;
using holder_support::stageRecord;

} // namespace

PrefixSettingsCubit::PrefixSettingsCubit(std::shared_ptr<PrefixSettingsRepository> repository,
                                         std::shared_ptr<FinancialYearRepository> years, std::shared_ptr<AppDatabase> database)
    : Cubit<PrefixSettingsState>(PrefixSettingsInitial{})
    , m_repository(std::move(repository))
    , m_years(std::move(years))
    , m_database(std::move(database))
{
}

// The company is checked first, so when both are missing the user sees the company's text.
std::pair<QString, QString> PrefixSettingsCubit::companyAndYear() const
{
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty())
        throw std::runtime_error("No company ID in session");
    // A null m_years ends up like a repository without a current year, so both cases share the
    // throw below.
    const auto year = m_years ? m_years->getCurrentFinancialYear() : std::nullopt;
    if (!year || !year->id)
        throw std::runtime_error("No current financial year found");
    return {*company, *year->id};
}

QCoro::Task<void> PrefixSettingsCubit::getPrefixSettings()
{
    emitState(PrefixSettingsLoading{}, true);
    try {
        const auto [company, year] = companyAndYear();
        emitState(PrefixSettingsLoaded{m_repository->getAllPrefixSettings(company, year)}, true);
    } catch (const std::exception& e) {
        emitState(PrefixSettingsFailure{errorText(e)}, true);
    }
    co_return;
}

// An id is returned once the insert has committed, whatever the reload publishes, because
// getPrefixSettings catches its own errors.
QCoro::Task<std::optional<QString>> PrefixSettingsCubit::addPrefixSettings(QString prefix, ModuleType type)
{
    const ChangeScope change(*this, m_busy);
    // Without a granted scope the call ends before it emits Loading or inserts anything.
    if (!change)
        co_return std::nullopt;
    emitState(PrefixSettingsLoading{}, true);
    std::vector<StagedRecord> staged;
    PrefixSettingsModel p;
    try {
        const auto [company, year] = companyAndYear();
        // Trimming comes before both checks: " INV " is looked up and stored as "INV", and a
        // prefix of blanks counts as empty.
        prefix = prefix.trimmed();
        if (prefix.isEmpty())
            throw std::invalid_argument("The prefix is required");
        if (m_repository->getPrefixSettingsByTypeAndYear(company, year, prefix, type)) {
            emitState(PrefixSettingsFailure{QStringLiteral("Prefix settings already exists for this type and financial year")}, true);
            co_return std::nullopt;
        }
        const QDateTime now = QDateTime::currentDateTime();
        // Must precede the insert and the staging, since p.id is dereferenced there.
        holder_support::stampNew(p, now);
        p.companyId = company;
        p.type = type;
        p.financialYearId = year;
        p.prefix = prefix;
        p.lastNumber = 0;
        m_database->transaction([&] {
            m_repository->insertPrefixSettings(p);
            OrderedJson body = OrderedJson::object();
            body["prefix_settings"] = p.toJson();
            const QString id = *p.id;
            // Captures the repository and the id by value, so the callback does not depend on this
            // cubit or on p.
            const auto synced = [repo = m_repository, id](std::optional<qint64>) { repo->markPrefixSettingsSynced(id); };
            staged.push_back(
                stageRecord(body, QStringLiteral("/prefix-settings/sync"), QStringLiteral("prefix_settings"), id, synced));
        });
    } catch (const std::exception& e) {
        emitState(PrefixSettingsFailure{errorText(e)}, true);
        co_return std::nullopt;
    }
    // Sending waits until the transaction has returned; a throw inside it leaves through the catch
    // and sends nothing.
    co_await SyncOutbox::sendAll(std::move(staged));
    co_await getPrefixSettings();
    co_return p.id;
}
