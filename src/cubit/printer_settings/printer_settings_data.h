#pragma once

#include "models/company_model.h"
#include "models/item_model.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class PdfTemplateCubit;
class ThermalPrinterSettingsCubit;

// What the printer-settings pages read of the company and its items, and their state holders.
// The reads throw when the database fails.
namespace PrinterSettingsData {
// Whether the company's business category is the dairy one.
bool isDairyIndustry(const QString& companyId);
std::optional<CompanyModel> company(const QString& companyId);
// The names of the company's items of those ids.
std::vector<QString> itemNames(const QString& companyId, const std::vector<QString>& itemIds);
std::vector<ItemModel> items(const QString& companyId);

// The registered template holder, else a new one on the registered template store.
std::shared_ptr<PdfTemplateCubit> pdfTemplates();
// A new thermal printer holder: the registered kind, else one on the registered store.
std::unique_ptr<ThermalPrinterSettingsCubit> newThermalPrinterSettings();
} // namespace PrinterSettingsData
