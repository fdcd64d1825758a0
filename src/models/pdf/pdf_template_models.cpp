#include "models/pdf/pdf_template_models.h"

namespace {

const OrderedJson* valueOf(const OrderedJson& json, const char* key)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return nullptr;
    return &*it;
}

bool flagFalse(const OrderedJson& json, const char* key)
{
    const auto* v = valueOf(json, key);
    return v && PdfTemplateSettingsData::isBoolValue(*v);
}

bool flagTrue(const OrderedJson& json, const char* key)
{
    const auto* v = valueOf(json, key);
    return !v || PdfTemplateSettingsData::isBoolValue(*v);
}

OrderedJson boolText(bool v) { return v ? "true" : "false"; }

} // namespace

bool PdfTemplateSettingsData::isBoolValue(const OrderedJson& value)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>()).toLower() == QLatin1String("true");
    return false;
}

PdfTemplateSettingsData PdfTemplateSettingsData::fromJson(const OrderedJson& json)
{
    if (!json.is_object())
        throw JsonReadError(JsonReadError::Kind::Type, "template_settings", "template settings must be an object");
    using namespace json_rules;
    PdfTemplateSettingsData d;
    d.showCompanyLogo = flagFalse(json, "show_company_logo");
    d.showCompanyAddress = flagFalse(json, "show_company_address");
    d.showContactInfo = flagFalse(json, "show_contact_info");
    d.showTermsConditions = flagFalse(json, "show_terms_conditions");
    d.showSignatureSection = flagFalse(json, "show_signature_section");
    d.showBankQRCode = flagFalse(json, "show_bank_qr_code");
    d.termsAndConditions = text(json, "terms_and_conditions");
    d.showReferenceNotes = flagTrue(json, "show_reference_notes");
    d.referenceNotes = text(json, "reference_notes");
    d.showAdvancePaymentNote = flagTrue(json, "show_advance_payment_note");
    d.advancePaymentNote = text(json, "advance_payment_note");
    d.showBusinessName = flagTrue(json, "show_business_name");
    d.showEmailAddress = flagTrue(json, "show_email_address");
    d.showPreviousBalance = flagTrue(json, "show_previous_balance");
    d.showSpecialCashDiscount = flagFalse(json, "show_special_cash_discount");
    d.specialCashDiscountType = anyText(json, "special_cash_discount_type", QStringLiteral("fixed"));
    d.specialCashDiscountValue = anyText(json, "special_cash_discount_value", QStringLiteral("0"));
    d.thThankYouMessage = text(json, "th_thank_you_message");
    d.thShowCompanyLogo = flagFalse(json, "th_show_company_logo");
    d.thShowCompanyAddress = flagFalse(json, "th_show_company_address");
    d.thShowContactInfo = flagFalse(json, "th_show_contact_info");
    d.thShowTermsConditions = flagFalse(json, "th_show_terms_conditions");
    d.thShowSignatureSection = flagFalse(json, "th_show_signature_section");
    d.thShowBankQRCode = flagFalse(json, "th_show_bank_qr_code");
    d.thShowPreviousBalance = flagTrue(json, "th_show_previous_balance");
    d.thTermsAndConditions = text(json, "th_terms_and_conditions");
    if (const auto* cfg = valueOf(json, "item_table_config"))
        d.itemTableConfig = ItemTableConfig::fromJson(*cfg);
    d.invoiceTextSize = anyText(json, "invoice_text_size", QStringLiteral("8"));
    d.companyNameSize = anyText(json, "company_name_size", QStringLiteral("14"));
    if (const auto* items = valueOf(json, "milk_collection_items")) {
        if (!items->is_array())
            throw JsonReadError(JsonReadError::Kind::Type, "milk_collection_items", "milk_collection_items must be an array");
        for (const auto& e : *items)
            d.milkCollectionItems << (e.is_string() ? QString::fromStdString(e.get<std::string>()) : QString::fromStdString(e.dump()));
    }
    return d;
}

