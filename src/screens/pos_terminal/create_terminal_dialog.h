#pragma once

#include "models/pos/pos_terminal_model.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class CommonTextField;
class PosTerminalCubit;
class QCheckBox;
class QLabel;

// The side panel that creates a terminal, or edits the one it is given: name, location,
// description, default and active. A new terminal takes the company's default warehouse, an
// edited one keeps its own. The outcome is told by the screen that listens to the holder.
class CreateTerminalDialog : public QWidget {
    Q_OBJECT
public:
    CreateTerminalDialog(std::shared_ptr<PosTerminalCubit> cubit, std::optional<PosTerminalModel> terminal, QWidget* parent = nullptr);
    static QCoro::Task<void> show(QWidget* context, std::shared_ptr<PosTerminalCubit> cubit, std::optional<PosTerminalModel> terminal);

    QCoro::Task<void> handleSave();

private:
    void refreshActive();

    std::shared_ptr<PosTerminalCubit> m_cubit;
    std::optional<PosTerminalModel> m_terminal;
    CommonTextField* m_name;
    CommonTextField* m_location;
    CommonTextField* m_description;
    QCheckBox* m_default;
    QCheckBox* m_active;
    QLabel* m_defaultNote;
    QLabel* m_activeNote;
    bool m_isDefault = false;
    bool m_isActive = true;
    bool m_saving = false;
};
