#pragma once

#include "widgets/common/searchable_dropdown_rules.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

// The searchable pick list without its option type: options are known by their position in the
// caller's list and by their labels. CustomSearchableDropdownDesktop<T> puts the option type on top.
// The list drops down under the field when it gains the focus or is clicked; Down, Up, Enter and
// Escape drive it while open; leaving the field keeps only text that names an option (or, with
// free typing allowed, any text as the name of a new entry).
class SearchableDropdownCore : public QWidget {
    Q_OBJECT
public:
    struct Config {
        QString labelText;
        QString hintText;
        QString errorText;
        bool filterLocally = true;
        bool enabled = true;
        bool allowNewItem = false;
        QString initialText;
        std::function<void()> onAddNew;
        QString addNewText = QStringLiteral("Add New");
        std::function<void(const QString&)> onSearchChanged;
        // Told the typed text the field dropped on leaving because it names no option.
        std::function<void(const QString&)> onTypedTextDropped;
        // Builds the content of an option's row (the caller's position of the option).
        std::function<QWidget*(int itemIndex)> itemBuilder;
    };

    explicit SearchableDropdownCore(Config config, QWidget* parent = nullptr);
    ~SearchableDropdownCore() override;

    QLineEdit* lineEdit() const { return m_edit; }
    QListWidget* listWidget() const { return m_list; }
    bool isOpen() const { return m_open; }
    int highlightedRow() const { return m_highlight; }
    // Rows of the open list: the add-new row (when given) and the shown options.
    int rowCount() const;
    // Labels of the shown options, in order.
    QStringList shownLabels() const;

    QString currentText() const;
    // What the user had typed when the add-new row was last taken: the field's text, unless it
    // was the selected option's label (then empty).
    const QString& typedTextAtAddNew() const { return m_typedAtAddNew; }
    bool hasNewItemToCreate() const;
    std::optional<QString> getNewItemText() const;

    void setEnabledState(bool enabled);
    void setErrorText(const QString& text);
    void setInitialText(const QString& text);
    void openDropdown();
    void closeDropdown();
    // Names the option that typed text stands for when it is no option's label (its position in
    // the options, or -1): a rate typed instead of a tax group's name, say.
    void setFreeTextMatch(std::function<int(const QString&)> match) { m_freeTextMatch = std::move(match); }
    // Settles the typed text now, as leaving the field does a moment later: it becomes the option
    // it names, or it goes. False when it went (the field held text that names no option).
    bool settleTypedText();

protected:
    // Told the chosen option's position, or -1 when the control clears the selection.
    virtual void optionChosen(int itemIndex) = 0;

    void setOptionLabels(QStringList labels);
    // The selected option's label and its position in the options (-1 when none equals it).
    void setSelection(std::optional<QString> label, int itemIndex);
    const std::optional<QString>& selectedLabel() const { return m_selectedLabel; }
    void setItemBuilder(std::function<QWidget*(int itemIndex)> builder) { m_c.itemBuilder = std::move(builder); }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateText();
    void onTextEdited(const QString& text);
    void rebuildList();
    void selectShown(int shownIndex);
    void runAddNew(bool deferred);
    void validateAndClearIfInvalid();
    void positionPopup();
    void scrollToRow(int row, bool centre);
    void refreshField();
    int rowHeight() const;
    bool handleKey(int key);

    Config m_c;
    QStringList m_labels;
    std::vector<int> m_shown;
    std::optional<QString> m_selectedLabel;
    int m_selectedIndex = -1;
    QLabel* m_label;
    QLineEdit* m_edit;
    QToolButton* m_arrow;
    QLabel* m_error;
    QPointer<QWidget> m_popup;
    QListWidget* m_list = nullptr;
    // Compared with the watched object only, never called: the viewport reports while the list
    // around it is being destroyed.
    QPointer<QWidget> m_listViewport;
    QTimer m_focusLossTimer;
    bool m_open = false;
    bool m_selecting = false;
    bool m_pointerDown = false;
    bool m_settingText = false;
    int m_highlight = -1;
    mutable int m_rowHeight = 0;
    std::function<int(const QString&)> m_freeTextMatch;
    QString m_typedAtAddNew;
};

// The generic pick list over options of type T (compared with T's ==).
template <typename T>
class CustomSearchableDropdownDesktop : public SearchableDropdownCore {
public:
    struct Options {
        std::vector<T> items;
        std::optional<T> selectedItem;
        std::function<QString(const T&)> itemLabel;
        std::function<void(std::optional<T>)> onChanged;
        std::function<QWidget*(const T&)> itemBuilder;
        Config config;
    };

    explicit CustomSearchableDropdownDesktop(Options o, QWidget* parent = nullptr)
        : SearchableDropdownCore(o.config, parent)
        , m_items(std::move(o.items))
        , m_selected(std::move(o.selectedItem))
        , m_itemLabel(std::move(o.itemLabel))
        , m_onChanged(std::move(o.onChanged))
    {
        if (o.itemBuilder) {
            setItemBuilder([this, build = std::move(o.itemBuilder)](int i) -> QWidget* {
                return i >= 0 && i < int(m_items.size()) ? build(m_items[size_t(i)]) : nullptr;
            });
        }
        pushLabels();
        pushSelection();
    }

    // A new list of options from the caller (a local filter is dropped).
    void setItems(std::vector<T> items)
    {
        m_items = std::move(items);
        pushLabels();
        pushSelection();
    }
    // The caller's selection; the field follows it, also while the list is open.
    void setSelectedItem(std::optional<T> item)
    {
        if (item == m_selected)
            return;
        m_selected = std::move(item);
        pushSelection();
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
    void pushLabels() { setOptionLabels(searchable_dropdown::labelsOf(m_items, m_itemLabel)); }
    void pushSelection()
    {
        if (!m_selected) {
            setSelection(std::nullopt, -1);
            return;
        }
        setSelection(m_itemLabel(*m_selected), searchable_dropdown::indexOf(m_items, *m_selected));
    }

    std::vector<T> m_items;
    std::optional<T> m_selected;
    std::function<QString(const T&)> m_itemLabel;
    std::function<void(std::optional<T>)> m_onChanged;
};

// The short form used by forms: local filtering on, free typing off.
template <typename T>
CustomSearchableDropdownDesktop<T>* makeCustomSearchableDropdown(std::vector<T> items, std::function<QString(const T&)> itemLabel,
                                                                 std::optional<T> selectedItem, QString labelText,
                                                                 std::function<void(std::optional<T>)> onChanged,
                                                                 QWidget* parent = nullptr, bool enabled = true,
                                                                 QString hintText = {}, std::function<void()> onAddNew = {},
                                                                 QString addNewText = QStringLiteral("Add New"))
{
    typename CustomSearchableDropdownDesktop<T>::Options o;
    o.items = std::move(items);
    o.itemLabel = std::move(itemLabel);
    o.selectedItem = std::move(selectedItem);
    o.onChanged = std::move(onChanged);
    o.config.labelText = std::move(labelText);
    o.config.enabled = enabled;
    o.config.hintText = std::move(hintText);
    o.config.onAddNew = std::move(onAddNew);
    o.config.addNewText = std::move(addNewText);
    o.config.filterLocally = true;
    o.config.allowNewItem = false;
    return new CustomSearchableDropdownDesktop<T>(std::move(o), parent);
}
