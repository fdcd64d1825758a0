/*
 * Keeps one program-wide set of source functions, replaced as a whole by `install`, and calls the
 * matching one each time a store, repository or writer is asked for.
 */
#include "services/reports/report_sources.h"

#include "models/company_model.h"
#include "repositories/company_repository.h"
#include "repositories/state_repository.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/report_file_writer.h"

#include <stdexcept>

namespace reports::report_sources {
namespace {

ReportSourceParts& installed()
{
    static ReportSourceParts parts;
    return parts;
}

template <typename T>
std::shared_ptr<T> take(const std::function<std::shared_ptr<T>()>& source)
{
    // An unset function and one that returns null look the same to the callers.
    return source ? source() : nullptr;
}

} // namespace

void install(ReportSourceParts parts)
{
    installed() = std::move(parts);
}

QString stateName(const CompanyModel& company)
{
    // A missing state is no failure: the name stays empty and the report can still be made.
    if (!company.stateId || company.stateId->isEmpty())
        return QString();
    const std::shared_ptr<StateRepository> states = take(installed().states);
    if (!states)
        return QString();
    return states->fetchStateName(*company.stateId);
}

std::shared_ptr<CompanyRepository> companies()
{
    std::shared_ptr<CompanyRepository> out = take(installed().companies);
    if (!out)
        throw std::runtime_error("the reports have no company store");
    return out;
}

std::shared_ptr<PdfRepository> files()
{
    std::shared_ptr<PdfRepository> out = take(installed().files);
    // Without an installed source, each call makes a new repository, so two calls share no object.
    return out ? out : std::make_shared<PdfRepository>();
}

std::shared_ptr<ReportFileWriter> writer()
{
    std::shared_ptr<ReportFileWriter> out = take(installed().writer);
    if (!out)
        throw std::runtime_error("the reports have no file writer");
    return out;
}

} // namespace reports::report_sources
