/*
 * Drives the stock report holders from the outside and checks what a user would be told: the state
 * a load ends in, the toasts an export raises and the number of files it writes. The usual path
 * runs from a day of documents in the database, through a load that is waited for, to the holder's
 * state or to the lists kept by the shared host and writer. Those lists grow across calls, so the
 * export tests empty them before a step they measure. A load has to come before its export, and a
 * change of rights, session or tables before the load it should affect.
 */
#include "stock_reports_day.h"

using stock_day::as;
using stock_day::endOfToday;
using stock_day::startOfMonth;

// Every load and every export needs the inventory section or all reports; refused, the holder
// shows the refusal and reads nothing, and an export writes nothing.
TEST_F(StockReportsTest, LoadsAndExportsNeedTheInventoryRight)
{
    // Written before the first change of rights, so the documents do not depend on the rights
    // being tried.
    writeTheDay();
    // One report holder as a pair of steps. The load runs first, so that an allowed export has a
    // loaded report to work from.
    struct Holder {
        const char* name;
        std::function<QString()> loadAndFailure; // the failure text published, empty when loaded
        std::function<void()> exportIt;
    };
    // The holders live through all rows of rights. They are refused under the first row and load
    // under the next two, which also shows that a refusal does not stick to the holder.
    auto summary = std::make_shared<StockSummaryReportCubit>(repo<StockSummaryReportRepository>(), repo<AppDatabase>());
    auto detail = std::make_shared<StockDetailReportCubit>(repo<StockTransactionRepository>(), repo<AppDatabase>());
    auto today = std::make_shared<TodaysStockReportCubit>(repo<TodaysStockReportRepository>(), repo<AppDatabase>());
    auto low = std::make_shared<LowStockReportCubit>(repo<LowStockReportRepository>(), repo<AppDatabase>());
    auto pl = std::make_shared<ProductPLReportCubit>(repo<ProductPLReportRepository>(), getIt().get<AppDatabase>());
    auto days = std::make_shared<ItemDetailReportRowsCubit>(repo<StockTransactionRepository>(), getIt().get<AppDatabase>());
    // The second argument is there for its type only; its value is not used. A state of another
    // kind gives an empty text, so the count of written files below is what shows that an allowed
    // report was really there to export.
    auto text = [](const auto& state, auto failure) -> QString {
        using F = decltype(failure);
        return std::holds_alternative<F>(state) ? std::get<F>(state).message : QString();
    };
    const std::vector<Holder> holders = {
        {"stock summary", [&] { waitForTask(summary->fetchStockSummaryReport()); return text(summary->state(), StockSummaryReportFailure{}); },
         [&] { waitForTask(summary->generateExport({})); }},
        {"stock detail", [&] { waitForTask(detail->fetchStockDetailReport(std::nullopt, std::nullopt)); return text(detail->state(), StockDetailReportFailure{}); },
         [&] { waitForTask(detail->generatePdf({})); }},
        {"today's stock", [&] { waitForTask(today->fetchTodaysStockReport()); return text(today->state(), TodaysStockReportFailure{}); },
         [&] { waitForTask(today->generateExport({})); }},
        {"low stock", [&] { waitForTask(low->fetchReport(std::nullopt, std::nullopt)); return text(low->state(), LowStockReportFailure{}); },
         [&] { waitForTask(low->generateExport({})); }},
        {"profit and loss", [&] { waitForTask(pl->fetchReports(std::nullopt, std::nullopt, std::nullopt)); return text(pl->state(), ProductPLReportError{}); },
         [&] { waitForTask(pl->generateExport({})); }},
        {"item detail",
         [&] {
             // This load wants an item and a period with an end. Both are given here, since
             // without them the refusal would be about the input and not about the right.
             waitForTask(days->load({QStringLiteral("item-a"), {startOfMonth(), endOfToday()}, false}));
             return text(days->state(), ItemDetailReportRowsFailure{});
         },
         [&] { waitForTask(days->generateExport({})); }},
    };
    struct Right {
        const char* what;
        QStringList keys;
        bool allowed;
    };
    // The first row holds a report right of another section, so it shows that not just any report
    // right will do. The other two rows each hold a single key, which must be enough alone.
    const std::vector<Right> rights = {
        {"sales reports only", {QStringLiteral("sales_report")}, false},
        {"inventory valuation", {QStringLiteral("inventory_valuation")}, true},
        {"all reports", {QStringLiteral("reports")}, true},
    };
    for (const auto& r : rights) {
        SCOPED_TRACE(r.what);
        becomeStaff(r.keys);
        for (const auto& h : holders) {
            SCOPED_TRACE(h.name);
            // Both lists are shared by all holders. Left as they were, the second holder of an
            // allowed row would find two written files where one is expected.
            host.errors.clear();
            writer->written.clear();
            EXPECT_EQ(h.loadAndFailure(), r.allowed ? QString() : holder_permissions::refusedText());
            h.exportIt();
            EXPECT_EQ(writer->written.size(), r.allowed ? 1u : 0u);
            // The errors were emptied before the load, so a single entry after load and export
            // means that the refused load speaks through its state and only the export raises a
            // toast.
            EXPECT_EQ(host.errors, r.allowed ? QStringList() : QStringList{holder_permissions::refusedText()});
        }
        // Takes away the rows behind this round's rights. A grant left over could let the next row
        // pass for the wrong reason: "all reports" would still hold the inventory key.
        database->customStatement(QStringLiteral("DELETE FROM role_permissions"));
        database->customStatement(QStringLiteral("DELETE FROM modules"));
        database->customStatement(QStringLiteral("DELETE FROM module_groups"));
        database->customStatement(QStringLiteral("DELETE FROM roles"));
        database->customStatement(QStringLiteral("DELETE FROM staffs"));
    }
}

