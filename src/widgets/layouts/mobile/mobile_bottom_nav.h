#pragma once

#include <QWidget>

#include <functional>

class AppMenu;

// The bottom menu of the phone's main pages: a 1-wide top border over the AppMenu.
class MobileBottomNav : public QWidget {
    Q_OBJECT
public:
    explicit MobileBottomNav(int currentIndex, std::function<void(int)> onTap = {}, QWidget* parent = nullptr);

    AppMenu* menu() const { return m_menu; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppMenu* m_menu;
};
