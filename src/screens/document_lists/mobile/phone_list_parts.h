#pragma once

#include "cubit/document_list/document_list_controller.h"
#include "screens/document_lists/document_list_menus.h"

#include <QFrame>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DocumentListFlows;
class PhoneCard;
class PhoneFilterButton;
class PullToRefresh;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

class QVBoxLayout;
class SearchField;

// A small grey label over a bold value, left or right aligned.
QWidget* phoneLabelOverValue(const QString& label, const QString& value, const QColor& valueColor, bool right, int valueSize,
                             QWidget* parent, const QString& valueObjectName = {});
// A rounded pill of `text` in `color` on the same colour at 10 %.
QLabel* phoneStatusPill(const QString& text, const QColor& color, QWidget* parent);
// An icon button of a card (share, print, the dots of the menu), a 48 x 48 touch target.
QToolButton* phoneCardButton(DocIcon icon, const QColor& color, const QString& objectName, QWidget* parent);
// The row holding a phone list's search bar, its box lined up with the cards' left edge.
QWidget* phoneSearchRow(SearchField* search, QWidget* parent);
// The search field of a phone list with a filter button at its end: typing filters the
// controller's list, the button calls `onFilter`, and `onAdd` (when set) shows the add button.
struct PhoneListSearch {
    SearchField* search;
    PhoneFilterButton* filter;
};
PhoneListSearch phoneListSearch(DocumentListController* controller, const QString& hint, std::function<void()> onFilter,
                                std::function<void()> onAdd, const QString& objectName, QWidget* parent);

// The top of a phone document list page: its controller ready (the PDF service installed, pages
// appended as the list scrolls, the first asked for), the page's flows, and the page's column,
// edge to edge, with the search row at its top. `canCreate`, asked once the controller has
// started, says whether the search bar offers the add button that creates a document.
struct PhoneListPage {
    std::unique_ptr<DocumentListFlows> flows;
    QVBoxLayout* column;
    PhoneListSearch bar;
};
PhoneListPage startPhoneListPage(QWidget* page, DocumentListController* controller, const QString& hint, std::function<void()> onFilter,
                                 const std::function<bool()>& canCreate, const QString& searchName);

// The column of a document card, its top and right edges narrow for the header's buttons.
QVBoxLayout* phoneCardColumn(PhoneCard* card);
// The header of a document card: the title (the subtitle under it when given, `badge`
// between them when given), then the share, print and menu buttons. The buttons and a chosen
// menu entry go to `onAction` with their key; `entries` makes the menu as it opens.
QHBoxLayout* phoneCardHead(PhoneCard* card, const QString& title, const std::optional<QString>& subtitle, QWidget* badge,
                           std::function<void(QString key)> onAction, std::function<std::vector<DocumentAction>()> entries);
// A row of a document card: `left` at its start, `right` at its end.
QHBoxLayout* phoneCardPair(QWidget* left, QWidget* right);

// The filter button of a search bar, with the check-circle badge while a filter is active.
class PhoneFilterButton : public QToolButton {
    Q_OBJECT
public:
    explicit PhoneFilterButton(QWidget* parent = nullptr);
    void setActive(bool active);
    bool isActive() const { return m_active; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_active = false;
};

// A raised white card with rounded corners that reports a tap outside its buttons.
class PhoneCard : public QFrame {
    Q_OBJECT
public:
    explicit PhoneCard(QWidget* parent = nullptr);
    void setConflict(bool conflict);

signals:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The body of a phone document list: a spinner while the first page loads, the failure with
// "Retry", the empty message, or the cards with a spinner row under them while a further page
// loads. Scrolling within 200 pixels of the end asks for the next page; pulling the cards down
// from the top reloads the first page with the same filters. Cards are made by the
// screen's `makeCard` for each row; a page appended to the rows shown only adds its cards.
class PhoneDocumentList : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        QString failureTitle; // above the message, may be empty
        QString emptyTitle;
        QString emptySubtitle;
        DocIcon emptyIcon = DocIcon::description;
    };
    PhoneDocumentList(DocumentListController* controller, std::function<QWidget*(const DocumentListRow&)> makeCard,
                      QWidget* parent = nullptr);
    void setTexts(Texts texts);
    // Draws the controller's current view.
    void render();
    QScrollArea* scrollArea() const { return m_scroll; }
    PullToRefresh* pullToRefresh() const { return m_pull; }
    int cardCount() const { return int(m_cards.size()); }
    QWidget* card(int i) const { return m_cards.at(std::size_t(i)); }
    // What is shown: "loading", "failure", "empty", "rows" or "" (nothing yet).
    QString shownPart() const;
    // Scrolls to the end (as a finger would), which may ask for the next page.
    void scrollToEnd();

private:
    void onScrolled();

    DocumentListController* m_controller;
    std::function<QWidget*(const DocumentListRow&)> m_makeCard;
    Texts m_texts;
    QStackedWidget* m_stack;
    QWidget* m_loading;
    QWidget* m_failure;
    QLabel* m_failureTitle;
    QLabel* m_failureText;
    QPushButton* m_retry;
    QWidget* m_emptyHolder;
    QLabel* m_emptyIcon;
    QLabel* m_emptyTitle;
    QLabel* m_emptySubtitle;
    QScrollArea* m_scroll;
    QVBoxLayout* m_cardColumn;
    QWidget* m_moreSpinner;
    QWidget* m_nothing;
    std::vector<QWidget*> m_cards;
    std::vector<QString> m_cardIds;
    bool m_awaitingRange = false;
    PullToRefresh* m_pull;
};

// The bar under a phone list: two label-over-value pairs at its two ends.
class PhoneSummaryBar : public QFrame {
    Q_OBJECT
public:
    explicit PhoneSummaryBar(QWidget* parent = nullptr);
    void setItems(const QString& leftLabel, const QString& leftValue, const QColor& leftColor, const QString& rightLabel,
                  const QString& rightValue, const QColor& rightColor);
    QString leftValue() const;
    QString rightValue() const;
    // Shows the bar once the controller's first page is loaded (hides it before); true when shown.
    bool showWhenLoaded(const DocumentListController& controller);

private:
    QLabel* m_leftLabel;
    QLabel* m_leftValue;
    QLabel* m_rightLabel;
    QLabel* m_rightValue;
};
