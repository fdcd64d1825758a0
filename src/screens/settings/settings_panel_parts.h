#pragma once

#include <QString>

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

// Lays out a settings side panel named `name`: white, its column `col` 16 from the edges (12 at the
// top) with `spacing` between rows. Returns the column's header row, which starts with the back
// arrow (named `backName`) that closes the panel; the caller adds the rest and puts it in `col`.
QHBoxLayout* startSettingsPanel(QWidget* panel, const QString& name, int spacing, const QString& backName, QVBoxLayout*& col);
