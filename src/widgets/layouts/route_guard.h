#pragma once

#include <QWidget>

#include <functional>

class QVBoxLayout;

// Stands for a page whose route needs a permission: once the signed-in user's permissions are
// known it shows the page (built only then) or the access-denied notice.
class RouteGuard : public QWidget {
    Q_OBJECT
public:
    RouteGuard(QString moduleKey, std::function<QWidget*()> build, QWidget* parent = nullptr);

    bool isDecided() const { return m_decided; }
    bool isPermitted() const { return m_permitted; }
    QWidget* page() const { return m_page; }

private:
    void decide();

    QString m_moduleKey;
    std::function<QWidget*()> m_build;
    QVBoxLayout* m_col;
    QWidget* m_page = nullptr;
    bool m_decided = false;
    bool m_permitted = false;
};
