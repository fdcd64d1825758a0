#include "screens/document_lists/document_list_model.h"

#include "generated/app_localizations.h"
#include "models/reports_model/party_shown_name.h"
#include "utils/app_colors.h"
#include "utils/shown_dates.h"
#include "utils/utills.h"

#include <cmath>

using Column = DocumentListModel::Column;

namespace {

const QColor kOrange(0xF5, 0x7C, 0x00);
const QColor kBlue(0x19, 0x76, 0xD2);
const QColor kGreen(0x38, 0x8E, 0x3C);
const QColor kRed(0xD3, 0x2F, 0x2F);
const QColor kGrey(0x75, 0x75, 0x75);
const QColor kPurple(0x7B, 0x1F, 0xA2);

bool billStyle(DocumentKind k)
{
    return !DocumentListProfile::of(k).orderStyle;
}

} // namespace

DocumentListModel::DocumentListModel(DocumentKind kind, QObject* parent)
    : QAbstractTableModel(parent)
    , m_kind(kind)
{
    if (kind == DocumentKind::quotation)
        m_columns = {Column::party, Column::number, Column::date, Column::dueDate, Column::total, Column::status, Column::actions};
    else
        m_columns = {Column::party, Column::number, Column::date, Column::dueDate, Column::total, Column::balance, Column::status,
                     Column::actions};
}

void DocumentListModel::setRows(std::vector<DocumentListRow> rows)
{
    bool sameDocuments = rows.size() == m_rows.size();
    for (size_t i = 0; sameDocuments && i < rows.size(); ++i)
        sameDocuments = rows[i].documentId() == m_rows[i].documentId();
    if (!sameDocuments) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    const int last = columnCount() - 1;
    for (size_t i = 0; i < rows.size(); ++i) {
        bool same = true;
        for (Column c : m_columns)
            same = same && cellText(rows[i], c) == cellText(m_rows[i], c);
        same = same && rows[i].partyName() == m_rows[i].partyName() && rows[i].hasConflict() == m_rows[i].hasConflict()
               && rows[i].status() == m_rows[i].status() && rows[i].partyId() == m_rows[i].partyId();
        m_rows[i] = std::move(rows[i]);
        if (!same)
            emit dataChanged(index(int(i), 0), index(int(i), last));
    }
}

const DocumentListRow* DocumentListModel::rowAt(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[size_t(row)] : nullptr;
}

int DocumentListModel::columnOf(Column column) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i] == column)
            return int(i);
    return -1;
}

double DocumentListModel::relativeWidth(int section) const
{
    if (section < 0 || section >= int(m_columns.size()))
        return 1.0;
    switch (m_columns[size_t(section)]) {
    case Column::party: return 1.2;
    case Column::date:
    case Column::dueDate:
    case Column::status: return 0.8;
    default: return 1.0;
    }
}

int DocumentListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DocumentListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString DocumentListModel::billsAmount(double amount)
{
    QString text = Utils::formatAmount(std::round(amount));
    text.chop(3); // ".00"
    return text;
}

QString DocumentListModel::statusName(qint64 status)
{
    switch (status) {
    case 1: return QStringLiteral("Open");
    case 2: return QStringLiteral("Closed");
    case 3: return QStringLiteral("Draft");
    case 4: return QStringLiteral("Sent");
    case 5: return QStringLiteral("Accepted");
    case 6: return QStringLiteral("Rejected");
    case 7: return QStringLiteral("Expired");
    case 8: return QStringLiteral("Converted");
    default: return QStringLiteral("Unknown");
    }
}

QString DocumentListModel::shownStatusName(qint64 status, bool purchaseOrder)
{
    if (purchaseOrder) {
        switch (status) {
        case 1: return loc("docListStatusActive");
        case 2: return loc("docListStatusCompleted");
        default: return loc("docListUnknown");
        }
    }
    switch (status) {
    case 1: return loc("docListStatusOpen");
    case 2: return loc("docListStatusClosed");
    case 3: return loc("draft");
    case 4: return loc("sent");
    case 5: return loc("accepted");
    case 6: return loc("rejected");
    case 7: return loc("expired");
    case 8: return loc("converted");
    default: return loc("docListUnknown");
    }
}

QString DocumentListModel::purchaseOrderStatusName(qint64 status)
{
    switch (status) {
    case 1: return QStringLiteral("Active");
    case 2: return QStringLiteral("Completed");
    default: return QStringLiteral("Unknown");
    }
}

QColor DocumentListModel::saleOrderStatusColor(const QString& name)
{
    const QString n = name.toLower();
    if (n == QStringLiteral("open") || n == QStringLiteral("active"))
        return kBlue;
    if (n == QStringLiteral("closed") || n == QStringLiteral("completed"))
        return kGreen;
    return kGrey;
}

QColor DocumentListModel::quotationStatusColor(qint64 status)
{
    switch (status) {
    case 4: return kBlue;
    case 5: return kGreen;
    case 6: return kRed;
    case 7: return kOrange;
    case 8: return kPurple;
    default: return kGrey;
    }
}

QString DocumentListModel::paymentChipText(const std::optional<TransactionModel>& t, bool localised)
{
    const qint64 s = t ? t->paymentStatus : 0;
    if (!localised)
        return TransactionModel::paymentStatusNameFrom(s);
    switch (s) {
    case 1: return loc("docListUnpaid");
    case 2: return loc("docListPartial");
    case 3: return loc("docListPaid");
    default: return loc("docListUnknown");
    }
}

