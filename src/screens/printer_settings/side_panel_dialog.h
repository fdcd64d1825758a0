#pragma once

#include "platform/layout_mode.h"

#include <QVariant>
#include <QWidget>

#include <vector>

class QPushButton;
class QVBoxLayout;

// The frame of the printer settings' side-panel dialogs: laid out for the desktop from 600 px
// up and for a narrow window below, rebuilt when the width crosses that line. The dialog ends
// through finish(): `finished` is emitted and the side panel holding it closes with the result
// (an invalid value for "closed without a result").
class SidePanelDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNarrowBelow = LayoutMode::kPhoneBelow;

    bool isNarrow() const { return m_narrow; }

signals:
    void finished(const QVariant& result);

protected:
    explicit SidePanelDialog(QWidget* parent = nullptr);
    // The whole content for one layout; called again after every layout switch.
    virtual QWidget* buildLayout(bool narrow) = 0;
    void rebuild();
    void finish(const QVariant& result);

    // Desktop title bar: a back arrow (closes without a result), the title centred (none when
    // empty) and the actions at the right.
    QWidget* desktopTitleBar(const QString& title, const std::vector<QWidget*>& actions);
    // Narrow layout: the inner-page app bar with the standard back control and the actions.
    QWidget* narrowAppBar(const QString& title, const std::vector<QWidget*>& actions);
    // A title-bar action with a standard icon; `primary` draws it filled.
    QPushButton* actionButton(const QString& name, const QString& label, int standardIcon, bool primary);

    void resizeEvent(QResizeEvent* event) override;

private:
    QVBoxLayout* m_root;
    QWidget* m_content = nullptr;
    bool m_narrow = false;
    bool m_built = false;
};
