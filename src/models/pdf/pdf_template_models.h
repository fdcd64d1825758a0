#pragma once

#include "models/json_rules.h"
#include "models/pdf/item_table_column_config.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The template settings of one document kind. Stored as the JSON object of toJson (flags as
// "true"/"false" texts) in `template_settings.details`.
struct PdfTemplateSettingsData {
    bool showCompanyLogo = false;
    bool showCompanyAddress = false;
    bool showContactInfo = false;
    bool showTermsConditions = false;
    bool showSignatureSection = false;
    bool showBankQRCode = false;
    QString termsAndConditions;
    bool showReferenceNotes = true;
    QString referenceNotes;
    bool showAdvancePaymentNote = true;
    QString advancePaymentNote;
    bool showBusinessName = true;
    bool showEmailAddress = true;
    bool showPreviousBalance = true;
    bool showSpecialCashDiscount = false;
    QString specialCashDiscountType = QStringLiteral("fixed");
    QString specialCashDiscountValue = QStringLiteral("0");
    QString thThankYouMessage;
    bool thShowCompanyLogo = false;
    bool thShowCompanyAddress = false;
    bool thShowContactInfo = false;
    bool thShowTermsConditions = false;
    bool thShowSignatureSection = false;
    bool thShowBankQRCode = false;
    bool thShowPreviousBalance = true;
    QString thTermsAndConditions;
    std::optional<ItemTableConfig> itemTableConfig;
    QString invoiceTextSize = QStringLiteral("8");
    QString companyNameSize = QStringLiteral("14");
    QStringList milkCollectionItems;

    // Every argument optional; an omitted one keeps the current value (itemTableConfig cannot be
    // cleared by a copy).
    struct Patch {
        std::optional<bool> showCompanyLogo, showCompanyAddress, showContactInfo, showTermsConditions,
            showSignatureSection, showBankQRCode;
        std::optional<QString> termsAndConditions;
        std::optional<bool> showReferenceNotes;
        std::optional<QString> referenceNotes;
        std::optional<bool> showAdvancePaymentNote;
        std::optional<QString> advancePaymentNote;
        std::optional<bool> showBusinessName, showEmailAddress, showPreviousBalance, showSpecialCashDiscount;
        std::optional<QString> specialCashDiscountType, specialCashDiscountValue, thThankYouMessage;
        std::optional<bool> thShowCompanyLogo, thShowCompanyAddress, thShowContactInfo, thShowTermsConditions,
            thShowSignatureSection, thShowBankQRCode, thShowPreviousBalance;
        std::optional<QString> thTermsAndConditions;
        std::optional<ItemTableConfig> itemTableConfig;
        std::optional<QString> invoiceTextSize, companyNameSize;
        std::optional<QStringList> milkCollectionItems;
    };

    // Throws JsonReadError when a plain text field, "item_table_config" or "milk_collection_items"
    // holds a value of the wrong JSON type. Flags and the size/discount texts never fail.
    static PdfTemplateSettingsData fromJson(const OrderedJson& json);
    OrderedJson toJson() const;
    PdfTemplateSettingsData copyWith(const Patch& patch) const;
    // A JSON boolean as it is; a text is true exactly when its lower-case form is "true".
    static bool isBoolValue(const OrderedJson& value);
    // True when the settings are absent; else the named invoice switch ("showCompanyLogo", ...,
    // "showPreviousBalance"); any other name gives true.
    static bool isSettingEnabled(const QString& name, const PdfTemplateSettingsData* settings);

    bool operator==(const PdfTemplateSettingsData&) const = default;
};

