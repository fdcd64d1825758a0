#pragma once

#include "models/tax_model.h"

#include <vector>

class AppDatabase;
struct TaxRate;

// The `tax_rates` reference table (not scoped by company). Database errors reach the caller.
class TaxRateRepository {
public:
    explicit TaxRateRepository(AppDatabase& database);

    static TaxRateModel fromRow(const TaxRate& row);

    // Inserted not synced; an id left out gets a new UUID.
    void insert(const TaxRateModel& rate);
    // Update by id (stored synced), else insert.
    void upsert(const TaxRateModel& rate);
    // Every live rate, in table order.
    std::vector<TaxRateModel> getAll();

private:
    AppDatabase& m_db;
};
