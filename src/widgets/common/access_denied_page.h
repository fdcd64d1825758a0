#pragma once

#include "mixins/permission_mixin.h"

#include <QWidget>

#include <optional>
#include <vector>

// The full-page notice shown instead of a screen the user may not use: a red lock, "Access
// Denied" and the customers-and-suppliers message (English only).
class AccessDeniedPage : public QWidget {
    Q_OBJECT
public:
    explicit AccessDeniedPage(QWidget* parent = nullptr);
};

// The access-denied page of StatelessPermissionMixin.
QWidget* buildAccessDeniedWidget(QWidget* parent = nullptr);

// Shows `child` only when permitted: with a single module, when its key passes; without one,
// when any module of the list passes (nothing for an empty list). Decides again on refresh();
// never loads permissions itself. Hidden, it takes no space.
class PermissionGuard : public QWidget, private PermissionMixin {
    Q_OBJECT
public:
    PermissionGuard(std::optional<AppModule> module, std::vector<AppModule> modules, QWidget* child, QWidget* parent = nullptr);

    bool isPermitted() const;
    // Re-reads the permission service and shows or hides the child.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::optional<AppModule> m_module;
    std::vector<AppModule> m_modules;
    QWidget* m_child;
};
