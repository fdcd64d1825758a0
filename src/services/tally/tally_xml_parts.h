#pragma once

#include "services/tally/tally_xml.h"

#include <initializer_list>
#include <string>
#include <string_view>

// Pieces the voucher.xml and master.xml writers share.
namespace tally::xml_parts {

using Tags = std::initializer_list<std::string_view>;

inline void each(XmlLines& out, int level, Tags tags, std::string_view value)
{
    for (const std::string_view tag : tags)
        out.fixed(level, tag, value);
}
inline void emptyEach(XmlLines& out, int level, Tags tags)
{
    for (const std::string_view tag : tags)
        out.empty(level, tag);
}

inline std::string attrText(const QString& s)
{
    std::string out;
    appendXmlAttr(out, s);
    return out;
}

inline std::string tallyDate(const QDateTime& when)
{
    std::string out;
    appendTallyDate(out, when);
    return out;
}

inline void oldAuditIds(XmlLines& out, int level)
{
    out.open(level, "OLDAUDITENTRYIDS.LIST", "TYPE=\"Number\"");
    out.fixed(level + 1, "OLDAUDITENTRYIDS", "-1");
    out.close(level, "OLDAUDITENTRYIDS.LIST");
}

inline const char* yesNo(bool yes)
{
    return yes ? "Yes" : "No";
}

// The envelope of an import file up to its request data: `report` names what it imports.
inline void envelopeHead(XmlLines& out, const QString& company, std::string_view report)
{
    out.raw(0, R"(<?xml version="1.0" encoding="UTF-8"?>)");
    out.open(0, "ENVELOPE");
    out.open(1, "HEADER");
    out.fixed(2, "TALLYREQUEST", "Import Data");
    out.close(1, "HEADER");
    out.open(1, "BODY");
    out.open(2, "IMPORTDATA");
    out.open(3, "REQUESTDESC");
    out.fixed(4, "REPORTNAME", report);
    out.open(4, "STATICVARIABLES");
    out.text(5, "SVCURRENTCOMPANY", company);
    out.close(4, "STATICVARIABLES");
    out.close(3, "REQUESTDESC");
    out.open(3, "REQUESTDATA");
}

// The company block and the close of the envelope; flushes the lines.
inline void envelopeTail(XmlLines& out, const QString& company)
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

} // namespace tally::xml_parts
