#pragma once

#include "db/database_engine.h"
#include "screens/parties/party_list_core.h"

#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QStackedWidget;
class TabSwitcher;

// The receivable, payable and net figures under a party list, kept at the company's live figures.
class PartyFiguresStrip : public QWidget {
    Q_OBJECT
public:
    // `style` is the strip's own style sheet rule body.
    PartyFiguresStrip(PartyListCore& core, const QString& style, const QMargins& margins, QWidget* parent = nullptr);

private:
    QLabel* m_toReceive;
    QLabel* m_toPay;
    QLabel* m_net;
};

// The "/parties" page of either layout: the customer and supplier tabs the user may see, with
// their live counts, over one list screen each (the access-denied page when neither is allowed).
class PartyTabsView : public QWidget {
    Q_OBJECT
public:
    // How a layout draws its tab strip.
    struct Look {
        QMargins stripMargins;
        bool fillWidth = false;   // the tabs share the strip's width (else they stand at its left)
        int tabMinimumHeight = 0; // touch-sized tabs when set
        QString stripName;        // the strip's object name and white background when set
    };
    PartyTabsView(std::optional<int> menuIndex, const Look& look, std::function<QWidget*(qint64, QWidget*)> makeScreen,
                  QWidget* parent = nullptr);

    int selectedTab() const { return m_selected; }
    void selectTab(int index);

protected:
    QWidget* screenAt(int index) const;

private:
    std::vector<qint64> m_types;
    std::vector<QWidget*> m_screens;
    std::vector<db::WatchSubscription> m_counts;
    TabSwitcher* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    int m_selected = 0;
};
