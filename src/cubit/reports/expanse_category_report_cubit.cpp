/*
 * Loads expense totals per category for a period and hands them to the export. The single filter
 * text is first sorted into a type or a category id; the rows are then queried and emitted with
 * the filter that produced them. The document is built from that loaded state, so its heading
 * matches its rows.
 */
#include "cubit/reports/expanse_category_report_cubit.h"

#include "cubit/reports/sales_report_documents.h"
#include "generated/app_localizations.h"

ExpanseCategoryReportCubit::ExpanseCategoryReportCubit(std::shared_ptr<ExpanseCategoryReportRepository> repository, QObject* parent)
    : Cubit(ExpanseCategoryReportInitial{}, parent)
    , m_repository(std::move(repository))
{
}

QCoro::Task<void> ExpanseCategoryReportCubit::fetchExpanseCategoryReports(QString categoryType, std::optional<QDateTime> fromDate,
                                                                          std::optional<QDateTime> toDate)
{
    reports::LoadSteps steps;
    steps.section = ModuleKey::expensesReport;
    steps.logTag = QStringLiteral("[Report] ExpanseCategoryReportCubit fetchExpanseCategoryReports");
    steps.loading = [this] { emitState(ExpanseCategoryReportLoading{}); };
    steps.failed = [this](const QString& message) { emitState(ExpanseCategoryReportFailure{message}); };
    // The arguments are captured by value, so the step does not depend on the coroutine's own
    // parameters.
    steps.run = [this, categoryType, fromDate, toDate] {
        const QString companyId = reports::requireCompanyId(loc("rsCompanyNotFound"));
        const reports::ReportPeriod period{fromDate, toDate};
        reports::checkPeriod(period);
        const QString trimmed = categoryType.trimmed();
        // The type stays "All" when a category id is given, so the query is then narrowed by the
        // id alone.
        QString type = QStringLiteral("All");
        std::optional<QString> categoryId;
        std::optional<QString> categoryName;
        // " direct " gives type "Direct" and no id; "" or "ALL" gives "All" and no id; "c42" is
        // looked up and gives "All" with id "c42". The three words are tested first, so they are
        // never taken as ids.
        if (trimmed.compare(QLatin1String("Direct"), Qt::CaseInsensitive) == 0)
            type = QStringLiteral("Direct");
        else if (trimmed.compare(QLatin1String("Indirect"), Qt::CaseInsensitive) == 0)
            type = QStringLiteral("Indirect");
        else if (!trimmed.isEmpty() && trimmed.compare(QLatin1String("All"), Qt::CaseInsensitive) != 0) {
            // The lookup is made within the company, so it checks the id as well as finding the
            // name. No name means a refusal before the report is queried.
            categoryName = m_repository->companyCategoryName(companyId, trimmed);
            if (!categoryName)
                throw reports::ReportRefusal(reports::notOfCompanyText());
            categoryId = trimmed;
        }
        auto rows = m_repository->getExpanseCategoryReport(type, companyId, period, categoryId);
        emitState(ExpanseCategoryReportLoaded{std::move(rows), period, type, categoryId, categoryName});
    };
    auto load = reports::runLoad(this, &m_loads, std::move(steps));
    co_await std::move(load);
}

std::optional<reports::ReportDocument> ExpanseCategoryReportCubit::document() const
{
    const auto* loaded = std::get_if<ExpanseCategoryReportLoaded>(&state());
    // A loaded report without rows counts as no document, just like a state that is not loaded.
    if (!loaded || loaded->rows.empty())
        return std::nullopt;
    // The heading gets the category name, not the id, which serves the query.
    return sales_report_documents::expanseCategoryReport(loaded->rows, loaded->period, loaded->categoryType, loaded->categoryName);
}

QCoro::Task<void> ExpanseCategoryReportCubit::generatePdf(reports::ExportFlags flags, reports::ExportScreen screen)
{
    const QString noCompany = QStringLiteral("Company not found");
    const reports::ExportTexts texts =
        reports::savedAs(reports::exportTexts(QStringLiteral("[Report] ExpanseCategoryReportCubit generatePdf"),
                                              QStringLiteral("No data available to generate report"), noCompany, noCompany,
                                              QStringLiteral("Failed to generate report: ")),
                         QStringLiteral("Excel file generated successfully"), QStringLiteral("CSV file generated successfully"),
                         QStringLiteral("PDF file generated successfully"));
    // The lambda reads the state when it is called, not when it is created, so the document is
    // that of the state current at that moment.
    auto run = reports::runExport(this, ModuleKey::expensesReport, [this] { return document(); }, flags, texts, screen);
    co_await std::move(run);
}
