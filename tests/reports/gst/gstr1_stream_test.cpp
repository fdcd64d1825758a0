// The GSTR-1 file of a year written a page of documents at a time: each file (CSV, XLSX, PDF)
// reads back as the file of the whole report; the report screen shows how far the writing is, a
// cancel and a failed write leave no file behind, and a failure says so. The screen shows the
// year's totals and each tab's rows a page at a time: the pages together are the whole report.

#include "reports/golden_bills_fixture.h"

#include "report_sheets/sheet_read_back.h"

#include "cubit/reports/gstr1_report_cubit.h"
#include "repositories/company_repository.h"
#include "repositories/gstr1_report_repository.h"
#include "generated/app_localizations.h"
#include "screens/reports/report_declaration.h"
#include "screens/reports/report_frame.h"
#include "screens/reports/report_table_model.h"
#include "services/reports/gstr1_report_stream.h"
#include "support/wait_and_shots.h"
#include "utils/utills.h"
#include "widgets/common/table_pagination_footer.h"

#include <QApplication>
#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

using reports::ReportFileFormat;
using test_support::waitFor;

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// What a reader finds in a file, the line naming the minute it was made left out.
QString readBackText(const QString& path, ReportFileFormat format)
{
    const auto generated = [](const QString& text) { return text.startsWith(QStringLiteral("Generated on ")); };
    switch (format) {
    case ReportFileFormat::csv: {
        QStringList lines = QString::fromUtf8(fileBytes(path)).split(QLatin1Char('\n'));
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [&](const QString& l) { return generated(QString(l).remove(QLatin1Char('"'))); }),
                    lines.end());
        return lines.join(QLatin1Char('\n'));
    }
    case ReportFileFormat::xlsx: {
        QJsonObject sheet = sheet_read_back::readSheet(path);
        QJsonObject cells = sheet.value(QStringLiteral("cells")).toObject();
        for (const QString& key : cells.keys())
            if (generated(cells.value(key).toObject().value(QStringLiteral("v")).toString()))
                cells.remove(key);
        sheet.insert(QStringLiteral("cells"), cells);
        return QString::fromUtf8(QJsonDocument(sheet).toJson());
    }
    case ReportFileFormat::pdf: {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            ADD_FAILURE() << "pdftotext failed on " << path.toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    }
    return {};
}

// Every figure of a text ("1541.00", "18.00"), sorted.
QStringList figuresOf(const QString& text)
{
    static const QRegularExpression figure(QStringLiteral("-?\\d+\\.\\d\\d"));
    QStringList out;
    for (auto it = figure.globalMatch(text); it.hasNext();)
        out << it.next().captured(0);
    out.sort();
    return out;
}

const char* nameOf(ReportFileFormat f)
{
    return f == ReportFileFormat::pdf ? "PDF" : f == ReportFileFormat::csv ? "CSV" : "XLSX";
}

