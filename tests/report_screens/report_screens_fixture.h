#pragma once

// What the report screen tests share: the sales report fixture with every report's services in
// the registry, the wait for a frame's load, what a frame shows in its headings and its pinned
// totals row, and a name typed into a frame's picker as the user types it.

#include "reports/sales/sales_report_fixture.h"

#include "composition/gst_report_registrations.h"
#include "composition/party_reports_registrations.h"
#include "composition/pos_report_registrations.h"
#include "composition/report_frame_registrations.h"
#include "composition/stock_report_registrations.h"
#include "cubit/reports/sale_report_cubit.h"
#include "cubit/reports/sales_report_documents.h"
#include "screens/reports/report_declaration.h"
#include "screens/reports/report_frame.h"
#include "screens/reports/report_table_model.h"
#include "widgets/common/custom_searchable_dropdown_desktop.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <functional>

class ReportScreenTest : public SalesReportTest {
protected:
    void SetUp() override
    {
        SalesReportTest::SetUp();
        registerStockReportServices(getIt());
        registerPosReportServices(getIt());
        registerReportFrameServices(getIt());
        registerGstReportServices(getIt());
        registerPartyReportServices(getIt());
    }

    // Waits up to `ms` until the frame's report is loaded or failed.
    static bool settledWithin(ReportFrame& frame, int ms)
    {
        return QTest::qWaitFor([&] {
            const auto status = frame.source()->shown().status;
            return status == report_screens::ShownReport::Status::loaded || status == report_screens::ShownReport::Status::failed;
        }, ms);
    }

    // The column headings on screen.
    static QStringList headings(const ReportFrame& frame)
    {
        QStringList out;
        for (int c = 0; c < frame.model()->columnCount(); ++c)
            out << frame.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        return out;
    }

    // The cells of the pinned totals row.
    static QStringList totalsRow(const ReportFrame& frame)
    {
        QStringList out;
        for (int c = 0; c < frame.totalsTable()->model()->columnCount(); ++c)
            out << frame.totalsTable()->model()->index(0, c).data().toString();
        return out;
    }

    // `typed` typed over what the picker holds, and the field left for the table.
    static void typeInPicker(ReportFrame& frame, SearchableDropdownCore& picker, const QString& typed)
    {
        picker.lineEdit()->setFocus();
        picker.lineEdit()->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), typed);
        frame.table()->setFocus();
    }
};

// The tests of the hub, the frames' filters, pickers and exports, on April's sales.
class ReportScreens : public ReportScreenTest {
protected:
    // Waits until the frame's report is loaded or failed.
    static bool settled(ReportFrame& frame) { return settledWithin(frame, 5000); }

    // `lines` lines of one April bill, each 1 x 100 at 18 % within the state.
    void aprilBill(const QString& number, int day, int lines)
    {
        std::vector<SaleItemModel> items;
        for (int i = 0; i < lines; ++i)
            items.push_back(taxed(saleLine(QStringLiteral("item-a"), 1, 100), 100, 18, 18, false));
        saveSale(2, number, april(day), QStringLiteral("cust-1"), 118.0 * lines, items);
    }

    // Party number `n` of the company in group "g", its id and name `prefix` and `n` padded to
    // `width` digits, of `type` (1 customer, 2 supplier).
    static PartyModel numberedParty(const QString& idPrefix, const QString& namePrefix, int n, int width, qint64 type)
    {
        PartyModel p{.id = idPrefix + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')), .companyId = kCompany,
                     .partyGroupId = QStringLiteral("g"), .name = namePrefix + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')),
                     .type = type, .createdAt = QDateTime::currentDateTimeUtc()};
        return p;
    }

    // Sets the frame's period to the April days `from`..`to`.
    static void aprilRange(ReportFrame& frame, int from, int to)
    {
        frame.chooseFrom(april(from, 0));
        frame.chooseTo(april(to, 0));
    }
    // Shows the frame at the desktop size and, once its first load settles, sets its period to
    // the April days `from`..`to`; whether that load settled too.
    static bool shownOnApril(ReportFrame& frame, int from, int to)
    {
        frame.resize(1366, 700);
        frame.show();
        if (!settled(frame))
            return false;
        aprilRange(frame, from, to);
        return settled(frame);
    }

    // The sales report's declaration over a holder of its own that tells `loaded` of each read it
    // is asked for and `laidOut` of each state it lays out for the screen.
    static report_screens::ReportDeclaration watchedSalesReport(std::function<void(const report_screens::FilterValues&)> loaded,
                                                                std::function<void()> laidOut)
    {
        report_screens::ReportDeclaration d = report_screens::declarationFor(ReportType::salesReport);
        d.source = [loaded, laidOut]() -> std::unique_ptr<report_screens::ReportSource> {
            auto load = [loaded](SaleReportCubit& h, const report_screens::FilterValues& f, int page) -> QCoro::Task<void> {
                loaded(f);
                auto task = page == 0 ? h.fetchSaleReports(f.from, std::nullopt, f.to, 0) : h.loadPage(page);
                co_await std::move(task);
            };
            auto show = [laidOut](const SaleReportCubit& h) {
                laidOut();
                return report_screens::shownOf(
                    h.state(), std::function<void(report_screens::ShownReport&, const SaleReportLoaded&)>(
                                   [](report_screens::ShownReport& s, const SaleReportLoaded& l) {
                                       s.document = std::make_shared<const reports::ReportDocument>(
                                           sales_report_documents::saleReport(l.rows, l.totals, l.period, l.paymentMode));
                                       s.totalCount = l.totalCount;
                                       s.page = l.page;
                                       s.pageSize = reports::kReportPageSize;
                                   }));
            };
            auto none = [](SaleReportCubit&, const report_screens::FilterValues&, reports::ExportFlags, reports::ExportScreen) -> QCoro::Task<void> {
                co_return;
            };
            return std::make_unique<report_screens::HolderSource<SaleReportCubit>>(getIt().create<SaleReportCubit>(), load, show, none);
        };
        return d;
    }
};
