#pragma once

#include "repositories/gstr1_report_repository.h"
#include "services/reports/report_stream.h"

#include <QString>

#include <memory>
#include <optional>

// The GSTR-1 files of a period (CSV, XLSX and PDF, each as its design lays it out) written a page
// of documents at a time from the repository's row pages: the same file as the whole report
// gives, its lines never held whole.
namespace reports {

struct Gstr1Period {
    std::optional<QString> customerId;
    int fromMonth = 1;
    int fromYear = 2000;
    int toMonth = 1;
    int toYear = 2000;
};

// The documents (bills or returns) read for one page of the file (a CSV's or a sheet's first pages
// hold fewer: they start at one and double).
inline constexpr std::size_t kGstr1StreamDocuments = 250;

// Opens the stream of `format` (reads the period's totals and, for a sheet, its rows counted by
// the GST sums; the documents are read a page at a time). Throws the cause.
std::unique_ptr<ReportFileStream> openGstr1Stream(Gstr1ReportRepository& repository, const QString& companyId, const Gstr1Period& period,
                                                  const CompanyModel& company, ReportFileFormat format,
                                                  std::size_t documentsPerPage = kGstr1StreamDocuments);

// The streamed export of the session company's GSTR-1 for `period`, as the GSTR-1 holder gives it;
// `writer` (the one that streams it) words its failures.
StreamedReport gstr1StreamedReport(std::shared_ptr<Gstr1ReportRepository> repository, std::shared_ptr<ReportFileWriter> writer,
                                   QString companyId, Gstr1Period period);

} // namespace reports
