#include "app/widget_ui_host.h"

#include "routes/navigator.h"
#include "widgets/common/common_snackbar.h"

WidgetUiHost::WidgetUiHost(const Navigator* navigator)
    : m_navigator(navigator)
{
}

bool WidgetUiHost::hasCurrentScreen() const
{
    return m_navigator && m_navigator->currentPage();
}

void WidgetUiHost::showSuccess(const QString& message)
{
    CommonSnackbar::showSuccess(message);
}

void WidgetUiHost::showError(const QString& message, bool autoHide)
{
    CommonSnackbar::showError(message, autoHide);
}

void WidgetUiHost::showInfo(const QString& message)
{
    CommonSnackbar::showInfo(message);
}
