/*
 * Passes reads straight to the company or item repository, keeping no results and catching
 * nothing, so an exception from a repository reaches the caller. Both repositories must be
 * non-null, as the reads dereference them unchecked.
 */
#include "cubit/printer_settings/printer_settings_data.h"

#include "repositories/company_repository.h"
#include "repositories/item_repository.h"

PrinterSettingsData::PrinterSettingsData(std::shared_ptr<CompanyRepository> companies, std::shared_ptr<ItemRepository> items)
    : m_companies(std::move(companies))
    , m_items(std::move(items))
{
}

// Only the first part of the repository's answer is passed on.
bool PrinterSettingsData::isDairyIndustry(const QString& companyId) const { return m_companies->isDairyIndustry(companyId).first; }

std::optional<CompanyModel> PrinterSettingsData::company(const QString& companyId) const { return m_companies->getCompanyById(companyId); }

std::vector<QString> PrinterSettingsData::itemNames(const QString& companyId, const std::vector<QString>& itemIds) const
{
    return m_items->getItemNamesByIds(companyId, itemIds);
}

std::vector<ItemModel> PrinterSettingsData::items(const QString& companyId) const { return m_items->getItemsByCompany(companyId); }
