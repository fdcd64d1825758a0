#pragma once

#include "models/dashboard_models.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QVBoxLayout;

// "Recent Activity & Alerts": the newest sale bills, the lowest stock rows and the newest
// purchase bills, side by side, at most five rows each. A bill row opens its preview when
// clicked; every row has a menu of actions, each offered by the user's rights. It changes no
// data: every choice goes to a handler with the row's id.
class DashboardTablesSection : public QWidget {
    Q_OBJECT
public:
    using Handler = std::function<void(const QString& id)>;
    struct Handlers {
        Handler onEditInvoice, onDuplicateInvoice, onPreviewInvoice, onPrintInvoice, onDownloadInvoice;
        Handler onEditItem, onItemDetail, onAdjustStock;
        Handler onEditPurchase, onDuplicatePurchase, onPreviewPurchase, onPrintPurchase, onDownloadPurchase;
    };
    // Which optional entries the menus offer.
    using Rights = DashboardRowRights;

    explicit DashboardTablesSection(Handlers handlers, QWidget* parent = nullptr);

    void setData(const std::vector<RecentInvoice>& recentInvoices, const std::vector<LowStockItem>& lowStockItems,
                 const std::vector<RecentPurchase>& recentPurchases, const Rights& rights);

    // The menu values of a row's entries, in order ("edit", "duplicate", "preview", ...).
    static QStringList billMenuValues(bool edit, bool duplicate);
    static QStringList itemMenuValues(bool edit, bool adjust);

private:
    struct Card;
    void retranslateUi();
    void fill();

    Handlers m_handlers;
    Rights m_rights;
    QLabel* m_title;
    std::vector<RecentInvoice> m_invoices;
    std::vector<LowStockItem> m_items;
    std::vector<RecentPurchase> m_purchases;
    QWidget* m_cards[3];
    QLabel* m_cardTitles[3];
    QVBoxLayout* m_bodies[3];
};