class Gstr1StreamTest : public GoldenBillsTest {
protected:
    // `count` more bills like SB/1 in the year (their lines copied), for a file of many pages.
    void copyBills(int count)
    {
        const auto copy = [&](const QString& table, const QString& key, const QString& value, const QString& where) {
            QStringList columns;
            QStringList values;
            for (const auto& c : database->customSelect(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {db::toSql(table)})) {
                const QString name = c.readText(QStringLiteral("name"));
                columns << name;
                values << (name == QLatin1String("id")  ? QStringLiteral("'%1-' || n.i || '-' || t.rowid").arg(table)
                           : name == key                ? value
                                                        : QStringLiteral("t.") + name);
            }
            database->customStatement(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                                     "INSERT INTO %2 (%3) SELECT %4 FROM %2 t, n WHERE %5")
                                          .arg(QString::number(count), table, columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')),
                                               where),
                                      {db::toSql(sb1)}, {table});
        };
        copy(QStringLiteral("sales"), QStringLiteral("order_no"), QStringLiteral("'C' || n.i"), QStringLiteral("t.id = ?"));
        const QString firstSale = database->customSelect(QStringLiteral("SELECT rowid FROM sales WHERE id = ?"), {db::toSql(sb1)})
                                      .front()
                                      .readText(QStringLiteral("rowid"));
        copy(QStringLiteral("sale_items"), QStringLiteral("sale_id"), QStringLiteral("'sales-' || n.i || '-' || ") + firstSale,
             QStringLiteral("t.sale_id = ?"));
    }

    std::unique_ptr<ReportFrame> openYear()
    {
        auto frame = std::make_unique<ReportFrame>(report_screens::declarationFor(ReportType::gstr1));
        frame->resize(1280, 720);
        frame->show();
        frame->chooseMonths(QDate(2026, 4, 1), QDate(2027, 3, 1));
        EXPECT_TRUE(waitFor([&] { return frame->source()->shown().status == report_screens::ShownReport::Status::loaded; }, 60000));
        return frame;
    }

    // The year with 3,000 bills more open on the screen; what it prints goes to `printed` instead of
    // to a printer.
    std::unique_ptr<ReportFrame> openYearToPrint()
    {
        writeGoldenBills();
        copyBills(3000);
        PdfRepository::setPrintHandler([this](QString path) -> QCoro::Task<void> {
            printed << path;
            co_return;
        });
        return openYear();
    }

    void TearDown() override
    {
        PdfRepository::setPrintHandler({});
        GoldenBillsTest::TearDown();
    }

    // The files under the temporary folder (where a printed PDF goes) and its folders.
    QStringList tempFiles() const
    {
        QStringList out;
        for (QDirIterator it(folders.temp(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); it.hasNext();)
            out << QFileInfo(it.next()).fileName();
        return out;
    }

    QStringList printed;
};

// Whole-report files and files written a page (of one or many documents) at a time read back
// the same, for each format, over the year of the small shop.
TEST_F(Gstr1StreamTest, EachStreamedFileReadsBackAsTheWholeReportsFile)
{
    writeGoldenBills();
    auto cubit = getIt().create<Gstr1ReportCubit>();
    waitForTask(cubit->fetchReport(std::nullopt, 4, 2026, 3, 2027));
    ASSERT_TRUE(std::holds_alternative<Gstr1ReportLoaded>(cubit->state()));
    const Gstr1ReportLoaded& loaded = std::get<Gstr1ReportLoaded>(cubit->state());
    ASSERT_EQ(loaded.report.saleLines.size(), 5u); // SB/1: its line and two charges; SB/2: its line and its charge
    const reports::ReportDocument whole = Gstr1ReportCubit::documentOf(loaded);
    const CompanyModel company = *getIt().get<CompanyRepository>()->getCompanyById(kCompany);
    const auto writer = getIt().get<reports::ReportFileWriter>();
    const auto repository = getIt().get<Gstr1ReportRepository>();
    const reports::Gstr1Period year{std::nullopt, 4, 2026, 3, 2027};

    // The row pages together are the rows of the whole report.
    {
        auto pages = repository->openRowPages(kCompany, std::nullopt, 4, 2026, 3, 2027);
        std::vector<Gstr1SaleItem> sales;
        int pageCount = 0;
        while (pages->nextSales(1, sales))
            ++pageCount;
        std::vector<Gstr1SaleReturnItem> returns;
        while (pages->nextReturns(1, returns))
            ++pageCount;
        EXPECT_EQ(pageCount, 3);
        EXPECT_EQ(pages->documents(), 3);
        EXPECT_EQ(pages->documentsRead(), 3);
        EXPECT_EQ(sales, loaded.report.saleLines);
        EXPECT_EQ(returns, loaded.report.saleReturnLines);
        EXPECT_DOUBLE_EQ(pages->report().totalInvoiceValue, loaded.report.totalInvoiceValue);
    }

    const QString dir = folders.downloads();
    for (const ReportFileFormat format : {ReportFileFormat::csv, ReportFileFormat::xlsx, ReportFileFormat::pdf})
        for (const std::size_t perPage : {std::size_t(1), reports::kGstr1StreamDocuments}) {
            SCOPED_TRACE(std::string(nameOf(format)) + ", documents a page: " + std::to_string(perPage));
            const QString old = QDir(dir).filePath(QStringLiteral("whole.") + QString::fromLatin1(nameOf(format)).toLower());
            writeBytes(old, writer->render(company, whole, format));
            const QString streamed = QDir(dir).filePath(QStringLiteral("streamed.") + QString::fromLatin1(nameOf(format)).toLower());
            auto stream = reports::openGstr1Stream(*repository, kCompany, year, company, format, perPage);
            std::vector<std::pair<qint64, qint64>> progress;
            EXPECT_TRUE(waitForTask(reports::writeStreamed(*stream, streamed,
                                                           [&](qint64 done, qint64 total) { progress.emplace_back(done, total); }, {})));
            ASSERT_FALSE(progress.empty());
            EXPECT_EQ(progress.front(), std::make_pair(qint64(0), qint64(3)));
            EXPECT_EQ(progress.back(), std::make_pair(qint64(3), qint64(3)));
            const QString expected = readBackText(old, format);
            ASSERT_FALSE(expected.isEmpty());
            if (format == ReportFileFormat::pdf && perPage == 1) {
                // Its columns are as wide as the first page of lines and the totals ask: the same
                // figures, the lines maybe broken elsewhere.
                EXPECT_EQ(figuresOf(readBackText(streamed, format)), figuresOf(expected));
            } else {
                EXPECT_EQ(readBackText(streamed, format).toStdString(), expected.toStdString());
            }
            if (format == ReportFileFormat::csv)
                EXPECT_TRUE(expected.contains(QStringLiteral("\"1541.00\"")));
            // Nothing but the two files is left in the folder.
            EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 2) << QDir(dir).entryList(QDir::Files | QDir::Hidden).join(u',').toStdString();
            forgetSavedFiles();
        }
}

