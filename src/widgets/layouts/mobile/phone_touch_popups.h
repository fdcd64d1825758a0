#pragma once

#include <QObject>

// In the phone layout every pop-up list row is a finger's target: the rows of pop-up menus and of
// drop-down lists are 48 px high or more. Installed once for the program by the first phone page;
// nothing changes in the desktop layout.
class PhoneTouchPopups : public QObject {
public:
    static void ensureInstalled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PhoneTouchPopups() = default;
};