OrderedJson PdfTemplateSettingsData::toJson() const
{
    OrderedJson j = OrderedJson::object();
    auto t = [](const QString& s) { return OrderedJson(s.toStdString()); };
    j["show_company_logo"] = boolText(showCompanyLogo);
    j["show_company_address"] = boolText(showCompanyAddress);
    j["show_contact_info"] = boolText(showContactInfo);
    j["show_terms_conditions"] = boolText(showTermsConditions);
    j["show_signature_section"] = boolText(showSignatureSection);
    j["show_bank_qr_code"] = boolText(showBankQRCode);
    j["terms_and_conditions"] = t(termsAndConditions);
    j["show_reference_notes"] = boolText(showReferenceNotes);
    j["reference_notes"] = t(referenceNotes);
    j["show_advance_payment_note"] = boolText(showAdvancePaymentNote);
    j["advance_payment_note"] = t(advancePaymentNote);
    j["show_business_name"] = boolText(showBusinessName);
    j["show_email_address"] = boolText(showEmailAddress);
    j["show_previous_balance"] = boolText(showPreviousBalance);
    j["show_special_cash_discount"] = boolText(showSpecialCashDiscount);
    j["special_cash_discount_type"] = t(specialCashDiscountType);
    j["special_cash_discount_value"] = t(specialCashDiscountValue);
    j["th_thank_you_message"] = t(thThankYouMessage);
    j["th_show_company_logo"] = boolText(thShowCompanyLogo);
    j["th_show_company_address"] = boolText(thShowCompanyAddress);
    j["th_show_contact_info"] = boolText(thShowContactInfo);
    j["th_show_terms_conditions"] = boolText(thShowTermsConditions);
    j["th_show_signature_section"] = boolText(thShowSignatureSection);
    j["th_show_bank_qr_code"] = boolText(thShowBankQRCode);
    j["th_show_previous_balance"] = boolText(thShowPreviousBalance);
    j["th_terms_and_conditions"] = t(thTermsAndConditions);
    if (itemTableConfig)
        j["item_table_config"] = itemTableConfig->toJson();
    j["invoice_text_size"] = t(invoiceTextSize);
    j["company_name_size"] = t(companyNameSize);
    OrderedJson items = OrderedJson::array();
    for (const auto& id : milkCollectionItems)
        items.push_back(id.toStdString());
    j["milk_collection_items"] = items;
    return j;
}

PdfTemplateSettingsData PdfTemplateSettingsData::copyWith(const Patch& p) const
{
    PdfTemplateSettingsData d = *this;
    applyPatch(d.showCompanyLogo, p.showCompanyLogo);
    applyPatch(d.showCompanyAddress, p.showCompanyAddress);
    applyPatch(d.showContactInfo, p.showContactInfo);
    applyPatch(d.showTermsConditions, p.showTermsConditions);
    applyPatch(d.showSignatureSection, p.showSignatureSection);
    applyPatch(d.showBankQRCode, p.showBankQRCode);
    applyPatch(d.termsAndConditions, p.termsAndConditions);
    applyPatch(d.showReferenceNotes, p.showReferenceNotes);
    applyPatch(d.referenceNotes, p.referenceNotes);
    applyPatch(d.showAdvancePaymentNote, p.showAdvancePaymentNote);
    applyPatch(d.advancePaymentNote, p.advancePaymentNote);
    applyPatch(d.showBusinessName, p.showBusinessName);
    applyPatch(d.showEmailAddress, p.showEmailAddress);
    applyPatch(d.showPreviousBalance, p.showPreviousBalance);
    applyPatch(d.showSpecialCashDiscount, p.showSpecialCashDiscount);
    applyPatch(d.specialCashDiscountType, p.specialCashDiscountType);
    applyPatch(d.specialCashDiscountValue, p.specialCashDiscountValue);
    applyPatch(d.thThankYouMessage, p.thThankYouMessage);
    applyPatch(d.thShowCompanyLogo, p.thShowCompanyLogo);
    applyPatch(d.thShowCompanyAddress, p.thShowCompanyAddress);
    applyPatch(d.thShowContactInfo, p.thShowContactInfo);
    applyPatch(d.thShowTermsConditions, p.thShowTermsConditions);
    applyPatch(d.thShowSignatureSection, p.thShowSignatureSection);
    applyPatch(d.thShowBankQRCode, p.thShowBankQRCode);
    applyPatch(d.thShowPreviousBalance, p.thShowPreviousBalance);
    applyPatch(d.thTermsAndConditions, p.thTermsAndConditions);
    if (p.itemTableConfig)
        d.itemTableConfig = p.itemTableConfig;
    applyPatch(d.invoiceTextSize, p.invoiceTextSize);
    applyPatch(d.companyNameSize, p.companyNameSize);
    applyPatch(d.milkCollectionItems, p.milkCollectionItems);
    return d;
}

bool PdfTemplateSettingsData::isSettingEnabled(const QString& name, const PdfTemplateSettingsData* s)
{
    if (!s)
        return true;
    if (name == QLatin1String("showCompanyLogo")) return s->showCompanyLogo;
    if (name == QLatin1String("showCompanyAddress")) return s->showCompanyAddress;
    if (name == QLatin1String("showContactInfo")) return s->showContactInfo;
    if (name == QLatin1String("showTermsConditions")) return s->showTermsConditions;
    if (name == QLatin1String("showSignatureSection")) return s->showSignatureSection;
    if (name == QLatin1String("showBankQRCode")) return s->showBankQRCode;
    if (name == QLatin1String("showReferenceNotes")) return s->showReferenceNotes;
    if (name == QLatin1String("showAdvancePaymentNote")) return s->showAdvancePaymentNote;
    if (name == QLatin1String("showPreviousBalance")) return s->showPreviousBalance;
    return true;
}
