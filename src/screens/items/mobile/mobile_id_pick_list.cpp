#include "screens/items/mobile/mobile_id_pick_list.h"

MobileIdPickList::MobileIdPickList(const QString& label, const QString& hint, std::function<void(std::optional<QString>)> onChanged, QWidget* parent)
    : CustomSearchableDropdownMobile<QString>(
          [&] {
              Options o;
              o.itemLabel = [labels = m_idLabels](const QString& id) {
                  const auto it = labels->find(id);
                  return it == labels->end() ? QString() : it->second;
              };
              o.onChanged = std::move(onChanged);
              o.config.labelText = label;
              o.config.hintText = hint;
              return o;
          }(),
          parent)
{
}

void MobileIdPickList::setEntries(const std::vector<Entry>& entries, std::optional<QString> selected)
{
    m_idLabels->clear();
    std::vector<QString> ids;
    for (const auto& e : entries) {
        (*m_idLabels)[e.id] = e.label;
        ids.push_back(e.id);
    }
    if (selected && !m_idLabels->count(*selected))
        selected.reset();
    setItems(ids);
    setSelectedItem(selected);
}
