#pragma once

#include "cubit/cubit.h"
#include "models/company_model.h"

#include <QCoro/QCoroTask>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class AppDatabase;
class FirmRepository;
class StateRepository;

struct FirmInitial {
    bool operator==(const FirmInitial&) const = default;
};
struct FirmLoading {
    bool operator==(const FirmLoading&) const = default;
};
struct FirmLoaded {
    std::vector<CompanyModel> firms;
    qint64 totalCount = 0;
    std::optional<QString> query;
    bool isSearchResult = false;
    // By value over the four fields (the company model has no comparison of its own).
    bool operator==(const FirmLoaded& o) const
    {
        return totalCount == o.totalCount && query == o.query && isSearchResult == o.isSearchResult
               && std::equal(firms.begin(), firms.end(), o.firms.begin(), o.firms.end(), [](const CompanyModel& a, const CompanyModel& b) {
                      return a.toMap() == b.toMap();
                  });
    }
};
struct FirmError {
    QString errorMessage;
    bool operator==(const FirmError&) const = default;
};
using FirmState = std::variant<FirmInitial, FirmLoading, FirmLoaded, FirmError>;

// What the firm form hands over; no id for a new firm.
struct FirmForm {
    std::optional<QString> firmId;
    QString name;
    std::optional<QString> email;
    std::optional<QString> gstin;
    std::optional<QString> location;
    std::optional<QString> logo;
    std::optional<QString> phoneNo;
    std::optional<QString> stateId;
};

// The firms of the current company (companies under it). A firm write or deletion and its
// sync-queue row commit together; the send follows. Never throws.
class FirmCubit : public Cubit<FirmState>, public std::enable_shared_from_this<FirmCubit> {
public:
    // `states` may be null (no state store registered).
    FirmCubit(std::shared_ptr<AppDatabase> database, std::shared_ptr<FirmRepository> firms, std::shared_ptr<StateRepository> states);

    QCoro::Task<void> searchFirms(std::optional<QString> query = std::nullopt);
    QCoro::Task<void> addOrUpdateFirm(FirmForm form);
    // A firm with ledger transactions is refused; `done(true)` runs after a deletion.
    QCoro::Task<void> deleteFirm(QString firmId, std::function<void(bool)> done = {});
    // The states a firm's address picks from; read on the calling thread; a database failure
    // propagates, and std::runtime_error is thrown without a state store.
    std::vector<StateModel> states() const;

private:
    const std::shared_ptr<AppDatabase> m_database;
    const std::shared_ptr<FirmRepository> m_firms;
    const std::shared_ptr<StateRepository> m_states;
    bool m_busy = false;
};