// What each export says once its file is saved, by format: the stock detail and today's stock
// name the saved file (a stock detail spreadsheet and a today's stock CSV say nothing), the low
// stock report says nothing, the others say what they made; a failed write shows the failure.
TEST_F(StockReportsTest, EachExportSaysWhatItSavedAndWhere)
{
    writeTheDay();
    auto summary = std::make_shared<StockSummaryReportCubit>(repo<StockSummaryReportRepository>(), repo<AppDatabase>());
    auto detail = std::make_shared<StockDetailReportCubit>(repo<StockTransactionRepository>(), repo<AppDatabase>());
    auto today = std::make_shared<TodaysStockReportCubit>(repo<TodaysStockReportRepository>(), repo<AppDatabase>());
    auto low = std::make_shared<LowStockReportCubit>(repo<LowStockReportRepository>(), repo<AppDatabase>());
    auto pl = std::make_shared<ProductPLReportCubit>(repo<ProductPLReportRepository>(), getIt().get<AppDatabase>());
    // Each holder is loaded once, and that loaded report serves all four of its exports below:
    // three formats and one failing write.
    waitForTask(summary->fetchStockSummaryReport());
    waitForTask(detail->fetchStockDetailReport(std::nullopt, std::nullopt));
    waitForTask(today->fetchTodaysStockReport());
    waitForTask(low->fetchReport(std::nullopt, std::nullopt));
    waitForTask(pl->fetchReports(std::nullopt, std::nullopt, std::nullopt));
    // The flags are set by position: the first asks for CSV, the third for a spreadsheet, and with
    // none set the export is a PDF.
    const reports::ExportFlags xlsx{false, false, true};
    const reports::ExportFlags csv{true, false, false};
    const reports::ExportFlags pdf{};
    struct Case {
        const char* what;
        std::function<void(reports::ExportFlags)> exportIt;
        QString xlsx, csv, pdf, failurePrefix; // empty: no toast
    };
    // The shared tail of the toasts that name the file: "PDF" in front gives "PDF generated
    // successfully at /tmp/saved".
    const QString at = QStringLiteral(" generated successfully at /tmp/saved");
    // The wording differs by holder and is compared to the letter. The stock detail makes all
    // three formats through generatePdf, and the failure prefix is the one shown for a failed PDF.
    const std::vector<Case> cases = {
        {"stock summary", [&](reports::ExportFlags f) { waitForTask(summary->generateExport(f)); }, QStringLiteral("Excel generated successfully"),
         QStringLiteral("CSV generated successfully"), QStringLiteral("PDF generated successfully"), QStringLiteral("Failed to generate report export: ")},
        {"stock detail", [&](reports::ExportFlags f) { waitForTask(detail->generatePdf(f)); }, QString(), QString(), QStringLiteral("PDF") + at,
         QStringLiteral("Failed to generate PDF: ")},
        {"today's stock", [&](reports::ExportFlags f) { waitForTask(today->generateExport(f)); }, QStringLiteral("XLSX") + at, QString(),
         QStringLiteral("PDF") + at, QStringLiteral("Failed to generate PDF: ")},
        {"low stock", [&](reports::ExportFlags f) { waitForTask(low->generateExport(f)); }, QString(), QString(), QString(),
         QStringLiteral("Failed to generate export: ")},
        {"profit and loss", [&](reports::ExportFlags f) { waitForTask(pl->generateExport(f)); }, QStringLiteral("Excel generated successfully"),
         QStringLiteral("CSV generated successfully"), QStringLiteral("PDF generated successfully"), QStringLiteral("Failed to export: ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Pairs each format with the toast expected for it, so one loop body serves spreadsheet,
        // CSV and PDF.
        for (const auto& [flags, expected] : {std::pair{xlsx, c.xlsx}, std::pair{csv, c.csv}, std::pair{pdf, c.pdf}}) {
            host.successes.clear();
            host.errors.clear();
            writer->written.clear();
            c.exportIt(flags);
            // Counting the files matters most for the silent formats, where no toast tells whether
            // anything was saved. The errors are printed along to show why a file is absent.
            EXPECT_EQ(writer->written.size(), 1u) << host.errors.join(QLatin1Char('|')).toStdString();
            // The whole list is compared, so a second toast fails the test as much as a wrong one
            // does.
            EXPECT_EQ(host.successes, expected.isEmpty() ? QStringList() : QStringList{expected});
            EXPECT_TRUE(host.errors.isEmpty());
        }
        // With a text set the writer fails, and that text must come back behind the holder's own
        // prefix, as in "Failed to export: disk full". The low stock report, silent on success,
        // has to speak here too.
        writer->failWith = QStringLiteral("disk full");
        host.successes.clear();
        host.errors.clear();
        c.exportIt(pdf);
        EXPECT_EQ(host.errors, QStringList{c.failurePrefix + QStringLiteral("disk full")});
        EXPECT_TRUE(host.successes.isEmpty());
        // The writer is shared, so a failure left set would break the successful exports of the
        // next case.
        writer->failWith.clear();
    }
}

// Bad input is refused with a clear message before anything is read: no company, a period that
// ends before it starts, a category or an item of another company, no item, an open period.
TEST_F(StockReportsTest, BadInputIsRefusedWithAMessage)
{
    writeTheDay();
    // Both rows exist, but under company-2. The refusals below therefore come from the owner of
    // the row and not from an unknown id.
    database->customStatement(QStringLiteral("INSERT INTO categories (id, company_id, name, created_at, updated_at) VALUES ('cat-x', 'company-2', 'Other', 0, 0)"));
    database->customStatement(QStringLiteral("INSERT INTO items (id, company_id, item_type, name, selling_price, created_at, updated_at) "
                                             "VALUES ('item-x', 'company-2', 1, 'Other', 1, 0, 0)"));
    // The earlier moment is the start of the last day of the previous month, so the pair is in
    // order even on the first of a month. On 10 May it is 30 April 00:00 and 10 May 23:59:59.999.
    const QDateTime later = endOfToday();
    const QDateTime earlier = startOfMonth().addDays(-1);
    StockSummaryReportCubit summary(repo<StockSummaryReportRepository>(), repo<AppDatabase>());
    StockDetailReportCubit detail(repo<StockTransactionRepository>(), repo<AppDatabase>());
    LowStockReportCubit low(repo<LowStockReportRepository>(), repo<AppDatabase>());
    ProductPLReportCubit pl(repo<ProductPLReportRepository>(), getIt().get<AppDatabase>());
    ItemDetailReportRowsCubit days(repo<StockTransactionRepository>(), getIt().get<AppDatabase>());
    TodaysStockReportCubit today(repo<TodaysStockReportRepository>(), repo<AppDatabase>());
    struct Case {
        const char* what;
        std::function<QString()> run;
        QString message;
    };
    // A holder that did not refuse yields a text no message equals, so the mismatch printed for
    // the case says what happened.
    auto failure = [](const auto& state, auto kind) -> QString {
        using F = decltype(kind);
        return std::holds_alternative<F>(state) ? std::get<F>(state).message : QStringLiteral("<not refused>");
    };
    // The arguments are not in the same order everywhere: the summary takes its search text
    // between start and end, the profit and loss takes the category first. Each run loads again
    // before it reads the state, so cases can share a holder.
    const std::vector<Case> cases = {
        {"summary, reversed period", [&] { waitForTask(summary.fetchStockSummaryReport(later, std::nullopt, earlier)); return failure(summary.state(), StockSummaryReportFailure{}); },
         reports::periodRefusedText()},
        {"detail, reversed period", [&] { waitForTask(detail.fetchStockDetailReport(later, earlier)); return failure(detail.state(), StockDetailReportFailure{}); },
         reports::periodRefusedText()},
        {"low stock, reversed period", [&] { waitForTask(low.fetchReport(later, earlier)); return failure(low.state(), LowStockReportFailure{}); },
         reports::periodRefusedText()},
        {"profit and loss, reversed period", [&] { waitForTask(pl.fetchReports(std::nullopt, later, earlier)); return failure(pl.state(), ProductPLReportError{}); },
         reports::periodRefusedText()},
        {"profit and loss, a category of another company",
         [&] { waitForTask(pl.fetchReports(QStringLiteral("cat-x"), earlier, later)); return failure(pl.state(), ProductPLReportError{}); },
         reports::notOfCompanyText()},
        {"item detail, an item of another company",
         [&] { waitForTask(days.load({QStringLiteral("item-x"), {earlier, later}, false})); return failure(days.state(), ItemDetailReportRowsFailure{}); },
         reports::notOfCompanyText()},
        {"item detail, no item", [&] { waitForTask(days.load({QString(), {earlier, later}, false})); return failure(days.state(), ItemDetailReportRowsFailure{}); },
         loc("stockReportChooseItem")},
        {"item detail, no end", [&] { waitForTask(days.load({QStringLiteral("item-a"), {earlier, std::nullopt}, false})); return failure(days.state(), ItemDetailReportRowsFailure{}); },
         loc("stockReportNeedsPeriod")},
        {"item detail, reversed period",
         [&] { waitForTask(days.load({QStringLiteral("item-a"), {later, earlier}, false})); return failure(days.state(), ItemDetailReportRowsFailure{}); },
         reports::periodRefusedText()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.run(), c.message) << c.what;
}

// The latest load wins: a load overtaken by a later one publishes nothing after its loading
// state; a failing read is an error state, never an empty report.
TEST_F(StockReportsTest, TheLatestLoadWinsAndFailuresAreShown)
{
    writeTheDay();
    StockSummaryReportCubit summary(repo<StockSummaryReportRepository>(), repo<AppDatabase>());
    // Keeps the published states in order as short texts, for example "loading" and then "loaded 2
    // item".
    std::vector<std::string> seen;
    // Connected without a receiver object, so Qt calls it straight from the emission and it reads
    // the state just published.
    QObject::connect(&summary, &CubitBase::changed, [&] {
        const auto& s = summary.state();
        if (const auto* l = std::get_if<StockSummaryReportLoaded>(&s))
            seen.push_back("loaded " + std::to_string(l->totalCount) + (l->searchQuery ? " " + l->searchQuery->toStdString() : std::string()));
        else
            seen.push_back(std::holds_alternative<StockSummaryReportLoading>(s) ? "loading" : "other");
    });
    // Both requests are made before either is waited for. Their search texts match one and two
    // products, so the entry in the list tells which request it came from.
    auto stale = summary.fetchStockSummaryReport(std::nullopt, QStringLiteral("item-a"), std::nullopt);
    auto latest = summary.fetchStockSummaryReport(std::nullopt, QStringLiteral("item"), std::nullopt);
    waitForTask(std::move(stale));
    waitForTask(std::move(latest));
    ASSERT_FALSE(seen.empty());
    // Only the last entry is fixed; how many loading states come before it is left open.
    EXPECT_EQ(seen.back(), "loaded 2 item") << "the later request decides what is shown";

    // A broken movement store: the summary, the detail and the low stock show the error.
    database->customStatement(QStringLiteral("ALTER TABLE stock_movement_totals RENAME TO stock_movement_totals_away"));
    // The table stays renamed to the end of the test, so every load from here on meets the broken
    // store.
    waitForTask(summary.fetchStockSummaryReport());
    ASSERT_TRUE(std::holds_alternative<StockSummaryReportFailure>(summary.state()));
    // Only the prefix is compared, because the rest is the text of the database error.
    EXPECT_TRUE(std::get<StockSummaryReportFailure>(summary.state()).message.startsWith(QStringLiteral("Failed to fetch stock summary report: ")));
    StockDetailReportCubit detail(repo<StockTransactionRepository>(), repo<AppDatabase>());
    waitForTask(detail.fetchStockDetailReport(std::nullopt, std::nullopt));
    EXPECT_TRUE(std::holds_alternative<StockDetailReportFailure>(detail.state()));
    LowStockReportCubit low(repo<LowStockReportRepository>(), repo<AppDatabase>());
    waitForTask(low.fetchReport(std::nullopt, std::nullopt));
    EXPECT_TRUE(std::holds_alternative<LowStockReportFailure>(low.state()));
}

// Without a company in the session each holder shows its own message and reads nothing.
class StockReportsWithoutCompanyTest : public StockReportsTest {
protected:
    // Overrides the fixture's choice, so that the loads below answer with the company message and
    // not with a refusal for a right.
    bool withPermissionService() const override { return false; }
};

TEST_F(StockReportsWithoutCompanyTest, EachHolderNamesTheMissingCompany)
{
    // Runs after the fixture's set-up and replaces the session it left, before any holder is
    // built.
    SessionManager::saveSession(QStringLiteral("tok"), QString(), kUser, QStringLiteral("Test Co"));
    StockSummaryReportCubit summary(repo<StockSummaryReportRepository>(), repo<AppDatabase>());
    TodaysStockReportCubit today(repo<TodaysStockReportRepository>(), repo<AppDatabase>());
    ProductPLReportCubit pl(repo<ProductPLReportRepository>(), getIt().get<AppDatabase>());
    LowStockReportCubit low(repo<LowStockReportRepository>(), repo<AppDatabase>());
    waitForTask(summary.fetchStockSummaryReport());
    waitForTask(today.fetchTodaysStockReport());
    waitForTask(pl.fetchReports(std::nullopt, std::nullopt, std::nullopt));
    waitForTask(low.fetchReport(std::nullopt, std::nullopt));
    // std::get throws when the state is of another kind, so a report that loads after all fails
    // here too. The profit and loss has a wording of its own, "Company ID not found".
    EXPECT_EQ(std::get<StockSummaryReportFailure>(summary.state()).message, QStringLiteral("Company information not found"));
    EXPECT_EQ(std::get<TodaysStockReportFailure>(today.state()).message, QStringLiteral("Company information not found"));
    EXPECT_EQ(std::get<ProductPLReportError>(pl.state()).message, QStringLiteral("Company ID not found"));
    EXPECT_EQ(std::get<LowStockReportFailure>(low.state()).message, QStringLiteral("Company information not found"));
}
