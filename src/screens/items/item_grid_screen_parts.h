#pragma once

#include <QString>

class QComboBox;
class QToolButton;
class QWidget;

// Pieces the bulk item editor and the item import share.

// Fills `box` with the company's warehouses (name shown, id as data) and selects the default one,
// else the first. Throws what the warehouse repository throws.
void fillWarehouseChoices(QComboBox* box, const QString& companyId);

// The header's "←" that closes the side panel holding `owner` with no result.
QToolButton* panelBackButton(QWidget* owner, const QString& objectName);
