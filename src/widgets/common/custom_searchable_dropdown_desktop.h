#pragma once

#include "widgets/common/searchable_dropdown_of.h"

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
    struct Config : searchable_dropdown::Config {
        QString errorText;
        // Told the typed text the field dropped on leaving because it names no option.
        std::function<void(const QString&)> onTypedTextDropped;
    };

    // The caller repeating its selection leaves the field as it is.
    static constexpr bool kRedrawsRepeatedSelection = false;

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
    // The selected option's label and its position in the options (-1 when none equals it). The
    // field follows a label that differs from the last one, whoever changed it; a position alone
    // (the choice in another place of a searched list) while the field is being typed in does not.
    void setSelection(std::optional<QString> label, int itemIndex, bool callerChanged);
    const std::optional<QString>& selectedLabel() const { return m_selectedLabel; }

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
    // The widgets around the field while the list is open: the list follows the field when one of
    // them moves (a page scrolled, the keyboard raising it).
    std::vector<QPointer<QWidget>> m_watchedAround;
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
class CustomSearchableDropdownDesktop : public SearchableDropdownOf<SearchableDropdownCore, T> {
public:
    using SearchableDropdownOf<SearchableDropdownCore, T>::SearchableDropdownOf;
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
