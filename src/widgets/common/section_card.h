#pragma once

#include <QFrame>
#include <QIcon>

// A titled white card section of the phone forms: icon and title, a light bar, then the child.
class SectionCard : public QFrame {
    Q_OBJECT
public:
    SectionCard(const QPixmap& icon, const QString& title, QWidget* child, QWidget* parent = nullptr);
};

// A small figure card: title in the primary colour over a bold value.
class SummaryCard : public QFrame {
    Q_OBJECT
public:
    SummaryCard(const QString& title, const QString& value, const QColor& valueColor, QWidget* parent = nullptr);
    void setValue(const QString& value);

private:
    class QLabel* m_value;
};
