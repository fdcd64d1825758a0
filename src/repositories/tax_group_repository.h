#pragma once

#include "db/database_engine.h"
#include "models/tax_model.h"

#include <functional>
#include <optional>
#include <vector>

class AppDatabase;
struct TaxGroup;

// The `tax_groups` reference table (not scoped by company); `tax_rates` holds the component rate
// ids as a JSON array text. Reads throw JsonReadError when that text is not an array of strings.
class TaxGroupRepository {
public:
    explicit TaxGroupRepository(AppDatabase& database);

    static TaxGroupModel fromRow(const TaxGroup& row);
    static QString rateIdsText(const QStringList& ids);

    void insert(const TaxGroupModel& group);
    void upsert(const TaxGroupModel& group);
    std::vector<TaxGroupModel> getAll();
    std::optional<TaxGroupModel> getById(const QString& id);
    // Calls `changed` after every committed change of `tax_groups` (a pull that brought groups)
    // until the subscription ends.
    db::WatchSubscription watchChanges(std::function<void()> changed);

private:
    AppDatabase& m_db;
};
