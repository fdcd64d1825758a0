#pragma once

class Migrator;

// Adds `unit_conversation_id` to `stock_transaction` and fills it from the movement's item (the step to schema version 7).
void migrateV6toV7(Migrator& migrator);
