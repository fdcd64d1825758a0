#pragma once

#include <QIcon>
#include <QWidget>

// The title that opens a section of a desktop form: icon, bold title and an accent bar below.
class SectionHeaderDesktop : public QWidget {
    Q_OBJECT
public:
    SectionHeaderDesktop(const QIcon& icon, const QString& title, QWidget* parent = nullptr);
};
