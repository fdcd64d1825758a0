#pragma once

#include "pdf_designs/kit/pdf_blocks.h"

#include <QDateTime>
#include <QString>

#include <vector>

// What a payment receipt prints.
struct PayoutPdfData {
    QString companyName;
    QString companyPhone;
    QString companyEmail;
    QString partyName;
    QString partyMobile;
    QDateTime date;
    double amount = 0;
    QString amountInWords;
    bool paymentOut = true;
};

// The one-page A4 receipt of a payment in or out.
class PayoutPdfDesign {
public:
    static std::vector<pdfkit::BlockPtr> buildPayoutPdf(const PayoutPdfData& data);
};