QColor DocumentListModel::paymentChipColor(const std::optional<TransactionModel>& t, bool purchaseReturn)
{
    switch (t ? t->paymentStatus : 0) {
    case 1: return kOrange;
    case 2: return kBlue;
    case 3: return purchaseReturn ? QColor::fromRgba(0xFF2E372E) : kGreen;
    default: return kGrey;
    }
}

double DocumentListModel::balanceOf(const DocumentListRow& r) const
{
    switch (m_kind) {
    case DocumentKind::saleOrder: return r.documentBalance();
    case DocumentKind::purchaseOrder:
    case DocumentKind::purchaseBill: return r.transaction() ? r.transaction()->balanceAmount : r.documentBalance();
    default: return r.transaction() ? r.transaction()->balanceAmount : 0.0;
    }
}

QString DocumentListModel::cellText(const DocumentListRow& r, Column c) const
{
    const bool bills = m_kind == DocumentKind::saleBill || m_kind == DocumentKind::purchaseBill;
    switch (c) {
    case Column::party: {
        return partyShownName(r.businessName(), r.partyName());
    }
    case Column::number:
        if (m_kind == DocumentKind::quotation)
            return QStringLiteral("# ") + r.prefixName() + r.orderNo().value_or(QStringLiteral("N/A"));
        if (m_kind == DocumentKind::purchaseBill || m_kind == DocumentKind::purchaseReturn)
            return r.orderNo() && !r.orderNo()->isEmpty() ? *r.orderNo() : QStringLiteral("N/A");
        return r.formattedNumber();
    case Column::date:
        return ShownDates::format(r.orderDate(), m_kind == DocumentKind::quotation ? QStringLiteral("MMM d, yyyy")
                                                                                         : QStringLiteral("MMM dd,yyyy"));
    case Column::dueDate:
        if (!r.dueDate() || !r.dueDate()->isValid())
            return billStyle(m_kind) ? QStringLiteral("-") : QStringLiteral("N/A");
        return ShownDates::format(*r.dueDate());
    case Column::total: return bills ? billsAmount(r.totalAmountWithTax()) : Utils::formatAmount(r.totalAmountWithTax());
    case Column::balance: return bills ? billsAmount(balanceOf(r)) : Utils::formatAmount(balanceOf(r));
    case Column::status:
        if (billStyle(m_kind))
            return paymentChipText(r.transaction(), true);
        return shownStatusName(code(r.status()), m_kind == DocumentKind::purchaseOrder);
    case Column::actions: return {};
    }
    return {};
}

QVariant DocumentListModel::cellColor(const DocumentListRow& r, Column c) const
{
    switch (c) {
    case Column::number: return AppColors::primaryBlue;
    case Column::balance: {
        if (!billStyle(m_kind))
            return {};
        const double b = balanceOf(r);
        if (m_kind == DocumentKind::purchaseBill)
            return std::abs(b) < 0.005 ? kGreen : kRed;
        return r.transaction() && std::abs(b) < 0.005 ? kGreen : kRed;
    }
    default: return {};
    }
}

QVariant DocumentListModel::data(const QModelIndex& index, int role) const
{
    const DocumentListRow* r = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!r || index.column() >= int(m_columns.size()))
        return {};
    const Column c = m_columns[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return cellText(*r, c);
    case Qt::ForegroundRole: return cellColor(*r, c);
    case Qt::TextAlignmentRole:
        return int((c == Column::total || c == Column::balance ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case IdRole: return r->documentId();
    case PartyNameRole: return cellText(*r, Column::party);
    case PartySubtitleRole: {
        return hasBusinessName(r->businessName()) ? r->partyName() : QString();
    }
    case ChipColorRole:
        if (c != Column::status)
            return {};
        if (billStyle(m_kind))
            return paymentChipColor(r->transaction(), m_kind == DocumentKind::purchaseReturn);
        if (m_kind == DocumentKind::quotation)
            return quotationStatusColor(code(r->status()));
        return saleOrderStatusColor(m_kind == DocumentKind::purchaseOrder ? purchaseOrderStatusName(code(r->status()))
                                                                                : statusName(code(r->status())));
    case ConflictRole: return r->hasConflict() && (m_kind == DocumentKind::saleOrder || m_kind == DocumentKind::purchaseOrder);
    case ColumnRole: return int(c);
    default: return {};
    }
}

QVariant DocumentListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_columns.size()))
        return {};
    const Column c = m_columns[size_t(section)];
    if (role == Qt::TextAlignmentRole)
        return int((c == Column::total || c == Column::balance ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const bool customer = m_kind == DocumentKind::saleOrder || m_kind == DocumentKind::saleBill
                          || m_kind == DocumentKind::quotation;
    switch (c) {
    case Column::party: return customer ? loc("customer") : loc("docListParty");
    case Column::number:
        if (m_kind == DocumentKind::quotation)
            return loc("docListQuotationNo");
        return m_kind == DocumentKind::saleOrder || m_kind == DocumentKind::purchaseOrder ? loc("docListPoNumber")
                                                                                                   : loc("docListBillNumber");
    case Column::date: return loc("date");
    case Column::dueDate: return m_kind == DocumentKind::quotation ? loc("docListValidDate") : loc("dueDate");
    case Column::total: return loc("totalAmount");
    case Column::balance: return loc("docListBalance");
    case Column::status: return loc("status");
    case Column::actions: return loc("actions");
    }
    return {};
}
