#include "cubit/pos_terminal/pos_terminal_cubit.h"

#include "cubit/master_data_sync/master_data_sync_cubit.h"
#include "db/app_database.h"
#include "repositories/pos_terminal_repository.h"
#include "db/table_base.h"
#include "repositories/pos_terminal_session_repository.h"
#include "repositories/warehouse_repository.h"
#include "platform/connectivity.h"
#include "platform/device_info_service.h"
#include "services/money/holder_permissions.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kTag = QStringLiteral("[PosTerminalCubit] ");
const QString kNoInternet = QStringLiteral("No internet connection");

QString terminalErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// An edited free text: none keeps the stored value, blanks clear it.
std::optional<QString> editedText(const std::optional<QString>& stored, const std::optional<QString>& given)
{
    if (!given)
        return stored;
    const QString t = given->trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return t;
}

std::optional<QString> newText(const std::optional<QString>& given)
{
    if (!given || given->trimmed().isEmpty())
        return std::nullopt;
    return given->trimmed();
}

} // namespace

bool PosTerminalLoaded::isOccupied(const QString& terminalId) const
{
    return std::find(occupiedTerminalIds.begin(), occupiedTerminalIds.end(), terminalId) != occupiedTerminalIds.end();
}

PosTerminalCubit::PosTerminalCubit(Stores stores, QObject* parent)
    : Cubit<PosTerminalState>(PosTerminalInitial{}, parent)
    , m_stores(std::move(stores))
    , m_terminals(m_stores.terminals)
    , m_sessions(m_stores.sessions)
{
}

PosTerminalCubit::~PosTerminalCubit()
{
    *m_alive = false;
}

QCoro::Task<void> PosTerminalCubit::loadTerminals()
{
    auto alive = m_alive;
    emitState(PosTerminalLoading{});
    try {
        const auto companyId = SessionManager::getCompanyId();
        loggerDavuveZaz().info(kTag + QStringLiteral("Loading terminals for companyId: ") + companyId.value_or(QString()));
        if (!companyId || companyId->isEmpty()) {
            emitState(PosTerminalError{QStringLiteral("Company not found")});
            co_return;
        }
        // The server binds terminals to devices: online, its sessions come first, so a terminal
        // open on another device shows as occupied. A failed pull leaves the local list.
        if (NetworkHelper::isOnline() && m_stores.companyPull) {
            try {
                std::shared_ptr<MasterDataSyncCubit> pull(m_stores.companyPull());
                if (pull) {
                    auto task = pull->syncMasterData();
                    co_await task;
                    pull->close();
                }
            } catch (const std::exception& e) {
                loggerDavuveZaz().warning(kTag + QStringLiteral("Company-data pull failed: ") + terminalErrorText(e));
            }
            if (!*alive)
                co_return;
        }
        PosTerminalLoaded loaded;
        loaded.terminals = m_terminals->getAll(*companyId, false, true);
        loggerDavuveZaz().info(kTag + QStringLiteral("Loaded %1 terminals").arg(loaded.terminals.size()));
        loaded.defaultTerminal = m_terminals->getDefaultTerminal(*companyId);
        loggerDavuveZaz().info(kTag + QStringLiteral("Default terminal: ")
                               + (loaded.defaultTerminal ? loaded.defaultTerminal->name : QStringLiteral("none")));
        loaded.occupiedTerminalIds = m_sessions->getActiveTerminals();
        QStringList ids;
        for (const auto& id : loaded.occupiedTerminalIds)
            ids << id;
        loggerDavuveZaz().info(kTag + QStringLiteral("Occupied terminals: ") + ids.join(QStringLiteral(", ")));
        loaded.ownSession = m_sessions->getCurrentSession();
        emitState(std::move(loaded));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(kTag + QStringLiteral("Error loading terminals: ") + terminalErrorText(e));
        emitState(PosTerminalError{QStringLiteral("Failed to load terminals: ") + terminalErrorText(e)});
    }
}

