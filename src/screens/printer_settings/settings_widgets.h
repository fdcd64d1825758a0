#pragma once

#include <QFrame>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QVBoxLayout;

// A bordered box with an icon and a title above its rows.
class SettingSection : public QFrame {
    Q_OBJECT
public:
    SettingSection(const QString& icon, const QString& title, QWidget* parent = nullptr);
    QVBoxLayout* rows() const { return m_rows; }

private:
    QVBoxLayout* m_rows;
};

// The default-printer card: a radio mark and its label; tapping anywhere chooses it.
class PrinterChoiceCard : public QFrame {
    Q_OBJECT
public:
    PrinterChoiceCard(const QString& label, QString value, std::function<void(const QString&)> onChosen,
                      QWidget* parent = nullptr);
    void setChosenValue(const QString& chosen);
    bool isChosen() const { return m_chosen; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_value;
    std::function<void(const QString&)> m_onChosen;
    QLabel* m_mark;
    QLabel* m_label;
    bool m_chosen = false;
};

// A white card with rounded corners holding a tab's content.
QFrame* settingsCard(QWidget* parent = nullptr);
