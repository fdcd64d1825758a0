/*
 * Declares a payments list widget that keeps its filter state (search text, two dates, page
 * number) beside the rows and the child widgets that show them. The public slots-like methods take
 * filter and page changes, while the row menu and its actions run as coroutines.
 */
#pragma once

#include "cubit/payment/payment_cubit.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QWidget>

#include <memory>
#include <optional>

class CommonDatePickerField;
class DesktopSearchField;
class QLabel;
class QMenu;
class QStackedWidget;
class QTableWidget;
class TablePaginationFooter;

// The desktop list of payments in (1) or out (2): search, date range, the page total, a paged
// table with a row menu, and new, change, print, PDF and delete.
class PaymentListingScreenDesktop : public QWidget {
    Q_OBJECT
public:
    explicit PaymentListingScreenDesktop(qint64 paymentType, QWidget* parent = nullptr);
    ~PaymentListingScreenDesktop() override;

    static QString screenTitle(qint64 paymentType);
    static QString paymentModeLabel(std::optional<qint64> lineType);

    // The pointer is borrowed: ownership stays with m_cubit, so a caller must not delete it or
    // keep it beyond the cubit's life.
    PaymentCubit* cubit() const { return m_cubit.get(); }
    QTableWidget* table() const { return m_table; }
    void loadPayments();
    void onSearchChanged(const QString& text);
    void onFromDateChanged(const QDateTime& date);
    void onToDateChanged(const QDateTime& date);
    void onReset();
    void onPageChanged(int page);
    // Key and payment are taken by value because a coroutine can outlive the caller's arguments
    // once it suspends.
    QCoro::Task<void> handleMenuAction(QString key, TransactionModel payment);
    QCoro::Task<void> createPayment();

private:
    void render();
    QMenu* rowMenu(const TransactionModel& payment, bool context);
    QCoro::Task<void> onDeletePayment(TransactionModel payment);

    qint64 m_paymentType;
    std::shared_ptr<PaymentCubit> m_cubit;
    int m_currentPage = 0;
    std::optional<QString> m_search;
    std::optional<QDateTime> m_startDate;
    std::optional<QDateTime> m_endDate;
    std::vector<TransactionModel> m_rows;
    // These pointers have no initialiser, so the constructor has to set each one before anything
    // reads it.
    DesktopSearchField* m_searchField;
    CommonDatePickerField* m_from;
    CommonDatePickerField* m_to;
    QStackedWidget* m_body;
    QLabel* m_errorText;
    QLabel* m_total;
    QTableWidget* m_table;
    TablePaginationFooter* m_pager;
};
