/*
 * Stacks a caption over a field in a new margin-free box; the string form first makes a styled
 * label.
 */
#include "widgets/common/captioned_field.h"

#include "utils/app_colors.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

QWidget* fieldUnderCaption(QLabel* caption, QWidget* field, QWidget* parent, int spacing)
{
    auto* box = new QWidget(parent);
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    // Adding to the box's layout reparents both widgets to the box, which then deletes them with
    // itself.
    col->addWidget(caption);
    col->addWidget(field);
    return box;
}

QWidget* captionedField(const QString& caption, QWidget* field, QWidget* parent)
{
    auto* label = new QLabel(caption);
    label->setStyleSheet(QStringLiteral("font-size:12px;color:%1;").arg(AppColors::textGrey.name()));
    return fieldUnderCaption(label, field, parent);
}
