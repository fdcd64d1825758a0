#include "composition/report_sources_install.h"
#include "composition/registry_reads.h"

#include "repositories/company_repository.h"
#include "repositories/state_repository.h"
#include "composition/service_locator.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/report_file_writer.h"
#include "services/reports/report_sources.h"

namespace {

} // namespace

void installReportSources()
{
    reports::ReportSourceParts parts;
    parts.states = [] { return registeredOrNull<StateRepository>(); };
    parts.companies = [] { return registeredOrNull<CompanyRepository>(); };
    parts.files = [] { return registeredOrNull<PdfRepository>(); };
    parts.writer = [] { return registeredOrNull<reports::ReportFileWriter>(); };
    reports::report_sources::install(std::move(parts));
}
