#pragma once

class Migrator;

// Adds `state` to `companies` (the step to schema version 29).
void migrateV28toV29(Migrator& migrator);
