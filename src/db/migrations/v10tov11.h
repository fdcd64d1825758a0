#pragma once

class Migrator;

// Drops `company_id` from `financial_years` (the step to schema version 11).
void migrateV10toV11(Migrator& migrator);
