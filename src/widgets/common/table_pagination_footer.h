#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QToolButton;
class QPushButton;

// The pager under a paged desktop list: "Showing a-b of n entries", previous and next, and a
// sliding window of at most five page numbers. It keeps no page of its own: the list passes the
// page in (from 0) and is told the page the user asks for.
class TablePaginationFooter : public QWidget {
    Q_OBJECT
public:
    struct Options {
        int currentPage = 0;
        int totalItems = 0;
        int itemsPerPage = 10;
        bool hasPreviousPage = false;
        bool hasNextPage = false;
        int totalPages = 0;
        std::function<void(int)> onPageChanged;
    };
    explicit TablePaginationFooter(Options options, QWidget* parent = nullptr);

    void setOptions(Options options);
    const Options& options() const { return m_o; }

    // The pages (from 0) the number buttons show for a current page and page count.
    static std::vector<int> pageWindow(int currentPage, int totalPages);
    // "Showing 31-45 of 47 entries".
    static QString rangeText(int currentPage, int itemsPerPage, int totalItems);

    QLabel* rangeLabel() const { return m_range; }
    QToolButton* previousButton() const { return m_prev; }
    QToolButton* nextButton() const { return m_next; }
    QList<QPushButton*> numberButtons() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render();

    Options m_o;
    QLabel* m_range;
    QToolButton* m_prev;
    QToolButton* m_next;
    QWidget* m_numbers;
};
