#pragma once

class Migrator;

// Creates `financial_years` (the step to schema version 9).
void migrateV8toV9(Migrator& migrator);
