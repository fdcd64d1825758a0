#pragma once

#include <QFrame>

// An inline red error banner: error icon and message on the palest red.
class AppErrorBanner : public QFrame {
    Q_OBJECT
public:
    explicit AppErrorBanner(const QString& message, QWidget* parent = nullptr);
};
