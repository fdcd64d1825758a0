#include "composition/report_sources_install.h"

#include "repositories/company_repository.h"
#include "repositories/state_repository.h"
#include "composition/service_locator.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/report_file_writer.h"
#include "services/reports/report_sources.h"

namespace {

template <typename T>
std::shared_ptr<T> ifRegistered()
{
    return getIt().isRegistered<T>() ? getIt().get<T>() : nullptr;
}

} // namespace

void installReportSources()
{
    reports::ReportSourceParts parts;
    parts.states = [] { return ifRegistered<StateRepository>(); };
    parts.companies = [] { return ifRegistered<CompanyRepository>(); };
    parts.files = [] { return ifRegistered<PdfRepository>(); };
    parts.writer = [] { return ifRegistered<reports::ReportFileWriter>(); };
    reports::report_sources::install(std::move(parts));
}
