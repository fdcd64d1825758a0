#pragma once

#include "models/item_model.h"

#include <QFrame>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class PosCubit;
class QGridLayout;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QHBoxLayout;

// One product of the grid: a picture tile with the stock badge, the name and the price. The
// whole card is the tap target; hovering raises it.
class PosProductCard : public QFrame {
    Q_OBJECT
public:
    PosProductCard(ItemWithRelational item, double availableQuantity, std::function<void()> onTap, QWidget* parent = nullptr);
    const ItemWithRelational& item() const { return m_item; }
    // "3 In Stock" or "Out of stock".
    QString stockText() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyHover();

    ItemWithRelational m_item;
    std::function<void()> m_onTap;
    QLabel* m_cartIcon;
    bool m_hover = false;
};

// The catalogue of the POS bill: 4 columns when wider than 812, else 2; more pages load as the
// list nears its end (the holder keeps one page load in flight). A new search keeps the cards
// already shown until the answer arrives, so typing never blanks the grid.
class PosProductGrid : public QWidget {
    Q_OBJECT
public:
    explicit PosProductGrid(std::shared_ptr<PosCubit> cubit, QWidget* parent = nullptr);
    void setWarehouseId(const std::optional<QString>& warehouseId) { m_warehouseId = warehouseId; }
    int columnCount() const { return m_columns; }
    QList<PosProductCard*> cards() const { return m_cards; }
    static int columnsFor(int width) { return width > 812 ? 4 : 2; }

signals:
    // A card was tapped (the screen gives the focus back to the scan field).
    void productTapped();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void relayout();
    void maybeLoadMore();

    std::shared_ptr<PosCubit> m_cubit;
    std::optional<QString> m_warehouseId;
    QStackedWidget* m_stack;
    QScrollArea* m_scroll;
    QWidget* m_content;
    QGridLayout* m_grid;
    QWidget* m_more;
    QLabel* m_empty;
    QWidget* m_busy;
    QList<PosProductCard*> m_cards;
    int m_generation = -1;
    int m_columns = 2;
};

// The category chips above the grid: "All" and one chip per category; the chosen one filled.
class PosCategoryFilter : public QWidget {
    Q_OBJECT
public:
    explicit PosCategoryFilter(std::shared_ptr<PosCubit> cubit, QWidget* parent = nullptr);
    void setWarehouseId(const std::optional<QString>& warehouseId) { m_warehouseId = warehouseId; }

signals:
    void categoryChosen();

private:
    void render();

    std::shared_ptr<PosCubit> m_cubit;
    std::optional<QString> m_warehouseId;
    QWidget* m_strip;
    QHBoxLayout* m_row;
    QString m_shownKey;
};
