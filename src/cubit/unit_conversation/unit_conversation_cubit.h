#pragma once

#include "cubit/cubit.h"
#include "models/unit_model.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

class AppDatabase;
class UnitConversationRepository;

struct UnitConversationInitial {
    bool operator==(const UnitConversationInitial&) const = default;
};
struct UnitConversationLoading {
    bool operator==(const UnitConversationLoading&) const = default;
};
struct UnitConversationLoaded {
    std::vector<UnitConversationModel> conversions;
    bool operator==(const UnitConversationLoaded&) const = default;
};
struct UnitConversationError {
    QString message;
    bool operator==(const UnitConversationError&) const = default;
};
using UnitConversationState =
    std::variant<UnitConversationInitial, UnitConversationLoading, UnitConversationLoaded, UnitConversationError>;

// The conversions between a primary and a secondary unit. A new conversion and its sync-queue row
// are written in one transaction and sent after the commit. Never throws.
class UnitConversationCubit : public Cubit<UnitConversationState>, public std::enable_shared_from_this<UnitConversationCubit> {
public:
    UnitConversationCubit(std::shared_ptr<UnitConversationRepository> repository, std::shared_ptr<AppDatabase> database);
    // A holder of its own over the same conversions, for a dialog that keeps its own state.
    std::shared_ptr<UnitConversationCubit> fresh() const;
    // The live conversion with its live secondary unit; none when either is missing or deleted.
    // Throws what the database throws.
    std::optional<UnitConversationWithUnit> storedConversation(const QString& conversionId) const;

    QCoro::Task<void> loadConversations(QString primaryUnitId, QString secondaryUnitId);
    QCoro::Task<void> loadConversationsForUnit(QString unitId);
    // Refuses a conversion of a unit to itself and a rate that is not above 0.
    QCoro::Task<void> addConversationWithFields(QString primaryUnitId, QString secondaryUnitId, double rate);
    QCoro::Task<void> addConversation(UnitConversationModel conversion);
    void reset();

private:
    const std::shared_ptr<UnitConversationRepository> m_repository;
    const std::shared_ptr<AppDatabase> m_database;
};
