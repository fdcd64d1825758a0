#pragma once

#include "cubit/cubit.h"
#include "db/tables/conflicts_table.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <variant>
#include <vector>

class ConflictService;

struct ConflictInitial {
    bool operator==(const ConflictInitial&) const = default;
};
struct ConflictLoading {
    bool operator==(const ConflictLoading&) const = default;
};
struct ConflictLoaded {
    std::vector<Conflict> conflicts;
    bool operator==(const ConflictLoaded&) const = default;
};
struct ConflictFailure {
    QString message;
    bool operator==(const ConflictFailure&) const = default;
};
using ConflictState = std::variant<ConflictInitial, ConflictLoading, ConflictLoaded, ConflictFailure>;

// The list of pending conflicts of the conflict centre. Never throws: failures are published.
class ConflictCubit : public Cubit<ConflictState>, public std::enable_shared_from_this<ConflictCubit> {
public:
    explicit ConflictCubit(std::shared_ptr<ConflictService> service);
    // Loading, then Loaded or Failure (with refreshRemote a failed server refresh fails the load).
    QCoro::Task<void> loadConflicts(bool refreshRemote = true);

private:
    std::shared_ptr<ConflictService> m_service;
};

struct ConflictResolutionIdle {
    bool operator==(const ConflictResolutionIdle&) const = default;
};
struct ConflictResolutionLoading {
    bool operator==(const ConflictResolutionLoading&) const = default;
};
struct ConflictResolutionSuccess {
    QString strategy;
    bool operator==(const ConflictResolutionSuccess&) const = default;
};
struct ConflictResolutionFailure {
    QString message;
    bool operator==(const ConflictResolutionFailure&) const = default;
};
using ConflictResolutionState =
    std::variant<ConflictResolutionIdle, ConflictResolutionLoading, ConflictResolutionSuccess, ConflictResolutionFailure>;

// Settles one conflict. Never throws: failures are published ("Exception: <message>" for a
// refusal by the server).
class ConflictResolutionCubit : public Cubit<ConflictResolutionState>,
                                public std::enable_shared_from_this<ConflictResolutionCubit> {
public:
    explicit ConflictResolutionCubit(std::shared_ptr<ConflictService> service);
    QCoro::Task<void> resolve(Conflict conflict, QString strategy);
    bool isResolving() const { return std::holds_alternative<ConflictResolutionLoading>(state()); }

private:
    std::shared_ptr<ConflictService> m_service;
};
