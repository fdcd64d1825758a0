#include "services/tally/tally_xml.h"

#include <initializer_list>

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

using Tags = std::initializer_list<std::string_view>;

void each(XmlLines& out, int level, Tags tags, std::string_view value)
{
    for (const std::string_view tag : tags)
        out.fixed(level, tag, value);
}
void emptyEach(XmlLines& out, int level, Tags tags)
{
    for (const std::string_view tag : tags)
        out.empty(level, tag);
}

std::string attrText(const QString& s)
{
    std::string out;
    appendXmlAttr(out, s);
    return out;
}

std::string tallyDate(const QDateTime& when)
{
    std::string out;
    appendTallyDate(out, when);
    return out;
}

void oldAuditIds(XmlLines& out, int level)
{
    out.open(level, "OLDAUDITENTRYIDS.LIST", "TYPE=\"Number\"");
    out.fixed(level + 1, "OLDAUDITENTRYIDS", "-1");
    out.close(level, "OLDAUDITENTRYIDS.LIST");
}

const char* yesNo(bool yes)
{
    return yes ? "Yes" : "No";
}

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

void head(XmlLines& out, const QString& company)
{
    out.raw(0, R"(<?xml version="1.0" encoding="UTF-8"?>)");
    out.open(0, "ENVELOPE");
    out.open(1, "HEADER");
    out.fixed(2, "TALLYREQUEST", "Import Data");
    out.close(1, "HEADER");
    out.open(1, "BODY");
    out.open(2, "IMPORTDATA");
    out.open(3, "REQUESTDESC");
    out.fixed(4, "REPORTNAME", "Vouchers");
    out.open(4, "STATICVARIABLES");
    out.text(5, "SVCURRENTCOMPANY", company);
    out.close(4, "STATICVARIABLES");
    out.close(3, "REQUESTDESC");
    out.open(3, "REQUESTDATA");
}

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
    std::string unit, amount, quantity, rate;
    for (const PostedItem& line : p.items) {
        const TallyItem& item = *line.item;
        unit.clear();
        appendXmlText(unit, item.unit);
        amount.clear();
        appendPaise(amount, sign * line.paise);
        quantity.assign(1, ' ');
        appendQty(quantity, item.quantity);
        quantity.push_back(' ');
        quantity += unit;
        rate.clear();
        appendAmt(rate, item.rate);
        rate.push_back('/');
        rate += unit;
        out.open(L, "ALLINVENTORYENTRIES.LIST");
        out.text(L + 1, "STOCKITEMNAME", item.name);
        out.fixed(L + 1, "ISDEEMEDPOSITIVE", deemed);
        out.fixed(L + 1, "RATE", rate);
        out.fixed(L + 1, "AMOUNT", amount);
        out.fixed(L + 1, "ACTUALQTY", quantity);
        out.fixed(L + 1, "BILLEDQTY", quantity);
        out.open(L + 1, "BATCHALLOCATIONS.LIST");
        out.fixed(L + 2, "GODOWNNAME", "Main Location");
        out.fixed(L + 2, "BATCHNAME", "Primary Batch");
        out.fixed(L + 2, "DESTINATIONGODOWNNAME", "Main Location");
        out.fixed(L + 2, "AMOUNT", amount);
        out.fixed(L + 2, "ACTUALQTY", quantity);
        out.fixed(L + 2, "BILLEDQTY", quantity);
        out.close(L + 1, "BATCHALLOCATIONS.LIST");
        out.open(L + 1, "ACCOUNTINGALLOCATIONS.LIST");
        out.fixed(L + 2, "LEDGERNAME", ledger);
        out.fixed(L + 2, "ISDEEMEDPOSITIVE", deemed);
        out.fixed(L + 2, "AMOUNT", amount);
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

void tail(XmlLines& out, const QString& company)
{
    out.open(4, "TALLYMESSAGE", "xmlns:UDF=\"TallyUDF\"");
    out.open(5, "COMPANY");
    out.open(5, "REMOTECMPINFO.LIST", "MERGE=\"Yes\"");
    out.empty(6, "NAME");
    out.text(6, "REMOTECMPNAME", company);
    out.empty(6, "REMOTECMPSTATE");
    out.close(5, "REMOTECMPINFO.LIST");
    out.close(5, "COMPANY");
    out.close(4, "TALLYMESSAGE");
    out.close(3, "REQUESTDATA");
    out.close(2, "IMPORTDATA");
    out.close(1, "BODY");
    out.close(0, "ENVELOPE");
    out.flush();
}

} // namespace voucher_xml

