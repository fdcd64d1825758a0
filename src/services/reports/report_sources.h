#pragma once

#include <QString>

#include <functional>
#include <memory>

class CompanyRepository;
class PdfRepository;
class StateRepository;
struct CompanyModel;

namespace reports {

class ReportFileWriter;

// What the report writers read beside a report's rows: the state's name in the company block,
// the company row of the session, the file saver and the registered file writer. The writers are
// entry points that screens and holders call with no object to hand them, so these are installed
// once, by the composition (`installReportSources`), and read nowhere else.
struct ReportSourceParts {
    // Each may give null: no state names, no company, a saver without stores, no writer.
    std::function<std::shared_ptr<StateRepository>()> states;
    std::function<std::shared_ptr<CompanyRepository>()> companies;
    std::function<std::shared_ptr<PdfRepository>()> files;
    std::function<std::shared_ptr<ReportFileWriter>()> writer;
};

namespace report_sources {

// Hands the writers their parts; a later call replaces them.
void install(ReportSourceParts parts);

// The name of the company's state; empty when it has none or no state list is installed. A failed
// read is thrown.
QString stateName(const CompanyModel& company);
// The company repository; throws std::runtime_error when none is installed.
std::shared_ptr<CompanyRepository> companies();
// The saver of the written files: the installed one, else one that saves without stores.
std::shared_ptr<PdfRepository> files();
// The file writer of the reports; throws std::runtime_error when none is installed.
std::shared_ptr<ReportFileWriter> writer();

} // namespace report_sources
} // namespace reports
