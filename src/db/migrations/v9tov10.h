#pragma once

class Migrator;

// Brings `financial_years` to its current form, keeping its rows (the step to schema version 10).
void migrateV9toV10(Migrator& migrator);
