#pragma once

#include "cubit/cubit.h"
#include "models/unit_model.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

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
    explicit UnitConversationCubit(std::shared_ptr<UnitConversationRepository> repository);
    // A holder of its own over the program's conversions, for a dialog that keeps its own state.
    static std::shared_ptr<UnitConversationCubit> fresh();
    // The live conversion with its live secondary unit; none when either is missing or deleted.
    // Throws what the database throws.
    static std::optional<UnitConversationWithUnit> storedConversation(const QString& conversionId);

    QCoro::Task<void> loadConversations(QString primaryUnitId, QString secondaryUnitId);
    QCoro::Task<void> loadConversationsForUnit(QString unitId);
    // Refuses a conversion of a unit to itself and a rate that is not above 0.
    QCoro::Task<void> addConversationWithFields(QString primaryUnitId, QString secondaryUnitId, double rate);
    QCoro::Task<void> addConversation(UnitConversationModel conversion);
    void reset();

private:
    std::shared_ptr<UnitConversationRepository> m_repository;
};
