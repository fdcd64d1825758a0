#pragma once

#include "routes/navigator.h"

#include <QWidget>

class InternalPageAppBar;
class MobileAppBar;
class MobileBottomNav;
class QLineEdit;
class QScrollArea;

// A page of the phone layout around a screen's content: either a main page (the company top
// bar, the content, the bottom menu with the page's entry marked) or an inner page (the dark bar
// with back arrow and title over the content). Content wider than the window scrolls sideways
// (and follows a finger); the page itself never exceeds the window's width. Escape and the Back
// key step back (an inner page with nothing below gives way to the dashboard). A page whose
// content guards its leaving (unsaved input) is asked through the page.
class MobilePage : public QWidget, public PageLeaveGuard {
    Q_OBJECT
public:
    // A main page: `menuIndex` is the bottom-menu entry to mark.
    static MobilePage* mainPage(int menuIndex, QWidget* content);
    // An inner page titled `title`.
    static MobilePage* innerPage(const QString& title, QWidget* content);

    QWidget* content() const { return m_content; }
    QScrollArea* scrollArea() const { return m_scroll; }
    MobileAppBar* appBar() const { return m_appBar; }
    MobileBottomNav* bottomNav() const { return m_bottomNav; }
    InternalPageAppBar* innerBar() const { return m_innerBar; }
    bool isMainPage() const { return m_bottomNav != nullptr; }

    QCoro::Task<bool> onWillPop() override;

    // Puts the keyboard focus in `target`, the field a user of `screen` types into first, unless
    // the user got there first (a field of `screen` has the focus: a tap or a typed code while it
    // opened) or a sheet stands over it.
    static void focusOpeningField(QWidget* screen, QLineEdit* target);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    explicit MobilePage(QWidget* content);

    QWidget* m_content;
    QScrollArea* m_scroll = nullptr;
    MobileAppBar* m_appBar = nullptr;
    MobileBottomNav* m_bottomNav = nullptr;
    InternalPageAppBar* m_innerBar = nullptr;
};