// The print of a year from the screen: the bar shows how far the file is; a cancel stops it and
// leaves no file, printed or half written.
TEST_F(Gstr1StreamTest, TheScreenShowsTheProgressAndACancelLeavesNoFile)
{
    auto frame = openYearToPrint();
    auto* print = frame->findChild<QPushButton*>(QStringLiteral("reportPrint"));
    ASSERT_TRUE(print);
    EXPECT_FALSE(frame->exportProgress()->isVisible());
    QTest::mouseClick(print, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return frame->exportProgress()->isVisible(); }));
    // Only the laying out of the shown row runs before the click: no page of the file is written.
    QApplication::sendPostedEvents();
    EXPECT_EQ(frame->exportBar()->maximum(), 1000);
    EXPECT_LT(frame->exportBar()->value(), 1000);
    EXPECT_TRUE(frame->exportCancel()->isVisible());
    EXPECT_EQ(frame->exportCancel()->text(), loc("rfExportCancel"));
    test_support::frameShot(*frame, QStringLiteral("gstr1_export_progress"));
    QTest::mouseClick(frame->exportCancel(), Qt::LeftButton);
    EXPECT_FALSE(frame->exportProgress()->isVisible());
    ASSERT_TRUE(waitFor([&] { return !frame->exporting(); }, 60000));
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(u',').toStdString();
    EXPECT_TRUE(toasts.errors.isEmpty()) << toasts.errors.join(u'|').toStdString();
    EXPECT_TRUE(toasts.successes.isEmpty());

    // Not cancelled, the same print runs to its end and is printed.
    QTest::mouseClick(print, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !frame->exporting(); }, 300000));
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(QFileInfo(printed.front()).size() > 0);
    EXPECT_EQ(tempFiles(), QStringList{QFileInfo(printed.front()).fileName()});
    EXPECT_FALSE(frame->exportProgress()->isVisible());
    EXPECT_TRUE(toasts.errors.isEmpty()) << toasts.errors.join(u'|').toStdString();
}

// The folder the file goes to is taken away while the year is written: the file cannot be put in
// place, none is left, and the error says why.
TEST_F(Gstr1StreamTest, AFailedWriteLeavesNoFileAndSaysSo)
{
    auto frame = openYearToPrint();
    auto* print = frame->findChild<QPushButton*>(QStringLiteral("reportPrint"));
    ASSERT_TRUE(print);
    QTest::mouseClick(print, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return frame->exportProgress()->isVisible(); }));
    ASSERT_TRUE(QDir(folders.temp()).removeRecursively());
    ASSERT_TRUE(waitFor([&] { return !frame->exporting(); }, 300000));
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folders.temp()));
    ASSERT_EQ(toasts.errors.size(), 1) << toasts.errors.join(u'|').toStdString();
    EXPECT_TRUE(toasts.errors[0].startsWith(QStringLiteral("Failed to generate file: Failed to generate GSTR1 Report PDF: cannot write ")))
        << toasts.errors[0].toStdString();
    EXPECT_FALSE(frame->exportProgress()->isVisible());
    QDir().mkpath(folders.temp());
}

