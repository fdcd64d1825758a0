// master.xml: the currency, the units, the stock items, the ledgers and the godown of an export.
#include "services/tally/tally_xml.h"

#include "services/tally/tally_xml_parts.h"

namespace tally {

using namespace xml_parts;

// Gives the unit as symbol, hyphen and long name. The comparison is exact and case-sensitive:
// "PCS" becomes "PCS-PIECES", but "pcs" is not in the table and falls through to "pcs-PCS", just
// as "Box" becomes "Box-BOX".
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
    // The name goes through attrText because it comes from the records and stands between quotes.
    // The currency and the godown have fixed names and pass their attributes as ready text
    // instead.
    return "NAME=\"" + attrText(name) + "\" RESERVEDNAME=\"\"";
}

// One master in its message: <TALLYMESSAGE><`tag` `attributes`> ... </`tag`></TALLYMESSAGE>.
void openMaster(XmlLines& out, std::string_view tag, std::string_view attributes)
{
    // The message stands at level 4 and the master at level 5, so the fields of a master belong at
    // level 6; that is the L of the functions below. closeMaster() must get the same tag.
    out.open(4, "TALLYMESSAGE", "xmlns:UDF=\"TallyUDF\"");
    out.open(5, tag, attributes);
}

void closeMaster(XmlLines& out, std::string_view tag)
{
    out.close(5, tag);
    out.close(4, "TALLYMESSAGE");
}

// A ledger's service category and excise and fringe benefit classes: none applies.
void noServiceOrExcise(XmlLines& out, int level)
{
    // "&#4;" is the character reference for code 4, the same mark that the JSON export puts in
    // front of "Applicable" and "Primary". It is given already in its escaped form, so it must not
    // be escaped again.
    out.fixed(level, "SERVICECATEGORY", "&#4; Not Applicable");
    for (const char* tag : {"EXCISELEDGERCLASSIFICATION", "EXCISEDUTYTYPE", "EXCISENATUREOFPURCHASE", "LEDGERFBTCATEGORY"})
        out.selfClosed(level, tag);
}

// Repeats the master's name in a nested list. Called with level 6, it puts NAME.LIST at level 7
// and the name itself at level 8.
void languageName(XmlLines& out, int level, const QString& name)
{
    out.open(level, "LANGUAGENAME.LIST");
    out.open(level + 1, "NAME.LIST", "TYPE=\"String\"");
    out.text(level + 2, "NAME", name);
    out.close(level + 1, "NAME.LIST");
    out.fixed(level + 1, "LANGUAGEID", " 1033");
    out.close(level, "LANGUAGENAME.LIST");
}

// Writes the part that all ledgers have in common, from the cost centre flag to the closing lists.
// Just the stock flag and the name vary. Both ledger writers call it right after ISBILLWISEON, so
// a tag added here appears in party, account, tax and other ledgers alike.
void ledgerTail(XmlLines& out, bool affectsStock, const QString& name)
{
    constexpr int L = 6;
    each(out, L, {"ISCOSTCENTRESON", "ISINTERESTON", "ALLOWINMOBILE", "ISCOSTTRACKINGON", "ISBENEFICIARYCODEON", "ISUPDATINGTARGETID"}, "No");
    out.fixed(L, "ASORIGINAL", "Yes");
    out.fixed(L, "ISCONDENSED", "No");
    // Stands alone because its value varies. The "No" flags are split into several lists around it
    // and around the "Yes" tags, which keeps the whole sequence in one fixed order; a new flag
    // belongs in the list at its place in that sequence.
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

// Handles the ledgers that are not taxes. Name and parent go through text() because they come from
// the records, while the constants go through fixed(). Country, registration type and dealer type
// are the same for all of them, and the GSTIN, PIN code and state tags carry no value.
void writeMasterLedger(XmlLines& out, const QString& name, const QString& parent, bool billWise)
{
    openMaster(out, "LEDGER", nameAttrs(name));
    constexpr int L = 6;
    out.open(L, "MAILINGNAME.LIST", "TYPE=\"String\"");
    out.text(L + 1, "MAILINGNAME", name);
    out.close(L, "MAILINGNAME.LIST");
    oldAuditIds(out, L);
    out.empty(L, "GUID");
    // Has to be the same sign as the NAME of the CURRENCY master that writeMasterXml() puts at the
    // head of the file, since the ledger refers to the currency by that name.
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
    noServiceOrExcise(out, L);
    out.empty(L, "LEDSTATENAME");
    out.fixed(L, "ISBILLWISEON", yesNo(billWise));
    // The stock flag follows from the group name, compared exactly: "Sales Accounts" and "Purchase
    // Accounts" give "Yes", any other parent "No". The JSON export decides by the ledger's kind
    // instead, so a change to the group names or kinds has to consider both.
    ledgerTail(out, parent == QLatin1String("Sales Accounts") || parent == QLatin1String("Purchase Accounts"), name);
    closeMaster(out, "LEDGER");
}

// Differs from writeMasterLedger() in having no mailing name, address or registration fields, in
// its fixed parent group and in naming a duty head. Bill-wise tracking and the stock flag are "No"
// whatever the record says.
void writeTaxLedger(XmlLines& out, const QString& name, const QString& dutyHead)
{
    openMaster(out, "LEDGER", nameAttrs(name));
    constexpr int L = 6;
    oldAuditIds(out, L);
    out.empty(L, "GUID");
    out.fixed(L, "CURRENCYNAME", "₹");
    // The ampersand is escaped in the literal itself, as fixed() is given finished XML text here.
    // The plain group name is "Duties & Taxes".
    out.fixed(L, "PARENT", "Duties &amp; Taxes");
    out.selfClosed(L, "TAXCLASSIFICATIONNAME");
    out.fixed(L, "TAXTYPE", "GST");
    out.selfClosed(L, "GSTTYPE");
    out.selfClosed(L, "APPROPRIATEFOR");
    out.text(L, "GSTDUTYHEAD", dutyHead);
    out.selfClosed(L, "ROUNDINGMETHOD");
    noServiceOrExcise(out, L);
    out.fixed(L, "ISBILLWISEON", "No");
    ledgerTail(out, false, name);
    closeMaster(out, "LEDGER");
}

// Writes one stock item with zero opening balance and value. The unit of the record appears twice,
// as BASEUNITS and as VATBASEUNIT, and the two have to stay equal to a unit that the file defines.
void writeStockItem(XmlLines& out, const MasterSets::StockItem& item, const QString& fyFrom)
{
    openMaster(out, "STOCKITEM", nameAttrs(item.name));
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
    // An item without an HSN code still gets the tag, with empty text, so the shape of the GST
    // details does not depend on the record.
    out.text(L + 1, "HSNCODE", item.hsnCode ? *item.hsnCode : QString());
    out.empty(L + 1, "HSN");
    out.fixed(L + 1, "TAXABILITY", "Unknown");
    each(out, L + 1, {"ISREVERSECHARGEAPPLICABLE", "ISNONGSTGOODS", "GSTINELIGIBLEITC", "INCLUDEEXPFORSLABCALC"}, "No");
    out.open(L + 1, "STATEWISEDETAILS.LIST");
    out.fixed(L + 2, "STATENAME", "&#4; Any");
    // `rate` tells whether an empty GSTRATE tag is written. Central, State and Integrated Tax get
    // one and the three cess heads do not; "Cess on Qty" is also the one head valued by quantity.
    // No percentage is given for any head, in line with the taxability "Unknown" above.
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
    // The content is a run of blanks, eight here and seven in TEMPGSTDETAILSLABRATES.LIST below;
    // neither is to be trimmed or evened out as if it were stray spacing.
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
    // The godown and batch names are the ones that the JSON invoices use in their batch
    // allocations, and the godown is the one defined at the end of this file. Renaming one means
    // renaming all.
    out.fixed(L + 1, "GODOWNNAME", "Main Location");
    out.fixed(L + 1, "BATCHNAME", "Primary Batch");
    out.fixed(L + 1, "OPENINGBALANCE", "0");
    out.fixed(L + 1, "OPENINGVALUE", "0");
    out.close(L, "BATCHALLOCATIONS.LIST");
    closeMaster(out, "STOCKITEM");
}

} // namespace

