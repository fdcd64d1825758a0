#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;

// A row of text tabs with an underline under the selected one. A tap reports its index (also for
// the selected tab); the caller changes the selection.
class TabSwitcher : public QWidget {
    Q_OBJECT
public:
    TabSwitcher(const QStringList& tabs, int selectedIndex, std::function<void(int)> onTabSelected,
                QWidget* parent = nullptr);

    void setSelectedIndex(int index);
    int selectedIndex() const { return m_selected; }
    QPushButton* tab(int index) const { return m_tabs.at(std::size_t(index)); }
    // Whether the tab at `index` is drawn as selected.
    bool isHighlighted(int index) const;

private:
    void restyle();

    std::vector<QPushButton*> m_tabs;
    int m_selected;
};
