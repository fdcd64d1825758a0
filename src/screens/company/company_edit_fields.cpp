/*
 * Builds the inputs of the company form with their starting values and reads them back as one set
 * of texts. Both makeDetails and makeGstin must have run before texts or validate, which use the
 * field pointers without a null check. Logo and category choices reach the form at once, while
 * typed text stays in the fields until texts collects it.
 */
#include "screens/company/company_edit_fields.h"

#include "screens/payments/mobile/money_phone_page.h"
#include "widgets/common/business_category_dropdown.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/image_selector_widget.h"

namespace {

CommonTextField* textField(const QString& label, const QString& value, bool touch, QWidget* parent, CommonTextField::Options o = {})
{
    // Overwrites these two options whatever the caller set, so the address is a single line too.
    o.initialValue = value;
    o.maxLines = 1;
    auto* field = new CommonTextField(label, o, parent);
    if (touch)
        money_phone::touchHeight(field);
    return field;
}

} // namespace

void CompanyEditFields::makeDetails(CompanyEditForm& form, int logoHeight, bool touch, QWidget* parent)
{
    const CompanyEditForm::Texts start = form.startTexts();
    ImageSelectorWidget::Options lo;
    lo.initialPath = form.logo();
    lo.title = loc("companyLogo") + QStringLiteral(" (png, jpg, jpeg)");
    lo.buttonText = loc("companySelectLogo");
    lo.height = logoHeight;
    // 2 * 1024 * 1024 bytes, that is 2 MiB.
    lo.maxFileSizeBytes = 2097152;
    lo.showRemoveButton = true;
    lo.showEditButton = true;
    // No path is handed to the form as an empty string.
    lo.onChanged = [&form](std::optional<QString> path) { form.setLogo(path.value_or(QString())); };
    logo = new ImageSelectorWidget(lo, parent);
    logo->setObjectName(QStringLiteral("editCompanyLogo"));

    CommonTextField::Options no;
    no.validator = [](const QString& t) { return CompanyEditForm::checkBusinessName(t); };
    name = textField(loc("businessName"), start.businessName, touch, parent, no);
    name->setObjectName(QStringLiteral("editCompanyName"));
    CommonTextField::Options eo;
    eo.keyboardType = CommonTextField::KeyboardType::email;
    eo.validator = [](const QString& t) { return CompanyEditForm::checkEmail(t); };
    email = textField(loc("email"), start.email, touch, parent, eo);
    email->setObjectName(QStringLiteral("editCompanyEmail"));
    CommonTextField::Options po;
    po.keyboardType = CommonTextField::KeyboardType::phone;
    // Not editable, yet texts still reads it back with the others.
    po.enabled = false;
    phone = textField(loc("phoneNo"), start.phoneNo, touch, parent, po);
    phone->setObjectName(QStringLiteral("editCompanyPhone"));
    BusinessCategoryDropdown::Options co;
    co.label = loc("authIndustryType");
    co.onChanged = [&form](const BusinessCategoryModel& c) { form.pickCategory(c); };
    // Starts without categories; replaceCategoryPick puts a filled one in its place once they are
    // loaded.
    category = new BusinessCategoryDropdown(co, parent);
    category->setObjectName(QStringLiteral("editCompanyCategory"));
    CommonTextField::Options ao;
    ao.maxLength = 350;
    location = textField(loc("address"), start.location, touch, parent, ao);
    location->setObjectName(QStringLiteral("editCompanyAddress"));
}

void CompanyEditFields::makeGstin(const CompanyEditForm& form, bool touch, QWidget* parent)
{
    CommonTextField::Options go;
    go.validator = [](const QString& t) { return CompanyEditForm::checkGstin(t); };
    gstin = textField(QStringLiteral("GSTIN"), form.startTexts().gstin, touch, parent, go);
    gstin->setObjectName(QStringLiteral("editCompanyGstin"));
}

CompanyEditForm::Texts CompanyEditFields::texts() const
{
    // Matched to the members of Texts by position, so the order matters.
    return {name->text(), email->text(), phone->text(), location->text(), gstin->text()};
}

bool CompanyEditFields::validate() const
{
    bool ok = name->validate();
    // The call stands before "&& ok" so that it runs even after a failure: a bad name and a bad
    // GSTIN both show their errors at once.
    ok = email->validate() && ok;
    ok = gstin->validate() && ok;
    return ok;
}
