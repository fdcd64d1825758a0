#pragma once

#include <QListWidget>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

// The light pick list of the line grid's item, unit and tax cells: a bare line edit whose list of
// options drops down while it has the focus. Down, Up, Enter and Escape drive the list; typing
// filters it (or asks the owner to search); leaving the field keeps only text that names an option,
// or any text as the name of a new entry where that is allowed. Many hundreds of these stay cheap.
class GridPickCell : public QWidget {
    Q_OBJECT
public:
    struct Config {
        QString hintText;
        bool filterLocally = true;
        bool allowNewItem = false;
        QString addNewText;
        std::function<void()> onAddNew;
        std::function<void(const QString&)> onSearchChanged;
        // Told the chosen option's position in the labels (or -1 when the field was cleared).
        std::function<void(int index)> onChosen;
        // Asked about text that names no option when the field is left (`submitted` false) or
        // Enter is pressed on it (true): true when the owner took it (and set the selection
        // itself). Text nobody takes does not stay: the field shows its selection again, or
        // nothing when it has none.
        std::function<bool(const QString& text, bool submitted)> onUnmatchedText;
        // The content of an option's row in the open list (the option's position), optional.
        std::function<QWidget*(int index)> rowBuilder;
    };

    explicit GridPickCell(Config config, QWidget* parent = nullptr);
    ~GridPickCell() override;

    QLineEdit* lineEdit() const { return m_edit; }
    void setLabels(QStringList labels);
    // The shown selection (none shows the typed text, or the initial text).
    void setSelectedIndex(int index);
    int selectedIndex() const { return m_selected; }
    void setInitialText(const QString& text);
    QString currentText() const;
    bool isOpen() const { return m_list != nullptr; }
    QStringList shownLabels() const;
    void setAddNew(QString text, std::function<void()> onAddNew);
    void openDropdown();
    void closeDropdown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void filter(const QString& text);
    void rebuildList();
    void placeList(int rowHeight);
    void choose(int shownRow);
    void leave();
    int rowCount() const;
    void showSelectionText();

    Config m_c;
    QLineEdit* m_edit;
    QStringList m_labels;
    std::vector<int> m_shown;
    int m_selected = -1;
    int m_highlight = -1;
    QString m_initialText;
    QPointer<QListWidget> m_list;
    bool m_setting = false;
};