// Sends the whole document to the sink in one pass: the envelope's head, the currency, units,
// stock items, ledgers and the godown, then the envelope's tail. The currency comes before the
// ledgers that name it, and the units come before the stock items measured in them. Empty sets
// simply add nothing, while the currency and the godown are written in any case.
void writeMasterXml(ByteSink& sink, const MasterSets& masters, const QString& company, const QDate& today)
{
    XmlLines out(sink);
    envelopeHead(out, company, "All Masters");

    // This marker and its END partner are XML comments at the left margin that enclose the whole
    // currency message. Anything added to the currency has to stay between them.
    out.raw(0, "<!--CURRENCY_BLOCK_START-->");
    openMaster(out, "CURRENCY", "NAME=\"₹\" RESERVEDNAME=\"\"");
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
    closeMaster(out, "CURRENCY");
    out.raw(0, "<!--CURRENCY_BLOCK_END-->");

    for (const QString& unit : masters.units()) {
        openMaster(out, "UNIT", nameAttrs(unit));
        out.text(6, "NAME", unit);
        out.empty(6, "GUID");
        out.text(6, "GSTREPUOM", gstRepUom(unit));
        out.fixed(6, "ISUPDATINGTARGETID", "No");
        out.fixed(6, "ASORIGINAL", "Yes");
        out.fixed(6, "ISGSTEXCLUDED", "No");
        out.fixed(6, "ISSIMPLEUNIT", "Yes");
        out.empty(6, "ALTERID");
        out.fixed(6, "DECIMALPLACES", " 2");
        closeMaster(out, "UNIT");
    }
    // Worked out once, so all stock items share the same APPLICABLEFROM date. This is the one use
    // of `today`; the caller passes it in, and the output therefore depends on the arguments and
    // not on the clock.
    const QString fyFrom = fyStart(today);
    for (const MasterSets::StockItem& item : masters.stockItems())
        writeStockItem(out, item, fyFrom);
    for (const MasterSets::Ledger& l : masters.ledgers()) {
        // The kind picks the layout. For a tax ledger the duty head is used and l.group is
        // ignored, because the parent group is fixed there. For the others the group becomes the
        // parent, and only a party is marked bill-wise.
        if (l.kind == MasterSets::Ledger::Kind::tax)
            writeTaxLedger(out, l.name, l.dutyHead);
        else
            writeMasterLedger(out, l.name, l.group, l.kind == MasterSets::Ledger::Kind::party);
    }

    // A single fixed godown that does not come from `masters`. It is written even when there are
    // no stock items, and its name is the location that the batch allocations refer to.
    openMaster(out, "GODOWN", "NAME=\"Main Location\" RESERVEDNAME=\"\"");
    out.empty(6, "GUID");
    out.fixed(6, "ISUPDATINGTARGETID", "No");
    out.fixed(6, "ASORIGINAL", "Yes");
    each(out, 6, {"ISDEEMEDPOSITIVE", "ISSUFFICIENTFORALL", "ISDEFAULTLOCATION", "ISEXTERNALGODOWN", "ISCONTROLLEDGODOWN", "ISINTERNALUSE"}, "No");
    out.empty(6, "ALTERID");
    closeMaster(out, "GODOWN");

    envelopeTail(out, company);
}

} // namespace tally
