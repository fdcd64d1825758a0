#pragma once

#include "mixins/permission_mixin.h"

#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <optional>
#include <vector>

class QPropertyAnimation;

// One document kind the quick-create menu offers: a new sale or purchase bill opens a workspace
// tab; the other kinds open their own screen, where a new document is started.
struct QuickCreateEntry {
    QString identify;   // "sale", "purchase", "sale_order", ...
    const char* labelKey;
    QString route;      // empty for the two workspace kinds
    QString moduleKey;  // the right that offers the entry
};

// The quick-create button: a small round "+" that, for a user allowed to create sale bills,
// opens the full-window choice of new documents; anyone else gets an error toast.
class CommonMenuWidget : public QToolButton, public StatelessPermissionMixin {
    Q_OBJECT
public:
    explicit CommonMenuWidget(QWidget* parent = nullptr);

    // Opens the overlay over the window of `context`, or shows the refusal.
    static void showMenu(QWidget* context);
    static const std::vector<QuickCreateEntry>& entries();
    // Carries out a choice from `context`: the workspace launcher or the kind's route.
    static void open(QWidget* context, const QString& identify);
};

// The full-window overlay of the quick-create menu: the window dims in 300 ms and the choices
// grow in, stacked above a close button at the bottom centre. A choice (or a click on the empty
// area) plays the reverse and then carries out the choice, if the overlay still exists.
class BlurryFullScreenPopup : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress)
public:
    BlurryFullScreenPopup(QWidget* window, std::vector<QuickCreateEntry> entries);

    qreal progress() const { return m_progress; }
    void setProgress(qreal p);
    // Closes with the reverse run and then opens `identify` (none: nothing).
    void closePopup(std::optional<QString> identify = std::nullopt);

signals:
    // After the reverse run, just before the choice is carried out.
    void closedWith(const QString& identify);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* m_window;
    QWidget* m_content;
    QPropertyAnimation* m_animation;
    qreal m_progress = 0;
    int m_closeGeneration = 0;
};
