#pragma once

#include "widgets/layouts/header_bar_base.h"

#include <vector>

// The white header bar of desktop panels and dialogs: a back arrow when the page can go back, the
// title in the primary colour and the caller's actions at the end; optionally a bottom border.
class InternalAppBar : public HeaderBarBase {
    Q_OBJECT
public:
    InternalAppBar(const QString& title, std::vector<QWidget*> actions = {}, bool showBottomBorder = false,
                   QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_showBottomBorder;
};
