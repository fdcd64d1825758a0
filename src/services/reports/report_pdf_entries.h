#pragma once

#include "pdf_designs/report/register_report_pdf_designs.h"
#include "services/reports/report_pdf_frame.h"

#include <any>
#include <optional>
#include <type_traits>
#include <vector>

// How the entries of the report PDF table are made: a design reads the one object of its type
// the holder put into the document and hands it to its page.
namespace reports {

// The design of a page that takes the object of type `Source` the document carries (with the
// report's period when the page takes one); none when the document carries no such object.
template <typename Source, typename Page>
auto sourcedPdfDesign(Page page)
{
    return [page](const report_pdf::PageHeading& heading, const ReportDocument& document) -> std::optional<std::vector<pdfkit::BlockPtr>> {
        const auto* source = std::any_cast<Source>(&document.source);
        if (!source)
            return std::nullopt;
        if constexpr (std::is_invocable_v<Page, const report_pdf::PageHeading&, const report_pdf::Period&, const Source&>)
            return page(heading, report_pdf::Period{document.from, document.to}, *source);
        else
            return page(heading, *source);
    };
}

// The entry of report `type` whose page takes the object of type `Source` (see sourcedPdfDesign);
// the right is the report's section.
template <typename Source, typename Page>
ReportPdfEntry sourcedPdfEntry(ReportType type, const char* prefix, bool landscape, const char* name, const char* logLine,
                               const char* titleKey, Page page)
{
    return ReportPdfEntry{type,
                          QString::fromLatin1(prefix),
                          landscape,
                          QString::fromUtf8(name),
                          QString::fromLatin1(logLine),
                          reportSectionKey(type),
                          titleKey,
                          false,
                          sourcedPdfDesign<Source>(page)};
}

} // namespace reports
