#pragma once

#include <QPointer>
#include <QWidget>

class DesktopMenu;
class ElidedLabel;
#include "widgets/layouts/desktop/company_switcher_popup.h"

// The dark left column of the desktop screens: the current company's name on top (a tap opens
// the company switcher) and the grouped menu below it with the screen's entry highlighted.
class DesktopSidebar : public QWidget {
    Q_OBJECT
public:
    explicit DesktopSidebar(int selectedIndex, QWidget* parent = nullptr);

    QString companyNameText() const;
    DesktopMenu* menu() const { return m_menu; }
    CompanySwitcherPopup* switcher() const { return m_switcher; }
    bool isSwitcherOpen() const { return m_switcher != nullptr; }

    void showCompanyMenu();
    void hideCompanyMenu();
    // Shows the session's company name again (after a company was edited).
    void reloadCompanyName();
    // Replaces the current page by "/dashboard".
    static void dashboardNavigate(QWidget* context);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void loadCompanyName();

    QWidget* m_header;
    ElidedLabel* m_name;
    DesktopMenu* m_menu;
    QPointer<CompanySwitcherPopup> m_switcher;
};
