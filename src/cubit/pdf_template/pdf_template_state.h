/*
 * Holds what the settings screen observes: one record and one change flag per kind, wrapped in a
 * variant of states. Both containers are vectors searched from the front, so insertion order
 * survives and a lookup costs one pass over a few entries. The loaded and updating states carry
 * the same three values, while the error state carries only its message and kind. A
 * default-constructed PdfTemplateState is PdfTemplateInitial, the variant's first alternative.
 */
#pragma once

#include "models/pdf/pdf_template_models.h"

#include <QString>

#include <optional>
#include <utility>
#include <variant>
#include <vector>

// Kind id -> settings record, in insertion order (the "first" record is the first inserted).
class TemplateSettingsMap {
public:
    using Entry = std::pair<QString, PdfTemplateSettingsData>;

    // The pointer refers into the vector: a later set() that appends may reallocate and leave it
    // dangling, so copy the record if it must outlive a change.
    const PdfTemplateSettingsData* find(const QString& id) const
    {
        for (const auto& e : m_entries)
            if (e.first == id)
                return &e.second;
        return nullptr;
    }
    bool contains(const QString& id) const { return find(id) != nullptr; }
    // Replaces the record in its place, or appends it.
    void set(const QString& id, PdfTemplateSettingsData value)
    {
        // Replacing in place keeps ids unique and positions stable. After inserting A and B,
        // setting A again leaves A as first(); erasing and appending would make it B.
        for (auto& e : m_entries)
            if (e.first == id) {
                e.second = std::move(value);
                return;
            }
        m_entries.emplace_back(id, std::move(value));
    }
    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    const PdfTemplateSettingsData* first() const { return m_entries.empty() ? nullptr : &m_entries.front().second; }
    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }
    std::vector<Entry>::iterator begin() { return m_entries.begin(); }
    std::vector<Entry>::iterator end() { return m_entries.end(); }

    // Compares the vectors, so order counts: equal records inserted in another order make unequal
    // maps.
    bool operator==(const TemplateSettingsMap&) const = default;

private:
    std::vector<Entry> m_entries;
};

// Kind id -> whether that kind differs from what is stored.
class TemplateChangeMap {
public:
    // An id without an entry reads as unchanged, so callers need not fill in every kind
    // beforehand.
    bool value(const QString& id) const
    {
        for (const auto& e : m_entries)
            if (e.first == id)
                return e.second;
        return false;
    }
    void set(const QString& id, bool changed)
    {
        for (auto& e : m_entries)
            if (e.first == id) {
                e.second = changed;
                return;
            }
        m_entries.emplace_back(id, changed);
    }
    bool anyChanged() const
    {
        for (const auto& e : m_entries)
            if (e.second)
                return true;
        return false;
    }
    std::vector<std::pair<QString, bool>>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<std::pair<QString, bool>>::const_iterator end() const { return m_entries.end(); }
    bool operator==(const TemplateChangeMap&) const = default;

private:
    std::vector<std::pair<QString, bool>> m_entries;
};

struct PdfTemplateInitial {
    bool operator==(const PdfTemplateInitial&) const = default;
};
struct PdfTemplateLoading {
    bool operator==(const PdfTemplateLoading&) const = default;
};
struct PdfTemplateSettingsLoaded {
    TemplateSettingsMap templateSettings;
    std::optional<QString> selectedTemplateId;
    TemplateChangeMap hasChanges;

    // An omitted argument keeps the current value (the selection cannot be cleared by a copy).
    PdfTemplateSettingsLoaded copyWith(std::optional<TemplateSettingsMap> settings = std::nullopt,
                                       std::optional<QString> selected = std::nullopt,
                                       std::optional<TemplateChangeMap> changes = std::nullopt) const
    {
        // The arguments are taken by value, so they can be moved into the copy while this state
        // stays as it was.
        PdfTemplateSettingsLoaded s = *this;
        if (settings)
            s.templateSettings = std::move(*settings);
        if (selected)
            s.selectedTemplateId = std::move(selected);
        if (changes)
            s.hasChanges = std::move(*changes);
        return s;
    }
    bool operator==(const PdfTemplateSettingsLoaded&) const = default;
};
// A type of its own despite the equal fields: std::get_if for PdfTemplateSettingsLoaded yields
// null while this state is current.
struct PdfTemplateSettingsUpdating {
    TemplateSettingsMap templateSettings;
    std::optional<QString> selectedTemplateId;
    TemplateChangeMap hasChanges;
    bool operator==(const PdfTemplateSettingsUpdating&) const = default;
};
struct PdfTemplateError {
    QString message;
    std::optional<QString> templateId; // the kind of a failed save
    bool operator==(const PdfTemplateError&) const = default;
};

using PdfTemplateState =
    std::variant<PdfTemplateInitial, PdfTemplateLoading, PdfTemplateSettingsLoaded, PdfTemplateSettingsUpdating, PdfTemplateError>;
