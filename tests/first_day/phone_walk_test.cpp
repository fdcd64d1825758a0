#include "first_day/phone_walk_fixture.h"

using namespace phone_walk;

TEST_F(PhoneWalk, AShopsFirstDayOnA360PxPhone)
{
    onPage = [this](const QString& name) { checkPage(name); };
    tapsMustLand = true;
    startFresh(kPhoneWindow);
    ASSERT_NO_FATAL_FAILURE(signUp(QStringLiteral("Asha Patel"), kPhone, QStringLiteral("Asha Stores"), QStringLiteral("24ABCDE1234F1Z5"),
                                   QStringLiteral("CG Road, Ahmedabad"), QStringLiteral("00-")));
    ASSERT_TRUE(waitFor([&] { return shown("mobileDashboard") != nullptr; }, 30000)) << "no phone dashboard";
    checkPage(QStringLiteral("01-dashboard-empty"));

    // ---- The bank account and the item. ----
    ASSERT_NO_FATAL_FAILURE(addStateBank(QStringLiteral("02-")));
    ASSERT_NO_FATAL_FAILURE(addRiceItem(QStringLiteral("06-")));

    // ---- The parties: the customer Mehta Kirana (Gujarat) and the supplier Shah Wholesale. ----
    ASSERT_NO_FATAL_FAILURE(bottomMenu(3, QStringLiteral("/parties")));
    checkPage(QStringLiteral("09-customers-empty"));
    addParty(QStringLiteral("Mehta Kirana"), QStringLiteral("24AAPFM1234C1Z9"));
    clickShown("tab_1");
    addParty(QStringLiteral("Shah Wholesale"), QStringLiteral("24AAACS1234K1Z2"));
    checkPage(QStringLiteral("12-suppliers"));
    ASSERT_NO_FATAL_FAILURE(bottomMenu(0, QStringLiteral("/dashboard")));

    // ---- The sale bill: 7 packets scanned, 1,065.76. ----
    ASSERT_NO_FATAL_FAILURE(billSevenPackets(QStringLiteral("13-")));

    // ---- The purchase bill: 50 packets at 120 from Shah Wholesale, received as batch BR-0326
    // (made today, good for a year, MRP 160, sold at 145), not paid: 6,000 + GST 5 % 300 =
    // 6,300. ----
    ASSERT_NO_FATAL_FAILURE(bottomMenu(2, QString()));
    clickShown("quickCreate_purchase");
    ASSERT_TRUE(waitFor([&] { return shown("createPurchaseOrderScreenMobile") != nullptr; }, 15000)) << "no phone purchase editor";
    checkPage(QStringLiteral("17-purchase-new"));
    ASSERT_NO_FATAL_FAILURE(pickOnPhone(shown<SearchableDropdownMobileCore>("supplierPicker"), QStringLiteral("Shah"), QStringLiteral("Shah Wholesale")));
    // The supplier's own bill number, typed from the paper bill.
    clickShown("basicDetailsToggle");
    ASSERT_TRUE(waitFor([&] { return shown("documentNumberField") != nullptr; })) << "the basic details did not open";
    typeInto("documentNumberField", QStringLiteral("SW-118"));
    checkPage(QStringLiteral("17-purchase-details"));
    QWidget* line = nullptr;
    ASSERT_TRUE(waitFor([&] {
        const auto cards = app->mainWindow()->findChildren<QWidget*>(QStringLiteral("purchaseItemCard"));
        line = cards.isEmpty() ? nullptr : cards.first();
        return line && line->isVisible();
    })) << "no item card";
    auto in = [&](const char* name) { return line->findChild<QWidget*>(QString::fromLatin1(name)); };
    ASSERT_NO_FATAL_FAILURE(pickOnPhone(line->findChild<SearchableDropdownMobileCore*>(QStringLiteral("cardItemPicker")), QStringLiteral("Basm"), kRice));
    ASSERT_NO_FATAL_FAILURE(retype(in("cardQty"), QStringLiteral("50")));
    EXPECT_EQ(qobject_cast<QLineEdit*>(in("cardPrice"))->text(), QStringLiteral("120.00"));
    auto* batchButton = qobject_cast<QPushButton*>(in("cardBatchButton"));
    ASSERT_TRUE(waitFor([&] { return batchButton->isVisible() && batchButton->isEnabled(); })) << "no batch to add";
    click(batchButton);
    ASSERT_TRUE(waitFor([&] { return shown("batchNumberField") != nullptr; })) << "no batch sheet";
    typeInto("batchNumberField", QStringLiteral("BR-0326"));
    EXPECT_EQ(shown<CommonTextField>("batchQtyField")->text(), QStringLiteral("50"));
    typeInto("batchMrpField", QStringLiteral("160"));
    typeInto("batchSellingField", QStringLiteral("145"));
    // Made on a day after the 20th, picked by taps in the calendar.
    const QDate made = lateDay();
    auto* mfg = shown<CommonDatePickerField>("batchMfgField");
    ASSERT_NE(mfg, nullptr);
    ASSERT_NO_FATAL_FAILURE(tapDay(mfg->lineEdit(), made));
    ASSERT_EQ(mfg->lineEdit()->text(), CommonDatePickerField::dateText(QDateTime(made, QTime(0, 0))));
    ASSERT_NO_FATAL_FAILURE(chooseInCombo(shown<QComboBox>("batchQuickExpiry"), QStringLiteral("1 year")));
    checkPage(QStringLiteral("18-purchase-batch"));
    clickShown("batchCreationSave");
    auto* batchText = qobject_cast<QLabel*>(in("cardBatchText"));
    ASSERT_TRUE(waitFor([&] { return !shown("batchNumberField") && batchText->text() == QStringLiteral("Batch: BR-0326"); }))
        << "the batch was not taken: " << batchText->text().toStdString();
    auto* purchaseTotal = qobject_cast<QLineEdit*>(in("cardTotal"));
    ASSERT_TRUE(waitFor([&] { return purchaseTotal->text() == QStringLiteral("6300.00"); })) << purchaseTotal->text().toStdString();
    checkPage(QStringLiteral("19-purchase-card"));
    clickShown("saveButton");
    ASSERT_TRUE(waitFor([&] { return !shown("createPurchaseOrderScreenMobile"); }, 15000)) << "the purchase bill was not saved";

    // ---- A payment in of 1,200 from Mehta Kirana into the bank, from the party's page, linked
    // to the bill: a tap on its card links what the bill has open (1,066); 1,200 typed over it
    // is refused and the card keeps 1,066; 134 stay unused. ----
    const QString shownReceipt = payInLinked(QStringLiteral("20-"), [&](QLineEdit* linked) {
        const QString billOpen = linked->text();
        EXPECT_EQ(billOpen, QStringLiteral("1066.00")) << "a tap links what the bill has open, as money";
        ASSERT_NO_FATAL_FAILURE(retype(linked, QStringLiteral("1200")));
        ASSERT_TRUE(waitFor([&] { return shown<QLineEdit>("linkAmount0") && shown<QLineEdit>("linkAmount0")->text() == billOpen; }))
            << "after a refused amount the card shows "
            << (shown<QLineEdit>("linkAmount0") ? shown<QLineEdit>("linkAmount0")->text().toStdString() : "nothing");
        checkPage(QStringLiteral("23-link-refused"));
    });
    ASSERT_FALSE(HasFatalFailure());
    // The shop's first receipt: not one after the sale bill's 001 or the supplier's SW-118.
    EXPECT_EQ(shownReceipt, QStringLiteral("001"));
    ASSERT_NO_FATAL_FAILURE(back());
    ASSERT_TRUE(waitFor([&] { return shown("appMenuItem4") != nullptr; })) << "back from the party page at " << routeName().toStdString();

    // ---- The bank renamed "State Bank of India": its details and balance stay. ----
    ASSERT_NO_FATAL_FAILURE(bottomMenu(4, QStringLiteral("/more-actions")));
    clickShown("moreAccounts");
    clickShown("bankCard");
    ASSERT_TRUE(waitFor([&] { return shown("bankScreenDetailsMobile") != nullptr; })) << "no bank page";
    checkPage(QStringLiteral("26-bank"));
    clickShown("bankEditButton");
    QWidget* bankName = nullptr;
    ASSERT_TRUE(waitFor([&] { return (bankName = shown<CommonTextField>("bankName") ? shown<CommonTextField>("bankName")->editor() : nullptr) != nullptr; }));
    EXPECT_EQ(shown<CommonTextField>("bankOpening")->text(), QStringLiteral("5000.00"));
    ASSERT_NO_FATAL_FAILURE(retype(shown("bankName"), QStringLiteral("State Bank of India")));
    checkPage(QStringLiteral("27-bank-edit"));
    clickShown("accountSave");
    ASSERT_TRUE(waitFor([&] { return !shown<CommonTextField>("bankName"); }, 10000)) << "the bank form stayed open";
    checkPage(QStringLiteral("28-bank-renamed"));
    // Back through the bank pages to where the bottom menu is.
    for (int guard = 0; guard < 3 && !shown("appMenuItem4"); ++guard) {
        const QString at = routeName();
        ASSERT_NO_FATAL_FAILURE(back());
        ASSERT_TRUE(waitFor([&] { return routeName() != at; })) << "the back arrow left the page " << at.toStdString();
    }
    ASSERT_TRUE(shown("appMenuItem4") != nullptr) << "no bottom menu at " << routeName().toStdString();

    // ---- The lists: the sale bill, the purchase bill and the payment each listed once. ----
    for (const char* entry : {"moreSaleBill", "morePurchaseBill", "morePaymentIn"}) {
        ASSERT_NO_FATAL_FAILURE(bottomMenu(4, QStringLiteral("/more-actions")));
        clickShown(entry);
        ASSERT_TRUE(waitFor([&] { return routeName() != QStringLiteral("/more-actions"); }));
        checkPage(QStringLiteral("29-list-") + QString::fromLatin1(entry));
        // The sale bills of a custom range from a day after the 20th to today, both picked by
        // taps: today's bill stays listed.
        if (QLatin1String(entry) == QLatin1String("moreSaleBill")) {
            clickShown("filterButton");
            ASSERT_TRUE(waitFor([&] { return shown("saleFilterSheet") != nullptr; })) << "no filter sheet";
            ASSERT_NO_FATAL_FAILURE(chooseInCombo(shown<QComboBox>("periodFilter"), QStringLiteral("Custom Range")));
            ASSERT_NO_FATAL_FAILURE(tapDay(shown("fromDayButton"), made));
            ASSERT_NO_FATAL_FAILURE(tapDay(shown("toDayButton"), QDate::currentDate()));
            checkPage(QStringLiteral("29-sale-filter"));
            clickShown("applyFiltersButton");
            ASSERT_TRUE(waitFor([&] { return !shown("saleFilterSheet"); })) << "the filter sheet stayed: "
                                                                             << (shown<QLabel>("filterProblem") ? shown<QLabel>("filterProblem")->text().toStdString() : "");
        }
        // The sale bill was paid in full by the linked payment: nothing of it is due.
        if (QLatin1String(entry) == QLatin1String("moreSaleBill")) {
            auto* summary = waitForWidget([] { return shownOfType<PhoneSummaryBar>(); });
            ASSERT_NE(summary, nullptr) << "no summary under the sale bills";
            EXPECT_EQ(summary->leftValue(), Utils::formatAmount(1066));
            EXPECT_EQ(summary->rightValue(), Utils::formatAmount(0)) << "the paid bill is counted as due";
        }
        ASSERT_NO_FATAL_FAILURE(back());
    }

    // ---- Back to the dashboard. ----
    ASSERT_NO_FATAL_FAILURE(bottomMenu(0, QStringLiteral("/dashboard")));
    checkPage(QStringLiteral("30-dashboard"));

    // ---- What the day left stored, against the figures worked out above. ----
    auto one = [](const QString& sql, const std::vector<db::SqlValue>& args = {}) {
        const auto rows = select(sql, args);
        EXPECT_EQ(rows.size(), 1u) << sql.toStdString();
        return rows.empty() ? std::optional<db::ResultRow>() : std::optional<db::ResultRow>(rows.front());
    };
    const auto item = one(QStringLiteral("SELECT * FROM items WHERE deleted_at IS NULL"));
    const auto sale = one(QStringLiteral("SELECT * FROM sales WHERE deleted_at IS NULL"));
    const auto saleLine = one(QStringLiteral("SELECT * FROM sale_items WHERE deleted_at IS NULL"));
    const auto purchase = one(QStringLiteral("SELECT * FROM purchases WHERE deleted_at IS NULL"));
    const auto purchaseLine = one(QStringLiteral("SELECT * FROM purchase_items WHERE deleted_at IS NULL"));
    const auto batch = one(QStringLiteral("SELECT * FROM batches WHERE deleted_at IS NULL"));
    const auto bank = one(QStringLiteral("SELECT * FROM accounts WHERE type = 1 AND deleted_at IS NULL"));
    const auto stock = one(QStringLiteral("SELECT * FROM warehouses_items WHERE deleted_at IS NULL"));
    ASSERT_TRUE(item && sale && saleLine && purchase && purchaseLine && batch && bank && stock);
    const QString saleId = sale->readText(QStringLiteral("id"));
    const QString purchaseId = purchase->readText(QStringLiteral("id"));
    const auto saleEntry = one(QStringLiteral("SELECT * FROM transactions WHERE sale_id = ?"), {db::SqlValue(saleId)});
    const auto purchaseEntry = one(QStringLiteral("SELECT * FROM transactions WHERE purchase_id = ?"), {db::SqlValue(purchaseId)});
    // The payment in: a transaction with no document of its own.
    const auto payment = one(QStringLiteral("SELECT * FROM transactions WHERE sale_id IS NULL AND purchase_id IS NULL AND deleted_at IS NULL"));
    ASSERT_TRUE(saleEntry && purchaseEntry && payment);
    const auto mehta = one(QStringLiteral("SELECT * FROM parties WHERE name = 'Mehta Kirana'"));
    const auto shah = one(QStringLiteral("SELECT * FROM parties WHERE name = 'Shah Wholesale'"));
    ASSERT_TRUE(mehta && shah);

    struct Money {
        const char* what;
        const std::optional<db::ResultRow>& row;
        const char* column;
        double expected;
    };
    const Money figures[] = {
        // 7 x 145 = 1,015.00; CGST 25.38 + SGST 25.38 = 50.76; 1,065.76 rounded off to 1,066.
        {"sale line quantity", saleLine, "quantity", 7},
        {"sale line price", saleLine, "price_per_unit", 145},
        {"sale line subtotal", saleLine, "sub_total", 1015},
        {"sale line taxable", saleLine, "taxable_amount", 1015},
        {"sale line tax", saleLine, "total_tax", 50.76},
        {"sale line total", saleLine, "total_amount", 1065.76},
        {"sale tax", sale, "total_tax", 50.76},
        {"sale total", sale, "total_amount", 1066},
        // The sale's ledger entry: 1,066, all of it paid by the linked payment.
        {"sale entry amount", saleEntry, "amount", 1066},
        {"sale entry open", saleEntry, "balance_amount", 0},
        // The bill's own balance follows its ledger entry.
        {"sale open", sale, "balance_amount", 0},
        // 50 x 120 = 6,000.00; GST 5 % 300.00; 6,300.00, not paid.
        {"purchase line quantity", purchaseLine, "quantity", 50},
        {"purchase line price", purchaseLine, "price_per_unit", 120},
        {"purchase line subtotal", purchaseLine, "sub_total", 6000},
        {"purchase line tax", purchaseLine, "total_tax", 300},
        {"purchase line total", purchaseLine, "total_amount", 6300},
        {"purchase total", purchase, "total_amount", 6300},
        {"purchase entry open", purchaseEntry, "balance_amount", 6300},
        {"purchase open", purchase, "balance_amount", 6300},
        {"batch quantity", batch, "quantity", 50},
        {"batch MRP", batch, "mrp", 160},
        {"batch cost", batch, "cost_price", 120},
        {"batch selling price", batch, "selling_price", 145},
        // 1,200 in: 1,066 linked to the bill, 134 left unused.
        {"payment amount", payment, "amount", 1200},
        {"payment unused", payment, "balance_amount", 134},
        // The bank: 5,000 opening + 1,200 in.
        {"bank opening", bank, "opening_balance", 5000},
        {"bank balance", bank, "current_balance", 6200},
        // Stock: 7 sold before 50 came in.
        {"stock", stock, "available_quantity", 43},
        // Mehta Kirana paid 134 more than its bill: the shop owes it 134 (direction 2).
        {"Mehta Kirana balance", mehta, "total_balance", 134},
        {"Mehta Kirana direction", mehta, "type_of_balance", 2},
        // The shop owes Shah Wholesale the whole purchase bill.
        {"Shah Wholesale balance", shah, "total_balance", 6300},
        {"Shah Wholesale direction", shah, "type_of_balance", 2},
    };
    for (const Money& f : figures)
        EXPECT_NEAR(f.row->readReal(QString::fromLatin1(f.column)), f.expected, 0.005) << f.what;

    EXPECT_EQ(item->readText(QStringLiteral("serial_no")), kRiceCode);
    EXPECT_EQ(saleLine->readText(QStringLiteral("product_id")), item->readText(QStringLiteral("id")));
    EXPECT_EQ(sale->readText(QStringLiteral("customer_id")), mehta->readText(QStringLiteral("id")));
    EXPECT_EQ(sale->readText(QStringLiteral("order_no")), QStringLiteral("001"));
    // Gujarat to Gujarat: CGST and SGST, each 2.5 % of the taxable value, equal.
    const QJsonObject split = QJsonDocument::fromJson(saleLine->readText(QStringLiteral("tax_rate")).toUtf8()).object();
    EXPECT_NEAR(split.value(QStringLiteral("cgst")).toObject().value(QStringLiteral("amount")).toDouble(), 25.38, 0.005);
    EXPECT_NEAR(split.value(QStringLiteral("sgst")).toObject().value(QStringLiteral("amount")).toDouble(), 25.38, 0.005);
    EXPECT_EQ(purchase->readText(QStringLiteral("vendor_id")), shah->readText(QStringLiteral("id")));
    EXPECT_EQ(purchase->readText(QStringLiteral("order_no")), QStringLiteral("SW-118"));
    EXPECT_EQ(batch->readText(QStringLiteral("batch_number")), QStringLiteral("BR-0326"));
    EXPECT_EQ(batch->readText(QStringLiteral("item_id")), item->readText(QStringLiteral("id")));
    EXPECT_EQ(batch->readInt(QStringLiteral("manufacturing_date")), QDateTime(made, QTime(0, 0)).toSecsSinceEpoch());
    EXPECT_EQ(batch->readInt(QStringLiteral("expiry_date")), QDateTime(made, QTime(0, 0)).addDays(365).toSecsSinceEpoch());
    EXPECT_EQ(payment->readText(QStringLiteral("party_id")), mehta->readText(QStringLiteral("id")));
    EXPECT_EQ(payment->readText(QStringLiteral("receipt_no")), shownReceipt) << "the page showed another number than the one stored";
    // The link, both ways: 1,066 of the payment to the bill.
    const auto links = select(QStringLiteral("SELECT * FROM transaction_payments WHERE payment_transaction_id IS NOT NULL AND deleted_at IS NULL"));
    ASSERT_EQ(links.size(), 2u);
    for (const auto& link : links) {
        EXPECT_NEAR(link.readReal(QStringLiteral("amount")), 1066, 0.005);
        const QStringList ends{link.readText(QStringLiteral("transaction_id")), link.readText(QStringLiteral("payment_transaction_id"))};
        EXPECT_TRUE(ends.contains(payment->readText(QStringLiteral("id"))) && ends.contains(saleEntry->readText(QStringLiteral("id"))))
            << ends.join(QStringLiteral(", ")).toStdString();
    }
    // Renamed, with every bank detail kept.
    EXPECT_EQ(bank->readText(QStringLiteral("name")), QStringLiteral("State Bank of India"));
    const QJsonObject details = QJsonDocument::fromJson(bank->readText(QStringLiteral("details")).toUtf8()).object();
    EXPECT_TRUE(details.value(QStringLiteral("print_bank_details")).toBool());
    EXPECT_EQ(details.value(QStringLiteral("account_holder_name")).toString(), QStringLiteral("Asha Patel"));
    EXPECT_EQ(details.value(QStringLiteral("account_number")).toString(), QStringLiteral("123456789012"));
    EXPECT_EQ(details.value(QStringLiteral("ifsc_code")).toString(), QStringLiteral("SBIN0001234"));
    EXPECT_EQ(details.value(QStringLiteral("branch_name")).toString(), QStringLiteral("CG Road"));
}