// The whole report of the year as the repository reads it, laid out as its files show it.
reports::ReportDocument wholeDocument(const QString& company, const std::optional<QString>& customer, const QDate& from, const QDate& to)
{
    Gstr1ReportLoaded whole;
    whole.report = getIt().get<Gstr1ReportRepository>()->fetchGstr1Report(company, customer, from.month(), from.year(), to.month(), to.year());
    whole.customerId = customer;
    return Gstr1ReportCubit::documentOf(whole);
}

// What the screen's table shows, row by row, in its own cells.
std::vector<QStringList> cellsShown(const QTableView& table)
{
    std::vector<QStringList> out;
    const QAbstractItemModel& m = *table.model();
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m.columnCount(); ++c)
            row << m.index(r, c).data().toString();
        out.push_back(row);
    }
    return out;
}

// The year on screen: the totals of the whole report under the first page of each tab, the next
// pages turned by the pager's keys and mouse, each page the next rows of the whole report; the
// holder never holds more than a page of each tab. A period of one page shows the whole report.
TEST_F(Gstr1StreamTest, TheScreenShowsTheYearsTotalsAndAPageOfRowsAtATime)
{
    writeGoldenBills();
    copyBills(120); // 125 sale rows: three pages; one return row
    struct Case {
        const char* name;
        QDate from, to;
        std::optional<QString> customer;
        std::size_t saleRows;
        std::size_t returnRows;
    };
    const std::vector<Case> cases{
        {"the year", QDate(2026, 4, 1), QDate(2027, 3, 1), std::nullopt, 125, 1},
        {"April, one customer", QDate(2026, 4, 1), QDate(2026, 4, 1), QStringLiteral("cust-2"), 2, 0},
        {"May", QDate(2026, 5, 1), QDate(2026, 5, 1), std::nullopt, 0, 0},
    };
    const int size = reports::kReportPageSize;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const reports::ReportDocument whole = wholeDocument(kCompany, c.customer, c.from, c.to);
        ASSERT_EQ(whole.tables.size(), 2u);
        ASSERT_EQ(whole.tables[0].rows.size(), c.saleRows);
        ASSERT_EQ(whole.tables[1].rows.size(), c.returnRows);

        auto frame = std::make_unique<ReportFrame>(report_screens::declarationFor(ReportType::gstr1));
        frame->resize(1280, 720);
        if (c.customer)
            frame->chooseParty(*c.customer, *c.customer);
        frame->chooseMonths(c.from, c.to);
        frame->show();
        const auto shownPage = [&](int tab, int page) {
            const report_screens::ShownReport& s = frame->source()->shown();
            return s.status == report_screens::ShownReport::Status::loaded && s.tablePages.size() == 2 && s.tablePages[size_t(tab)].page == page;
        };
        ASSERT_TRUE(waitFor([&] { return shownPage(0, 0); }));
        const auto* holder = &static_cast<report_screens::HolderSource<Gstr1ReportCubit>*>(frame->source())->holder();

        // Every page of each tab: the next rows of the whole report, with the whole report's totals.
        for (int tab : {0, 1}) {
            SCOPED_TRACE(tab == 0 ? "Sale" : "Sale Return");
            QTest::mouseClick(frame->tabs(), Qt::LeftButton, {}, frame->tabs()->tabRect(tab).center());
            ASSERT_EQ(frame->tabs()->currentIndex(), tab);
            const reports::ReportTable& all = whole.tables[size_t(tab)];
            const int pages = int((all.rows.size() + size - 1) / size);
            if (pages == 0) {
                // A tab without rows says so, with no pages to turn.
                EXPECT_TRUE(frame->tabEmptyMessage()->isVisible());
                EXPECT_EQ(frame->source()->shown().tablePages[size_t(tab)].totalCount, 0);
                EXPECT_FALSE(frame->footer()->nextButton()->isEnabled());
                EXPECT_EQ(frame->source()->shown().document->tables[size_t(tab)].totals, all.totals);
                continue;
            }
            for (int page = 0; page < pages; ++page) {
                SCOPED_TRACE("page " + std::to_string(page));
                if (page > 0) {
                    // The user turns the page: by the keyboard on the pager's next arrow, then by the mouse.
                    QToolButton* next = frame->footer()->nextButton();
                    ASSERT_TRUE(next->isEnabled());
                    if (page == 1) {
                        next->setFocus();
                        QTest::keyClick(next, Qt::Key_Space);
                    } else {
                        QTest::mouseClick(next, Qt::LeftButton);
                    }
                    ASSERT_TRUE(waitFor([&] { return shownPage(tab, page); }));
                }
                const report_screens::ShownReport& shown = frame->source()->shown();
                const reports::ReportTable& table = shown.document->tables[size_t(tab)];
                const std::size_t first = std::size_t(page) * size;
                const std::size_t count = std::min<std::size_t>(size, all.rows.size() - first);
                ASSERT_EQ(table.rows.size(), count);
                for (std::size_t r = 0; r < count; ++r)
                    EXPECT_EQ(table.rows[r], all.rows[first + r]) << "row " << first + r;
                EXPECT_EQ(table.totals, all.totals);
                EXPECT_EQ(shown.document->summary, whole.summary);
                EXPECT_EQ(shown.tablePages[size_t(tab)].totalCount, std::int64_t(all.rows.size()));
                // What the table and the pager show.
                ASSERT_EQ(frame->model()->rowCount(), int(count));
                EXPECT_EQ(cellsShown(*frame->table()).front().at(4), all.rows[first].at(4).toString());
                EXPECT_EQ(frame->footer()->rangeLabel()->text(), TablePaginationFooter::rangeText(page, size, int(all.rows.size())));
                EXPECT_EQ(frame->footer()->nextButton()->isEnabled(), page + 1 < pages);
                // One page of each tab is held, never the period's rows.
                const auto& loaded = std::get<Gstr1ReportLoaded>(holder->state());
                EXPECT_LE(loaded.report.saleLines.size(), std::size_t(size));
                EXPECT_LE(loaded.report.saleReturnLines.size(), std::size_t(size));
            }
        }
        // The other tab kept the page it was left on.
        QTest::mouseClick(frame->tabs(), Qt::LeftButton, {}, frame->tabs()->tabRect(0).center());
        const int lastSalePage = std::max(0, int((c.saleRows + size - 1) / size) - 1);
        EXPECT_EQ(frame->source()->shown().tablePages[0].page, lastSalePage);
        if (c.saleRows > 0)
            EXPECT_EQ(frame->footer()->rangeLabel()->text(), TablePaginationFooter::rangeText(lastSalePage, size, int(c.saleRows)));
        if (c.saleRows <= std::size_t(size)) {
            // A period of one page: the screen's document is the whole report's.
            EXPECT_EQ(frame->source()->shown().document->tables[0].rows, whole.tables[0].rows);
            EXPECT_EQ(frame->source()->shown().document->tables[1].rows, whole.tables[1].rows);
        }
        if (c.from != c.to && !c.customer)
            test_support::frameShot(*frame, QStringLiteral("gstr1_year_last_page"));
    }
}