QCoro::Task<bool> PosTerminalCubit::admitChange(ModuleKey key)
{
    auto alive = m_alive;
    emitState(PosTerminalLoading{});
    auto allowed = holder_permissions::allows(key);
    if (!co_await allowed) {
        if (*alive)
            emitState(PosTerminalError{holder_permissions::refusedText()});
        co_return false;
    }
    if (!*alive)
        co_return false;
    if (!NetworkHelper::isOnline()) {
        emitState(PosTerminalError{kNoInternet});
        co_return false;
    }
    co_return true;
}

std::optional<QString> PosTerminalCubit::missingField(const QString& name, const QString& warehouseId)
{
    if (name.isEmpty())
        return QStringLiteral("Terminal name is required");
    if (warehouseId.trimmed().isEmpty())
        return QStringLiteral("Warehouse is required");
    return std::nullopt;
}

QCoro::Task<void> PosTerminalCubit::saveTerminal(ModuleKey key, QString name, QString warehouseId, TerminalWrite write)
{
    auto alive = m_alive;
    auto admitted = admitChange(key);
    if (!co_await admitted)
        co_return;
    name = name.trimmed();
    if (const auto missing = missingField(name, warehouseId)) {
        emitState(PosTerminalError{*missing});
        co_return;
    }
    const bool creating = key == ModuleKey::addTerminal;
    std::optional<PosTerminalModel> written;
    std::vector<PosTerminalRepository::StagedTerminalSend> staged;
    try {
        // The terminal and its queue rows (and those of the terminals that lost the default flag
        // to it) commit together.
        auto outcome = m_stores.database->transaction([&] {
            auto result = write(name);
            if (const auto* terminal = std::get_if<PosTerminalModel>(&result)) {
                staged.push_back(creating ? m_terminals->stageCreate(*terminal) : m_terminals->stageUpdate(*terminal));
                for (const auto& other : m_terminals->unsyncedTerminals(terminal->companyId, terminal->id))
                    staged.push_back(m_terminals->stageUpdate(other));
            }
            return result;
        });
        if (const auto* refusal = std::get_if<QString>(&outcome)) {
            emitState(PosTerminalError{*refusal});
            co_return;
        }
        written = std::get<PosTerminalModel>(std::move(outcome));
        if (creating)
            emitState(PosTerminalCreated{*written});
        else
            emitState(PosTerminalUpdated{*written});
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(kTag + (creating ? QStringLiteral("Error creating terminal: ") : QStringLiteral("Error updating terminal: "))
                                + terminalErrorText(e));
        emitState(PosTerminalError{(creating ? QStringLiteral("Failed to create terminal: ") : QStringLiteral("Failed to update terminal: "))
                                   + terminalErrorText(e)});
        co_return;
    }
    // The terminal is stored: a send that fails leaves it queued, and it stays reported written.
    // The terminals that lost the default flag to it are sent after it.
    for (auto& row : staged) {
        auto send = m_terminals->sendStaged(std::move(row));
        co_await send;
    }
    if (!*alive)
        co_return;
    auto reload = loadTerminals();
    co_await reload;
}

QCoro::Task<void> PosTerminalCubit::createTerminal(QString companyId, QString name, QString warehouseId, std::optional<QString> location,
                                                   std::optional<QString> description, bool isActive, bool isDefault)
{
    auto write = [this, companyId, warehouseId, location, description, isActive,
                  isDefault](const QString& trimmedName) -> std::variant<PosTerminalModel, QString> {
        if (m_terminals->isNameExists(companyId, trimmedName))
            return QStringLiteral("Terminal name already exists");
        const QDateTime now = QDateTime::currentDateTimeUtc();
        PosTerminalModel t;
        t.id = db::newUuidV4();
        t.companyId = companyId;
        t.name = trimmedName;
        t.location = newText(location);
        t.warehouseId = warehouseId;
        t.isActive = isActive;
        t.isDefault = isDefault;
        t.description = newText(description);
        t.isSynced = false;
        t.createdAt = now;
        t.updatedAt = now;
        m_terminals->insert(t);
        return t;
    };
    auto save = saveTerminal(ModuleKey::addTerminal, std::move(name), warehouseId, std::move(write));
    co_await save;
}

