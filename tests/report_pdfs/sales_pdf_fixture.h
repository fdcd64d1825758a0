#pragma once

#include "reports/sales/sales_report_fixture.h"

#include "services/pdf/pdf_repository.h"
#include "services/reports/generic_report_file_writer.h"
#include "services/reports/report_pdf_frame.h"

#include <QStringList>

#include <optional>

// The sales report books with the registry's report writer writing designed PDFs, its clock at
// `kReportPdfMs` (1 January 2026, 00:00:00.123 UTC), and the PDF save dialog scripted.
class SalesPdfTest : public SalesReportTest {
protected:
    static constexpr qint64 kReportPdfMs = 1767225600123;

    void SetUp() override
    {
        SalesReportTest::SetUp();
        getIt().replaceLazySingletonForTests<reports::ReportFileWriter>([] {
            return std::make_shared<reports::ReportPdfWriter>(std::make_shared<reports::GenericReportFileWriter>(), [] { return kReportPdfMs; });
        });
    }
    void TearDown() override
    {
        PdfRepository::setSaveDialog({});
        PdfRepository::setPrintHandler({});
        SalesReportTest::TearDown();
    }
    // The save dialog answers `answer` (none: cancelled) and keeps what it was offered.
    void answerSave(std::optional<QString> answer)
    {
        PdfRepository::setSaveDialog([this, answer](QString suggested) -> QCoro::Task<std::optional<QString>> {
            offered << suggested;
            const std::optional<QString> chosen = answer;
            co_return chosen;
        });
    }
    QStringList offered;
};
