#pragma once

#include "screens/printer_settings/side_panel_dialog.h"

#include <QStringList>

#include <vector>

class DesktopSearchField;
class QLabel;
class QListWidget;
class QStackedWidget;

// Picks at most five of the company's items as the item columns of the Dairy Card. Save ends it
// with the chosen ids (a QStringList: the given ones still ticked in their order, then the newly
// ticked ones in the order ticked); back or a click beside the panel ends it without a result.
class MilkCollectionItemsDialog : public SidePanelDialog {
    Q_OBJECT
public:
    static constexpr int kLimit = 5;

    explicit MilkCollectionItemsDialog(QStringList selectedItemIds, QWidget* parent = nullptr);

    const QStringList& selected() const { return m_selected; }
    bool isLoading() const { return m_loading; }
    // Ticks or unticks one item; a sixth is refused with a message.
    void toggle(const QString& itemId);

protected:
    QWidget* buildLayout(bool narrow) override;

private:
    struct Item {
        QString id;
        QString name;
    };
    void loadItems();
    std::vector<Item> filteredItems() const;
    void fillList();

    QStringList m_selected;
    std::vector<Item> m_items;
    QString m_searchQuery;
    bool m_loading = true;
    QStackedWidget* m_states = nullptr;
    DesktopSearchField* m_search = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_empty = nullptr;
};
