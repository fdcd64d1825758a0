#pragma once

#include <QString>

class QComboBox;

// Fills `box` with the company's warehouses (name shown, id as data) and selects the default one,
// else the first. Throws what the warehouse repository throws.
void fillWarehouseChoices(QComboBox* box, const QString& companyId);