QCoro::Task<void> PosTerminalCubit::updateTerminal(QString id, QString name, QString warehouseId, std::optional<QString> location,
                                                   std::optional<QString> description, bool isActive, bool isDefault)
{
    auto write = [this, id, warehouseId, location, description, isActive,
                  isDefault](const QString& trimmedName) -> std::variant<PosTerminalModel, QString> {
        const auto company = SessionManager::getCompanyId();
        if (!company || company->isEmpty())
            return QStringLiteral("Company not found");
        const auto current = m_terminals->getById(id);
        if (!current)
            return QStringLiteral("Terminal not found");
        if (m_terminals->isNameExists(current->companyId, trimmedName, id))
            return QStringLiteral("Terminal name already exists");
        PosTerminalModel::Patch p;
        p.name = trimmedName;
        p.warehouseId = warehouseId;
        p.isActive = isActive;
        p.isDefault = isDefault;
        p.isSynced = false;
        p.updatedAt = QDateTime::currentDateTimeUtc();
        PosTerminalModel t = current->copyWith(p);
        // copyWith cannot clear: an emptied location or description is cleared here.
        t.location = editedText(current->location, location);
        t.description = editedText(current->description, description);
        m_terminals->update(t);
        return t;
    };
    auto save = saveTerminal(ModuleKey::editTerminal, std::move(name), warehouseId, std::move(write));
    co_await save;
}

QCoro::Task<void> PosTerminalCubit::deleteTerminal(QString id)
{
    auto alive = m_alive;
    std::optional<PosTerminalRepository::StagedTerminalSend> staged;
    auto admitted = admitChange(ModuleKey::deleteTerminal);
    if (!co_await admitted)
        co_return;
    try {
        const auto occupied = m_sessions->getActiveTerminals();
        if (std::find(occupied.begin(), occupied.end(), id) != occupied.end()) {
            emitState(PosTerminalError{QStringLiteral("This terminal has an open session. Close the session before deleting the terminal.")});
            co_return;
        }
        staged = m_stores.database->transaction([&] {
            m_terminals->remove(id);
            return m_terminals->stageDelete(id);
        });
        emitState(PosTerminalDeleted{});
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(kTag + QStringLiteral("Error deleting terminal: ") + terminalErrorText(e));
        emitState(PosTerminalError{QStringLiteral("Failed to delete terminal: ") + terminalErrorText(e)});
        co_return;
    }
    auto send = m_terminals->sendStaged(std::move(*staged));
    co_await send;
    if (!*alive)
        co_return;
    auto reload = loadTerminals();
    co_await reload;
}

std::optional<PosTerminalModel> PosTerminalCubit::getTerminalById(const QString& id)
{
    try {
        return m_terminals->getById(id);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(kTag + QStringLiteral("Error getting terminal by ID: ") + terminalErrorText(e));
        return std::nullopt;
    }
}

std::optional<PosTerminalModel> PosTerminalCubit::getCurrentOccupiedTerminal()
{
    try {
        const auto id = m_sessions->getCurrentOccupiedTerminal();
        if (!id)
            return std::nullopt;
        return m_terminals->getById(*id);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(kTag + QStringLiteral("Error getting current terminal: ") + terminalErrorText(e));
        return std::nullopt;
    }
}

