#pragma once

// The steps of a shop's first day through the window: the editors and their grids driven by
// keys, the pickers, the downloads, and what the lists, reports and stored rows then hold.

#include "first_day_fixture.h"

#include "db/app_database.h"
#include "db/sql_value.h"
#include "generated/app_localizations.h"
#include "cubit/reports/report_presets.h"
#include "report_sheets/sheet_read_back.h"
#include "screens/reports/report_declaration.h"
#include "screens/reports/report_frame.h"
#include "screens/reports/report_table_model.h"
#include "screens/reports/reports_hub_screen.h"
#include "widgets/common/date_fields.h"
#include <QTreeWidget>
#include "screens/auth/otp_verify_screen.h"
#include "screens/dashboard/widgets/dashboard_charts.h"
#include "screens/items/item_table_rows.h"
#include "screens/purchase_editor/create_purchase_order_screen_desktop.h"
#include "screens/sale_editor/create_sale_order_screen_desktop.h"
#include "utils/utills.h"
#include "widgets/app_header.h"
#include "widgets/common/plain_pick_lists.h"
#include "widgets/common/right_side_modal.h"
#include "widgets/document_editor/line_grid_adapter.h"
#include "widgets/line_items/collapsible_card.h"
#include "widgets/line_items/grid_pick_cell.h"
#include "widgets/line_items/grid_row_widget.h"
#include "widgets/line_items/item_table_input_field.h"
#include "widgets/line_items/order_item_table.h"
#include "widgets/line_items/payment_details_section.h"
#include "support/shop_toasts.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QPieSeries>

#include <map>

class FirstDay : public FirstDayTest {
protected:
    static inline const QString kPhone = QStringLiteral("9876543210");
    static inline const QString kRice = QStringLiteral("Basmati Rice 1kg");

    // The editor of the workspace tab shown, once it has loaded its lists.
    template <typename Screen>
    Screen* editorShown(const char* name)
    {
        Screen* editor = waitForWidget([&] { return shown<Screen>(name); }, 10000);
        if (!editor)
            return nullptr;
        const bool ready = waitFor([&] {
            const auto& s = editor->cubit()->state();
            return !s.warehouses.empty() && !s.parties.empty() && !s.generatingNumber && editor->gridAdapter() &&
                   !editor->gridAdapter()->state()->itemChoices().empty();
        }, 10000);
        return ready ? editor : nullptr;
    }
    static QLineEdit* partyField(QWidget* editor)
    {
        return editor->findChild<SearchableDropdownCore*>(QStringLiteral("partyPicker"))->lineEdit();
    }
    static OrderItemTable* grid(QWidget* editor) { return editor->findChild<OrderItemTable*>(QStringLiteral("orderItemTable")); }

