#pragma once

#include "models/prefix_settings_model.h"
#include "models/stored_codes.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PrefixSettingsCubit;
class QComboBox;
class QLineEdit;
class QProgressBar;

// The document-number field with the number-series (prefix) pick list inside its left end: "NONE",
// the series of one document kind, and "+ Add New", which asks for a new prefix. Stores nothing:
// the owner is told the choice and the new prefix text.
class PrefixTextField : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString label;
        QString hint;
        // The kind of series listed (the series' type).
        qint64 prefixType = code(ModuleType::saleBill);
        std::optional<QString> selectedPrefixId;
        std::function<void(const QString&)> onPrefixChanged;
        std::function<void(const QString&)> onPrefixTextChanged;
        std::function<void(const QString&)> onAddPrefix;
    };
    struct Entry {
        std::optional<QString> value; // none for "+ Add New"
        QString text;
    };

    // `edit` is the owner's number field; it is shown inside this control and never deleted by it.
    PrefixTextField(Options options, QLineEdit* edit, QWidget* parent = nullptr, std::unique_ptr<PrefixSettingsCubit> cubit = {});
    ~PrefixTextField() override;

    void setSelectedPrefixId(std::optional<QString> id);
    void setPrefixType(qint64 type);
    const std::vector<Entry>& entries() const { return m_entries; }
    const std::optional<QString>& selectedPrefix() const { return m_selected; }
    bool isLoading() const { return m_loading; }
    QComboBox* comboBox() const { return m_combo; }
    // The outer height of the framed box holding the series choice and the number.
    void setBoxHeight(int height);
    // Chooses the entry at `index` as the user would.
    void choose(int index);
    // The text a blank-trimmed "Add" would hand on; none for a blank text.
    static std::optional<QString> acceptedPrefix(const QString& typed);

private:
    QCoro::Task<void> loadPrefixSettings();
    void updateDropdownItems();
    void showEntries();
    void showAddPrefixDialog();

    Options m_o;
    QLineEdit* m_edit;
    std::unique_ptr<PrefixSettingsCubit> m_cubit;
    std::vector<PrefixSettingsModel> m_settings;
    std::vector<Entry> m_entries;
    std::optional<QString> m_selected;
    bool m_loading = false;
    QWidget* m_prefixHost;
    QComboBox* m_combo;
    QProgressBar* m_busy;
    bool m_showing = false;
};
