#pragma once

#include "cubit/document_list/document_list_controller.h"
#include "screens/document_lists/document_list_menus.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>

class DocumentListFlows;
class PhoneDocumentList;
class PhoneFilterButton;
class PhoneSummaryBar;
class QuotationFilterSheet;
class SearchField;

// The phone list of quotations: search, the filter sheet (status, firm, warehouse, days), cards
// loaded 20 at a time as the list scrolls, and the count and total of the loaded quotations. The
// cards' actions run through the document list flows, which ask the rights again as they run.
class QuotationScreenMobile : public QWidget {
    Q_OBJECT
public:
    // `permissions` defaults to the signed-in user's rights.
    explicit QuotationScreenMobile(DocumentListController::PermissionCheck permissions = {}, QWidget* parent = nullptr);
    ~QuotationScreenMobile() override;

    // The card menu of a quotation in `status`, for the rights in `p`, in menu order.
    static std::vector<DocumentAction> menuItems(const DocumentListPermissions& p, qint64 status);
    // "Draft", "Sent", ... ("Unknown" outside 1 to 8), English in every language, and the chip colour.
    static QString statusLabel(qint64 status);
    static QColor statusColor(qint64 status);

    DocumentListController* controller() const { return m_controller.get(); }
    PhoneDocumentList* list() const { return m_list; }
    PhoneSummaryBar* summaryBar() const { return m_summary; }
    SearchField* searchField() const { return m_search; }
    PhoneFilterButton* filterButton() const { return m_filter; }
    // Opens the filter sheet with the applied filters.
    QuotationFilterSheet* openFilter();
    // Runs a card's action for the row (as the card's menu, share and print buttons do).
    QCoro::Task<void> runAction(QString key, DocumentListRow row);
    void onCardTapped(const DocumentListRow& row);

private:
    void render();
    QWidget* makeCard(const DocumentListRow& row);

    std::unique_ptr<DocumentListController> m_controller;
    std::unique_ptr<DocumentListFlows> m_flows;
    SearchField* m_search;
    PhoneFilterButton* m_filter;
    PhoneDocumentList* m_list;
    PhoneSummaryBar* m_summary;
};