// A print of the year from a later page: the file holds every row of the period, not the page.
TEST_F(Gstr1StreamTest, AFileOfTheYearFromALaterPageHoldsEveryRow)
{
    writeGoldenBills();
    copyBills(120);
    auto frame = openYear();
    QTest::mouseClick(frame->footer()->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return frame->source()->shown().tablePages.size() == 2 && frame->source()->shown().tablePages[0].page == 1; }));
    const reports::ReportDocument whole = wholeDocument(kCompany, std::nullopt, QDate(2026, 4, 1), QDate(2027, 3, 1));
    auto* cubit = &static_cast<report_screens::HolderSource<Gstr1ReportCubit>*>(frame->source())->holder();
    const std::optional<reports::ReportDocument> file = cubit->exportDocument();
    ASSERT_TRUE(file);
    ASSERT_EQ(file->tables.size(), 2u);
    EXPECT_EQ(file->tables[0].rows, whole.tables[0].rows);
    EXPECT_EQ(file->tables[1].rows, whole.tables[1].rows);
    EXPECT_EQ(file->tables[0].totals, whole.tables[0].totals);

    // The CSV written from the screen reads back as the whole report's file.
    const CompanyModel company = *getIt().get<CompanyRepository>()->getCompanyById(kCompany);
    const QString old = QDir(folders.temp()).filePath(QStringLiteral("whole.csv"));
    writeBytes(old, getIt().get<reports::ReportFileWriter>()->render(company, whole, ReportFileFormat::csv));
    reports::ExportFlags flags;
    flags.isCsv = true;
    frame->exportAs(flags);
    ASSERT_TRUE(waitFor([&] { return !frame->exporting() && !savedFile().isEmpty(); }, 60000));
    EXPECT_EQ(readBackText(savedFile(), ReportFileFormat::csv).toStdString(), readBackText(old, ReportFileFormat::csv).toStdString());
    QFile::remove(old);
}

