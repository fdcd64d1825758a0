#pragma once

class Migrator;

// Creates `prefix_settings` (the step to schema version 15).
void migrateV14toV15(Migrator& migrator);
