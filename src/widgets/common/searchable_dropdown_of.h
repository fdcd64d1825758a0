#pragma once

#include "widgets/common/searchable_dropdown_rules.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

// The option type T put on top of a pick list core that knows its options by position and label
// (the desktop or the phone core). The core supplies its widgets and behaviour; this layer keeps
// the caller's options and selection and tells the caller which option was chosen. The core
// provides Config (with an itemBuilder by position), setOptionLabels(labels),
// setSelection(label, position, callerChanged), a virtual optionChosen(position) and
// kRedrawsRepeatedSelection (whether the caller repeating its selection redraws the field).
template <typename Core, typename T>
class SearchableDropdownOf : public Core {
public:
    struct Options {
        std::vector<T> items;
        std::optional<T> selectedItem;
        std::function<QString(const T&)> itemLabel;
        std::function<void(std::optional<T>)> onChanged;
        std::function<QWidget*(const T&)> itemBuilder;
        typename Core::Config config;
    };

    explicit SearchableDropdownOf(Options o, QWidget* parent = nullptr)
        : Core(withBuilder(o), parent)
        , m_items(std::move(o.items))
        , m_selected(std::move(o.selectedItem))
        , m_itemLabel(std::move(o.itemLabel))
        , m_onChanged(std::move(o.onChanged))
        , m_itemBuilder(std::move(o.itemBuilder))
    {
        pushLabels();
        pushSelection(false);
    }

    // A new list of options from the caller (a local filter is dropped).
    void setItems(std::vector<T> items)
    {
        m_items = std::move(items);
        pushLabels();
        pushSelection(false);
    }
    // The caller's selection; the field follows it, also while the list is open.
    void setSelectedItem(std::optional<T> item)
    {
        const bool changed = !(item == m_selected);
        if (!changed && !Core::kRedrawsRepeatedSelection)
            return;
        m_selected = std::move(item);
        pushSelection(changed);
    }
    const std::optional<T>& selectedItem() const { return m_selected; }
    const std::vector<T>& items() const { return m_items; }

protected:
    void optionChosen(int itemIndex) override
    {
        std::optional<T> chosen;
        if (itemIndex >= 0 && itemIndex < int(m_items.size()))
            chosen = m_items[size_t(itemIndex)];
        if (m_onChanged)
            m_onChanged(chosen);
    }

private:
    typename Core::Config withBuilder(Options& o)
    {
        typename Core::Config c = o.config;
        if (o.itemBuilder) {
            c.itemBuilder = [this](int i) -> QWidget* {
                return m_itemBuilder && i >= 0 && i < int(m_items.size()) ? m_itemBuilder(m_items[size_t(i)]) : nullptr;
            };
        }
        return c;
    }
    void pushLabels() { this->setOptionLabels(searchable_dropdown::labelsOf(m_items, m_itemLabel)); }
    void pushSelection(bool changed)
    {
        if (!m_selected) {
            this->setSelection(std::nullopt, -1, changed);
            return;
        }
        this->setSelection(m_itemLabel(*m_selected), searchable_dropdown::indexOf(m_items, *m_selected), changed);
    }

    std::vector<T> m_items;
    std::optional<T> m_selected;
    std::function<QString(const T&)> m_itemLabel;
    std::function<void(std::optional<T>)> m_onChanged;
    std::function<QWidget*(const T&)> m_itemBuilder;
};
