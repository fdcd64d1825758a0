/*
 * Lays out a single payment as a stack of blocks, most of them bordered tables made by a helper of
 * their own. paymentReceiptPage is the entry: it hands the heading's company to companyTable and
 * signature, and the payment input to partyTable and amountTable. The payment type picks the
 * wording of the title, the party table and the amount table, and each tests it in the same way,
 * so the three agree. All texts go through line(), which keeps them black.
 */
#include "pdf_designs/report/payment_receipt_pdf_design.h"

#include "models/pdf/pdf_document_data.h"
#include "models/stored_codes.h"
#include "utils/utills.h"

#include <cmath>

namespace report_pdf {

using pdfkit::Align;
using pdfkit::BlockPtr;
using pdfkit::Borders;

namespace {

const QColor kFill(0xEE, 0xEE, 0xEE);

pdfkit::TextStyle receiptStyle(double size, bool bold = false)
{
    return textStyle(size, bold, Qt::black);
}

BlockPtr line(const QString& t, double size, bool bold = false, Align align = Align::Left)
{
    return pdfkit::text(t, receiptStyle(size, bold), align);
}

// A name made only of blanks counts as missing and gives way to businessName. The trimming serves
// the test alone: the name is returned with its blanks as stored.
QString companyName(const CompanyModel& company)
{
    if (company.name && !company.name->trimmed().isEmpty())
        return *company.name;
    return company.businessName;
}

// The company cell: its name over its phone and e-mail, side by side.
BlockPtr companyTable(const CompanyModel& company)
{
    // A missing phone or e-mail leaves its label standing with nothing after it, so the two halves
    // keep their places.
    auto contacts = std::make_shared<pdfkit::RowBlock>(
        std::vector<pdfkit::RowBlock::Item>{{line(QStringLiteral("Phone: ") + company.phoneNo.value_or(QString()), 9), 1, -1},
                                            {line(QStringLiteral("Email: ") + company.email.value_or(QString()), 9), 1, -1}},
        4);
    auto cell = pdfkit::box(pdfkit::column({line(companyName(company), 14, true), pdfkit::space(4), contacts}));
    cell->padding(8).border(Borders::all(0.5));
    return pdfkit::named(cell, QStringLiteral("receiptCompany"));
}

// Padding runs left, top, right, bottom. A default QColor is invalid, which here stands for no
// fill, so callers that want a plain cell leave the last argument out.
BlockPtr boxed(BlockPtr content, double l, double t, double r, double b, Borders borders, QColor fill = QColor())
{
    auto cell = pdfkit::box(std::move(content));
    cell->padding(l, t, r, b).border(borders);
    if (fill.isValid())
        cell->fill(fill);
    return cell;
}

// Whom it was paid to (received from) and the receipt's date, in two equal columns.
BlockPtr partyTable(const PaymentReceiptPdfInput& input)
{
    const bool out = input.paymentType == PaymentDirection::paymentOut;
    const Borders black{0.5, 0.5, 0.5, 0.5, Qt::black};
    // Borders is copied by value: changing the left edge here leaves the set used by the left-hand
    // title cell as it was.
    Borders right = black;
    right.left = 1;
    // Stretch gives both cells of a row the same height, so their borders meet even when one text
    // needs more room.
    auto titles = std::make_shared<pdfkit::RowBlock>(
        std::vector<pdfkit::RowBlock::Item>{
            {boxed(line(out ? QStringLiteral("Paid To:") : QStringLiteral("Received From:"), 10, true), 8, 4, 8, 4, black, kFill), 1, -1},
            {boxed(line(QStringLiteral("Receipt Details:"), 10, true), 8, 4, 8, 4, right, kFill), 1, -1}},
        0, pdfkit::VAlign::Stretch);
    // The lower cells get a top edge of 1 where they meet the titles. topLeft is copied from top
    // after that change, so the lower right cell has both wider edges.
    Borders top = black;
    top.top = 1;
    Borders topLeft = top;
    topLeft.left = 1;
    const TransactionModel& p = input.payment;
    auto party = pdfkit::column({line(p.partyName.value_or(QString()), 12), pdfkit::space(4),
                                 line(QStringLiteral("Contact No: ") + p.partyMobileNo.value_or(QString()), 9)});
    auto details = line(QStringLiteral("Date: ") + Utils::formatDate(paymentReceiptDate(input), QStringLiteral("MMM d, yyyy"), true), 9);
    auto content = std::make_shared<pdfkit::RowBlock>(
        std::vector<pdfkit::RowBlock::Item>{{boxed(party, 8, 8, 8, 8, top), 1, -1}, {boxed(details, 8, 8, 8, 8, topLeft), 1, -1}}, 0,
        pdfkit::VAlign::Stretch);
    return pdfkit::named(pdfkit::column({titles, content}), QStringLiteral("receiptParty"));
}

// The amount and its words in the right quarter.
BlockPtr amountTable(const PaymentReceiptPdfInput& input)
{
    const bool out = input.paymentType == PaymentDirection::paymentOut;
    // Rounded once, before either use, so that the figure and the words describe the same amount:
    // 99.999 becomes 9999.9, then 10000, then 100.00 in both.
    const double amount = std::round(input.payment.amount * 100.0) / 100.0;
    auto paid = std::make_shared<pdfkit::RowBlock>(
        std::vector<pdfkit::RowBlock::Item>{{line(out ? QStringLiteral("Paid") : QStringLiteral("Received"), 10, true), 1, -1},
                                            {line(Utils::formatAmount(amount), 10, true, Align::Right), 0, -1}},
        8);
    auto figures = pdfkit::column({pdfkit::space(4), boxed(paid, 8, 0, 8, 0, Borders{}), pdfkit::rule(0.5),
                                   boxed(line(QStringLiteral("Amount In Words :"), 8, true), 8, 4, 8, 4, Borders{}), pdfkit::rule(0.5),
                                   boxed(line(PdfDataHelpers::convertAmountToWords(amount), 9), 8, 0, 8, 0, Borders{}),
                                   pdfkit::space(4)});
    const Borders black = Borders::all(0.5);
    // The empty left cell is there for its border, which carries the frame across the full width.
    // Its content has no height, so it relies on Stretch to become as tall as the figures.
    auto row = std::make_shared<pdfkit::RowBlock>(
        std::vector<pdfkit::RowBlock::Item>{{boxed(pdfkit::space(0), 0, 0, 0, 0, black), 3, -1}, {boxed(figures, 0, 0, 0, 0, black), 1, -1}},
        0, pdfkit::VAlign::Stretch);
    return pdfkit::named(row, QStringLiteral("receiptAmount"));
}

// The empty item of equal weight pushes the signature cell into the right half of the page.
BlockPtr signature(const CompanyModel& company)
{
    auto title = boxed(line(QStringLiteral("For ") + companyName(company) + QStringLiteral(":"), 10, true), 8, 4, 0, 6,
                       Borders{0, 0, 0, 0.5, Qt::black}, kFill);
    auto sign = pdfkit::box(line(QStringLiteral("Authorized Signatory"), 8, false, Align::Center));
    // The width of 120 is repeated in the row item below; change both together.
    sign->fixedWidth(120).fixedHeight(60).border(Borders::all(0.5)).childVAlign(pdfkit::VAlign::Center);
    auto signRow = std::make_shared<pdfkit::RowBlock>(
        std::vector<pdfkit::RowBlock::Item>{{pdfkit::space(0), 1, -1}, {sign, 0, 120}, {pdfkit::space(0), 1, -1}});
    // No padding on the outer cell, so the title's fill and lower border reach the frame.
    auto cell = boxed(pdfkit::column({title, pdfkit::space(15), signRow, pdfkit::space(15)}), 0, 0, 0, 0, Borders::all(0.5));
    auto row = std::make_shared<pdfkit::RowBlock>(std::vector<pdfkit::RowBlock::Item>{{pdfkit::space(0), 1, -1}, {cell, 1, -1}});
    return pdfkit::named(row, QStringLiteral("receiptSignature"));
}

} // namespace

// The same test stands in partyTable and amountTable; a new payment type has to be handled in all
// three.
QString paymentReceiptTitle(qint64 paymentType)
{
    return paymentType == PaymentDirection::paymentOut ? QStringLiteral("Payment-Out") : QStringLiteral("Payment-In");
}

// Tries the payment's date, then generatedAt, then the clock. A date that is present but invalid
// is passed over like a missing one. When the clock is used, two calls can give different results.
QDateTime paymentReceiptDate(const PaymentReceiptPdfInput& input)
{
    if (input.payment.transactionDate && input.payment.transactionDate->isValid())
        return *input.payment.transactionDate;
    return input.generatedAt.isValid() ? input.generatedAt : QDateTime::currentDateTime();
}

std::vector<BlockPtr> paymentReceiptPage(const PageHeading& heading, const PaymentReceiptPdfInput& input)
{
    return {pdfkit::named(line(paymentReceiptTitle(input.paymentType), 18, true, Align::Center), QStringLiteral("receiptTitle")),
            pdfkit::space(20),
            companyTable(heading.company),
            partyTable(input),
            amountTable(input),
            pdfkit::space(10),
            signature(heading.company)};
}

} // namespace report_pdf
