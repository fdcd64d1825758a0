#pragma once

#include "cubit/document_list/document_list_controller.h"

#include <QAbstractTableModel>
#include <QColor>

// The rows of one page of a desktop document list as a table: party, number, dates, amounts and
// the status or payment chip, then the actions column (filled by the screen). New pages replace
// the rows; a page with the same documents in the same order only signals the rows that changed.
class DocumentListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Column { party, number, date, dueDate, total, balance, status, actions };
    enum Role {
        IdRole = Qt::UserRole + 1,
        PartyNameRole,     // the bold first line of the party cell
        PartySubtitleRole, // the grey second line, empty when none
        ChipColorRole,     // the chip's colour (status and payment columns)
        ConflictRole,      // the document has a sync conflict
        ColumnRole,        // the Column of the cell
    };

    explicit DocumentListModel(DocumentKind kind, QObject* parent = nullptr);

    void setRows(std::vector<DocumentListRow> rows);
    const std::vector<DocumentListRow>& rows() const { return m_rows; }
    const DocumentListRow* rowAt(int row) const;
    const std::vector<Column>& columns() const { return m_columns; }
    int columnOf(Column column) const;
    // Relative width of a column: small 0.67, medium 1, large 1.2.
    double relativeWidth(int section) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Texts and colours of the cells, shared with the tests.
    static QString billsAmount(double amount);         // "₹" + whole rupees in Indian grouping
    static QString statusName(qint64 status);          // sale / quotation names, "Unknown"
    // The status as the list shows it, in the interface language (statusName and
    // purchaseOrderStatusName give the English names the rules compare).
    static QString shownStatusName(qint64 status, bool purchaseOrder);
    static QString purchaseOrderStatusName(qint64 status);
    static QColor saleOrderStatusColor(const QString& name);
    static QColor quotationStatusColor(qint64 status);
    static QString paymentChipText(const std::optional<TransactionModel>& t, bool localised);
    static QColor paymentChipColor(const std::optional<TransactionModel>& t, bool purchaseReturn);

private:
    QString cellText(const DocumentListRow& r, Column c) const;
    QVariant cellColor(const DocumentListRow& r, Column c) const;
    double balanceOf(const DocumentListRow& r) const;

    DocumentKind m_kind;
    std::vector<Column> m_columns;
    std::vector<DocumentListRow> m_rows;
};
