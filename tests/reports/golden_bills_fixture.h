#pragma once

#include "reports/sales/sales_report_fixture.h"

#include "composition/party_reports_registrations.h"
#include "composition/pos_report_registrations.h"
#include "cubit/reports/reports_cubit.h"
#include "repositories/firm_repository.h"
#include "repositories/party_statement_report_repository.h"
#include "services/pdf/pdf_repository.h"
#include "services/reports/generic_report_file_writer.h"
#include "composition/gst_report_registrations.h"
#include "composition/report_frame_registrations.h"
#include "services/reports/report_pdf_frame.h"
#include "services/reports/report_sheet_frame.h"

#include <QDir>
#include <QFileInfo>

// April's bills as the editors store them, each with a round-off, line discounts, taxed and untaxed
// charges, and a return, for any report that shows what a bill is worth. Worked by hand (18 % within
// Gujarat halves into CGST and SGST, to Maharashtra it is IGST):
//
// SB/1, 10 April, cust-1 (Gujarat, GSTIN 24ABCDE1234F1Z5): item-a 5 x 260 = 1300 less 50 discount,
//   taxable 1250 + 18 % (112.50 + 112.50) = 1475; freight 50 + 18 % (4.50 + 4.50); packing 7.39
//   untaxed: 1541.39, stored at 1541.00 (round-off -0.39); 500 paid in cash; rung up at the counter
//   (a point-of-sale bill), so the counter reports of 10 April show it too.
// SB/2, 14 April, cust-2 (Maharashtra): item-b 2 x 550 = 1100 less 50, taxable 1050 + 12 % IGST 126 =
//   1176; packing 60.56 untaxed: 1236.56, stored at 1237.00 (round-off +0.44).
//   Both bills: 2777.95 before round-off, 2778.00 stored (round-off +0.05).
// SR/1, 16 April, cust-1 returns one item-a of SB/1: 260 less 10, taxable 250 + 18 % 45 = 295.00.
// PB/P-1, 13 April, supp-1 (Gujarat): item-a 10 x 99.50 = 995 less 20, taxable 975 + 18 %
//   (87.75 + 87.75) = 1150.50; freight 40 + 18 % (3.60 + 3.60): 1197.70, stored at 1198.00 (+0.30).
//
// Files are written by the program's report file writer (PDF designs, then sheet designs, then the
// plain layout) into the test's downloads folder; `savedFile()` names the one saved.
class GoldenBillsTest : public SalesReportTest {
protected:
    void SetUp() override
    {
        SalesReportTest::SetUp();
        if (!getIt().isRegistered<PartyStatementReportRepository>())
            registerPartyReportServices(getIt());
        registerGstReportServices(getIt());
        if (!getIt().isRegistered<FirmRepository>())
            getIt().registerLazySingleton<FirmRepository>([db = database] { return std::make_shared<FirmRepository>(db); });
        registerPosReportServices(getIt());
        if (!getIt().isRegistered<ReportsCubit>())
            registerReportFrameServices(getIt());
        getIt().replaceLazySingletonForTests<reports::ReportFileWriter>([] {
            return std::make_shared<reports::ReportPdfWriter>(
                std::make_shared<reports::ReportSheetWriter>(std::make_shared<reports::GenericReportFileWriter>()));
        });
        const QString downloads = folders.downloads();
        PdfRepository::setSaveDialog([downloads](QString suggested) -> QCoro::Task<std::optional<QString>> {
            co_return QDir(downloads).filePath(suggested);
        });
    }
    void TearDown() override
    {
        PdfRepository::setSaveDialog({});
        SalesReportTest::TearDown();
    }

    void writeGoldenBills()
    {
        database->customStatement(QStringLiteral("UPDATE parties SET gstin = ?, name = ? WHERE id = ?"),
                                  {db::toSql(QStringLiteral("24ABCDE1234F1Z5")), db::toSql(QStringLiteral("Ganesh Traders")),
                                   db::toSql(QStringLiteral("cust-1"))},
                                  {QStringLiteral("parties")});

        const auto chargeOf = [](const char* id, const char* name, double amount, double rate) {
            AdditionalChargeModel c = charge(QString::fromLatin1(name), amount, rate);
            c.id = QString::fromLatin1(id);
            return c;
        };
        TransactionPaymentModel cash = pay(1, 500, QStringLiteral("acc-cash"));
        cash.paymentDate = april(10);
        SaleItemModel a = taxed(saleLine(QStringLiteral("item-a"), 5, 260), 1250, 225, 18, false);
        a.subTotal = 1300;
        a.totalDiscount = 50;
        sb1 = saveSale(2, QStringLiteral("1"), april(10), QStringLiteral("cust-1"), 1541, {a},
                       {chargeOf("ch-sb1-freight", "Freight", 50, 18), chargeOf("ch-sb1-packing", "Packing", 7.39, 0)},
                       {cash});
        database->customStatement(QStringLiteral("UPDATE sales SET is_pos_entry = 1 WHERE id = ?"), {db::toSql(sb1)},
                                  {QStringLiteral("sales")});

        SaleItemModel b = taxed(saleLine(QStringLiteral("item-b"), 2, 550), 1050, 126, 12, true);
        b.subTotal = 1100;
        b.totalDiscount = 50;
        sb2 = saveSale(2, QStringLiteral("2"), april(14, 11), QStringLiteral("cust-2"), 1237, {b},
                       {chargeOf("ch-sb2-packing", "Packing", 60.56, 0)});

        SaleItemModel r = taxed(saleLine(QStringLiteral("item-a"), 1, 260), 250, 45, 18, false);
        r.subTotal = 260;
        r.totalDiscount = 10;
        saveSale(3, QStringLiteral("1"), april(16), QStringLiteral("cust-1"), 295, {r}, {}, {}, sb1);

        PurchaseItemModel p = taxed(purchaseLine(QStringLiteral("item-a"), 10, 99.5), 975, 175.5, 18, false);
        p.subTotal = 995;
        p.totalDiscount = 20;
        savePurchase(QStringLiteral("P-1"), april(13, 12), 1198, {p}, {chargeOf("ch-pb1-freight", "Freight", 40, 18)});
    }

    // The one file the exports since `forgetSavedFiles()` saved; empty unless exactly one was.
    QString savedFile() const
    {
        const QFileInfoList files = QDir(folders.downloads()).entryInfoList(QDir::Files);
        return files.size() == 1 ? files.front().absoluteFilePath() : QString();
    }
    void forgetSavedFiles()
    {
        QDir downloads(folders.downloads());
        for (const QString& name : downloads.entryList(QDir::Files))
            downloads.remove(name);
    }

    QString sb1;
    QString sb2;
};