// Pages of bills of one date (SB/1 and its 120 copies), each read from after the last bill read
// (by date, then storage order), hold the whole report's rows, each once and in order, for any
// number of bills a page; pages read on after a read from a row start after the bills holding it.
TEST_F(Gstr1StreamTest, PagesReadFromTheLastBillReadHoldEveryRowOnce)
{
    writeGoldenBills();
    copyBills(120);
    const auto repository = getIt().get<Gstr1ReportRepository>();
    const Gstr1Report whole = repository->fetchGstr1Report(kCompany, std::nullopt, 4, 2026, 3, 2027);
    ASSERT_EQ(whole.saleLines.size(), 125u);
    ASSERT_EQ(whole.saleReturnLines.size(), 1u);
    for (const std::size_t perPage : {std::size_t(1), std::size_t(7), std::size_t(122), std::size_t(250)}) {
        SCOPED_TRACE("bills a page: " + std::to_string(perPage));
        auto pages = repository->openRowPages(kCompany, std::nullopt, 4, 2026, 3, 2027);
        EXPECT_EQ(pages->documents(), 123);
        std::vector<Gstr1SaleItem> sales;
        int pageCount = 0;
        while (pages->nextSales(perPage, sales))
            ++pageCount;
        EXPECT_EQ(pageCount, int((122 + perPage - 1) / perPage));
        EXPECT_EQ(sales, whole.saleLines);
        EXPECT_EQ(pages->documentsRead(), 122);
        std::vector<Gstr1SaleReturnItem> returns;
        while (pages->nextReturns(perPage, returns)) {
        }
        EXPECT_EQ(returns, whole.saleReturnLines);
        EXPECT_EQ(pages->documentsRead(), 123);
    }

    // Rows 60 to 69, then the pages on: the rows after the last bill holding row 69.
    auto pages = repository->openRowPages(kCompany, std::nullopt, 4, 2026, 3, 2027);
    const std::vector<Gstr1SaleItem> shown = pages->saleRowsAt(60, 10);
    ASSERT_EQ(shown, std::vector<Gstr1SaleItem>(whole.saleLines.begin() + 60, whole.saleLines.begin() + 70));
    std::size_t after = 70;
    while (after < whole.saleLines.size() && whole.saleLines[after].document->number == whole.saleLines[69].document->number)
        ++after;
    std::vector<Gstr1SaleItem> rest;
    while (pages->nextSales(5, rest)) {
    }
    EXPECT_EQ(rest, std::vector<Gstr1SaleItem>(whole.saleLines.begin() + std::ptrdiff_t(after), whole.saleLines.end()));
    EXPECT_EQ(pages->documentsRead(), 122);
}

