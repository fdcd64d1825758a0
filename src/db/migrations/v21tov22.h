#pragma once

class Migrator;

// Creates `account_transactions` (the step to schema version 22).
void migrateV21toV22(Migrator& migrator);
