#pragma once

#include <QComboBox>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

// The plain labelled pick list of forms: entries are (value, shown text); choosing one reports its
// value. The validator's text shows under it.
class AppDropdown : public QWidget {
    Q_OBJECT
public:
    struct Entry {
        QVariant value;
        QString text;
    };
    struct Options {
        QString label;
        QVariant value;
        std::vector<Entry> items;
        std::function<void(const QVariant&)> onChanged;
        std::function<std::optional<QString>(const QVariant&)> validator;
        QString hintText;
        int menuMaxHeight = 300;
    };
    explicit AppDropdown(Options options, QWidget* parent = nullptr);
    QComboBox* comboBox() const { return m_combo; }
    void setValue(const QVariant& value);
    bool validate();

private:
    Options m_o;
    QComboBox* m_combo;
    QLabel* m_error;
};

// The payment-mode filter of the reports: "All" (none), Cash 1, Cheque 2, Bank 3, Internal 4.
class PaymentModeDropdown : public QWidget {
    Q_OBJECT
public:
    PaymentModeDropdown(std::optional<int> value, std::function<void(std::optional<int>)> onChanged, QString label,
                        int height = 36, bool compact = true, QWidget* parent = nullptr);
    QComboBox* comboBox() const { return m_combo; }

private:
    QComboBox* m_combo;
};

// The green download button of report screens; its menu offers PDF, Excel and CSV and reports
// "pdf", "excel" or "csv".
class CommonDownloadMenu : public QToolButton {
    Q_OBJECT
public:
    explicit CommonDownloadMenu(std::function<void(const QString&)> onSelected, int width = 32, int height = 32,
                                QWidget* parent = nullptr);
};
