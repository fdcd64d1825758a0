#pragma once

#include "cubit/dashboard/dashboard_core.h"
#include "cubit/dashboard/dashboard_statistics_cubit.h"
#include "generated/app_localizations.h"
#include "screens/dashboard/widgets/dashboard_card.h"
#include "screens/dashboard/widgets/dashboard_charts.h"
#include "screens/dashboard/widgets/due_date_calendar.h"
#include "widgets/common/circular_progress_indicator.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

// The widgets a dashboard face draws its DashboardCore on. Each face (desktop, phone) builds
// and lays them out its own way, with its own revenue cards and recent lists; what is shown for
// which state is decided here once.
template <class Revenue, class Tables>
struct DashboardFace {
    // The body's pages: nothing yet, the spinner, the error text, the content.
    QStackedWidget* body = nullptr;
    QWidget *emptyPage = nullptr, *loadingPage = nullptr, *content = nullptr;
    QLabel* errorPage = nullptr;
    // The content's blocks.
    Revenue* revenue = nullptr;
    DashboardCharts* charts = nullptr;
    QStackedWidget* tablesStack = nullptr;
    Tables* tables = nullptr;
    QLabel* tablesError = nullptr;
    DueDateCalendar* calendar = nullptr;
    DashboardFigureCard* counters[3] = {nullptr, nullptr, nullptr};

    // The body's pages before the figures: empty, the spinner, the error text; the face adds
    // the content page.
    void buildStatePages(QWidget* parent)
    {
        body = new QStackedWidget(parent);
        emptyPage = new QWidget(body);
        body->addWidget(emptyPage);
        loadingPage = progressPage(body);
        body->addWidget(loadingPage);
        errorPage = addErrorLine(body, "dashboardError");
    }

    // The stack of the recent lists over their error line.
    template <class Handlers>
    void buildTablesStack(QWidget* parent, Handlers handlers)
    {
        tablesStack = new QStackedWidget(parent);
        tables = new Tables(std::move(handlers), tablesStack);
        tablesStack->addWidget(tables);
        tablesError = addErrorLine(tablesStack, "tablesError");
    }

    // A centred red text as a page of `stack`.
    static QLabel* addErrorLine(QStackedWidget* stack, const char* name)
    {
        auto* line = new QLabel(stack);
        line->setObjectName(QString::fromLatin1(name));
        line->setAlignment(Qt::AlignCenter);
        line->setStyleSheet(QStringLiteral("color:#D32F2F;"));
        stack->addWidget(line);
        return line;
    }

    // Shows the page of the statistics holder's state; with figures, also the core's content.
    void render(const DashboardCore& core)
    {
        const DashboardStatisticsState& state = core.cubit()->state();
        if (std::holds_alternative<DashboardStatisticsInitial>(state)) {
            body->setCurrentWidget(emptyPage);
        } else if (std::holds_alternative<DashboardStatisticsLoading>(state)) {
            body->setCurrentWidget(loadingPage);
        } else if (const auto* e = std::get_if<DashboardStatisticsError>(&state)) {
            errorPage->setText(DashboardCore::errorText(e->message));
            body->setCurrentWidget(errorPage);
        } else if (const auto* d = std::get_if<DashboardDataLoaded>(&state)) {
            revenue->setData(d->revenueAnalytics, d->period);
            counters[0]->setValue(QString::number(d->statistics.totalCustomers));
            counters[1]->setValue(QString::number(d->statistics.totalSuppliers));
            counters[2]->setValue(QString::number(d->statistics.totalItems));
            showContent(core);
            body->setCurrentWidget(content);
        }
    }

    // The charts, the lists (or their error line) and the due bills of the core's last load.
    void showContent(const DashboardCore& core)
    {
        const DashboardContent& c = core.content();
        charts->setData(c.sales, c.purchases, c.accounts);
        if (c.tablesLoaded) {
            tables->setData(c.invoices, c.lowStock, c.recentPurchases, c.rights);
            tablesStack->setCurrentWidget(tables);
        } else {
            tablesStack->setCurrentWidget(tablesError);
        }
        calendar->setDueBills(c.dueBills);
    }

    // The texts of the error line and the three counters, in the current language.
    void retranslate()
    {
        tablesError->setText(loc("dashErrorLoadingData"));
        counters[0]->setLabel(loc("dashTotalCustomers"));
        counters[1]->setLabel(loc("dashTotalSuppliers"));
        counters[2]->setLabel(loc("dashTotalItems"));
    }
};
