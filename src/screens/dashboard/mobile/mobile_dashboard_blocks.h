#pragma once

#include "screens/dashboard/widgets/dashboard_card.h"
#include "models/dashboard_models.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

// The phone block of "Revenue & Sales Overview": the six figures in three rows of two, the
// receivable and payable cards with "In" and "Out" badges, and a chip with the invoice average's
// period that opens the "Select Period" sheet. It shows what it is given and reports a choice.
class MobileRevenueOverviewCards : public QWidget {
    Q_OBJECT
public:
    explicit MobileRevenueOverviewCards(QWidget* parent = nullptr);
    void setData(const RevenueAnalytics& analytics, RevenueFilterPeriod selectedPeriod);
    // "Day", "Month", "Year": the chip's and the invoice card's period word, English in every
    // language, as the sheet's entries and the month names of the captions are.
    static QString periodLabel(RevenueFilterPeriod period);
    // "Daily", "Monthly", "Yearly".
    static QString sheetLabel(RevenueFilterPeriod period);
    QPushButton* periodChip() const { return m_chip; }
    // Opens the "Select Period" sheet.
    QWidget* showPeriodSelector();
    DashboardFigureCard* invoiceCard() const { return m_cards.invoices; }

signals:
    void periodChanged(RevenueFilterPeriod period);

private:
    void retranslateUi();

    QLabel* m_title;
    RevenueFigureCards m_cards;
    QLabel* m_inBadge;
    QLabel* m_outBadge;
    QPushButton* m_chip;
    RevenueAnalytics m_analytics;
    RevenueFilterPeriod m_period = RevenueFilterPeriod::month;
};

// The phone dashboard's three tabs, "Invoice", "Low Stock" and "Purchases", each label with the
// number of its rows, over a 300-high list of cards with their menus. It changes no data: every
// choice goes to a handler with the row's id.
class MobileTabbedDashboardTables : public QWidget {
    Q_OBJECT
public:
    using Handler = std::function<void(const QString& id)>;
    struct Handlers {
        Handler onInvoiceEdit, onInvoiceDuplicate, onInvoicePrint, onInvoiceDownload;
        Handler onItemEdit, onItemDetail, onItemAdjustStock;
        Handler onPurchaseEdit, onPurchaseDuplicate, onPurchasePrint, onPurchaseDownload;
    };
    // Which optional entries the menus offer.
    using Rights = DashboardRowRights;
    explicit MobileTabbedDashboardTables(Handlers handlers, QWidget* parent = nullptr);
    void setData(std::vector<RecentInvoice> invoices, std::vector<LowStockItem> lowStock, std::vector<RecentPurchase> purchases,
                 Rights rights);
    QTabBar* tabs() const { return m_tabs; }
    QStackedWidget* pages() const { return m_pages; }
    // The menu values of a card: "edit", "duplicate", "print", "download" / "detail", "edit", "adjust".
    static QStringList billMenuValues(bool edit, bool duplicate);
    static QStringList itemMenuValues(bool edit, bool adjust);
    // Runs a menu value of a card (as the card's menu does).
    void runInvoiceAction(const QString& value, const QString& id);
    void runPurchaseAction(const QString& value, const QString& id);
    void runItemAction(const QString& value, const QString& id);

private:
    void retranslateUi();
    void fill();
    QWidget* billCard(bool sale, const QString& id, const QString& number, const QDateTime& date, double amount, QWidget* parent);
    QWidget* itemCard(const LowStockItem& item, QWidget* parent);

    Handlers m_handlers;
    Rights m_rights;
    QTabBar* m_tabs;
    QStackedWidget* m_pages;
    QVBoxLayout* m_lists[3];
    std::vector<RecentInvoice> m_invoices;
    std::vector<LowStockItem> m_items;
    std::vector<RecentPurchase> m_purchases;
};
