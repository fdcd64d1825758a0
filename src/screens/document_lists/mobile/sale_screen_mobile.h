#pragma once

#include "cubit/document_list/document_list_controller.h"
#include "cubit/document_list/sale_time_filter.h"
#include "screens/document_lists/document_list_menus.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>

class DocumentListFlows;
class PhoneDocumentList;
class PhoneFilterButton;
class PhoneSummaryBar;
class QToolButton;
class SaleFilterSheet;
class SearchField;

// The flags a phone sale card is drawn with (the list's rights at its start).
struct SaleCardFlags {
    bool canEdit = false;
    bool canDelete = false;
    bool canCreate = false;
    bool canReturn = false;
    bool canMakePayment = false;
    bool canConvertToBill = false;
};

// One sale document of the phone sale list as a card. It runs nothing itself: each entry goes
// back to the list through `onAction` with its key.
class SaleCardMobile {
public:
    // The overflow menu of a document of `type` (1 order, 2 bill, 3 return) in `status` with
    // `balance` still open, in menu order.
    static std::vector<DocumentAction> menuItems(qint64 type, qint64 status, double balance, const SaleCardFlags& flags);
    // The card's balance: the ledger transaction's when the row has one, else the document's.
    static double balanceOf(const DocumentListRow& row);
    // "Active", "Closed", "Cancelled" in the interface language, or "Unknown" (English in every
    // language, as the "Conflict" badge), and its colour.
    static QString statusText(qint64 status);
    static QColor statusColor(qint64 status);
    static QWidget* build(const DocumentListRow& row, const SaleCardFlags& flags, std::function<void(QString key)> onAction,
                          QWidget* parent = nullptr);
};

// The phone list of one kind of sale document: orders (type 1), bills (2) or returns (3). Search,
// the period and firm filter sheet, cards loaded 20 at a time as the list scrolls, and the total
// and the open balance of the loaded documents. Actions run through the document list flows,
// which ask the rights again as they run.
class SaleScreenMobile : public QWidget {
    Q_OBJECT
public:
    explicit SaleScreenMobile(qint64 type, DocumentListController::PermissionCheck permissions = {}, QWidget* parent = nullptr);
    ~SaleScreenMobile() override;

    static DocumentKind kindOf(qint64 type);
    // "Sale Order", "Sale Bill" or "Sale Return" in the interface language.
    static QString pageTitle(qint64 type);

    DocumentListController* controller() const { return m_controller.get(); }
    PhoneDocumentList* list() const { return m_list; }
    PhoneSummaryBar* summaryBar() const { return m_summary; }
    SearchField* searchField() const { return m_search; }
    PhoneFilterButton* filterButton() const { return m_filter; }
    QToolButton* combineButton() const { return m_combine; }
    SaleTimeFilter period() const { return m_period; }
    SaleFilterSheet* openFilter();
    // Applies a result of the filter sheet.
    void applyFilter(const SaleFilterResult& result);
    SaleCardFlags flags() const;
    QCoro::Task<void> runAction(QString key, DocumentListRow row);

private:
    void render();

    qint64 m_type;
    std::unique_ptr<DocumentListController> m_controller;
    std::unique_ptr<DocumentListFlows> m_flows;
    SaleTimeFilter m_period = SaleTimeFilter::thisMonth;
    SearchField* m_search;
    PhoneFilterButton* m_filter;
    QToolButton* m_combine = nullptr;
    PhoneDocumentList* m_list;
    PhoneSummaryBar* m_summary;
};
