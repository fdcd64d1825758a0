#pragma once

class Migrator;

// Creates `expense_categories`, `expenses` and `recurring_expenses` (the step to schema version 33).
void migrateV32toV33(Migrator& migrator);
