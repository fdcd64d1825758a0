#pragma once

#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

// A plain message with a green check beside the title and one "OK" button.
class SuccessAlertDialog : public QWidget {
    Q_OBJECT
public:
    SuccessAlertDialog(const QString& title, const QString& message, QWidget* parent = nullptr);
    static QCoro::Task<void> show(QWidget* context, const QString& title, const QString& message);
};

// A plain message under a red "Error" title with one "OK" button.
class ErrorAlertDialog : public QWidget {
    Q_OBJECT
public:
    explicit ErrorAlertDialog(const QString& message, QWidget* parent = nullptr);
    static QCoro::Task<void> show(QWidget* context, const QString& message);
};
