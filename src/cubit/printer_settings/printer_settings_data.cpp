#include "cubit/printer_settings/printer_settings_data.h"

#include "cubit/pdf_template/pdf_template_cubit.h"
#include "cubit/printer_settings/thermal_printer_settings_cubit.h"
#include "db/app_database.h"
#include "repositories/company_repository.h"
#include "repositories/item_repository.h"
#include "repositories/template_settings_repository.h"
#include "repositories/thermal_printer_settings_repository.h"
#include "service_locator.h"

bool PrinterSettingsData::isDairyIndustry(const QString& companyId)
{
    const auto companies = getIt().isRegistered<CompanyRepository>() ? getIt().get<CompanyRepository>()
                                                                      : std::make_shared<CompanyRepository>(getIt().get<AppDatabase>());
    return companies->isDairyIndustry(companyId).first;
}

std::optional<CompanyModel> PrinterSettingsData::company(const QString& companyId)
{
    return getIt().get<CompanyRepository>()->getCompanyById(companyId);
}

std::vector<QString> PrinterSettingsData::itemNames(const QString& companyId, const std::vector<QString>& itemIds)
{
    return getIt().get<ItemRepository>()->getItemNamesByIds(companyId, itemIds);
}

std::vector<ItemModel> PrinterSettingsData::items(const QString& companyId)
{
    return getIt().get<ItemRepository>()->getItemsByCompany(companyId);
}

std::shared_ptr<PdfTemplateCubit> PrinterSettingsData::pdfTemplates()
{
    if (getIt().isRegistered<PdfTemplateCubit>())
        return getIt().get<PdfTemplateCubit>();
    return std::make_shared<PdfTemplateCubit>(getIt().get<TemplateSettingsRepository>());
}

std::unique_ptr<ThermalPrinterSettingsCubit> PrinterSettingsData::newThermalPrinterSettings()
{
    if (getIt().isRegistered<ThermalPrinterSettingsCubit>())
        return getIt().create<ThermalPrinterSettingsCubit>();
    return std::make_unique<ThermalPrinterSettingsCubit>(getIt().get<ThermalPrinterSettingsRepository>());
}
