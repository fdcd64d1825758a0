#pragma once

#include "support/write_faults.h"

// The import's activity-log row belongs to the import: its write fails like any other.
class FaultInjector : public test_support::FaultInjector {
public:
    explicit FaultInjector(AppDatabase& db)
        : test_support::FaultInjector(db, true)
    {
    }
};
