#pragma once

#include "widgets/common/searchable_dropdown_rules.h"

#include <QIcon>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;

// The touch pick list of the phone layout, without its option type (options are known by their
// position and label; CustomSearchableDropdownMobile<T> puts the type on top). Its list opens
// below or above the field, wherever there is room once the on-screen keyboard is taken off; it
// has no keyboard navigation. The keyboard's submit key takes an exact match (ignoring case) or
// empties the field with "Please select a valid option from the list."; leaving the field keeps
// only text that names an option (or, with free typing allowed, a new entry's name). The list
// can ask for more options when scrolled to its end, and a choice can move the focus on.
class SearchableDropdownMobileCore : public QWidget {
    Q_OBJECT
public:
    static inline const QString kInvalidChoice = QStringLiteral("Please select a valid option from the list.");
    static constexpr int kRowHeight = 48;

    struct Config {
        QString labelText;
        QString hintText;
        bool filterLocally = true;
        bool enabled = true;
        bool allowNewItem = false;
        QString initialText;
        std::function<void()> onAddNew;
        QString addNewText = QStringLiteral("Add New");
        std::function<void(const QString&)> onSearchChanged;
        std::function<void()> onLoadMore;
        bool focusNextOnSelect = false;
        QIcon prefixIcon;
        std::function<QWidget*(int itemIndex)> itemBuilder;
    };

    // Where the list goes: below or above the field, its wanted height and its height limit.
    struct Placement {
        bool above = false;
        int height = 0;
        int maxHeight = 0;
        bool operator==(const Placement&) const = default;
    };
    // The placement for a field `controlHeight` high whose top is at `top` in a window
    // `screenHeight` high (the keyboard already taken off), with `rows` rows to show.
    static Placement placementFor(int screenHeight, int top, int controlHeight, int rows);

    explicit SearchableDropdownMobileCore(Config config, QWidget* parent = nullptr);
    ~SearchableDropdownMobileCore() override;

    QLineEdit* lineEdit() const { return m_edit; }
    QListWidget* listWidget() const { return m_list; }
    QWidget* panel() const { return m_panel.data(); }
    bool isOpen() const { return m_open; }
    QString errorMessage() const { return m_error; }
    // The placement computed when the list last opened.
    Placement placement() const { return m_placement; }
    QStringList shownLabels() const;

    QString currentText() const;
    // What the user had typed when the add-new row was last taken: the field's text, unless it
    // was the selected option's label (then empty).
    const QString& typedTextAtAddNew() const { return m_typedAtAddNew; }
    bool hasNewItemToCreate() const;
    std::optional<QString> getNewItemText() const;

    void openDropdown();
    void closeDropdown();
    // The submit key with the field's text.
    void submit();

protected:
    virtual void optionChosen(int itemIndex) = 0;
    void setOptionLabels(QStringList labels, bool newList);
    void setSelection(std::optional<QString> label, int itemIndex, bool changed);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onTextEdited(const QString& text);
    void onFocusChanged(bool gained);
    void applyFilter(const QString& text);
    void rebuildRows();
    void selectRow(int row);
    void validateAndClearIfInvalid();
    void setErrorMessage(const QString& message);
    void setFieldText(const QString& text);
    void moveFocusOn();
    void layoutPanel();

    Config m_c;
    QStringList m_labels;
    std::vector<int> m_shown;
    std::optional<QString> m_selectedLabel;
    QString m_typedAtAddNew;
    int m_selectedIndex = -1;
    QString m_error;
    QLabel* m_caption;
    QLineEdit* m_edit;
    QLabel* m_errorLabel;
    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_catcher;
    QListWidget* m_list = nullptr;
    QTimer m_scrollEnd;
    Placement m_placement;
    bool m_open = false;
    bool m_selecting = false;
    bool m_goingAway = false;
    bool m_settingText = false;
};

// The mobile pick list over options of type T (compared with T's ==).
template <typename T>
class CustomSearchableDropdownMobile : public SearchableDropdownMobileCore {
public:
    struct Options {
        std::vector<T> items;
        std::optional<T> selectedItem;
        std::function<QString(const T&)> itemLabel;
        std::function<void(std::optional<T>)> onChanged;
        std::function<QWidget*(const T&)> itemBuilder;
        Config config;
    };

    explicit CustomSearchableDropdownMobile(Options o, QWidget* parent = nullptr)
        : SearchableDropdownMobileCore(withBuilder(o), parent)
        , m_items(std::move(o.items))
        , m_selected(std::move(o.selectedItem))
        , m_itemLabel(std::move(o.itemLabel))
        , m_onChanged(std::move(o.onChanged))
        , m_itemBuilder(std::move(o.itemBuilder))
    {
        pushLabels(true);
        pushSelection(false);
    }

    void setItems(std::vector<T> items)
    {
        m_items = std::move(items);
        pushLabels(true);
        pushSelection(false);
    }
    void setSelectedItem(std::optional<T> item)
    {
        const bool changed = !(item == m_selected);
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
    Config withBuilder(Options& o)
    {
        Config c = o.config;
        if (o.itemBuilder) {
            c.itemBuilder = [this](int i) -> QWidget* {
                return m_itemBuilder && i >= 0 && i < int(m_items.size()) ? m_itemBuilder(m_items[size_t(i)]) : nullptr;
            };
        }
        return c;
    }
    void pushLabels(bool newList) { setOptionLabels(searchable_dropdown::labelsOf(m_items, m_itemLabel), newList); }
    void pushSelection(bool changed)
    {
        if (!m_selected) {
            setSelection(std::nullopt, -1, changed);
            return;
        }
        setSelection(m_itemLabel(*m_selected), searchable_dropdown::indexOf(m_items, *m_selected), changed);
    }

    std::vector<T> m_items;
    std::optional<T> m_selected;
    std::function<QString(const T&)> m_itemLabel;
    std::function<void(std::optional<T>)> m_onChanged;
    std::function<QWidget*(const T&)> m_itemBuilder;
};
