#include "widgets/common/table_pagination_footer.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(Pager, TheWindowSlidesWithTheCurrentPage)
{
    struct Case {
        int current;
        int total;
        std::vector<int> labels; // shown page numbers (from 1)
    };
    const Case cases[] = {
        {0, 10, {1, 2, 3, 4, 5}}, {2, 10, {1, 2, 3, 4, 5}}, {5, 10, {4, 5, 6, 7, 8}}, {7, 10, {6, 7, 8, 9, 10}},
        {9, 10, {6, 7, 8, 9, 10}}, {3, 6, {2, 3, 4, 5, 6}}, {4, 6, {2, 3, 4, 5, 6}}, {5, 6, {2, 3, 4, 5, 6}},
        {4, 5, {1, 2, 3, 4, 5}}, {1, 3, {1, 2, 3}}, {0, 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> labels;
        for (int p : TablePaginationFooter::pageWindow(c.current, c.total))
            labels.push_back(p + 1);
        EXPECT_EQ(labels, c.labels) << "current " << c.current << " of " << c.total;
    }
}

TEST(Pager, TheRangeEndsAtTheLastEntry)
{
    EXPECT_EQ(TablePaginationFooter::rangeText(2, 15, 47), QStringLiteral("Showing 31-45 of 47 entries"));
    EXPECT_EQ(TablePaginationFooter::rangeText(3, 15, 47), QStringLiteral("Showing 46-47 of 47 entries"));
    EXPECT_EQ(TablePaginationFooter::rangeText(0, 10, 1), QStringLiteral("Showing 1-1 of 1 entries"));
    // Counts in Indian grouping.
    EXPECT_EQ(TablePaginationFooter::rangeText(1000, 10, 125004), QStringLiteral("Showing 10,001-10,010 of 1,25,004 entries"));
}

TEST(Pager, ButtonsAskForPagesAndDisabledArrowsDoNothing)
{
    std::vector<int> asked;
    TablePaginationFooter::Options o;
    o.currentPage = 0;
    o.totalItems = 47;
    o.itemsPerPage = 15;
    o.totalPages = 4;
    o.hasPreviousPage = false;
    o.hasNextPage = true;
    o.onPageChanged = [&](int p) { asked.push_back(p); };
    TablePaginationFooter pager(o);
    pager.resize(800, 52);
    pager.show();
    EXPECT_EQ(pager.rangeLabel()->text(), QStringLiteral("Showing 1-15 of 47 entries"));
    EXPECT_FALSE(pager.previousButton()->isEnabled());
    QTest::mouseClick(pager.previousButton(), Qt::LeftButton);
    QTest::mouseClick(pager.nextButton(), Qt::LeftButton);
    const auto numbers = pager.numberButtons();
    ASSERT_EQ(numbers.size(), 4);
    QTest::mouseClick(numbers[0], Qt::LeftButton); // the current page is asked for as well
    QTest::mouseClick(numbers[3], Qt::LeftButton);
    EXPECT_EQ(asked, (std::vector<int>{1, 0, 3}));

    o.currentPage = 3;
    o.hasPreviousPage = true;
    o.hasNextPage = false;
    pager.setOptions(o);
    QTest::qWait(1);
    EXPECT_EQ(pager.rangeLabel()->text(), QStringLiteral("Showing 46-47 of 47 entries"));
    asked.clear();
    QTest::mouseClick(pager.nextButton(), Qt::LeftButton);
    QTest::mouseClick(pager.previousButton(), Qt::LeftButton);
    EXPECT_EQ(asked, (std::vector<int>{2}));
}
