#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>

// The table model under an item grid (the bulk editor's and the import preview's): the grid shows
// the rows its screen holds and is told when they change.
class ItemGridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The rows themselves changed (added, removed, a new file or mapping).
    void refresh()
    {
        beginResetModel();
        endResetModel();
    }
    // Only cell texts or their messages changed.
    void refreshCells()
    {
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

    // The text of a cell holding an error.
    static inline const QColor kErrorText{0xC6, 0x28, 0x28};
    // The tip of a cell with messages: its error before its warning (empty without either).
    static QString messageTip(const QString& error, const QString& warning) { return error.isEmpty() ? warning : error; }
    // The tint of a cell with an error or a warning; none without.
    static QVariant messageTint(const QString& error, const QString& warning)
    {
        if (!error.isEmpty())
            return QColor(211, 47, 47, 40);
        if (!warning.isEmpty())
            return QColor(245, 124, 0, 40);
        return {};
    }
    // A "#" cell: the row's number from 1, centred.
    static QVariant rowNumber(int row, int role)
    {
        if (role == Qt::DisplayRole)
            return row + 1;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
};
