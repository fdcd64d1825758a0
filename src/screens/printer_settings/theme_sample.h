#pragma once

#include <QByteArray>
#include <QString>

// The sample invoice beside the theme picker: a fixed two-line sale bill laid out in the theme
// ("theme1" classic, "theme2" modern, "theme3" dairy card), as PDF bytes; empty when it cannot
// be made. A program asset "assets/theme/<theme>.pdf", when present, is used instead.
QByteArray themeSamplePdf(const QString& theme);
