#pragma once

#include <QObject>

// In the phone layout every target is a finger's: each button, field and pick box is 48 x 48 px or
// more, and the rows of pop-up menus and of drop-down lists are 48 px high or more. Installed once
// for the program by the first phone page; nothing changes in the desktop layout.
class PhoneTouchPopups : public QObject {
public:
    static void ensureInstalled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PhoneTouchPopups() = default;
};
