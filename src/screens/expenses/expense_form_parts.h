#pragma once

#include "widgets/common/common_text_field.h"

#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QPushButton;
class QWidget;

// The pieces the expense and category forms share.
namespace expense_form_parts {

struct Bar {
    QWidget* widget = nullptr;
    QPushButton* save = nullptr;
    QPushButton* saveAndNew = nullptr; // only when asked for
};
// The header of a side-sheet form: the back arrow (`onBack`), the title, "Save & New" and "Save".
Bar formBar(QWidget* parent, const QString& title, bool withSaveAndNew, std::function<void()> onBack);
// A one-line labelled field checked by `validator` when the form is saved.
CommonTextField* textField(const QString& label, QWidget* parent, std::function<std::optional<QString>(const QString&)> validator = {},
                           CommonTextField::KeyboardType kind = CommonTextField::KeyboardType::text);
// The small red line shown under a pick list whose choice is missing (hidden until set).
QLabel* fieldError(QWidget* parent, const QString& objectName);

// A vertical scroll area on the list background; its body's column of cards is `column`.
QScrollArea* listArea(QWidget* parent, QVBoxLayout*& column);
// A multi-line field grows with its text; its box shows no scroll bar.
void hideScrollBar(CommonTextField* field);

} // namespace expense_form_parts
