#include "pdf_designs/kit/pdf_document.h"
#include "pdf_designs/report/report_page_blocks.h"

#include <gtest/gtest.h>

// A text given the width it asks for stays on one line, whatever its letters (the summary
// figures of the reports are laid out at their natural widths; "Purchase Qty" used to break).
TEST(TextNaturalWidth, ATextAtItsNaturalWidthStaysOnOneLine)
{
    pdfkit::ensureFonts();
    struct Case {
        const char* text;
        double size;
        bool bold;
    };
    for (const Case& c : {Case{"Purchase Qty", 10, false}, Case{"Sale Qty", 10, false}, Case{"Opening Balance", 10, false},
                          Case{"₹12,34,567.50", 12, true}, Case{"Total Receivable balance: ", 12, true}, Case{"રમેશભાઈ પટેલ", 9, false},
                          Case{"कुल प्राप्य शेष", 10, false}, Case{"Qty Transferred", 10, true}}) {
        SCOPED_TRACE(c.text);
        auto b = pdfkit::text(QString::fromUtf8(c.text), report_pdf::textStyle(c.size, c.bold, Qt::black), pdfkit::Align::Center);
        EXPECT_DOUBLE_EQ(b->heightFor(b->naturalWidth()), b->heightFor(10000));
    }
}
