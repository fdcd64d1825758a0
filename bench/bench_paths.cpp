#include "bench_paths.h"

#include <QRegularExpression>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace benchpaths {

namespace {

std::vector<std::string> g_paths;

double percentile95(const std::vector<double>& v)
{
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s.empty() ? 0.0 : s[std::min(s.size() - 1, std::size_t(std::ceil(0.95 * double(s.size()))) - 1)];
}

bool isUuid(const QString& text)
{
    static const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    return text.size() == 36 && uuid.match(text).hasMatch();
}

bool isInsert(const QString& sql)
{
    return sql.trimmed().startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive);
}

} // namespace

std::vector<CapturedStatement> capture(AppDatabase& db, const std::function<void()>& work)
{
    std::vector<CapturedStatement> seen;
    db.connection().setStatementObserver([&](const QString& sql, const std::vector<db::SqlValue>& args) { seen.push_back({sql, args}); });
    work();
    db.connection().setStatementObserver({});
    return seen;
}

std::vector<CapturedStatement> withFreshIds(const std::vector<CapturedStatement>& statements)
{
    std::set<QString> existing;
    std::map<QString, QString> fresh;
    std::vector<CapturedStatement> out = statements;
    for (auto& s : out) {
        const bool insert = isInsert(s.sql);
        for (auto& v : s.args) {
            const auto* text = std::get_if<QString>(&v);
            if (!text || !isUuid(*text) || existing.count(*text))
                continue;
            auto it = fresh.find(*text);
            if (it == fresh.end()) {
                if (!insert) {
                    existing.insert(*text);
                    continue;
                }
                it = fresh.emplace(*text, QUuid::createUuid().toString(QUuid::WithoutBraces)).first;
            }
            v = it->second;
        }
    }
    return out;
}

double replay(PlainSql& plain, const std::vector<CapturedStatement>& statements)
{
    const auto t0 = Clock::now();
    for (const auto& s : statements)
        plain.run(s);
    return secondsSince(t0);
}

void addPath(const std::string& path, int repetitions, std::function<double()> program, std::function<double()> floor)
{
    g_paths.push_back(path);
    auto add = [&](const std::string& name, std::function<double()> fn) {
        benchmark::RegisterBenchmark(name.c_str(),
                                     [fn](benchmark::State& state) {
                                         for (auto _ : state)
                                             state.SetIterationTime(fn());
                                     })
            ->Iterations(1)
            ->Repetitions(repetitions)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->ComputeStatistics("p95", percentile95)
            ->ReportAggregatesOnly(true);
    };
    add(path + "/floor", std::move(floor));
    add(path + "/program", std::move(program));
}

const std::vector<std::string>& paths()
{
    return g_paths;
}

} // namespace benchpaths
