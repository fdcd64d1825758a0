#pragma once

class Migrator;

// Creates `additional_charges` with its two indices (the step to schema version 36).
void migrateV35toV36(Migrator& migrator);