QCoro::Task<PosTerminalCubit::StartResult> PosTerminalCubit::startSession(QString terminalId, double openingCash,
                                                                         std::function<void()> onAccepted)
{
    auto alive = m_alive;
    StartResult result;
    auto checked = pos_session_sync::tillRefusal(openingCash, QStringLiteral("Opening cash"));
    if (auto refusal = co_await checked) {
        result.message = *refusal;
        co_return result;
    }
    PosTerminalSessionModel session;
    QString rowId;
    try {
        const auto companyId = SessionManager::getCompanyId();
        if (!companyId || companyId->isEmpty()) {
            result.message = QStringLiteral("Company not found");
            co_return result;
        }
        if (!m_terminals->getById(terminalId)) {
            result.message = QStringLiteral("Terminal not found");
            co_return result;
        }
        const auto& sessions = m_stores.sessionRows;
        if (sessions->getActiveSession(terminalId)) {
            result.message = QStringLiteral("This terminal is already in use");
            co_return result;
        }
        const QString deviceId = m_stores.device->getDeviceId();
        if (const auto own = sessions->getSessionByDeviceId(deviceId)) {
            result.message = QStringLiteral("This device already has an open session on another terminal");
            co_return result;
        }
        // The opening and its queue row commit together, as every record with its body does.
        session = m_stores.database->transaction([&] {
            PosTerminalSessionModel opened = sessions->createSession(*companyId, deviceId, terminalId, openingCash);
            rowId = m_stores.sessionSync->stage(opened);
            return opened;
        });
        result.started = true;
        result.session = session;
    } catch (const std::exception& e) {
        result.message = QStringLiteral("Failed to start session: ") + terminalErrorText(e);
        co_return result;
    }
    auto send = m_stores.sessionSync->sendStaged(session, rowId);
    result.sync = co_await send;
    if (result.sync.outcome == SessionSyncOutcome::refused) {
        result.started = false;
        result.session.reset();
        result.message = result.sync.message;
    } else if (result.sync.outcome == SessionSyncOutcome::queued) {
        result.message = QStringLiteral("Waiting for the server");
    }
    if (result.sync.outcome == SessionSyncOutcome::accepted && onAccepted && *alive)
        onAccepted();
    if (*alive) {
        auto reload = loadTerminals();
        co_await reload;
    }
    co_return result;
}

QCoro::Task<SessionSyncResult> PosTerminalCubit::retrySession(QString sessionId, std::function<void()> onAccepted)
{
    auto alive = m_alive;
    SessionSyncResult result;
    if (!NetworkHelper::isOnline()) {
        result.message = kNoInternet;
        co_return result;
    }
    const auto session = m_stores.sessionRows->getById(sessionId);
    if (!session) {
        result.outcome = SessionSyncOutcome::refused;
        result.message = QStringLiteral("Session not found");
        co_return result;
    }
    if (session->isSynced) {
        result.outcome = SessionSyncOutcome::accepted;
    } else {
        // The earlier queued send of this session goes: this one replaces it.
        try {
            auto send = m_stores.sessionSync->send(*session);
            result = co_await send;
        } catch (const std::exception& e) {
            result.message = terminalErrorText(e);
        }
    }
    if (result.outcome == SessionSyncOutcome::accepted && onAccepted && *alive)
        onAccepted();
    if (*alive) {
        auto reload = loadTerminals();
        co_await reload;
    }
    co_return result;
}

QCoro::Task<void> PosTerminalCubit::discardSession(QString sessionId)
{
    auto alive = m_alive;
    try {
        m_stores.sessionRows->discardUnacceptedSession(sessionId);
    } catch (const std::exception& e) {
        emitState(PosTerminalError{QStringLiteral("Failed to discard session: ") + terminalErrorText(e)});
        co_return;
    }
    if (*alive) {
        auto reload = loadTerminals();
        co_await reload;
    }
}

std::optional<WarehouseModel> PosTerminalCubit::defaultWarehouse(const QString& companyId) const
{
    return m_stores.warehouses->getDefaultWarehouse(companyId);
}
