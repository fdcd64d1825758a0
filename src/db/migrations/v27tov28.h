#pragma once

class Migrator;

// Rebuilds `users` in its current form, keeping its rows (the step to schema version 28).
void migrateV27toV28(Migrator& migrator);
