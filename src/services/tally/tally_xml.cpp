#include "services/tally/tally_xml.h"

#include "services/tally/tally_xml_parts.h"

namespace tally {

void XmlLines::indent(int level)
{
    static constexpr std::string_view kBlanks = "                                                                ";
    m_buffer.append(kBlanks.substr(0, std::size_t(level) * 2));
}

void XmlLines::flush()
{
    if (m_buffer.empty())
        return;
    m_sink.write(m_buffer);
    m_buffer.clear();
}

void XmlLines::raw(int level, std::string_view content)
{
    indent(level);
    m_buffer.append(content);
    m_buffer.push_back('\n');
    lineDone();
}

void XmlLines::open(int level, std::string_view tag, std::string_view attributes)
{
    indent(level);
    m_buffer.push_back('<');
    m_buffer.append(tag);
    if (!attributes.empty()) {
        m_buffer.push_back(' ');
        m_buffer.append(attributes);
    }
    m_buffer.append(">\n");
    lineDone();
}

void XmlLines::close(int level, std::string_view tag)
{
    indent(level);
    m_buffer.append("</");
    m_buffer.append(tag);
    m_buffer.append(">\n");
    lineDone();
}

void XmlLines::text(int level, std::string_view tag, const QString& value)
{
    indent(level);
    m_buffer.push_back('<');
    m_buffer.append(tag);
    m_buffer.push_back('>');
    appendXmlText(m_buffer, value);
    m_buffer.append("</");
    m_buffer.append(tag);
    m_buffer.append(">\n");
    lineDone();
}

void XmlLines::fixed(int level, std::string_view tag, std::string_view value)
{
    indent(level);
    m_buffer.push_back('<');
    m_buffer.append(tag);
    m_buffer.push_back('>');
    m_buffer.append(value);
    m_buffer.append("</");
    m_buffer.append(tag);
    m_buffer.append(">\n");
    lineDone();
}

void XmlLines::selfClosed(int level, std::string_view tag)
{
    indent(level);
    m_buffer.push_back('<');
    m_buffer.append(tag);
    m_buffer.append("/>\n");
    lineDone();
}

namespace {

using namespace xml_parts;

struct Entry {
    QString ledger;    // raw
    bool debit = false;
    bool party = false;
    bool gstClass = false;
    bool vatExp = false;
    std::int64_t written = 0;
    QString billName;  // raw; party entries only
    const char* billType = "New Ref";
};

void ledgerEntry(XmlLines& out, const Entry& e)
{
    constexpr int L = 6;
    out.open(L, "LEDGERENTRIES.LIST");
    oldAuditIds(out, L + 1);
    out.text(L + 1, "LEDGERNAME", e.ledger);
    if (e.gstClass)
        out.selfClosed(L + 1, "GSTCLASS");
    out.fixed(L + 1, "ISDEEMEDPOSITIVE", yesNo(e.debit));
    out.fixed(L + 1, "LEDGERFROMITEM", "No");
    out.fixed(L + 1, "REMOVEZEROENTRIES", "No");
    out.fixed(L + 1, "ISPARTYLEDGER", yesNo(e.party));
    out.fixed(L + 1, "ISLASTDEEMEDPOSITIVE", yesNo(e.debit));
    out.fixed(L + 1, "ISCAPVATTAXALTERED", "No");
    out.fixed(L + 1, "ISCAPVATNOTCLAIMED", "No");
    std::string amount;
    appendPaise(amount, e.written);
    out.fixed(L + 1, "AMOUNT", amount);
    if (e.vatExp)
        out.fixed(L + 1, "VATEXPAMOUNT", "0");
    out.empty(L + 1, "SERVICETAXDETAILS.LIST");
    out.empty(L + 1, "BANKALLOCATIONS.LIST");
    if (e.party) {
        out.open(L + 1, "BILLALLOCATIONS.LIST");
        out.text(L + 2, "NAME", e.billName);
        out.fixed(L + 2, "BILLTYPE", e.billType);
        out.fixed(L + 2, "TDSDEDUCTEEISSPECIALRATE", "No");
        out.fixed(L + 2, "AMOUNT", amount);
        out.empty(L + 2, "INTERESTCOLLECTION.LIST");
        out.empty(L + 2, "STBILLCATEGORIES.LIST");
        out.close(L + 1, "BILLALLOCATIONS.LIST");
    } else {
        out.empty(L + 1, "BILLALLOCATIONS.LIST");
    }
    emptyEach(out, L + 1,
              {"INTERESTCOLLECTION.LIST", "OLDAUDITENTRIES.LIST", "ACCOUNTAUDITENTRIES.LIST", "AUDITENTRIES.LIST", "INPUTCRALLOCS.LIST",
               "DUTYHEADDETAILS.LIST", "EXCISEDUTYHEADDETAILS.LIST", "RATEDETAILS.LIST", "SUMMARYALLOCS.LIST", "STPYMTDETAILS.LIST",
               "EXCISEPAYMENTALLOCATIONS.LIST", "TAXBILLALLOCATIONS.LIST", "TAXOBJECTALLOCATIONS.LIST", "TDSEXPENSEALLOCATIONS.LIST",
               "VATSTATUTORYDETAILS.LIST", "COSTTRACKALLOCATIONS.LIST", "REFVOUCHERDETAILS.LIST", "INVOICEWISEDETAILS.LIST",
               "VATITCDETAILS.LIST", "ADVANCETAXDETAILS.LIST"});
    out.close(L, "LEDGERENTRIES.LIST");
}

void openVoucher(XmlLines& out, const QString& type, bool invoice)
{
    out.open(4, "TALLYMESSAGE", "xmlns:UDF=\"TallyUDF\"");
    std::string attrs = "REMOTEID=\"\" VCHKEY=\"\" VCHTYPE=\"";
    appendXmlAttr(attrs, type);
    attrs += "\" ACTION=\"Create\" OBJVIEW=\"";
    attrs += invoice ? "Invoice Voucher View" : "Accounting Voucher View";
    attrs += '"';
    out.open(5, "VOUCHER", attrs);
    oldAuditIds(out, 6);
}

void closeVoucher(XmlLines& out)
{
    out.close(5, "VOUCHER");
    out.close(4, "TALLYMESSAGE");
}

void accountingHeadTail(XmlLines& out)
{
    each(out, 6, {"ISINVOICE", "ISDELETED", "CHANGEVCHMODE", "ISVOID", "ISOPTIONAL"}, "No");
    emptyEach(out, 6,
              {"EXCLUDEDTAXATIONS.LIST", "OLDAUDITENTRIES.LIST", "ACCOUNTAUDITENTRIES.LIST", "AUDITENTRIES.LIST", "DUTYHEADDETAILS.LIST",
               "SUPPLEMENTARYDUTYHEADDETAILS.LIST"});
}

} // namespace

namespace voucher_xml {

void head(XmlLines& out, const QString& company) { envelopeHead(out, company, "Vouchers"); }

void invoice(XmlLines& out, const TallyVoucher& v)
{
    const InvoicePosting p = postInvoice(v);
    std::string party, dateTime;
    appendXmlText(party, v.partyName);
    const std::string date = tallyDate(v.date);
    appendUtf8(dateTime, fmtTallyDatetime(v.date));
    openVoucher(out, v.voucherType, true);
    constexpr int L = 6;
    out.fixed(L, "DATE", date);
    emptyEach(out, L, {"REFERENCEDATE", "GUID", "STATENAME"});
    out.text(L, "NARRATION", v.narration);
    out.fixed(L, "COUNTRYOFRESIDENCE", "India");
    out.fixed(L, "PARTYNAME", party);
    out.text(L, "VOUCHERTYPENAME", v.voucherType);
    out.text(L, "REFERENCE", v.reference);
    out.text(L, "VOUCHERNUMBER", v.voucherNumber);
    out.fixed(L, "PARTYLEDGERNAME", party);
    out.fixed(L, "BASICBASEPARTYNAME", party);
    out.selfClosed(L, "CSTFORMISSUETYPE");
    out.selfClosed(L, "CSTFORMRECVTYPE");
    out.fixed(L, "FBTPAYMENTTYPE", "Default");
    out.fixed(L, "PERSISTEDVIEW", "Invoice Voucher View");
    out.empty(L, "PLACEOFSUPPLY");
    out.fixed(L, "BASICBUYERNAME", party);
    out.fixed(L, "BASICDATETIMEOFINVOICE", dateTime);
    out.fixed(L, "BASICDATETIMEOFREMOVAL", dateTime);
    out.selfClosed(L, "VCHGSTCLASS");
    out.empty(L, "CONSIGNEESTATENAME");
    each(out, L, {"DIFFACTUALQTY", "ISMSTFROMSYNC", "ASORIGINAL", "AUDITED", "FORJOBCOSTING", "ISOPTIONAL"}, "No");
    out.fixed(L, "EFFECTIVEDATE", date);
    each(out, L,
         {"USEFOREXCISE", "ISFORJOBWORKIN", "ALLOWCONSUMPTION", "USEFORINTEREST", "USEFORGAINLOSS", "USEFORGODOWNTRANSFER", "USEFORCOMPOUND",
          "USEFORSERVICETAX", "ISEXCISEVOUCHER", "EXCISETAXOVERRIDE", "USEFORTAXUNITTRANSFER", "IGNOREPOSVALIDATION", "EXCISEOPENING",
          "USEFORFINALPRODUCTION", "ISTDSOVERRIDDEN", "ISTCSOVERRIDDEN", "ISTDSTCSCASHVCH", "INCLUDEADVPYMTVCH", "ISSUBWORKSCONTRACT",
          "ISVATOVERRIDDEN", "IGNOREORIGVCHDATE", "ISVATPAIDATCUSTOMS", "ISDECLAREDTOCUSTOMS", "ISSERVICETAXOVERRIDDEN", "ISISDVOUCHER",
          "ISEXCISEOVERRIDDEN", "ISEXCISESUPPLYVCH", "ISGSTOVERRIDDEN", "GSTNOTEXPORTED", "IGNOREGSTINVALIDATION", "ISVATPRINCIPALACCOUNT",
          "ISBOENOTAPPLICABLE", "ISSHIPPINGWITHINSTATE", "ISOVERSEASTOURISTTRANS", "ISDESIGNATEDZONEPARTY", "ISCANCELLED"},
         "No");
    out.fixed(L, "HASCASHFLOW", "Yes");
    out.fixed(L, "ISPOSTDATED", "No");
    out.fixed(L, "USETRACKINGNUMBER", "No");
    out.fixed(L, "ISINVOICE", "Yes");
    each(out, L,
         {"MFGJOURNAL", "HASDISCOUNTS", "ASPAYSLIP", "ISCOSTCENTRE", "ISSTXNONREALIZEDVCH", "ISEXCISEMANUFACTURERON", "ISBLANKCHEQUE", "ISVOID",
          "ISONHOLD", "ORDERLINESTATUS", "VATISAGNSTCANCSALES", "VATISPURCEXEMPTED", "ISVATRESTAXINVOICE", "VATISASSESABLECALCVCH",
          "ISVATDUTYPAID", "ISDELIVERYSAMEASCONSIGNEE", "ISDISPATCHSAMEASCONSIGNOR", "ISDELETED", "CHANGEVCHMODE"},
         "No");
    emptyEach(out, L,
              {"ALTERID", "MASTERID", "VOUCHERKEY", "EXCLUDEDTAXATIONS.LIST", "OLDAUDITENTRIES.LIST", "ACCOUNTAUDITENTRIES.LIST",
               "AUDITENTRIES.LIST", "DUTYHEADDETAILS.LIST", "SUPPLEMENTARYDUTYHEADDETAILS.LIST", "EWAYBILLDETAILS.LIST",
               "INVOICEDELNOTES.LIST", "INVOICEORDERLIST.LIST", "INVOICEINDENTLIST.LIST", "ATTENDANCEENTRIES.LIST",
               "ORIGINVOICEDETAILS.LIST", "INVOICEEXPORTLIST.LIST"});

    // The other entries stand opposite the party: a sale writes their values as they are, a
    // purchase negates them.
    const int sign = p.partyDebit ? 1 : -1;
    Entry partyEntry;
    partyEntry.ledger = v.partyName;
    partyEntry.debit = p.partyDebit;
    partyEntry.party = true;
    partyEntry.gstClass = true;
    partyEntry.written = p.partyDebit ? -p.grand : p.grand;
    partyEntry.billName = billReference(v);
    ledgerEntry(out, partyEntry);
    for (const auto* list : {&p.taxes, &p.charges})
        for (const PostedLine& line : *list) {
            Entry e;
            e.ledger = line.ledger;
            e.debit = !p.partyDebit;
            e.gstClass = true;
            e.vatExp = true;
            e.written = sign * line.paise;
            ledgerEntry(out, e);
        }
    std::string ledger;
    appendXmlText(ledger, accountLedger(v.voucherType));
    const char* deemed = yesNo(!p.partyDebit);
    InventoryTexts texts;
    for (const PostedItem& line : p.items) {
        const TallyItem& item = *line.item;
        texts.fill(item, sign * line.paise, appendXmlText);
        out.open(L, "ALLINVENTORYENTRIES.LIST");
        out.text(L + 1, "STOCKITEMNAME", item.name);
        out.fixed(L + 1, "ISDEEMEDPOSITIVE", deemed);
        out.fixed(L + 1, "RATE", texts.rate);
        out.fixed(L + 1, "AMOUNT", texts.amount);
        out.fixed(L + 1, "ACTUALQTY", texts.quantity);
        out.fixed(L + 1, "BILLEDQTY", texts.quantity);
        out.open(L + 1, "BATCHALLOCATIONS.LIST");
        out.fixed(L + 2, "GODOWNNAME", "Main Location");
        out.fixed(L + 2, "BATCHNAME", "Primary Batch");
        out.fixed(L + 2, "DESTINATIONGODOWNNAME", "Main Location");
        out.fixed(L + 2, "AMOUNT", texts.amount);
        out.fixed(L + 2, "ACTUALQTY", texts.quantity);
        out.fixed(L + 2, "BILLEDQTY", texts.quantity);
        out.close(L + 1, "BATCHALLOCATIONS.LIST");
        out.open(L + 1, "ACCOUNTINGALLOCATIONS.LIST");
        out.fixed(L + 2, "LEDGERNAME", ledger);
        out.fixed(L + 2, "ISDEEMEDPOSITIVE", deemed);
        out.fixed(L + 2, "AMOUNT", texts.amount);
        out.close(L + 1, "ACCOUNTINGALLOCATIONS.LIST");
        out.close(L, "ALLINVENTORYENTRIES.LIST");
    }
    emptyEach(out, L,
              {"PAYROLLMODEOFPAYMENT.LIST", "ATTDRECORDS.LIST", "GSTEWAYCONSIGNORADDRESS.LIST", "GSTEWAYCONSIGNEEADDRESS.LIST",
               "TEMPGSTRATEDETAILS.LIST"});
    closeVoucher(out);
}

void billPayment(XmlLines& out, const TallyBillPayment& b)
{
    const QString kind = b.receipt ? QStringLiteral("Receipt") : QStringLiteral("Payment");
    openVoucher(out, kind, false);
    constexpr int L = 6;
    out.fixed(L, "DATE", tallyDate(b.date));
    out.empty(L, "GUID");
    out.text(L, "NARRATION",
             QStringLiteral("Payment ") + (b.receipt ? QStringLiteral("received from") : QStringLiteral("made to")) + QLatin1Char(' ') +
                 b.partyName + QStringLiteral(" for ") + b.billReference);
    out.fixed(L, "VOUCHERTYPENAME", b.receipt ? "Receipt" : "Payment");
    out.empty(L, "VOUCHERNUMBER");
    out.text(L, "PARTYLEDGERNAME", b.partyName);
    accountingHeadTail(out);
    Entry cash;
    cash.ledger = QStringLiteral("Cash");
    cash.debit = b.receipt;
    cash.written = b.receipt ? -b.paise : b.paise;
    ledgerEntry(out, cash);
    Entry party;
    party.ledger = b.partyName;
    party.debit = !b.receipt;
    party.party = true;
    party.written = b.receipt ? b.paise : -b.paise;
    party.billName = b.billReference;
    party.billType = "Agst Ref";
    ledgerEntry(out, party);
    closeVoucher(out);
}

void expense(XmlLines& out, const TallyExpense& e)
{
    openVoucher(out, QStringLiteral("Payment"), false);
    constexpr int L = 6;
    out.fixed(L, "DATE", tallyDate(e.date));
    out.empty(L, "GUID");
    out.text(L, "NARRATION", e.title + QStringLiteral(" (") + e.ledgerName + QLatin1Char(')'));
    out.fixed(L, "VOUCHERTYPENAME", "Payment");
    out.text(L, "VOUCHERNUMBER", e.voucherNumber);
    accountingHeadTail(out);
    const std::int64_t a = paiseOf(e.amount);
    Entry cash;
    cash.ledger = QStringLiteral("Cash");
    cash.debit = false;
    cash.written = a;
    ledgerEntry(out, cash);
    Entry ledger;
    ledger.ledger = e.ledgerName;
    ledger.debit = true;
    ledger.written = -a;
    ledgerEntry(out, ledger);
    closeVoucher(out);
}

void tail(XmlLines& out, const QString& company) { envelopeTail(out, company); }

} // namespace voucher_xml

} // namespace tally
