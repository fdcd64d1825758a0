#pragma once

#include "widgets/common/searchable_dropdown_of.h"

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

    struct Config : searchable_dropdown::Config {
        std::function<void()> onLoadMore;
        bool focusNextOnSelect = false;
        QIcon prefixIcon;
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

    // The caller repeating its selection redraws a closed field from it.
    static constexpr bool kRedrawsRepeatedSelection = true;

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
    // A new list of options; while open it is shown after the next frame.
    void setOptionLabels(QStringList labels);
    // The selected option's label and position; `callerChanged` when the caller picked another
    // option (the list then closes and lets the focus go), false when it only repeats it.
    void setSelection(std::optional<QString> label, int itemIndex, bool callerChanged);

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
class CustomSearchableDropdownMobile : public SearchableDropdownOf<SearchableDropdownMobileCore, T> {
public:
    using SearchableDropdownOf<SearchableDropdownMobileCore, T>::SearchableDropdownOf;
};
