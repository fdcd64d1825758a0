#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class CommonTextField;
class PartyGroupCubit;

// Asks for the name of a new party group, starts its save on the form's group holder and returns
// the name (trimmed) to the form.
class AddGroupDialog : public QWidget {
    Q_OBJECT
public:
    AddGroupDialog(qint64 partyType, PartyGroupCubit* groups, QWidget* parent = nullptr);

    CommonTextField* nameField() const { return m_name; }
    // Validates; when valid starts the save and reports the name.
    void onSave();

signals:
    void finished(const std::optional<QString>& name);

private:
    qint64 m_type;
    PartyGroupCubit* m_groups;
    CommonTextField* m_name;
};

QCoro::Task<std::optional<QString>> showAddGroupDialog(QWidget* context, qint64 partyType, PartyGroupCubit* groups);
