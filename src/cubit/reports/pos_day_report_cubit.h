#pragma once

#include "cubit/cubit.h"
#include "cubit/reports/pos_report_support.h"
#include "cubit/reports/report_support.h"
#include "services/reports/report_export.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

// The shared half of the point-of-sale day reports: the day chosen (now at construction), the
// load of the day's report through the day steps (loading, the company, the right, the day) and
// the export of the report as it stands when the export starts. `State` is the report's variant of
// Initial, Loading, Loaded and Error in that order; `Repository` the store it reads.
template <typename State, typename Repository>
class PosDayReportCubit : public Cubit<State> {
public:
    using Initial = std::variant_alternative_t<0, State>;
    using Loading = std::variant_alternative_t<1, State>;
    using Loaded = std::variant_alternative_t<2, State>;
    using Error = std::variant_alternative_t<3, State>;

    // The report day (only its local calendar day counts); now at construction.
    const QDateTime& selectedDate() const { return m_selectedDate; }
    // Chooses the report day and loads it.
    QCoro::Task<void> updateDate(QDateTime date)
    {
        m_selectedDate = std::move(date);
        auto load = fetchDay();
        co_await std::move(load);
    }

protected:
    PosDayReportCubit(std::shared_ptr<Repository> repository, QObject* parent)
        : Cubit<State>(Initial{}, parent)
        , m_repository(std::move(repository))
        , m_selectedDate(QDateTime::currentDateTime())
    {
    }

    // The report's own load of the day chosen.
    virtual QCoro::Task<void> fetchDay() = 0;

    // What a load says besides the shared steps: the text shown without a company, the log tag
    // and the prefix of a failed read's text.
    struct DayTexts {
        QString companyMissing;
        QString logTag;
        QString errorPrefix;
    };
    // Reads the report of the company for the day (throws to fail).
    using ReadDay = std::function<Loaded(const QString& companyId, const QDateTime& day)>;
    // Loads the day chosen now: Loading, then what `read` gives or Error. An overtaken load
    // publishes nothing more.
    QCoro::Task<void> loadDay(DayTexts texts, ReadDay read)
    {
        const QDateTime date = m_selectedDate;
        pos_reports::DayLoad day;
        day.loading = [this] { this->emitState(Loading{}, true); };
        day.failed = [this](const QString& message) { this->emitState(Error{message}); };
        day.companyMissing = std::move(texts.companyMissing);
        day.read = [this, date, read = std::move(read)](const QString& company) { this->emitState(read(company, date)); };
        day.logTag = std::move(texts.logTag);
        day.errorPrefix = std::move(texts.errorPrefix);
        reports::LoadSteps steps = pos_reports::dayLoadSteps(date, std::move(day));
        auto load = reports::runLoad(this, &m_loads, std::move(steps));
        co_await std::move(load);
    }

    // The document of a loaded state.
    using MakeDocument = std::function<reports::ReportDocument(const Loaded&)>;
    // Exports the report as loaded when the export starts, logged under `logTag`; nothing loaded
    // (or, with `refuseEmpty`, no rows) is the refusal of an export without data.
    QCoro::Task<void> exportLoaded(reports::ExportFlags flags, reports::ExportScreen screen, QString logTag, bool refuseEmpty,
                                   MakeDocument make)
    {
        const State taken = this->state();
        auto document = [taken, refuseEmpty, make = std::move(make)]() -> std::optional<reports::ReportDocument> {
            const auto* loaded = std::get_if<Loaded>(&taken);
            if (!loaded || (refuseEmpty && loaded->data.empty()))
                return std::nullopt;
            return make(*loaded);
        };
        auto run = reports::runExport(this, ModuleKey::posReports, document, flags, pos_reports::exportTexts(logTag), screen);
        co_await std::move(run);
    }

    std::shared_ptr<Repository> m_repository;
    QDateTime m_selectedDate;
    reports::LoadSequence m_loads;
};
