#pragma once

#include "cubit/conflict/conflict_cubit.h"
#include "widgets/common/tap_frame.h"

#include <QDialog>
#include <QFrame>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

// One pending conflict in the conflict centre's list; a click anywhere opens its detail.
class ConflictCard : public RecordCard<Conflict> {
    Q_OBJECT
public:
    explicit ConflictCard(const Conflict& conflict, QWidget* parent = nullptr);
    const Conflict& conflict() const { return record(); }
};

// Both copies of one conflicting record side by side, with "Keep Server" and "Keep Mine". The
// buttons are disabled while a resolution runs; the dialog closes when it ends either way.
class ConflictDetailDialog : public QDialog {
    Q_OBJECT
public:
    ConflictDetailDialog(const Conflict& conflict, std::shared_ptr<ConflictResolutionCubit> resolution,
                         QWidget* parent = nullptr);

    // The pane text of a stored copy: the object pretty-printed, "{}" for anything else.
    static QString paneText(const QString& storedJson);

private:
    void render();
    void resolve(const QString& strategy);

    Conflict m_conflict;
    std::shared_ptr<ConflictResolutionCubit> m_resolution;
    QPushButton* m_close;
    QPushButton* m_keepServer;
    QPushButton* m_keepMine;
    bool m_started = false;
};

// The conflict centre: the pending conflict records, refreshed from the server on opening and by
// the refresh button; settling one reloads the local list and says which side won.
class ConflictScreen : public QWidget {
    Q_OBJECT
public:
    explicit ConflictScreen(QWidget* parent = nullptr);
    ~ConflictScreen() override;

    ConflictCubit* conflictCubit() const { return m_conflicts.get(); }
    ConflictResolutionCubit* resolutionCubit() const { return m_resolution.get(); }
    void openDetail(const Conflict& conflict);

private:
    void render();
    void renderResolution();

    std::shared_ptr<ConflictCubit> m_conflicts;
    std::shared_ptr<ConflictResolutionCubit> m_resolution;
    QStackedLayout* m_body;
    QWidget* m_loading;
    QLabel* m_failure;
    QLabel* m_empty;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
};
