#pragma once

class QLabel;
class QString;
class QWidget;

// `field` under `caption`, `spacing` apart, in a box of their own that takes the column's width.
QWidget* fieldUnderCaption(QLabel* caption, QWidget* field, QWidget* parent, int spacing = 2);
// A phone field under its small grey caption.
QWidget* captionedField(const QString& caption, QWidget* field, QWidget* parent);