    // From the party field: the party found by `search` with Down and Enter.
    void chooseParty(QWidget* editor, const QString& search, const QString& name)
    {
        auto* picker = editor->findChild<SearchableDropdownCore*>(QStringLiteral("partyPicker"));
        ASSERT_EQ(focused(), picker->lineEdit()) << "the bill starts in " << describe(focused());
        type(search);
        ASSERT_TRUE(waitFor([&] { return picker->shownLabels() == QStringList{name}; })) << picker->shownLabels().join(',').toStdString();
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        ASSERT_EQ(picker->currentText(), name);
    }
    // Tab from wherever the focus is to the first row's item cell, the item found by `search`
    // with Down and Enter, then the quantity typed over the one proposed.
    void chooseItem(QWidget* editor, const QString& search, const QString& quantity)
    {
        GridRowWidget* row = grid(editor)->rowWidget(0);
        ASSERT_TRUE(tabTo(row->itemCell()->lineEdit())) << "Tab never reached the item cell: " << describe(focused());
        type(search);
        ASSERT_TRUE(waitFor([&] { return row->itemCell()->shownLabels() == QStringList{kRice}; }))
            << row->itemCell()->shownLabels().join(',').toStdString();
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return focused() == row->qtyCell()->edit(); })) << "after the item: " << describe(focused());
        type(quantity);
        ASSERT_EQ(row->qtyCell()->edit()->text(), quantity);
    }
    // Tab from the quantity to the batch control, Space; in the dialog Tab on to batch `number`,
    // `quantity` typed, Enter. The dialog offers what the item picker showed: `available` in all.
    void pickBatchByKeyboard(QWidget* editor, const QString& number, const QString& quantity, double available)
    {
        GridRowWidget* row = grid(editor)->rowWidget(0);
        key(Qt::Key_Tab);
        ASSERT_EQ(focused(), row->qtyCell()->suffix()) << "no batch control after the quantity: " << describe(focused());
        bool answered = false;
        whenModalShows("batchSelectionDialog", [&](QWidget* dialog) {
            answered = true;
            const auto fields = dialog->findChildren<QLineEdit*>(QStringLiteral("batchQty"));
            // It opens in the first batch's quantity; Tab goes from batch to batch.
            if (!waitFor([&] { return !fields.isEmpty() && focused() == fields[0]; }, 3000)) {
                ADD_FAILURE() << "the batch dialog opened with the focus in " << describe(focused());
                dialog->close();
                return;
            }
            EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("batchAvailableTotal"))->text(),
                      QStringLiteral("Available: ") + QString::number(available, 'f', 1));
            QLineEdit* field = nullptr;
            for (QWidget* frame : dialog->findChildren<QWidget*>(QStringLiteral("batchRow")))
                for (QLabel* l : frame->findChildren<QLabel*>())
                    if (l->text() == number)
                        field = frame->findChild<QLineEdit*>(QStringLiteral("batchQty"));
            shot(QStringLiteral("batches-") + quantity, dialog);
            if (!field || !tabTo(field, fields.size())) {
                ADD_FAILURE() << "Tab never reached batch " << number.toStdString() << ": " << describe(focused());
                dialog->close();
                return;
            }
            type(quantity);
            key(Qt::Key_Return);
        });
        key(Qt::Key_Space);
        ASSERT_TRUE(waitFor([&] { return answered && !QApplication::activeModalWidget(); }));
        ASSERT_TRUE(waitFor([&] { return !grid(editor)->state()->selectedBatchesOf(0).empty(); })) << "no batch was taken";
        ASSERT_EQ(grid(editor)->state()->selectedBatchesOf(0).size(), 1u);
        EXPECT_EQ(grid(editor)->state()->selectedBatchesOf(0).front().batchNumber, number);
        EXPECT_EQ(row->qtyCell()->edit()->text(), quantity);
        EXPECT_EQ(focused(), row->qtyCell()->suffix()) << "after the batches: " << describe(focused());
    }
    // The state of the party's billing address.
    QString billingState(const QString& party)
    {
        const auto rows = getIt().get<AppDatabase>()->customSelect(
            QStringLiteral("SELECT s.name FROM parties p JOIN party_addresses a ON a.party_id = p.id JOIN states s ON s.id = a.state_id "
                           "WHERE p.name = ? AND a.deleted_at IS NULL"),
            {db::toSql(party)});
        return rows.empty() ? QString() : rows.front().readText(QStringLiteral("name"));
    }
    // The item's batches and what each holds.
    std::map<QString, double> batchStock()
    {
        std::map<QString, double> out;
        for (const auto& r : getIt().get<AppDatabase>()->customSelect(
                 QStringLiteral("SELECT batch_number, quantity FROM batches WHERE deleted_at IS NULL")))
            out[r.readText(QStringLiteral("batch_number"))] = r.readReal(QStringLiteral("quantity"));
        return out;
    }
    // The stored GST split of the one line of the bill to `party`.
    QString storedTaxSplit(const QString& party)
    {
        const auto rows = getIt().get<AppDatabase>()->customSelect(
            QStringLiteral("SELECT si.tax_rate FROM sale_items si JOIN sales s ON s.id = si.sale_id JOIN parties p ON p.id = s.customer_id "
                           "WHERE p.name = ? AND si.deleted_at IS NULL"),
            {db::toSql(party)});
        return rows.size() == 1 ? rows.front().readText(QStringLiteral("tax_rate")) : QStringLiteral("%1 lines").arg(rows.size());
    }

    // "Download PDF" from the more-actions menu of the list row of `party`'s bill, saved through
    // the file dialog as `file`.pdf in Downloads; the file is a PDF whose text holds `texts`.
    void downloadPdf(const QString& party, const QString& file, const QStringList& texts)
    {
        auto* table = waitForWidget([] { return shown<QAbstractItemView>("documentListTable"); });
        ASSERT_NE(table, nullptr);
        int row = -1;
        ASSERT_TRUE(waitFor([&] {
            for (int r = 0; r < table->model()->rowCount() && row < 0; ++r)
                for (int c = 0; c < table->model()->columnCount(); ++c)
                    if (table->model()->index(r, c).data().toString() == party)
                        row = r;
            return row >= 0;
        })) << "no row of " << party.toStdString();
        QWidget* actions = nullptr;
        for (int c = 0; c < table->model()->columnCount() && !actions; ++c)
            if (QWidget* w = table->indexWidget(table->model()->index(row, c)); w && w->objectName() == QLatin1String("documentListActions"))
                actions = w;
        ASSERT_NE(actions, nullptr);
        QWidget* more = nullptr;
        for (auto* b : actions->findChildren<QToolButton*>())
            if (b->property("actionKey").toString() == QLatin1String("more"))
                more = b;
        ASSERT_NE(more, nullptr);
        click(more);
        auto* menu = waitForWidget([] { return shown<QMenu>("documentListMenu"); });
        ASSERT_NE(menu, nullptr) << "no menu";
        QAction* download = nullptr;
        for (QAction* a : menu->actions())
            if (a->data().toString() == QLatin1String("download_pdf"))
                download = a;
        ASSERT_NE(download, nullptr) << "no Download PDF in the menu";
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(download).center());
        auto* dialog = waitForWidget([] { return shown<QFileDialog>("fileDialog"); });
        ASSERT_NE(dialog, nullptr) << "no file dialog";
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        const QString path = folders.downloads() + QLatin1Char('/') + file + QStringLiteral(".pdf");
        QDir().mkpath(folders.downloads());
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, path);
        shot(QStringLiteral("pdf-save-") + file, dialog);
        QTest::keyClick(name, Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return QFile::exists(path) && QFileInfo(path).size() > 0; }, 20000)) << "no file at " << path.toStdString();
        ASSERT_TRUE(waitFor([&] { return lastToast().startsWith(QStringLiteral("Sale bill PDF downloaded successfully to: ")); }))
            << lastToast().toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(5).startsWith("%PDF-"));
        f.close();
        QPdfDocument pdf;
        ASSERT_EQ(pdf.load(path), QPdfDocument::Error::None);
        ASSERT_GE(pdf.pageCount(), 1);
        QString text;
        for (int p = 0; p < pdf.pageCount(); ++p)
            text += pdf.getAllText(p).text() + QLatin1Char('\n');
        if (!qEnvironmentVariableIsEmpty("ORVANE_SCREENSHOT_DIR")) {
            const QSizeF page = pdf.pagePointSize(0);
            pdf.render(0, (page * 1.5).toSize()).save(QDir(qEnvironmentVariable("ORVANE_SCREENSHOT_DIR")).filePath(QStringLiteral("first-day-pdf-") + file + QStringLiteral(".png")));
        }
        for (const QString& t : texts)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << " not in the PDF of " << party.toStdString() << ":\n" << text.toStdString();
        app->mainWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app->mainWindow()));
    }
    // The party cards of the open tab: name, balance and its sense.
    QStringList partyCards()
    {
        QStringList out;
        waitFor([&] {
            out.clear();
            for (QWidget* card : QApplication::allWidgets())
                if (card->objectName() == QLatin1String("partyCard") && card->isVisible())
                    out << card->findChild<QLabel*>(QStringLiteral("partyCardTitle"))->text() + QLatin1Char(' ')
                               + card->findChild<QLabel*>(QStringLiteral("partyCardAmount"))->text() + QLatin1Char(' ')
                               + card->findChild<QLabel*>(QStringLiteral("partyCardBalanceLabel"))->text();
            out.sort();
            return !out.isEmpty();
        });
        return out;
    }
    // The sale list's summary cards, caption and amount each.
    static QStringList cardTexts()
    {
        QStringList out;
        for (QWidget* card : shown("documentListScreen")->findChildren<QWidget*>(QStringLiteral("documentListCard")))
            for (QLabel* l : card->findChildren<QLabel*>())
                if (!l->text().isEmpty())
                    out << l->text();
        return out;
    }
    static QString lastToast() { return test_support::lastToast(); }

    // The report shown in the hub, once it has read (a report for one party or item reads
    // nothing before one is chosen).
    static ReportFrame* reportShown(ReportsHubScreen* hub)
    {
        ReportFrame* frame = nullptr;
        waitFor([&] { return (frame = hub->shownReport()) && frame->isVisible(); });
        if (!frame || !frame->source())
            return frame;
        waitFor([&] {
            const auto status = frame->source()->shown().status;
            return status == report_screens::ShownReport::Status::loaded || status == report_screens::ShownReport::Status::failed
                   || (status == report_screens::ShownReport::Status::idle && frame->filter().pickedId.isEmpty()
                       && frame->partyPicker());
        }, 10000);
        return frame;
    }
    // The preset chosen by keys in the frame's period box: F4 opens the list, Up or Down to it, Enter.
    void choosePresetByKeys(ReportFrame* frame, reports::DatePreset preset)
    {
        QComboBox* box = frame->presetBox()->comboBox();
        app->mainWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app->mainWindow()));
        box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitFor([&] { return focused() == box; })) << describe(focused());
        key(Qt::Key_F4);
        ASSERT_TRUE(waitFor([&] { return box->view()->isVisible(); }));
        const auto& all = reports::allDatePresets();
        const int to = int(std::find(all.begin(), all.end(), preset) - all.begin());
        for (int i = box->currentIndex(); i != to; i += to > i ? 1 : -1)
            key(to > i ? Qt::Key_Down : Qt::Key_Up);
        key(Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return !box->view()->isVisible(); }));
    }
    // The shown totals row of the frame's table, cell by cell.
    static QStringList totalsRow(ReportFrame* frame)
    {
        QStringList out;
        auto* model = frame->totalsTable()->model();
        for (int c = 0; model->rowCount() > 0 && c < model->columnCount(); ++c)
            out << model->index(0, c).data().toString();
        return out;
    }
    // The report downloaded from its download menu by keys (Space opens it, `downs` Down presses
    // and Enter take the entry), saved through the file dialog as `file` in Downloads.
    QString downloadReport(ReportFrame* frame, int downs, const QString& file)
    {
        auto* button = frame->findChild<QToolButton*>(QStringLiteral("reportDownload"));
        if (!button)
            return {};
        app->mainWindow()->activateWindow();
        if (!QTest::qWaitForWindowActive(app->mainWindow()))
            return {};
        button->setFocus(Qt::TabFocusReason);
        // The menu runs its own loop while it is open: the keys are sent from within, once it shows.
        auto poll = std::make_shared<std::function<void()>>();
        std::weak_ptr<std::function<void()>> weak = poll;
        *poll = [weak, downs] {
            auto* menu = shown<QMenu>("commonDownloadMenuList");
            if (!menu) {
                if (auto again = weak.lock())
                    QTimer::singleShot(20, [again] { (*again)(); });
                return;
            }
            // The first entry is active once a key moved to it.
            QTest::keyClick(menu, Qt::Key_Down);
            for (int i = 0; i < downs; ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        };
        QTimer::singleShot(20, [poll] { (*poll)(); });
        QTest::keyClick(button, Qt::Key_Space);
        auto* dialog = waitForWidget([] { return shown<QFileDialog>("fileDialog"); });
        if (!dialog)
            return {};
        dialog->activateWindow();
        QTest::qWaitForWindowActive(dialog);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString path = folders.downloads() + QLatin1Char('/') + file;
        QDir().mkpath(folders.downloads());
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, path);
        QTest::keyClick(name, Qt::Key_Return);
        if (!waitFor([&] { return QFile::exists(path) && QFileInfo(path).size() > 0; }, 20000))
            return {};
        app->mainWindow()->activateWindow();
        QTest::qWaitForWindowActive(app->mainWindow());
        return path;
    }

    // The stock the sale editor's item picker offers the item with.
    double pickerStock(QWidget* editor)
    {
        for (const auto& c : grid(editor)->state()->itemChoices())
            if (c.item.item.name == kRice)
                return c.availableQuantity;
        return -1;
    }
    int saleBills()
    {
        return int(getIt().get<AppDatabase>()->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM sales WHERE type = 2 AND deleted_at IS NULL"))
                       .front()
                       .readInt(QStringLiteral("n")));
    }

    // Tab to the payments' "Add", Space, the amount typed; `downs` Down presses in the mode
    // picker choose the account (the first account is proposed).
    void addPayment(QWidget* editor, const QString& amount, int downs, const QString& account)
    {
        auto* payments = editor->findChild<PaymentDetailsSection*>();
        ASSERT_TRUE(waitFor([&] { return payments->accountsLoaded(); }));
        ASSERT_TRUE(tabTo(payments->card()->addButton(), 60)) << "Tab never reached the payments: " << describe(focused());
        key(Qt::Key_Space);
        ASSERT_TRUE(waitFor([&] {
            return focused() && focused()->parentWidget() && focused()->parentWidget()->objectName() == QLatin1String("paymentAmount");
        })) << describe(focused());
        type(amount);
        key(Qt::Key_Backtab);
        auto* mode = payments->findChild<AppDropdown*>(QStringLiteral("paymentMode"));
        ASSERT_TRUE(mode && focused() == mode->comboBox()) << describe(focused());
        for (int i = 0; i < downs; ++i)
            key(Qt::Key_Down);
        EXPECT_EQ(mode->comboBox()->currentText(), account);
        auto* field = payments->findChild<CommonTextField*>(QStringLiteral("paymentAmount"));
        EXPECT_EQ(field->text(), amount);
    }

    // The item's stock as the item list shows it and as its detail shows it ("In Stock", the
    // stock value, and the movements, which add up to the stock).
    void expectItemStock(double quantity, double value)
    {
        if (routeName() != QStringLiteral("/items"))
            ASSERT_NO_FATAL_FAILURE(openMenu(2, QStringLiteral("/items")));
        ASSERT_TRUE(waitFor([&] {
            auto* cell = shownOfType<ItemStockCell>();
            return cell && cell->value() == quantity;
        })) << "the list shows " << (shownOfType<ItemStockCell>() ? shownOfType<ItemStockCell>()->value() : -1.0);
        EXPECT_EQ(QLocale::c().toDouble(shownOfType<ItemStockCell>()->label()->text().section(QLatin1Char(' '), 0, 0)), quantity);
        clickShown("itemDetailButton");
        QWidget* detail = waitForWidget([] { return shown("itemDetailScreenDesktop"); });
        ASSERT_NE(detail, nullptr);
        auto cardValue = [&](const char* card) {
            auto* c = detail->findChild<QWidget*>(QString::fromLatin1(card));
            auto* v = c ? c->findChild<QLabel*>(QStringLiteral("summaryValue")) : nullptr;
            return v ? v->text() : QString();
        };
        auto* movements = detail->findChild<QTableWidget*>(QStringLiteral("itemMovementTable"));
        ASSERT_TRUE(waitFor([&] { return movements->rowCount() > 0 && cardValue("inStockCard") == Utils::toFixed(quantity, 2); }))
            << "In Stock shows " << cardValue("inStockCard").toStdString();
        EXPECT_EQ(cardValue("stockValueCard"), Utils::formatAmount(value));
        double sum = 0; // a sale takes stock out, every other kind here brings it in
        for (int r = 0; r < movements->rowCount(); ++r)
            sum += (movements->item(r, 0)->text() == QLatin1String("Sale") ? -1 : 1)
                   * QLocale::c().toDouble(movements->item(r, 3)->text().section(QLatin1Char(' '), 0, 0));
        EXPECT_DOUBLE_EQ(sum, quantity) << "the movements add up to another figure";
        shot(QStringLiteral("item-detail-") + QString::number(quantity));
        closeRightSideModal(detail);
        ASSERT_TRUE(waitFor([&] { return !shown("itemDetailScreenDesktop"); }));
    }

    // Adds a party on the open customer or supplier tab; a GSTIN names the state by itself, else
    // `state` is picked.
    void addParty(const QString& name, const QString& gstin, const QString& state)
    {
        QWidget* add = waitForWidget([] { return shown("partyAddButton"); });
        ASSERT_NE(add, nullptr);
        click(add);
        QWidget* form = waitForWidget([] { return shown("partyForm"); });
        ASSERT_NE(form, nullptr);
        typeInto("partyName", name);
        if (!gstin.isEmpty())
            typeInto("partyGstin", gstin);
        SearchableDropdownCore* billingState = nullptr;
        for (auto* d : form->findChildren<SearchableDropdownCore*>())
            if (!billingState && d->lineEdit()->placeholderText() == loc("msSelectState"))
                billingState = d;
        ASSERT_NE(billingState, nullptr);
        if (!state.isEmpty())
            ASSERT_NO_FATAL_FAILURE(pick(billingState, state.left(4), state));
        shot(QStringLiteral("party-") + name.section(QLatin1Char(' '), 0, 0).toLower());
        click(shown("partySave"));
        ASSERT_TRUE(waitFor([&] { return !shown("partyForm"); })) << "the form stayed open for " << name.toStdString();
    }
};
