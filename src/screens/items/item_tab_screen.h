#pragma once

#include <QWidget>

class QStackedWidget;
class TabSwitcher;

// The "/items" page body: the tabs Items, Categories and Units that the user may view, each built
// once and kept alive while the user switches between them.
class ItemTabContent : public QWidget {
    Q_OBJECT
public:
    explicit ItemTabContent(QWidget* parent = nullptr);
    QStringList tabLabels() const { return m_labels; }
    void selectTab(int index);
    int selectedIndex() const { return m_selected; }

private:
    // Only the shown tab counts for the stack's size.
    void fitToShownTab();
    void build();

    QStringList m_labels;
    int m_selected = 0;
    TabSwitcher* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
};
