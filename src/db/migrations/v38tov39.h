#pragma once

class Migrator;

// Makes `serial_no` of `items` nullable, keeping the items (the step to schema version 39).
void migrateV38toV39(Migrator& migrator);
