#pragma once

#include "models/company_model.h"
#include "models/item_model.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class CompanyRepository;
class ItemRepository;

// What the printer-settings pages read of the company and its items. The reads throw when the
// database fails.
class PrinterSettingsData {
public:
    PrinterSettingsData(std::shared_ptr<CompanyRepository> companies, std::shared_ptr<ItemRepository> items);

    // Whether the company's business category is the dairy one.
    bool isDairyIndustry(const QString& companyId) const;
    std::optional<CompanyModel> company(const QString& companyId) const;
    // The names of the company's items of those ids.
    std::vector<QString> itemNames(const QString& companyId, const std::vector<QString>& itemIds) const;
    std::vector<ItemModel> items(const QString& companyId) const;

private:
    const std::shared_ptr<CompanyRepository> m_companies;
    const std::shared_ptr<ItemRepository> m_items;
};
