#pragma once

#include <QAbstractTableModel>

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
};
