#include "widgets/common/one_line_field.h"

CommonTextField* oneLineField(const QString& label, QWidget* parent, std::function<std::optional<QString>(const QString&)> check,
                              CommonTextField::KeyboardType kind)
{
    CommonTextField::Options o;
    o.maxLines = 1;
    o.keyboardType = kind;
    o.validator = std::move(check);
    return new CommonTextField(label, o, parent);
}

CommonTextField* readOnlyField(const QString& label, QWidget* parent)
{
    CommonTextField::Options o;
    o.enabled = false;
    o.maxLines = 1;
    return new CommonTextField(label, o, parent);
}
