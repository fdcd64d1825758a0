#pragma once

#include <vector>

class Migrator;

// One upgrade step: brings a file from version `toVersion - 1` (or lower) to `toVersion`.
struct MigrationStep {
    int toVersion;
    const char* name;
    void (*run)(Migrator& migrator);
};

// Declares a step function in a file of src/db/migrations/; the build finds every use of this
// macro and registers the step (no list to edit). Several steps may share one file.
//
//   ORVANE_MIGRATION_STEP(12, migrateV11toV12)
//   {
//       migrator.createTable(migrator.database().taxRates());
//   }
#define ORVANE_MIGRATION_STEP(toVersion, function) void function(Migrator& migrator)

// Every registered step, ordered by target version (generated from the step sources).
const std::vector<MigrationStep>& migrationSteps();
