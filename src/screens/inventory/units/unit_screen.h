#pragma once

#include "models/unit_model.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class CommonTextField;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QVBoxLayout;
class UnitConversationCubit;
class UnitCubit;

// Adds a unit through the unit holder; closes after UnitSuccess, shows a UnitFailure and stays open.
class AddUnitDialog : public QWidget {
    Q_OBJECT
public:
    explicit AddUnitDialog(std::shared_ptr<UnitCubit> cubit, QWidget* parent = nullptr);
    bool submit();

private:
    void onState();
    std::shared_ptr<UnitCubit> m_cubit;
    CommonTextField* m_name;
    CommonTextField* m_short;
    QLabel* m_failure;
    QPushButton* m_submit;
    bool m_sent = false;
};

// Renames or deletes a unit; closes after UnitSuccess (then the success dialog), keeps open on failure.
class EditUnitDialog : public QWidget {
    Q_OBJECT
public:
    EditUnitDialog(UnitModel unit, std::shared_ptr<UnitCubit> cubit, QWidget* parent = nullptr);

private:
    QCoro::Task<void> onDelete();
    void onState();
    UnitModel m_unit;
    std::shared_ptr<UnitCubit> m_cubit;
    bool m_sent = false;
};

// Adds a conversion between two units (1 primary = rate secondary) and lists the stored ones of
// the chosen pair. Closes only after the holder stored it; a failure shows in its banner.
class UnitConversationForm : public QWidget {
    Q_OBJECT
public:
    UnitConversationForm(std::vector<UnitModel> units, std::shared_ptr<UnitConversationCubit> cubit, QWidget* parent = nullptr);
    ~UnitConversationForm() override;
    QCoro::Task<bool> save();
    void choose(const QString& primaryId, const QString& secondaryId);
    void setRateText(const QString& text);
    QString errorText() const;

private:
    void render();
    QString unitName(const QString& id) const;
    std::vector<UnitModel> m_units;
    std::shared_ptr<UnitConversationCubit> m_cubit;
    QLabel* m_banner;
    QComboBox* m_primary;
    QComboBox* m_secondary;
    QLabel* m_primaryError;
    QLabel* m_secondaryError;
    CommonTextField* m_rate;
    QVBoxLayout* m_existing;
};

// The Units tab: the company's units on the left, the selected unit's conversions on the right.
class UnitScreen : public QWidget {
    Q_OBJECT
public:
    explicit UnitScreen(QWidget* parent = nullptr);
    ~UnitScreen() override;
    const std::optional<UnitModel>& selected() const { return m_selected; }
    void select(const UnitModel& unit);
    QCoro::Task<void> addUnit();
    QCoro::Task<void> editUnit();
    QCoro::Task<void> addConversion();

private:
    void render();
    void renderConversions();

    std::shared_ptr<UnitCubit> m_units;
    std::shared_ptr<UnitConversationCubit> m_conversions;
    std::optional<UnitModel> m_selected;
    QStackedWidget* m_list;
    QLabel* m_listError;
    QListWidget* m_unitList;
    QLabel* m_title;
    QWidget* m_editButton;
    QStackedWidget* m_body;
    QTableWidget* m_table;
    QLabel* m_convError;
};