QString gstRepUom(const QString& unit)
{
    static const std::pair<const char*, const char*> kKnown[] = {{"Nos", "Nos-NUMBERS"}, {"UNT", "UNT-UNITS"},   {"PCS", "PCS-PIECES"},
                                                                 {"KGS", "KGS-KILOGRAMS"}, {"MTR", "MTR-METRES"}, {"LTR", "LTR-LITRES"}};
    for (const auto& [symbol, uom] : kKnown)
        if (unit == QLatin1String(symbol))
            return QString::fromLatin1(uom);
    return unit + QLatin1Char('-') + unit.toUpper();
}

namespace {

std::string nameAttrs(const QString& name)
{
    return "NAME=\"" + attrText(name) + "\" RESERVEDNAME=\"\"";
}

void languageName(XmlLines& out, int level, const QString& name)
{
    out.open(level, "LANGUAGENAME.LIST");
    out.open(level + 1, "NAME.LIST", "TYPE=\"String\"");
    out.text(level + 2, "NAME", name);
    out.close(level + 1, "NAME.LIST");
    out.fixed(level + 1, "LANGUAGEID", " 1033");
    out.close(level, "LANGUAGENAME.LIST");
}

void ledgerTail(XmlLines& out, bool affectsStock, const QString& name)
{
    constexpr int L = 6;
    each(out, L, {"ISCOSTCENTRESON", "ISINTERESTON", "ALLOWINMOBILE", "ISCOSTTRACKINGON", "ISBENEFICIARYCODEON", "ISUPDATINGTARGETID"}, "No");
    out.fixed(L, "ASORIGINAL", "Yes");
    out.fixed(L, "ISCONDENSED", "No");
    out.fixed(L, "AFFECTSSTOCK", yesNo(affectsStock));
    each(out, L,
         {"ISRATEINCLUSIVEVAT", "FORPAYROLL", "ISABCENABLED", "ISCREDITDAYSCHKON", "INTERESTONBILLWISE", "OVERRIDEINTEREST",
          "OVERRIDEADVINTEREST", "USEFORVAT", "IGNORETDSEXEMPT", "ISTCSAPPLICABLE", "ISTDSAPPLICABLE", "ISFBTAPPLICABLE", "ISGSTAPPLICABLE",
          "ISEXCISEAPPLICABLE", "ISTDSEXPENSE", "ISEDLIAPPLICABLE", "ISRELATEDPARTY", "USEFORESIELIGIBILITY", "ISINTERESTINCLLASTDAY",
          "APPROPRIATETAXVALUE", "ISBEHAVEASDUTY", "INTERESTINCLDAYOFADDITION", "INTERESTINCLDAYOFDEDUCTION", "ISOTHTERRITORYASSESSEE",
          "OVERRIDECREDITLIMIT", "ISAGAINSTFORMC"},
         "No");
    out.fixed(L, "ISCHEQUEPRINTINGENABLED", "Yes");
    each(out, L,
         {"ISPAYUPLOAD", "ISPAYBATCHONLYSAL", "ISBNFCODESUPPORTED", "ALLOWEXPORTWITHERRORS", "CONSIDERPURCHASEFOREXPORT", "ISTRANSPORTER",
          "USEFORNOTIONALITC", "ISECOMMOPERATOR", "SHOWINPAYSLIP", "USEFORGRATUITY", "ISTDSPROJECTED", "FORSERVICETAX", "ISINPUTCREDIT",
          "ISEXEMPTED", "ISABATEMENTAPPLICABLE", "ISSTXPARTY", "ISSTXNONREALIZEDTYPE", "ISUSEDFORCVD", "LEDBELONGSTONONTAXABLE",
          "ISEXCISEMERCHANTEXPORTER", "ISPARTYEXEMPTED", "ISSEZPARTY", "TDSDEDUCTEEISSPECIALRATE", "ISECHEQUESUPPORTED", "ISEDDSUPPORTED",
          "HASECHEQUEDELIVERYMODE", "HASECHEQUEDELIVERYTO", "HASECHEQUEPRINTLOCATION", "HASECHEQUEPAYABLELOCATION", "HASECHEQUEBANKLOCATION",
          "HASEDDDELIVERYMODE", "HASEDDDELIVERYTO", "HASEDDPRINTLOCATION", "HASEDDPAYABLELOCATION", "HASEDDBANKLOCATION", "ISEBANKINGENABLED",
          "ISEXPORTFILEENCRYPTED", "ISBATCHENABLED", "ISPRODUCTCODEBASED", "HASEDDCITY", "HASECHEQUECITY", "ISFILENAMEFORMATSUPPORTED",
          "HASCLIENTCODE", "PAYINSISBATCHAPPLICABLE", "PAYINSISFILENUMAPP", "ISSALARYTRANSGROUPEDFORBRS", "ISEBANKINGSUPPORTED", "ISSCBUAE",
          "ISBANKSTATUSAPP", "ISSALARYGROUPED", "USEFORPURCHASETAX", "AUDITED"},
         "No");
    out.fixed(L, "SORTPOSITION", " 1000");
    out.empty(L, "ALTERID");
    out.fixed(L, "OPENINGBALANCE", "0");
    emptyEach(out, L, {"SERVICETAXDETAILS.LIST", "LBTREGNDETAILS.LIST", "VATDETAILS.LIST", "SALESTAXCESSDETAILS.LIST", "GSTDETAILS.LIST"});
    languageName(out, L, name);
    emptyEach(out, L,
              {"XBRLDETAIL.LIST", "AUDITDETAILS.LIST", "SCHVIDETAILS.LIST", "EXCISETARIFFDETAILS.LIST", "TCSCATEGORYDETAILS.LIST",
               "TDSCATEGORYDETAILS.LIST", "SLABPERIOD.LIST", "GRATUITYPERIOD.LIST", "ADDITIONALCOMPUTATIONS.LIST",
               "EXCISEJURISDICTIONDETAILS.LIST", "EXCLUDEDTAXATIONS.LIST", "BANKALLOCATIONS.LIST", "PAYMENTDETAILS.LIST",
               "BANKEXPORTFORMATS.LIST", "BILLALLOCATIONS.LIST", "INTERESTCOLLECTION.LIST", "LEDGERCLOSINGVALUES.LIST",
               "LEDGERAUDITCLASS.LIST", "OLDAUDITENTRIES.LIST", "TDSEXEMPTIONRULES.LIST", "DEDUCTINSAMEVCHRULES.LIST", "LOWERDEDUCTION.LIST",
               "STXABATEMENTDETAILS.LIST", "LEDMULTIADDRESSLIST.LIST", "STXTAXDETAILS.LIST", "CHEQUERANGE.LIST",
               "DEFAULTVCHCHEQUEDETAILS.LIST", "ACCOUNTAUDITENTRIES.LIST", "AUDITENTRIES.LIST", "BRSIMPORTEDINFO.LIST",
               "AUTOBRSCONFIGS.LIST", "BANKURENTRIES.LIST", "DEFAULTCHEQUEDETAILS.LIST", "DEFAULTOPENINGCHEQUEDETAILS.LIST",
               "CANCELLEDPAYALLOCATIONS.LIST", "ECHEQUEPRINTLOCATION.LIST", "ECHEQUEPAYABLELOCATION.LIST", "EDDPRINTLOCATION.LIST",
               "EDDPAYABLELOCATION.LIST", "AVAILABLETRANSACTIONTYPES.LIST", "LEDPAYINSCONFIGS.LIST", "TYPECODEDETAILS.LIST",
               "FIELDVALIDATIONDETAILS.LIST", "INPUTCRALLOCS.LIST", "GSTCLASSFNIGSTRATES.LIST", "EXTARIFFDUTYHEADDETAILS.LIST",
               "VOUCHERTYPEPRODUCTCODES.LIST"});
}

void writeMasterLedger(XmlLines& out, const QString& name, const QString& parent, bool billWise)
{
    out.open(4, "TALLYMESSAGE", "xmlns:UDF=\"TallyUDF\"");
    out.open(5, "LEDGER", nameAttrs(name));
    constexpr int L = 6;
    out.open(L, "MAILINGNAME.LIST", "TYPE=\"String\"");
    out.text(L + 1, "MAILINGNAME", name);
    out.close(L, "MAILINGNAME.LIST");
    oldAuditIds(out, L);
    out.empty(L, "GUID");
    out.fixed(L, "CURRENCYNAME", "₹");
    out.empty(L, "PINCODE");
    out.fixed(L, "COUNTRYNAME", "India");
    out.fixed(L, "GSTREGISTRATIONTYPE", "Regular");
    out.fixed(L, "VATDEALERTYPE", "Regular");
    out.text(L, "PARENT", parent);
    out.selfClosed(L, "TAXCLASSIFICATIONNAME");
    out.fixed(L, "TAXTYPE", "Others");
    out.fixed(L, "COUNTRYOFRESIDENCE", "India");
    out.selfClosed(L, "GSTTYPE");
    out.selfClosed(L, "APPROPRIATEFOR");
    out.empty(L, "PARTYGSTIN");
    out.fixed(L, "SERVICECATEGORY", "&#4; Not Applicable");
    for (const char* tag : {"EXCISELEDGERCLASSIFICATION", "EXCISEDUTYTYPE", "EXCISENATUREOFPURCHASE", "LEDGERFBTCATEGORY"})
        out.selfClosed(L, tag);
    out.empty(L, "LEDSTATENAME");
    out.fixed(L, "ISBILLWISEON", yesNo(billWise));
    ledgerTail(out, parent == QLatin1String("Sales Accounts") || parent == QLatin1String("Purchase Accounts"), name);
    out.close(5, "LEDGER");
    out.close(4, "TALLYMESSAGE");
}

void writeTaxLedger(XmlLines& out, const QString& name, const QString& dutyHead)
{
    out.open(4, "TALLYMESSAGE", "xmlns:UDF=\"TallyUDF\"");
    out.open(5, "LEDGER", nameAttrs(name));
    constexpr int L = 6;
    oldAuditIds(out, L);
    out.empty(L, "GUID");
    out.fixed(L, "CURRENCYNAME", "₹");
    out.fixed(L, "PARENT", "Duties &amp; Taxes");
    out.selfClosed(L, "TAXCLASSIFICATIONNAME");
    out.fixed(L, "TAXTYPE", "GST");
    out.selfClosed(L, "GSTTYPE");
    out.selfClosed(L, "APPROPRIATEFOR");
    out.text(L, "GSTDUTYHEAD", dutyHead);
    out.selfClosed(L, "ROUNDINGMETHOD");
    out.fixed(L, "SERVICECATEGORY", "&#4; Not Applicable");
    for (const char* tag : {"EXCISELEDGERCLASSIFICATION", "EXCISEDUTYTYPE", "EXCISENATUREOFPURCHASE", "LEDGERFBTCATEGORY"})
        out.selfClosed(L, tag);
    out.fixed(L, "ISBILLWISEON", "No");
    ledgerTail(out, false, name);
    out.close(5, "LEDGER");
    out.close(4, "TALLYMESSAGE");
}

void writeStockItem(XmlLines& out, const MasterSets::StockItem& item, const QString& fyFrom)
{
    out.open(4, "TALLYMESSAGE", "xmlns:UDF=\"TallyUDF\"");
    out.open(5, "STOCKITEM", nameAttrs(item.name));
    constexpr int L = 6;
    oldAuditIds(out, L);
    out.empty(L, "GUID");
    out.selfClosed(L, "PARENT");
    out.selfClosed(L, "CATEGORY");
    out.fixed(L, "GSTAPPLICABLE", "&#4; Applicable");
    out.selfClosed(L, "TAXCLASSIFICATIONNAME");
    out.fixed(L, "GSTTYPEOFSUPPLY", "Goods");
    out.fixed(L, "EXCISEAPPLICABILITY", "&#4; Not Applicable");
    out.fixed(L, "VATAPPLICABLE", "&#4; Applicable");
    out.fixed(L, "COSTINGMETHOD", "Avg. Cost");
    out.fixed(L, "VALUATIONMETHOD", "Avg. Price");
    out.text(L, "BASEUNITS", item.unit);
    out.selfClosed(L, "ADDITIONALUNITS");
    out.selfClosed(L, "EXCISEITEMCLASSIFICATION");
    out.text(L, "VATBASEUNIT", item.unit);
    each(out, L, {"ISCOSTCENTRESON", "ISBATCHWISEON", "ISPERISHABLEON", "ISENTRYTAXAPPLICABLE", "ISCOSTTRACKINGON", "ISUPDATINGTARGETID"}, "No");
    out.fixed(L, "ASORIGINAL", "Yes");
    each(out, L,
         {"ISRATEINCLUSIVEVAT", "IGNOREPHYSICALDIFFERENCE", "IGNORENEGATIVESTOCK", "TREATSALESASMANUFACTURED", "TREATPURCHASESASCONSUMED",
          "TREATREJECTSASSCRAP", "HASMFGDATE", "ALLOWUSEOFEXPIREDITEMS", "IGNOREBATCHES", "IGNOREGODOWNS", "CALCONMRP",
          "EXCLUDEJRNLFORVALUATION", "ISMRPINCLOFTAX", "ISADDLTAXEXEMPT", "ISSUPPLEMENTRYDUTYON", "GVATISEXCISEAPPL", "REORDERASHIGHER",
          "MINORDERASHIGHER", "ISEXCISECALCULATEONMRP", "INCLUSIVETAX", "GSTCALCSLABONMRP", "MODIFYMRPRATE"},
         "No");
    out.empty(L, "ALTERID");
    out.fixed(L, "DENOMINATOR", " 1");
    out.fixed(L, "RATEOFVAT", "0");
    out.fixed(L, "VATBASENO", " 1");
    out.fixed(L, "VATTRAILNO", " 1");
    out.fixed(L, "VATACTUALRATIO", " 1");
    out.fixed(L, "OPENINGBALANCE", "0");
    out.fixed(L, "OPENINGVALUE", "0");
    out.open(L, "GSTDETAILS.LIST");
    out.text(L + 1, "APPLICABLEFROM", fyFrom);
    out.fixed(L + 1, "CALCULATIONTYPE", "On Value");
    out.text(L + 1, "HSNCODE", item.hsnCode ? *item.hsnCode : QString());
    out.empty(L + 1, "HSN");
    out.fixed(L + 1, "TAXABILITY", "Unknown");
    each(out, L + 1, {"ISREVERSECHARGEAPPLICABLE", "ISNONGSTGOODS", "GSTINELIGIBLEITC", "INCLUDEEXPFORSLABCALC"}, "No");
    out.open(L + 1, "STATEWISEDETAILS.LIST");
    out.fixed(L + 2, "STATENAME", "&#4; Any");
    const struct {
        const char* head;
        const char* valuation;
        bool rate;
    } kRates[] = {{"Central Tax", "Based on Value", true}, {"State Tax", "Based on Value", true}, {"Integrated Tax", "Based on Value", true},
                  {"Cess", "Based on Value", false},       {"Cess on Qty", "Based on Quantity", false}, {"State Cess", "Based on Value", false}};
    for (const auto& r : kRates) {
        out.open(L + 2, "RATEDETAILS.LIST");
        out.fixed(L + 3, "GSTRATEDUTYHEAD", r.head);
        out.fixed(L + 3, "GSTRATEVALUATIONTYPE", r.valuation);
        if (r.rate)
            out.empty(L + 3, "GSTRATE");
        out.close(L + 2, "RATEDETAILS.LIST");
    }
    out.fixed(L + 2, "GSTSLABRATES.LIST", "        ");
    out.close(L + 1, "STATEWISEDETAILS.LIST");
    out.fixed(L + 1, "TEMPGSTDETAILSLABRATES.LIST", "       ");
    out.close(L, "GSTDETAILS.LIST");
    languageName(out, L, item.name);
    emptyEach(out, L,
              {"SERVICETAXDETAILS.LIST", "VATDETAILS.LIST", "SALESTAXCESSDETAILS.LIST", "SCHVIDETAILS.LIST", "EXCISETARIFFDETAILS.LIST",
               "TCSCATEGORYDETAILS.LIST", "TDSCATEGORYDETAILS.LIST", "EXCLUDEDTAXATIONS.LIST", "OLDAUDITENTRIES.LIST",
               "ACCOUNTAUDITENTRIES.LIST", "AUDITENTRIES.LIST", "MRPDETAILS.LIST", "VATCLASSIFICATIONDETAILS.LIST", "COMPONENTLIST.LIST",
               "ADDITIONALLEDGERS.LIST", "SALESLIST.LIST", "PURCHASELIST.LIST", "FULLPRICELIST.LIST", "TRADEREXCISEDUTIES.LIST",
               "STANDARDCOSTLIST.LIST", "STANDARDPRICELIST.LIST", "EXCISEITEMGODOWN.LIST", "MULTICOMPONENTLIST.LIST", "LBTDETAILS.LIST",
               "PRICELEVELLIST.LIST", "GSTCLASSFNIGSTRATES.LIST", "EXTARIFFDUTYHEADDETAILS.LIST", "TEMPGSTITEMSLABRATES.LIST"});
    out.open(L, "BATCHALLOCATIONS.LIST");
    out.fixed(L + 1, "GODOWNNAME", "Main Location");
    out.fixed(L + 1, "BATCHNAME", "Primary Batch");
    out.fixed(L + 1, "OPENINGBALANCE", "0");
    out.fixed(L + 1, "OPENINGVALUE", "0");
    out.close(L, "BATCHALLOCATIONS.LIST");
    out.close(5, "STOCKITEM");
    out.close(4, "TALLYMESSAGE");
}

} // namespace

