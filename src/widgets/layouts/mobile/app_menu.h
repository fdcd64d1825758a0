#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QWidget>

#include <functional>
#include <vector>

// One entry of the phone's bottom menu: its icon, localisation key of its label and route; the
// entry with an empty route is the round plus button of the quick-create menu.
struct AppMenuEntry {
    enum class Icon { dashboard, items, add, parties, more };
    Icon icon;
    const char* labelKey; // "" for the plus button
    QString route;
};

// A tappable cell of the bottom menu: the icon over its label, in the primary colour when
// selected. At least 48 x 48.
class NavItem : public QAbstractButton {
    Q_OBJECT
public:
    NavItem(const QIcon& selectedIcon, const QIcon& icon, const QString& label, bool selected, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_selectedIcon;
    QIcon m_icon;
    bool m_selected;
};

// The phone's bottom menu: Dashboard, Items, the round plus button, Parties and More, five cells
// of equal width in a white row 60 high. A tap on an entry replaces the current page by its
// route (with a fade) and then tells `onTap` the index; the plus button opens the quick-create
// menu and tells nobody. No entry is hidden: the screens check their rights themselves.
class AppMenu : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 60;
    static const std::vector<AppMenuEntry>& items();
    // The entry whose route is `route`, or -1.
    static int indexOfRoute(const QString& route);

    AppMenu(int currentIndex, std::function<void(int)> onTap, QWidget* parent = nullptr);

    int currentIndex() const { return m_current; }
    // The cell of `index` (the plus button at 2).
    QAbstractButton* button(int index) const;
    void handleTap(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_current;
    std::function<void(int)> m_onTap;
    std::vector<QAbstractButton*> m_buttons;
};
