#pragma once

class Migrator;

// Creates `tax_rates`, `tax_groups`, `transaction_types` and `states` (the step to schema version 12).
void migrateV11toV12(Migrator& migrator);
