#pragma once

#include "widgets/common/custom_searchable_dropdown_mobile.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct MobileIdPickLabels {
    std::shared_ptr<std::map<QString, QString>> m_idLabels = std::make_shared<std::map<QString, QString>>();
};
// A phone pick list over ids shown by their labels.
class MobileIdPickList : private MobileIdPickLabels, public CustomSearchableDropdownMobile<QString> {
public:
    struct Entry {
        QString id;
        QString label;
    };
    MobileIdPickList(const QString& label, const QString& hint, std::function<void(std::optional<QString>)> onChanged, QWidget* parent = nullptr);
    void setEntries(const std::vector<Entry>& entries, std::optional<QString> selected);
};

