#pragma once

#include "widgets/common/common_text_field.h"

#include <QString>

#include <functional>
#include <optional>

// A one-line labelled field, checked by `check` when its form validates.
CommonTextField* oneLineField(const QString& label, QWidget* parent, std::function<std::optional<QString>(const QString&)> check = {},
                              CommonTextField::KeyboardType kind = CommonTextField::KeyboardType::text);
// A one-line labelled field the form fills and the user cannot change.
CommonTextField* readOnlyField(const QString& label, QWidget* parent);
