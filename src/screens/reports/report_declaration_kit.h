#pragma once

// What the report declarations share: the report sources over the state holders (a page at a
// time or whole, by period, payment mode or day), their exports, and the column helpers.

#include "screens/reports/report_declaration.h"

#include "generated/app_localizations.h"
#include "composition/service_locator.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace report_screens {
namespace declaration_kit {

using Flags = reports::ExportFlags;
using Screen = reports::ExportScreen;

// The export operation of a holder, whichever of the two names it carries.
template <typename H>
QCoro::Task<void> exportOf(H& holder, const FilterValues&, Flags flags, Screen screen)
{
    if constexpr (requires { holder.generatePdf(flags, screen); }) {
        auto task = holder.generatePdf(flags, std::move(screen));
        co_await std::move(task);
    } else {
        auto task = holder.generateExport(flags, std::move(screen));
        co_await std::move(task);
    }
}

inline std::int64_t rowsOf(const std::shared_ptr<const reports::ReportDocument>& doc)
{
    return doc && !doc->tables.empty() ? std::int64_t(doc->tables.front().rows.size()) : 0;
}

// A holder that loads a page at a time; `document` lays out the shown page with the totals of the
// whole filter.
template <typename H, typename Loaded>
std::unique_ptr<ReportSource> paged(typename HolderSource<H>::Loader load,
                                    std::function<reports::ReportDocument(const Loaded&)> document)
{
    auto show = [document](const H& h) {
        return shownOf(h.state(), std::function<void(ShownReport&, const Loaded&)>([&](ShownReport& s, const Loaded& l) {
                           s.document = std::make_shared<const reports::ReportDocument>(document(l));
                           s.totalCount = l.totalCount;
                           s.page = l.page;
                           s.pageSize = reports::kReportPageSize;
                       }));
    };
    return std::make_unique<HolderSource<H>>(getIt().create<H>(), std::move(load), show, exportOf<H>);
}

template <typename H>
using LoadedOf = std::variant_alternative_t<2, std::decay_t<decltype(std::declval<H>().state())>>;

// A holder that loads every row of its filter at once; `document` lays out what it loaded (by
// default the holder's own document()).
template <typename H>
std::unique_ptr<ReportSource> whole(typename HolderSource<H>::Loader load,
                                    std::function<reports::ReportDocument(const LoadedOf<H>&)> document = {},
                                    typename HolderSource<H>::Exporter exporter = exportOf<H>)
{
    auto show = [document](const H& h) {
        return shownOf(h.state(), std::function<void(ShownReport&, const LoadedOf<H>&)>([&](ShownReport& s, const LoadedOf<H>& l) {
                           if (document) {
                               s.document = std::make_shared<const reports::ReportDocument>(document(l));
                           } else if constexpr (requires { h.document(); }) {
                               if (std::optional<reports::ReportDocument> laid = h.document())
                                   s.document = std::make_shared<const reports::ReportDocument>(std::move(*laid));
                           }
                           s.totalCount = rowsOf(s.document);
                           if constexpr (requires { l.parties; l.totalCount; }) {
                               s.totalCount = l.totalCount;
                               s.hasMore = std::int64_t(l.parties.size()) < l.totalCount;
                           }
                       }));
    };
    return std::make_unique<HolderSource<H>>(getIt().create<H>(), std::move(load), show, std::move(exporter));
}

// A holder read a page at a time for a period alone.
template <typename H, typename Loaded>
std::unique_ptr<ReportSource> pagedByPeriod(QCoro::Task<void> (H::*fetch)(std::optional<QDateTime>, std::optional<QDateTime>, int),
                                            std::function<reports::ReportDocument(const Loaded&)> document)
{
    return paged<H, Loaded>(
        [fetch](H& h, const FilterValues& f, int page) -> QCoro::Task<void> {
            auto task = page == 0 ? (h.*fetch)(f.from, f.to, 0) : h.loadPage(page);
            co_await std::move(task);
        },
        std::move(document));
}

// A holder read a page at a time for a period and a payment mode.
template <typename H, typename Loaded>
std::unique_ptr<ReportSource> pagedByPeriodAndMode(
    QCoro::Task<void> (H::*fetch)(std::optional<QDateTime>, std::optional<qint64>, std::optional<QDateTime>, int),
    std::function<reports::ReportDocument(const Loaded&)> document)
{
    return paged<H, Loaded>(
        [fetch](H& h, const FilterValues& f, int page) -> QCoro::Task<void> {
            const std::optional<qint64> mode = f.paymentMode ? std::optional<qint64>(*f.paymentMode) : std::nullopt;
            auto task = page == 0 ? (h.*fetch)(f.from, mode, f.to, 0) : h.loadPage(page);
            co_await std::move(task);
        },
        std::move(document));
}

// A holder read whole for a period alone.
template <typename H>
std::unique_ptr<ReportSource> wholeByPeriod(QCoro::Task<void> (H::*fetch)(std::optional<QDateTime>, std::optional<QDateTime>))
{
    return whole<H>([fetch](H& h, const FilterValues& f, int) -> QCoro::Task<void> {
        auto task = (h.*fetch)(f.from, f.to);
        co_await std::move(task);
    });
}

// The export of the GST holders, which take the flags one by one.
template <typename H>
QCoro::Task<void> gstExport(H& holder, const FilterValues&, Flags flags, Screen screen)
{
    auto task = holder.generateExport(std::move(screen), flags.isCsv, flags.isPrint, flags.isXlsx);
    co_await std::move(task);
}

// The last moment of `month`'s last day.
inline QDateTime endOfMonth(const QDate& month)
{
    return QDateTime(month.addMonths(1).addDays(-1), QTime(23, 59, 59, 999));
}

// A point-of-sale report of one day.
template <typename H>
std::unique_ptr<ReportSource> oneDay()
{
    return whole<H>([](H& h, const FilterValues& f, int) -> QCoro::Task<void> {
        const QDateTime day = f.day.value_or(QDateTime::currentDateTime());
        auto task = h.updateDate(day);
        co_await std::move(task);
    });
}

// Amounts below zero in red, above in green (profit and loss).
inline std::optional<QColor> signColour(const QVariant& v)
{
    if (v.toDouble() < 0)
        return QColor(0xD3, 0x2F, 0x2F);
    if (v.toDouble() > 0)
        return QColor(0x2E, 0x7D, 0x32);
    return std::nullopt;
}

// Every column of a document as it comes, wide where it holds names, sortable where asked.
inline std::vector<ColumnSpec> columns(std::initializer_list<std::pair<int, SizeClass>> sized, std::initializer_list<int> sortable = {})
{
    std::vector<ColumnSpec> out;
    for (const auto& [source, size] : sized) {
        ColumnSpec c{source};
        c.size = size;
        for (int s : sortable)
            c.sortable = c.sortable || s == source;
        out.push_back(std::move(c));
    }
    return out;
}

// Gives each column the heading of its key, in order.
inline void headed(std::vector<ColumnSpec>& columns, std::initializer_list<const char*> keys)
{
    std::size_t i = 0;
    for (const char* key : keys) {
        if (i < columns.size() && key)
            columns[i].heading = loc(key);
        ++i;
    }
}

// A cell of English words the holder writes, in the language on screen.
inline std::function<QString(const QVariant&)> wordsOf(std::vector<std::pair<const char*, const char*>> words)
{
    return [words = std::move(words)](const QVariant& v) {
        const QString text = v.toString();
        for (const auto& [english, key] : words)
            if (text == QLatin1String(english))
                return loc(key);
        return text;
    };
}

inline constexpr SizeClass N = SizeClass::narrow;
inline constexpr SizeClass M = SizeClass::normal;
inline constexpr SizeClass W = SizeClass::wide;

} // namespace declaration_kit

// The declaration of the day book, the GST returns, the party statements and the item detail:
// fills `d`'s filters and source for those types.
void declareLedgerReport(ReportDeclaration& d);

} // namespace report_screens
