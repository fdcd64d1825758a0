#include "first_day_steps.h"

// A shop's first day on a new install, through the program's window alone.
TEST_F(FirstDay, AShopsFirstDay)
{
    // ---- A new install: the language, then sign-up with the shop's GSTIN (24: Gujarat). ----
    startFresh();
    ASSERT_NO_FATAL_FAILURE(signUp(QStringLiteral("Asha Patel"), kPhone, QStringLiteral("Asha Stores"), QStringLiteral("24ABCDE1234F1Z5"),
                                   QStringLiteral("CG Road, Ahmedabad"), QStringLiteral("0-")));
    ASSERT_TRUE(waitFor([&] { return shown("desktopDashboard") != nullptr; }, 30000));
    shot(QStringLiteral("04-dashboard-empty"));

    // ---- The bank account, with an opening balance of 5,000. ----
    openMenu(15, QStringLiteral("/bank"));
    QWidget* addBank = waitForWidget([] { return shown("bankAddEmpty"); });
    ASSERT_NE(addBank, nullptr) << "a new company offers no way to add a bank";
    click(addBank);
    ASSERT_NE(waitForWidget([] { return shown("addBankForm"); }), nullptr);
    typeInto("bankName", QStringLiteral("State Bank of India"));
    typeInto("bankOpening", QStringLiteral("5000"));
    shot(QStringLiteral("05-add-bank"));
    click(shown("accountSave"));
    const bool bankShown = waitFor([&] { return !shown("addBankForm") && shown<QLabel>("bankDetailsBalance"); });
    shot(QStringLiteral("06-bank"));
    ASSERT_TRUE(bankShown);
    EXPECT_EQ(shown<QLabel>("bankDetailsBalance")->text(), QStringLiteral("₹5,000.00"));

    // ---- Two customers and a supplier. ----
    openMenu(9, QStringLiteral("/parties"));
    addParty(QStringLiteral("Mehta Kirana"), QString(), QStringLiteral("Gujarat"));
    addParty(QStringLiteral("Patil Traders"), QStringLiteral("27AAPFP1234C1Z9"), QString());
    EXPECT_EQ(billingState(QStringLiteral("Patil Traders")), QStringLiteral("Maharashtra")) << "the GSTIN names the state";
    EXPECT_EQ(billingState(QStringLiteral("Mehta Kirana")), QStringLiteral("Gujarat"));
    openMenu(14, QStringLiteral("/parties"));
    addParty(QStringLiteral("Shah Wholesale"), QStringLiteral("24AAACS1234K1Z2"), QString());

    // ---- The item: 1 kg packets of rice at 145 (cost 120), GST 5 %, opening stock in two
    // batches: 40 of BR-0126 at a cost of 118 and 25 of BR-0226 at 122: 65 packets worth
    // 40 x 118 + 25 x 122 = 4,720 + 3,050 = 7,770. ----
    openMenu(2, QStringLiteral("/items"));
    QWidget* addItem = waitForWidget([] { return shown("addItemButton"); });
    ASSERT_NE(addItem, nullptr);
    click(addItem);
    QWidget* itemForm = waitForWidget([] { return shown("addItemScreenDesktop"); });
    ASSERT_NE(itemForm, nullptr);
    typeInto("itemName", kRice);
    click(shown("itemUnitButton"));
    QWidget* units = waitForWidget([] { return shown("unitSelectionScreen"); });
    ASSERT_NE(units, nullptr);
    ASSERT_NO_FATAL_FAILURE(pick(units->findChild<SearchableDropdownCore*>(QStringLiteral("primaryUnitPick")), QStringLiteral("Pieces"),
                                 QStringLiteral("Pieces")));
    shot(QStringLiteral("07-units"));
    click(units->findChild<QPushButton*>(QStringLiteral("unitSelectionSave")));
    ASSERT_TRUE(waitFor([&] { return !shown("unitSelectionScreen"); }));
    typeInto("itemHsn", QStringLiteral("1006"));
    typeInto("itemSalePrice", QStringLiteral("145"));
    typeInto("itemPurchasePrice", QStringLiteral("120"));
    ASSERT_NO_FATAL_FAILURE(pick(shown<SearchableDropdownCore>("itemTaxGroup"), QStringLiteral("GST@5"), QStringLiteral("GST@5%")));
    struct Batch {
        const char* number;
        QDate made;
        QDate expires;
        const char* quantity;
        const char* cost;
    };
    const Batch batches[] = {{"BR-0126", QDate(2026, 1, 10), QDate(2027, 1, 9), "40", "118"},
                             {"BR-0226", QDate(2026, 2, 10), QDate(2027, 2, 9), "25", "122"}};
    for (const Batch& b : batches) {
        click(shown("addBatch"));
        QList<QWidget*> rows;
        ASSERT_TRUE(waitFor([&] { return (rows = itemForm->findChildren<QWidget*>(QStringLiteral("itemBatchRow"))).size() == int(&b - batches) + 1; }));
        QWidget* row = rows.last();
        typeInto(row->findChild<CommonTextField*>(QStringLiteral("batchNumber")), QString::fromLatin1(b.number));
        ASSERT_NO_FATAL_FAILURE(pickDate(row->findChild<CommonDatePickerField*>(QStringLiteral("batchMfgDate")), b.made));
        ASSERT_NO_FATAL_FAILURE(pickDate(row->findChild<CommonDatePickerField*>(QStringLiteral("batchExpiryDate")), b.expires));
        typeInto(row->findChild<CommonTextField*>(QStringLiteral("batchQuantity")), QString::fromLatin1(b.quantity));
        typeInto(row->findChild<CommonTextField*>(QStringLiteral("batchMrp")), QStringLiteral("160"));
        typeInto(row->findChild<CommonTextField*>(QStringLiteral("batchCost")), QString::fromLatin1(b.cost));
        typeInto(row->findChild<CommonTextField*>(QStringLiteral("batchSelling")), QStringLiteral("145"));
    }
    shot(QStringLiteral("08-item-form"));
    click(shown("itemFormSave"));
    ASSERT_TRUE(waitFor([&] { return !shown("addItemScreenDesktop"); }, 10000)) << "the item form stayed open";
    ASSERT_NO_FATAL_FAILURE(expectItemStock(65, 7770));
    shot(QStringLiteral("09-items"));

    // ---- The purchase: 50 packets at 120 from Shah Wholesale (Gujarat), received as batch
    // BR-0326, not paid yet: 6,000 + GST 5 % 300 (CGST 150 + SGST 150) = 6,300. ----
    openMenu(11, QStringLiteral("/purchase-bills"));
    click(waitForWidget([] { return shown("documentListCreate"); }));
    auto* purchase = editorShown<CreatePurchaseOrderScreenDesktop>("createPurchaseOrderScreenDesktop");
    ASSERT_NE(purchase, nullptr) << "no purchase editor";
    ASSERT_TRUE(waitFor([&] { return focused() == partyField(purchase); })) << describe(focused());
    ASSERT_NO_FATAL_FAILURE(chooseParty(purchase, QStringLiteral("Shah"), QStringLiteral("Shah Wholesale")));
    ASSERT_NO_FATAL_FAILURE(chooseItem(purchase, QStringLiteral("Basm"), QStringLiteral("50")));
    GridRowWidget* line = grid(purchase)->rowWidget(0);
    EXPECT_EQ(line->priceCell()->edit()->text(), QStringLiteral("120.00"));
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), line->qtyCell()->suffix()) << "no batch control after the quantity: " << describe(focused());
    bool batchMade = false;
    whenModalShows("batchCreationDialog", [&](QWidget* dialog) {
        typeInto(dialog->findChild<CommonTextField*>(QStringLiteral("batchNumberField")), QStringLiteral("BR-0326"));
        EXPECT_EQ(dialog->findChild<CommonTextField*>(QStringLiteral("batchQtyField"))->text(), QStringLiteral("50"));
        typeInto(dialog->findChild<CommonTextField*>(QStringLiteral("batchMrpField")), QStringLiteral("160"));
        typeInto(dialog->findChild<CommonTextField*>(QStringLiteral("batchSellingField")), QStringLiteral("145"));
        pickDate(dialog->findChild<CommonDatePickerField*>(QStringLiteral("batchMfgField")), QDate(2026, 3, 10));
        auto* quick = dialog->findChild<QComboBox*>(QStringLiteral("batchQuickExpiry"));
        quick->setCurrentIndex(quick->findData(365));
        emit quick->activated(quick->currentIndex());
        shot(QStringLiteral("10-purchase-batch"), dialog);
        batchMade = true;
        click(dialog->findChild<QPushButton*>(QStringLiteral("batchCreationSave")));
    });
    key(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return batchMade && !QApplication::activeModalWidget(); }));
    ASSERT_TRUE(waitFor([&] { return grid(purchase)->state()->createdBatchOf(0).has_value(); })) << "the batch was not taken";
    EXPECT_EQ(line->taxCell()->lineEdit()->text(), QStringLiteral("GST@5%"));
    EXPECT_EQ(line->totalCell()->edit()->text(), QStringLiteral("6300.00"));
    shot(QStringLiteral("11-purchase"));
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return !shown("createPurchaseOrderScreenDesktop"); }, 10000)) << "the purchase was not saved";
    ASSERT_NO_FATAL_FAILURE(expectItemStock(115, 7770 + 6000));

    // ---- Two sale bills typed by keyboard alone in one workspace tab. ----
    // Bill 1, within the state, to Mehta Kirana: 7 packets at 145 from BR-0126 = 1,015.00;
    // CGST 2.5 % = 25.38 and SGST 2.5 % = 25.38, each taken from the taxable value; GST 50.76;
    // 1,065.76 rounded off (+0.24) to 1,066.00,
    // paid in cash in full.
    openMenu(6, QStringLiteral("/sale-bills"));
    click(waitForWidget([] { return shown("documentListCreate"); }));
    auto* bill = editorShown<CreateSaleOrderScreenDesktop>("createSaleOrderScreenDesktop");
    ASSERT_NE(bill, nullptr) << "no sale editor";
    ASSERT_TRUE(waitFor([&] { return focused() == partyField(bill); })) << "a new bill starts in " << describe(focused());
    ASSERT_NO_FATAL_FAILURE(chooseParty(bill, QStringLiteral("Mehta"), QStringLiteral("Mehta Kirana")));
    ASSERT_NO_FATAL_FAILURE(chooseItem(bill, QStringLiteral("Basm"), QStringLiteral("7")));
    EXPECT_EQ(pickerStock(bill), 115);
    ASSERT_NO_FATAL_FAILURE(pickBatchByKeyboard(bill, QStringLiteral("BR-0126"), QStringLiteral("7"), 115));
    line = grid(bill)->rowWidget(0);
    EXPECT_EQ(line->priceCell()->edit()->text(), QStringLiteral("145.00"));
    EXPECT_EQ(line->taxCell()->lineEdit()->text(), QStringLiteral("GST@5%"));
    EXPECT_EQ(line->totalCell()->edit()->text(), QStringLiteral("1065.76"));
    ASSERT_NO_FATAL_FAILURE(addPayment(bill, QStringLiteral("1066"), 0, QStringLiteral("Cash")));
    shot(QStringLiteral("12-sale-bill-1"));
    key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); // Save & New
    ASSERT_TRUE(waitFor([&] { return saleBills() == 1 && grid(bill)->rowWidget(0) && !grid(bill)->state()->hasItem(0); }, 10000))
        << "the first bill was not saved";
    ASSERT_TRUE(waitFor([&] { return focused() == partyField(bill); })) << "the next bill starts in " << describe(focused());

    // Bill 2, to Patil Traders of Maharashtra (GSTIN 27...): 12 packets at 145 from BR-0226 =
    // 1,740.00; IGST 5 % = 87.00; 1,827.00, of which 1,000 paid into the bank; 827 open.
    ASSERT_NO_FATAL_FAILURE(chooseParty(bill, QStringLiteral("Patil"), QStringLiteral("Patil Traders")));
    ASSERT_NO_FATAL_FAILURE(chooseItem(bill, QStringLiteral("Basm"), QStringLiteral("12")));
    EXPECT_EQ(pickerStock(bill), 108);
    ASSERT_NO_FATAL_FAILURE(pickBatchByKeyboard(bill, QStringLiteral("BR-0226"), QStringLiteral("12"), 108));
    line = grid(bill)->rowWidget(0);
    EXPECT_EQ(line->taxCell()->lineEdit()->text(), QStringLiteral("IGST@5%"));
    EXPECT_EQ(line->totalCell()->edit()->text(), QStringLiteral("1827.00"));
    ASSERT_NO_FATAL_FAILURE(addPayment(bill, QStringLiteral("1000"), 1, QStringLiteral("State Bank of India")));
    shot(QStringLiteral("13-sale-bill-2"));
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return saleBills() == 2 && !shown("createSaleOrderScreenDesktop"); }, 10000)) << "the second bill was not saved";
    // 96 left; valued by what came in, newest first: the 50 bought at 120 and 46 of the opening
    // stock at its average 7,770 / 65: 6,000 + 5,498.77 = 11,498.77.
    ASSERT_NO_FATAL_FAILURE(expectItemStock(96, 6000 + 46 * 7770.0 / 65));
    EXPECT_EQ(batchStock(), (std::map<QString, double>{{QStringLiteral("BR-0126"), 33}, {QStringLiteral("BR-0226"), 13},
                                                        {QStringLiteral("BR-0326"), 50}}));

    // Each bill's stored tax split: equal halves within the state, IGST
    // alone to Maharashtra.
    EXPECT_EQ(storedTaxSplit(QStringLiteral("Mehta Kirana")),
              QStringLiteral(R"({"cgst":{"rate":2.5,"amount":25.38},"sgst":{"rate":2.5,"amount":25.38}})"));
    EXPECT_EQ(storedTaxSplit(QStringLiteral("Patil Traders")), QStringLiteral(R"({"igst":{"rate":5.0,"amount":87.0}})"));

    // ---- The sale bill list after the day's two bills. ----
    openMenu(6, QStringLiteral("/sale-bills"));
    shot(QStringLiteral("14-sale-list"));
    // The list's cards: the paid bill 1,066, the open 827 of the part-paid one, 2,893 in all
    // (worked out beside the window: the rows come first, the cards once their totals are there).
    EXPECT_TRUE(waitFor([&] { return !cardTexts().join(QString()).contains(QStringLiteral("…")); }));
    EXPECT_EQ(cardTexts(), (QStringList{QStringLiteral("Paid Bills (1 bill)"), QStringLiteral("₹1,066"), QStringLiteral("Unpaid Bills (1 bill)"),
                                        QStringLiteral("₹827"), QStringLiteral("Total Bills (2 bills)"), QStringLiteral("₹2,893")}));

    // ---- A payment in of 500 into the bank from Patil Traders, linked to the open bill:
    // the bill keeps 827 - 500 = 327 open. ----
    openMenu(8, QStringLiteral("/payment-in"));
    clickShown("createPaymentButton");
    QWidget* payment = waitForWidget([] { return shown("createPaymentDialog"); });
    ASSERT_NE(payment, nullptr);
    ASSERT_NO_FATAL_FAILURE(pick(shown<SearchableDropdownCore>("paymentPartyPick"), QStringLiteral("Patil"), QStringLiteral("Patil Traders")));
    ASSERT_NO_FATAL_FAILURE(pick(shown<SearchableDropdownCore>("paymentAccountPick"), QStringLiteral("State"), QStringLiteral("State Bank of India")));
    typeInto("paymentAmount", QStringLiteral("500"));
    clickShown("paymentLinkButton");
    QWidget* link = waitForWidget([] { return shown("paymentLinkDialog"); });
    ASSERT_NE(link, nullptr) << "no link dialog";
    auto* open = link->findChild<QTableWidget*>(QStringLiteral("linkTable"));
    ASSERT_TRUE(waitFor([&] { return open && open->isVisible() && open->rowCount() == 1; })) << "the open bill is not offered";
    EXPECT_EQ(open->item(0, 5)->text(), QStringLiteral("₹827.00"));
    clickCheck(link->findChild<QCheckBox*>(QStringLiteral("linkCheck0")));
    ASSERT_TRUE(waitFor([&] { return link->findChild<QLineEdit*>(QStringLiteral("linkAmount0")); }));
    EXPECT_EQ(link->findChild<QLineEdit*>(QStringLiteral("linkAmount0"))->text().toDouble(), 500.0) << "the link takes what was received";
    shot(QStringLiteral("15-link-payment"));
    click(link->findChild<QPushButton*>(QStringLiteral("linkDoneButton")));
    ASSERT_TRUE(waitFor([&] { return !shown("paymentLinkDialog"); }));
    shot(QStringLiteral("16-payment-in"));
    clickShown("paymentSave");
    ASSERT_TRUE(waitFor([&] { return !shown("createPaymentDialog"); }, 10000)) << "the payment was not saved: " << lastToast().toStdString();

    // ---- An expense of 250 for the shop's tea and snacks, paid in cash. ----
    openMenu(17, QStringLiteral("/expanse"));
    clickShown("expenseAddButton");
    QWidget* expense = waitForWidget([] { return shown("addExpanseScreen"); });
    ASSERT_NE(expense, nullptr) << "no expense form";
    if (auto* main = shown<SearchableDropdownCore>("expenseMainCategory"))
        ASSERT_NO_FATAL_FAILURE(pick(main, QStringLiteral("Indirect"), QStringLiteral("Indirect Expense")));
    typeInto("expenseTitle", QStringLiteral("Tea and snacks"));
    typeInto("expenseAmount", QStringLiteral("250"));
    auto* mode = shown<AppDropdown>("expensePaymentMode");
    ASSERT_NE(mode, nullptr);
    ASSERT_TRUE(waitFor([&] { return mode->comboBox()->findText(QStringLiteral("Cash")) >= 0; }));
    mode->comboBox()->setFocus(Qt::MouseFocusReason);
    while (mode->comboBox()->currentText() != QStringLiteral("Cash") && mode->comboBox()->currentIndex() < mode->comboBox()->count() - 1)
        key(Qt::Key_Down);
    ASSERT_EQ(mode->comboBox()->currentText(), QStringLiteral("Cash"));
    shot(QStringLiteral("17-expense"));
    clickShown("expenseSave");
    ASSERT_TRUE(waitFor([&] { return !shown("addExpanseScreen"); }, 10000)) << "the expense was not saved: " << lastToast().toStdString();
    shot(QStringLiteral("18-expenses"));

    // ---- The evening's figures, as the screens show them. ----
    // Parties: Mehta Kirana paid in full; Patil Traders owes 1,827 - 1,000 - 500 = 327; the
    // supplier is owed the 6,300 purchase.
    openMenu(9, QStringLiteral("/parties"));
    EXPECT_EQ(partyCards(), (QStringList{QStringLiteral("Mehta Kirana ₹0.00 Balanced"), QStringLiteral("Patil Traders ₹327.00 To Receive")}));
    shot(QStringLiteral("19-customers"));
    openMenu(14, QStringLiteral("/parties"));
    EXPECT_EQ(partyCards(), (QStringList{QStringLiteral("Shah Wholesale ₹6,300.00 To Pay")}));
    // The bank: 5,000 opening + 1,000 with bill 2 + 500 paid in = 6,500. Cash: 1,066 for bill 1
    // less the 250 expense = 816.
    openMenu(15, QStringLiteral("/bank"));
    ASSERT_TRUE(waitFor([&] { return shown<QLabel>("bankDetailsBalance") && shown<QLabel>("bankDetailsBalance")->text() == QStringLiteral("₹6,500.00"); }))
        << (shown<QLabel>("bankDetailsBalance") ? shown<QLabel>("bankDetailsBalance")->text().toStdString() : std::string("no balance shown"));
    shot(QStringLiteral("20-bank"));
    openMenu(16, QStringLiteral("/cash_acc"));
    ASSERT_TRUE(waitFor([&] { return shown<QLabel>("bankDetailsBalance") && shown<QLabel>("bankDetailsBalance")->text() == QStringLiteral("₹816.00"); }))
        << (shown<QLabel>("bankDetailsBalance") ? shown<QLabel>("bankDetailsBalance")->text().toStdString() : std::string("no balance shown"));
    shot(QStringLiteral("21-cash"));

    // The dashboard: sales today and this month 1,066 + 1,827 = 2,893; receivable 327; payable
    // 6,300; money received by account: bank 1,000 + 500 = 1,500 (58.5 %), cash 1,066 (41.5 %),
    // the bank's opening 5,000 is no revenue; 2 customers, 1 supplier, 1 item.
    openMenu(0, QStringLiteral("/dashboard"));
    QWidget* dashboard = waitForWidget([] { return shown("desktopDashboard"); });
    ASSERT_NE(dashboard, nullptr);
    auto figure = [&](const char* card) {
        auto* c = dashboard->findChild<QWidget*>(QString::fromLatin1(card));
        auto* v = c ? c->findChild<QLabel*>(QStringLiteral("figureValue")) : nullptr;
        return v ? v->text() : QString();
    };
    ASSERT_TRUE(waitFor([&] { return figure("todayRevenueCard") == QStringLiteral("₹2,893.00"); })) << figure("todayRevenueCard").toStdString();
    EXPECT_EQ(figure("monthlyRevenueCard"), QStringLiteral("₹2,893.00"));
    EXPECT_EQ(figure("receivableCard"), QStringLiteral("₹327.00"));
    EXPECT_EQ(figure("payableCard"), QStringLiteral("₹6,300.00"));
    EXPECT_EQ(figure("totalCustomersCard"), QStringLiteral("2"));
    EXPECT_EQ(figure("totalSuppliersCard"), QStringLiteral("1"));
    EXPECT_EQ(figure("totalItemsCard"), QStringLiteral("1"));
    auto* charts = dashboard->findChild<DashboardCharts*>();
    ASSERT_NE(charts, nullptr);
    QStringList received;
    auto* pie = charts->pieChart()->series().isEmpty() ? nullptr : qobject_cast<QPieSeries*>(charts->pieChart()->series().front());
    ASSERT_NE(pie, nullptr) << "no revenue by account";
    for (QLegendMarker* m : charts->pieChart()->legend()->markers(pie))
        received << m->label();
    received.sort();
    EXPECT_EQ(received, (QStringList{QStringLiteral("Cash  ₹1066 (41.5%)"), QStringLiteral("State Bank of India  ₹1500 (58.5%)")}));
    auto* bars = charts->barChart()->series().isEmpty() ? nullptr : qobject_cast<QBarSeries*>(charts->barChart()->series().front());
    ASSERT_NE(bars, nullptr) << "no sales and purchase chart";
    ASSERT_EQ(bars->barSets().size(), 2);
    EXPECT_DOUBLE_EQ(bars->barSets().at(0)->sum(), 2893.0) << "sales of the month";
    EXPECT_DOUBLE_EQ(bars->barSets().at(1)->sum(), 6300.0) << "purchases of the month";
    shot(QStringLiteral("22-dashboard"));

    // ---- "Sync Now" at the end of the day: what comes back from the server changes none of
    // it (the server's stock rows followed every bill), and the day's activity is sent. ----
    auto* sync = shown<QPushButton>("appHeaderSyncButton");
    ASSERT_NE(sync, nullptr);
    click(sync);
    ASSERT_TRUE(waitFor([&] { return !shownOfType<AppHeader>()->isSyncing(); }, 30000));
    EXPECT_EQ(shownOfType<AppHeader>()->syncStatusText(), QString()) << "the sync failed";
    ASSERT_TRUE(waitFor([&] { return !shown("unsyncedLogsBadge"); })) << "activity left unsent";
    EXPECT_EQ(figure("todayRevenueCard"), QStringLiteral("₹2,893.00"));
    EXPECT_EQ(figure("receivableCard"), QStringLiteral("₹327.00"));
    EXPECT_EQ(figure("payableCard"), QStringLiteral("₹6,300.00"));
    shot(QStringLiteral("23-dashboard-after-sync"));
    ASSERT_NO_FATAL_FAILURE(expectItemStock(96, 6000 + 46 * 7770.0 / 65));
    EXPECT_EQ(batchStock(), (std::map<QString, double>{{QStringLiteral("BR-0126"), 33}, {QStringLiteral("BR-0226"), 13},
                                                        {QStringLiteral("BR-0326"), 50}}));
}