void writeMasterXml(ByteSink& sink, const MasterSets& masters, const QString& company, const QDate& today)
{
    XmlLines out(sink);
    out.raw(0, R"(<?xml version="1.0" encoding="UTF-8"?>)");
    out.open(0, "ENVELOPE");
    out.open(1, "HEADER");
    out.fixed(2, "TALLYREQUEST", "Import Data");
    out.close(1, "HEADER");
    out.open(1, "BODY");
    out.open(2, "IMPORTDATA");
    out.open(3, "REQUESTDESC");
    out.fixed(4, "REPORTNAME", "All Masters");
    out.open(4, "STATICVARIABLES");
    out.text(5, "SVCURRENTCOMPANY", company);
    out.close(4, "STATICVARIABLES");
    out.close(3, "REQUESTDESC");
    out.open(3, "REQUESTDATA");

    out.raw(0, "<!--CURRENCY_BLOCK_START-->");
    out.open(4, "TALLYMESSAGE", "xmlns:UDF=\"TallyUDF\"");
    out.open(5, "CURRENCY", "NAME=\"₹\" RESERVEDNAME=\"\"");
    out.empty(6, "GUID");
    out.fixed(6, "MAILINGNAME", "INR");
    out.fixed(6, "ORIGINALNAME", "₹");
    out.fixed(6, "EXPANDEDSYMBOL", "INR");
    out.fixed(6, "DECIMALSYMBOL", "paise");
    out.fixed(6, "ISUPDATINGTARGETID", "No");
    out.fixed(6, "ASORIGINAL", "Yes");
    out.fixed(6, "ISSUFFIX", "No");
    out.fixed(6, "HASSPACE", "Yes");
    out.fixed(6, "INMILLIONS", "No");
    out.empty(6, "ALTERID");
    out.fixed(6, "DECIMALPLACES", " 2");
    out.fixed(6, "DECIMALPLACESFORPRINTING", " 2");
    emptyEach(out, 6, {"DAILYSTDRATES.LIST", "DAILYBUYINGRATES.LIST", "DAILYSELLINGRATES.LIST"});
    out.close(5, "CURRENCY");
    out.close(4, "TALLYMESSAGE");
    out.raw(0, "<!--CURRENCY_BLOCK_END-->");

    for (const QString& unit : masters.units()) {
        out.open(4, "TALLYMESSAGE", "xmlns:UDF=\"TallyUDF\"");
        out.open(5, "UNIT", nameAttrs(unit));
        out.text(6, "NAME", unit);
        out.empty(6, "GUID");
        out.text(6, "GSTREPUOM", gstRepUom(unit));
        out.fixed(6, "ISUPDATINGTARGETID", "No");
        out.fixed(6, "ASORIGINAL", "Yes");
        out.fixed(6, "ISGSTEXCLUDED", "No");
        out.fixed(6, "ISSIMPLEUNIT", "Yes");
        out.empty(6, "ALTERID");
        out.fixed(6, "DECIMALPLACES", " 2");
        out.close(5, "UNIT");
        out.close(4, "TALLYMESSAGE");
    }
    const QString fyFrom = fyStart(today);
    for (const MasterSets::StockItem& item : masters.stockItems())
        writeStockItem(out, item, fyFrom);
    for (const MasterSets::Ledger& l : masters.ledgers()) {
        if (l.kind == MasterSets::Ledger::Kind::tax)
            writeTaxLedger(out, l.name, l.dutyHead);
        else
            writeMasterLedger(out, l.name, l.group, l.kind == MasterSets::Ledger::Kind::party);
    }

    out.open(4, "TALLYMESSAGE", "xmlns:UDF=\"TallyUDF\"");
    out.open(5, "GODOWN", "NAME=\"Main Location\" RESERVEDNAME=\"\"");
    out.empty(6, "GUID");
    out.fixed(6, "ISUPDATINGTARGETID", "No");
    out.fixed(6, "ASORIGINAL", "Yes");
    each(out, 6, {"ISDEEMEDPOSITIVE", "ISSUFFICIENTFORALL", "ISDEFAULTLOCATION", "ISEXTERNALGODOWN", "ISCONTROLLEDGODOWN", "ISINTERNALUSE"}, "No");
    out.empty(6, "ALTERID");
    out.close(5, "GODOWN");
    out.close(4, "TALLYMESSAGE");

    out.open(4, "TALLYMESSAGE", "xmlns:UDF=\"TallyUDF\"");
    out.open(5, "COMPANY");
    out.open(5, "REMOTECMPINFO.LIST", "MERGE=\"Yes\"");
    out.empty(6, "NAME");
    out.text(6, "REMOTECMPNAME", company);
    out.empty(6, "REMOTECMPSTATE");
    out.close(5, "REMOTECMPINFO.LIST");
    out.close(5, "COMPANY");
    out.close(4, "TALLYMESSAGE");
    out.close(3, "REQUESTDATA");
    out.close(2, "IMPORTDATA");
    out.close(1, "BODY");
    out.close(0, "ENVELOPE");
    out.flush();
}

} // namespace tally
