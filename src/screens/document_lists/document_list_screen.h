#pragma once

#include "cubit/document_list/document_list_controller.h"
#include "screens/document_lists/document_list_flows.h"

#include <QWidget>

class DocumentListFilterBar;
class DocumentListModel;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTimer;
class TablePaginationFooter;

// One desktop document list (sale orders, bills, returns, quotations; purchase orders, bills,
// returns): header with its create button, the filter bar, and the content (loading, failure,
// empty or the table with its pager and, for the two bills lists, the summary cards). The table
// is a model over the page the list's holder publishes; it follows the holder's live refresh.
class DocumentListScreen : public QWidget {
    Q_OBJECT
public:
    explicit DocumentListScreen(DocumentKind kind, DocumentListController::PermissionCheck permissions = {},
                                QWidget* parent = nullptr);
    ~DocumentListScreen() override;

    DocumentListController* controller() const { return m_controller; }
    DocumentListFilterBar* filterBar() const { return m_filterBar; }
    DocumentListModel* model() const { return m_model; }
    QTableView* table() const { return m_table; }
    TablePaginationFooter* pager() const { return m_pager; }
    QPushButton* createButton() const { return m_create; }
    QPushButton* combineButton() const { return m_combine; }
    // 0 loading, 1 failure, 2 empty, 3 table, 4 other states.
    int contentIndex() const;
    QString failureText() const;
    // The three cards' caption and amount texts (bills lists).
    QStringList summaryTexts() const;
    DocumentListFlows& flows() { return m_flows; }

    // Texts of the list (title, create button, empty and failure views).
    static QString title(DocumentKind kind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();
    void renderSummary();
    void rebuildActionCells();
    QWidget* actionCell(int row);
    void showMenu(const std::vector<struct DocumentAction>& actions, const QPoint& globalPos, const DocumentListRow& row);
    void layoutColumns();
    void retranslateUi();

    DocumentListController* m_controller;
    DocumentListFlows m_flows;
    DocumentListModel* m_model;
    QLabel* m_title;
    QPushButton* m_combine = nullptr;
    QPushButton* m_create;
    DocumentListFilterBar* m_filterBar;
    QStackedWidget* m_content;
    QWidget* m_failure;
    QLabel* m_failureText;
    QWidget* m_summaryRow = nullptr;
    std::vector<std::pair<QLabel*, QLabel*>> m_cards;
    QTableView* m_table;
    TablePaginationFooter* m_pager;
    QTimer* m_clickTimer;
    int m_pendingClickRow = -1;
};
