#pragma once

#include "cubit/item/item_form_state.h"
#include "cubit/item/unit_selection_form.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <optional>

class IdPickList;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class UnitConversationCubit;
class UnitCubit;

// The unit picker of the desktop item forms. Writes nothing: "Save" closes its dialog with the
// choice as a map, "Delete" with the clearing map; back closes it without a result.
class UnitSelectionScreenDesktop : public QWidget {
    Q_OBJECT
public:
    UnitSelectionScreenDesktop(UnitChoice given, std::shared_ptr<UnitCubit> units, std::shared_ptr<UnitConversationCubit> conversions,
                               QWidget* parent = nullptr);
    ~UnitSelectionScreenDesktop() override;

    // Opens the picker in a dialog 800 wide; none when it was closed without a result.
    static QCoro::Task<std::optional<QVariantMap>> open(QWidget* context, UnitChoice given, std::shared_ptr<UnitCubit> units,
                                                        std::shared_ptr<UnitConversationCubit> conversions);

    bool canSave() const { return m_form.canSave(); }
    QVariantMap result() const { return m_form.result(); }
    static QVariantMap clearingMap() { return UnitSelectionForm::clearingMap(); }
    const UnitChoice& choice() const { return m_form.choice(); }
    void onPrimary(std::optional<QString> id);
    void onSecondary(std::optional<QString> id);

private:
    void render();
    void renderConversions();

    UnitSelectionForm m_form;
    IdPickList* m_primary;
    IdPickList* m_secondary;
    QWidget* m_primaryStatus;
    QWidget* m_secondaryStatus;
    QWidget* m_card;
    QVBoxLayout* m_column = nullptr;
    int m_freeSpace = -1;
    QVBoxLayout* m_list;
    QLineEdit* m_rate = nullptr;
    QPushButton* m_save;
    QPushButton* m_delete;
};
