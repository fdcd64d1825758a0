#pragma once

class Migrator;

// Adds `description` to the sale and purchase lines (the step to schema version 38).
void migrateV37toV38(Migrator& migrator);
