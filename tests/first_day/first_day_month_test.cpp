#include "first_day_books.h"
#include "support/speed_limits.h"

// The evening of the first day: the bills' PDFs from the list, then the accountant's month in
// the reports hub, by keys, on the books the day left.
TEST_F(FirstDayBooks, TheBillsPdfsAndEveryReportOfTheMonthByKeys)
{
    ASSERT_NO_FATAL_FAILURE(openTheFirstDaysBooks());

    // ---- The bills' PDFs downloaded from the sale bill list, the first one twice; the program
    // goes on after each (the next click is on the menu's "Reports"). ----
    openMenu(6, QStringLiteral("/sale-bills"));
    ASSERT_NO_FATAL_FAILURE(downloadPdf(QStringLiteral("Mehta Kirana"), QStringLiteral("mehta-kirana"),
                                        {QStringLiteral("Mehta Kirana"), QStringLiteral("25.38"), QStringLiteral("50.76"),
                                         QStringLiteral("1,066.00")}));
    ASSERT_NO_FATAL_FAILURE(downloadPdf(QStringLiteral("Patil Traders"), QStringLiteral("patil-traders"),
                                        {QStringLiteral("Patil Traders"), QStringLiteral("IGST"), QStringLiteral("87.00"),
                                         QStringLiteral("1,827.00")}));
    ASSERT_NO_FATAL_FAILURE(downloadPdf(QStringLiteral("Mehta Kirana"), QStringLiteral("mehta-kirana-again"),
                                        {QStringLiteral("Mehta Kirana"), QStringLiteral("1,066.00")}));
    shot(QStringLiteral("14-sale-list-after-pdfs"));

    // ---- The accountant's month: every report of the hub opened by keys from its menu, each
    // period chosen in the box by keys and read back, the totals of the month's sales and
    // purchase against the day's figures, and the item-wise sales downloaded as PDF, Excel and
    // CSV and read back. Each report's box takes one period besides "This Month", the next one in
    // turn, so that every period is chosen across the hub; with ORVANE_LONG_TESTS=1 every report's
    // box takes every period (that alone took most of a minute under the sanitizers). ----
    openMenu(18, QStringLiteral("/reports"));
    auto* hub = waitForWidget([] { return shownOfType<ReportsHubScreen>(); });
    ASSERT_NE(hub, nullptr) << "no reports hub";
    QTreeWidget* menu = hub->menu();
    menu->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([&] { return focused() == menu; }));
    menu->setCurrentItem(menu->topLevelItem(0));
    std::vector<ReportType> opened;
    size_t periodBoxes = 0;
    for (int step = 0; step < 60; ++step) {
        // Back to the menu from the report's fields.
        app->mainWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app->mainWindow()));
        menu->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitFor([&] { return focused() == menu; })) << describe(focused());
        key(Qt::Key_Down);
        QTreeWidgetItem* item = menu->currentItem();
        ASSERT_NE(item, nullptr);
        if (!item->data(0, Qt::UserRole + 1).isValid())
            continue; // a section's heading
        const auto type = static_cast<ReportType>(item->data(0, Qt::UserRole + 1).toInt());
        if (!opened.empty() && opened.back() == type)
            break; // the last entry
        SCOPED_TRACE(reportTypeName(type).toStdString());
        opened.push_back(type);
        ReportFrame* frame = reportShown(hub);
        ASSERT_NE(frame, nullptr);
        if (frame->source() && frame->source()->shown().status == report_screens::ShownReport::Status::failed)
            ADD_FAILURE() << frame->source()->shown().message.toStdString();
        if (frame->presetBox()) {
            EXPECT_EQ(frame->presetBox()->comboBox()->currentText(), QStringLiteral("This Month"));
            const std::vector<reports::DatePreset>& presets = reports::allDatePresets();
            const std::vector<reports::DatePreset> chosen =
                longTestsAsked() ? presets : std::vector<reports::DatePreset>{presets[periodBoxes % presets.size()]};
            ++periodBoxes;
            for (reports::DatePreset preset : chosen) {
                ASSERT_NO_FATAL_FAILURE(choosePresetByKeys(frame, preset));
                EXPECT_EQ(frame->presetBox()->comboBox()->currentText(), reports::datePresetText(preset));
                EXPECT_EQ(frame->fromBox()->isVisible(), preset == reports::DatePreset::custom);
            }
            ASSERT_NO_FATAL_FAILURE(choosePresetByKeys(frame, reports::DatePreset::thisMonth));
            reportShown(hub);
        }
        if (type == ReportType::salesReport) {
            // The month's two bills, line by line: 19 packets, taxable 1,015 + 1,740 = 2,755;
            // CGST 25.38 and SGST 25.38 on bill 1, IGST 87 on bill 2.
            ASSERT_TRUE(waitFor([&] { return frame->model()->rowCount() == 2; })) << frame->model()->rowCount();
            const QStringList totals = totalsRow(frame);
            for (const char* figure : {"₹2,755.00", "₹25.38", "₹87.00", "₹2,892.76"})
                EXPECT_TRUE(totals.contains(QString::fromUtf8(figure))) << figure << " not in " << totals.join(QStringLiteral(" | ")).toStdString();
            shot(QStringLiteral("24-sales-report"));
            // PDF (the first entry), Excel (the second), CSV (the third), each read back.
            const QString pdfPath = downloadReport(frame, 0, QStringLiteral("sales-month.pdf"));
            ASSERT_FALSE(pdfPath.isEmpty()) << "no PDF saved: " << lastToast().toStdString();
            QPdfDocument pdf;
            ASSERT_EQ(pdf.load(pdfPath), QPdfDocument::Error::None);
            QString text;
            for (int p = 0; p < pdf.pageCount(); ++p)
                text += pdf.getAllText(p).text() + QLatin1Char('\n');
            for (const char* figure : {"Mehta Kirana", "Patil Traders", "2,755.00", "87.00"})
                EXPECT_TRUE(text.contains(QString::fromUtf8(figure))) << figure << " not in the PDF:\n" << text.toStdString();
            const QString xlsxPath = downloadReport(frame, 1, QStringLiteral("sales-month.xlsx"));
            ASSERT_FALSE(xlsxPath.isEmpty()) << "no workbook saved: " << lastToast().toStdString();
            const QJsonObject sheet = sheet_read_back::readSheet(xlsxPath);
            QStringList values;
            for (const QJsonValue& cell : sheet.value(QStringLiteral("cells")).toObject())
                values << cell.toObject().value(QStringLiteral("v")).toVariant().toString();
            EXPECT_TRUE(values.contains(QStringLiteral("Mehta Kirana"))) << values.join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(values.contains(QStringLiteral("2755")) || values.contains(QStringLiteral("2755.0")))
                << values.join(QStringLiteral(" | ")).toStdString();
            const QString csvPath = downloadReport(frame, 2, QStringLiteral("sales-month.csv"));
            ASSERT_FALSE(csvPath.isEmpty()) << "no CSV saved: " << lastToast().toStdString();
            const QJsonObject csv = sheet_read_back::readCsv(csvPath);
            bool totalLine = false;
            for (int r = 0; r < csv.value(QStringLiteral("rows")).toArray().size(); ++r) {
                const QStringList cells = sheet_read_back::csvRow(csv, r);
                if (cells.contains(QStringLiteral("Total")) || cells.value(0).startsWith(QStringLiteral("Total")))
                    totalLine = totalLine || cells.join(QLatin1Char('|')).contains(QStringLiteral("2755.00"))
                                || cells.join(QLatin1Char('|')).contains(QStringLiteral("2,755.00"));
            }
            EXPECT_TRUE(totalLine) << "no total of 2,755.00 in the CSV";
        }
        if (type == ReportType::purchaseReport) {
            // The purchase: 50 packets, 6,000 taxable, GST 300.
            ASSERT_TRUE(waitFor([&] { return frame->model()->rowCount() == 1; })) << frame->model()->rowCount();
            const QStringList totals = totalsRow(frame);
            EXPECT_TRUE(totals.contains(QStringLiteral("₹6,000.00"))) << totals.join(QStringLiteral(" | ")).toStdString();
        }
        if (type == ReportType::expenseTransactionReport) {
            ASSERT_TRUE(waitFor([&] { return frame->model()->rowCount() == 1; })) << frame->model()->rowCount();
            EXPECT_TRUE(totalsRow(frame).contains(QStringLiteral("₹250.00"))) << totalsRow(frame).join(QStringLiteral(" | ")).toStdString();
        }
    }
    // Every period was chosen in some report's box.
    EXPECT_GE(periodBoxes, reports::allDatePresets().size());
    // Every entry of the hub was reached by keys.
    int entries = 0;
    for (int i = 0; i < menu->topLevelItemCount(); ++i)
        entries += menu->topLevelItem(i)->childCount();
    EXPECT_EQ(int(opened.size()), entries);
}
