#pragma once

#include <QWidget>

#include <QColor>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QScrollArea;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

// A column of CommonDataTable: its heading and a relative width.
struct DataTableColumn {
    enum class Size { small = 1, medium = 2, large = 3 };
    QString label;
    Size size = Size::medium;
};

// The rows of a paged table; exact count, rows built only for the page on screen.
class DataTableSource {
public:
    virtual ~DataTableSource() = default;
    virtual int rowCount() const = 0;
    // The cells of a row; empty for an index at or beyond rowCount().
    virtual QStringList getRow(int index) const = 0;
};

// A source over an in-memory list.
template <typename T>
class ListDataTableSource : public DataTableSource {
public:
    ListDataTableSource(std::vector<T> rows, std::function<QStringList(const T&)> buildRow)
        : m_rows(std::move(rows))
        , m_build(std::move(buildRow))
    {
    }
    int rowCount() const override { return int(m_rows.size()); }
    QStringList getRow(int index) const override
    {
        if (index < 0 || index >= rowCount())
            return {};
        return m_build(m_rows[size_t(index)]);
    }

private:
    std::vector<T> m_rows;
    std::function<QStringList(const T&)> m_build;
};

// A paged table in a card: ten rows a page, 48-high rows under a 40-high heading, at least 600
// wide (sideways scrolling below that), and its own footer with the row range and previous / next.
class CommonDataTable : public QWidget {
    Q_OBJECT
public:
    CommonDataTable(std::vector<DataTableColumn> columns, std::shared_ptr<DataTableSource> source, QWidget* parent = nullptr);

    int page() const { return m_page; }
    void setPage(int page);
    QTableWidget* table() const { return m_table; }
    QString footerText() const;
    static constexpr int rowsPerPage = 10;

private:
    void render();

    std::vector<DataTableColumn> m_columns;
    std::shared_ptr<DataTableSource> m_source;
    QTableWidget* m_table;
    QLabel* m_footer;
    QToolButton* m_prev;
    QToolButton* m_next;
    int m_page = 0;
};

// A scrolling list of rows whose 44-high header stays pinned on top; the header gains a shadow
// while rows pass under it.
class StickyHeaderTable : public QWidget {
    Q_OBJECT
public:
    StickyHeaderTable(QWidget* header, int itemCount, std::function<QWidget*(int index)> itemBuilder,
                      std::optional<QColor> headerColor = std::nullopt, std::optional<QColor> rowColor = std::nullopt,
                      QWidget* parent = nullptr);
    QWidget* headerBox() const { return m_header; }
    QScrollArea* scrollArea() const { return m_scroll; }
    bool headerHasShadow() const { return m_shadow; }

private:
    QWidget* m_header;
    QScrollArea* m_scroll;
    bool m_shadow = false;
};
