#pragma once

#include "cubit/cubit.h"
#include "db/database_engine.h"
#include "models/unit_model.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <variant>
#include <vector>

class AppDatabase;
class UnitRepository;

struct UnitInitial {
    bool operator==(const UnitInitial&) const = default;
};
struct UnitLoading {
    bool operator==(const UnitLoading&) const = default;
};
struct UnitLoaded {
    std::vector<UnitModel> units;
    bool operator==(const UnitLoaded&) const = default;
};
struct UnitFailure {
    QString message;
    bool operator==(const UnitFailure&) const = default;
};
struct UnitSuccess {
    bool operator==(const UnitSuccess&) const = default;
};
using UnitState = std::variant<UnitInitial, UnitLoading, UnitLoaded, UnitFailure, UnitSuccess>;

// The units of measure of the current company (one holder for the whole program). A write stores
// the unit, its activity-log row and its sync-queue row in one transaction, sends after the commit,
// reloads and ends with UnitSuccess. While it shows a loaded list, units stored by anyone else (a
// pull of the header's "Sync Now", of the start or of a sign-in) appear in it at once, with the
// search typed last still applied. Never throws.
class UnitCubit : public Cubit<UnitState>, public std::enable_shared_from_this<UnitCubit> {
public:
    UnitCubit(std::shared_ptr<UnitRepository> repository, std::shared_ptr<AppDatabase> database);
    // The unit as stored; throws what the database throws.
    std::optional<UnitModel> storedUnit(const QString& unitId) const;

    QCoro::Task<void> getUnits();
    void searchUnits(const QString& text);
    QCoro::Task<void> addUnit(QString name, QString shortName);
    QCoro::Task<void> updateUnit(QString unitId, QString name, QString shortName);
    QCoro::Task<void> deleteUnit(QString unitId);
    void resetUnitState();

private:
    QCoro::Task<void> write(UnitModel unit, std::optional<UnitModel> old, QString action);
    void reloadAfterChange();
    // Logs the failure of `method` and publishes `message`.
    void fail(const QString& method, const QString& message);
    std::vector<UnitModel> matching(const QString& text) const;

    const std::shared_ptr<UnitRepository> m_repository;
    const std::shared_ptr<AppDatabase> m_database;
    std::vector<UnitModel> m_loaded;
    // The company whose units are loaded, and the search applied to them.
    QString m_loadedCompany;
    QString m_search;
    bool m_busy = false;
    db::WatchSubscription m_watch;
};
