#include "screens/pdf_preview/pdf_preview_dialog.h"

#include <QPageSize>

#include <gtest/gtest.h>

// A report is printed on paper of its own page: a landscape A4 register on a landscape A4 sheet
// (it used to be shrunk onto the printer's default portrait paper), a portrait list on a portrait
// one, an odd size as that size.
TEST(PdfPrintLayout, ThePaperFollowsThePdfsFirstPage)
{
    struct Case {
        QSizeF page;
        QPageSize::PageSizeId id;
        QPageLayout::Orientation orientation;
    };
    for (const Case& c : {Case{QSizeF(841.89, 595.28), QPageSize::A4, QPageLayout::Landscape},
                          Case{QSizeF(595.28, 841.89), QPageSize::A4, QPageLayout::Portrait},
                          Case{QSizeF(595, 842), QPageSize::A4, QPageLayout::Portrait},
                          Case{QSizeF(), QPageSize::A4, QPageLayout::Portrait}}) {
        SCOPED_TRACE(std::to_string(c.page.width()) + " x " + std::to_string(c.page.height()));
        const QPageLayout layout = pdfPrintLayout(c.page);
        EXPECT_EQ(layout.pageSize().id(), c.id);
        EXPECT_EQ(layout.orientation(), c.orientation);
    }
    const QPageLayout label = pdfPrintLayout(QSizeF(144, 72));
    EXPECT_EQ(label.orientation(), QPageLayout::Landscape);
    EXPECT_NEAR(label.fullRect(QPageLayout::Point).width(), 144, 1);
    EXPECT_NEAR(label.fullRect(QPageLayout::Point).height(), 72, 1);
}
