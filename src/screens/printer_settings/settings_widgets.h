#pragma once

#include "widgets/empty_state_message.h"

#include <QFrame>
#include <QStackedWidget>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

class QCheckBox;
class QLayout;
class QMargins;
class QLabel;
class QVBoxLayout;

// A bordered box with an icon and a title above its rows.
class SettingSection : public QFrame {
    Q_OBJECT
public:
    SettingSection(const QString& icon, const QString& title, QWidget* parent = nullptr);
    SettingSection(const QPixmap& icon, const QString& title, QWidget* parent = nullptr);
    QVBoxLayout* rows() const { return m_rows; }

private:
    void build(QLabel* icon, const QString& title);
    QVBoxLayout* m_rows = nullptr;
};

// The default-printer card: a radio mark and its label; tapping anywhere chooses it.
class PrinterChoiceCard : public QFrame {
    Q_OBJECT
public:
    PrinterChoiceCard(const QString& label, QString value, std::function<void(const QString&)> onChosen,
                      QWidget* parent = nullptr);
    void setChosenValue(const QString& chosen);
    bool isChosen() const { return m_chosen; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_value;
    std::function<void(const QString&)> m_onChosen;
    QLabel* m_mark;
    QLabel* m_label;
    bool m_chosen = false;
};

// A rounded box in `background` with a 1 px `border`, holding `layout` with the given inner margins.
QFrame* tintedBox(const QString& objectName, const QString& background, const QString& border, QLayout* layout,
                  const QMargins& margins);

// A white card with rounded corners holding a tab's content.
QFrame* settingsCard(QWidget* parent = nullptr);

class AppDropdown;
class CommonTextField;
class QPushButton;
class QTimer;

// Pieces shared by the two printer tabs and their per-kind panels.
namespace printer_settings {

// The section title of a tab (14 px semi-bold).
QLabel* titleLabel(const QString& text);
// A session preference; none when it is missing or cannot be read (logged).
std::optional<QString> readPreference(std::optional<QString> (*getter)());
// Stores a session preference and shows `successText`; a failure is shown instead.
void storePreference(void (*setter)(const QString&), const QString& value, const QString& successText);
// The default-printer card of a tab: choosing it stores `value` as the default printer kind and
// then tells `onChosen`.
PrinterChoiceCard* defaultPrinterCard(const QString& label, const QString& value, std::function<void(const QString&)> onChosen);
// A pick list of a session preference: shows the stored value (`fallback` when none), stores a
// choice at once and confirms it with `successText`.
AppDropdown* preferencePicker(const QString& objectName, const QString& label, std::optional<QString> (*getter)(),
                              void (*setter)(const QString&), const QString& fallback,
                              std::vector<std::pair<QString, QString>> options, const QString& successText);
// A title over a pick list, `width` wide (the page size pickers).
QWidget* titledPicker(const QString& title, AppDropdown* picker, int width);
// A 500 ms single-shot timer that runs `onFire`.
QTimer* debounceTimer(QObject* owner, std::function<void()> onFire);
// A check box row of a settings section ("&" shown as it is).
QCheckBox* settingCheckBox(const QString& label, const QString& objectName);
// A multi-line text field whose typing restarts `debounce`.
CommonTextField* settingTextField(const QString& label, const QString& objectName, int lines, QTimer* debounce);
// The "Save Settings" button under a kind's sections (150 wide, at the right of its row).
QPushButton* saveSettingsButton(const QString& objectName, QVBoxLayout* into);

// What a document kind's settings panel of either tab holds: the panel, its check boxes by
// setting key, its "Save Settings" button and whether the stored record has filled it.
struct TemplateKindPanel {
    QWidget* widget = nullptr;
    std::map<QString, QCheckBox*> boxes; // by setting key
    QPushButton* save = nullptr;
    bool filled = false;

    // Makes the panel's widget, named `objectName`, and returns its column (sections 12 apart).
    QVBoxLayout* start(const QString& objectName);
};

// Adds the check box of a setting key to a section's rows: (rows, label, key).
using SettingBoxAdder = std::function<void(QVBoxLayout*, const QString&, const QString&)>;
// The header settings every template has (company logo, address and contact info), added by `box`.
SettingSection* templateHeaderSection(const SettingBoxAdder& box);
// The footer settings only a sale bill has: its bank QR code and the party's previous balance.
void addSaleBillBalanceBoxes(QVBoxLayout* rows, const SettingBoxAdder& box);

// The pages of a tab's template settings in `pages`: 0 `loading`, 1 the error (returned), 2 "no
// templates", 3 `content`.
EmptyStateMessage* addTemplateStatePages(QStackedWidget* pages, QWidget* loading, QWidget* content);
// Turns `pages` (as addTemplateStatePages made them) to the page of `state` and returns the
// loaded settings; null while loading, after an error (its text on `error`) or with none loaded.
// The caller shows the loaded settings and the content page.
template <class Loading, class Error, class Loaded, class State>
const Loaded* showTemplateState(const State& state, QStackedWidget* pages, EmptyStateMessage* error)
{
    if (std::holds_alternative<Loading>(state)) {
        pages->setCurrentIndex(0);
        return nullptr;
    }
    if (const auto* e = std::get_if<Error>(&state)) {
        error->setSubtitle(e->message);
        pages->setCurrentIndex(1);
        return nullptr;
    }
    const auto* loaded = std::get_if<Loaded>(&state);
    if (!loaded)
        pages->setCurrentIndex(2);
    return loaded;
}

} // namespace printer_settings