// An XLSX let go before its end (a cancelled or failed export), or written to its end, leaves no
// file open and nothing in the temporary folder once the stream goes.
TEST_F(Gstr1StreamTest, AnXlsxLetGoBeforeItsEndLeavesNoFileOpenOrBehind)
{
    writeGoldenBills();
    copyBills(120);
    const auto repository = getIt().get<Gstr1ReportRepository>();
    const CompanyModel company = *getIt().get<CompanyRepository>()->getCompanyById(kCompany);
    const reports::Gstr1Period year{std::nullopt, 4, 2026, 3, 2027};
    const auto openFiles = [] { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(); };
    const auto sheetFiles = [] {
        return QDir(Utils::fileTempPath()).entryList({QStringLiteral("sheet-*")}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    for (const bool toTheEnd : {false, true}) {
        SCOPED_TRACE(toTheEnd ? "written to its end" : "let go after four parts");
        const qsizetype openBefore = openFiles();
        {
            auto stream = reports::openGstr1Stream(*repository, kCompany, year, company, ReportFileFormat::xlsx, 4);
            QBuffer out;
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            for (int page = 0; page < 4; ++page)
                ASSERT_TRUE(stream->writeNext(out));
            EXPECT_EQ(stream->done(), 7); // pages of 1, 2 and 4 bills
            EXPECT_GT(openFiles(), openBefore); // the sheet's row file
            if (toTheEnd) {
                while (stream->writeNext(out)) {
                }
                EXPECT_EQ(sheetFiles().size(), 1); // the written workbook, read back into `out`
                EXPECT_TRUE(out.data().startsWith("PK"));
            }
        }
        EXPECT_TRUE(sheetFiles().isEmpty()) << sheetFiles().join(u',').toStdString();
        EXPECT_EQ(openFiles(), openBefore);
    }
}


// before a row is read or written (the rows are counted from the GST sums), and the screen's
// export says why and leaves no file. CSV has no such limit.
TEST_F(Gstr1StreamTest, AYearTooLongForAWorksheetIsRefusedBeforeItIsWritten)
{
    writeGoldenBills();
    const auto repository = getIt().get<Gstr1ReportRepository>();
    ASSERT_EQ(repository->openRowPages(kCompany, std::nullopt, 4, 2026, 3, 2027)->saleRows(), 5);
    // SB/1 counted as 1,048,599 rows more (in its own sums and its month's): the year's tabs hold
    // 1,048,605 rows.
    database->customStatement(QStringLiteral("UPDATE gst_sum_documents SET shown_rows = shown_rows + 1048599 WHERE document_id = ?"),
                              {db::toSql(sb1)}, {QStringLiteral("gst_sum_documents")});
    database->customStatement(QStringLiteral("UPDATE gst_sum_bill_months SET shown_rows = shown_rows + 1048599 WHERE party_id = 'cust-1' "
                                             "AND (side, kind) = (SELECT side, kind FROM gst_sum_documents WHERE document_id = ?)"),
                              {db::toSql(sb1)}, {QStringLiteral("gst_sum_bill_months")});
    const QString refusal = QStringLiteral("The report has 1,048,605 rows; a worksheet holds at most 1,048,576. Choose a shorter period.");
    const CompanyModel company = *getIt().get<CompanyRepository>()->getCompanyById(kCompany);
    const reports::Gstr1Period year{std::nullopt, 4, 2026, 3, 2027};
    try {
        reports::openGstr1Stream(*repository, kCompany, year, company, ReportFileFormat::xlsx);
        ADD_FAILURE() << "the XLSX of the year was opened";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()).toStdString(), refusal.toStdString());
    }
    EXPECT_NO_THROW(reports::openGstr1Stream(*repository, kCompany, year, company, ReportFileFormat::csv));

    auto frame = openYear();
    reports::ExportFlags flags;
    flags.isXlsx = true;
    frame->exportAs(flags);
    ASSERT_TRUE(waitFor([&] { return !frame->exporting() && !toasts.errors.isEmpty(); }, 60000));
    ASSERT_EQ(toasts.errors.size(), 1) << toasts.errors.join(u'|').toStdString();
    EXPECT_TRUE(toasts.errors[0].endsWith(QStringLiteral("GSTR1 Report XLSX: ") + refusal)) << toasts.errors[0].toStdString();
    EXPECT_TRUE(QDir(folders.downloads()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(frame->exportProgress()->isVisible());
}

} // namespace
