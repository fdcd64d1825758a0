#pragma once

#include "cubit/watch_handle.h"
#include "screens/parties/party_list_core.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class TabSwitcher;

// The widgets both party list faces have and what they do alike: the state stack (loading, the
// failure text, the list page, an empty page), the bar with the search box and its filter button,
// the download menu and the add button (for a user who may add).
struct PartyListFrame {
    // How a layout draws its bar.
    struct Look {
        std::optional<QMargins> barMargins;
        int barSpacing = 6;
        int searchHeight = 34;
        int filterIconSize = 18;
        QColor filterIconColor;
        int filterSize = 34;
        bool pointingCursor = true;
        int downloadSize = 36;
        // The face's add button (its size and colours).
        std::function<QPushButton*(QWidget*)> makeAdd;
    };
    enum Page { loadingPage, failurePage, listPage, blankPage };

    QStackedWidget* stack = nullptr;
    QLabel* failure = nullptr;
    QWidget* page = nullptr;
    QLineEdit* search = nullptr;
    QPushButton* filterButton = nullptr;
    QPushButton* addButton = nullptr;

    // The stack under `owner`, filling it.
    void buildStack(QWidget* owner);
    // The bar on `parent` of `face`: typing searches, the filter button runs `onFilter`, the menu
    // exports, the add button runs `onAdd`.
    QHBoxLayout* buildBar(QWidget* face, QWidget* parent, PartyListCore& core, const Look& look, std::function<void()> onFilter,
                          std::function<void()> onAdd);
    // Shows the holder's state; true when it is the list, whose page is then shown. A failure is
    // told in an error toast; `blankOtherwise` shows the empty page for the states that are
    // neither (else the stack stays as it is).
    bool show(const PartyListCore& core, bool blankOtherwise) const;
    // Takes a chosen filter; the search box shows a search it cleared.
    void applyFilter(PartyListCore& core, const PartyFilterResult& result) const;
};

namespace party_list_parts {

// Asks for a filter over `face`; `apply` takes the chosen one while `face` is open.
QCoro::Task<void> askFilter(QWidget* face, qint64 type, PartyFilterResult current, std::function<void(const PartyFilterResult&)> apply);
// Adds a party of `type` where the right allows: `openForm` shows the face's add form and tells
// whether it saved; the list's holder then loads again.
QCoro::Task<void> addParty(QWidget* face, std::shared_ptr<PartyCubit> holder, qint64 type, std::function<QCoro::Task<bool>()> openForm);

} // namespace party_list_parts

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
    std::vector<WatchHandle> m_counts;
    TabSwitcher* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    int m_selected = 0;
};
