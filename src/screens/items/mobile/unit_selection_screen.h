#pragma once

#include "cubit/item/unit_selection_form.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <optional>

class MobileIdPickList;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class UnitConversationCubit;
class UnitCubit;

// The unit picker of the phone item forms, a full page: primary unit, optional secondary unit and
// a stored or typed rate. Writes nothing: "Save" closes the page with the choice as a map,
// "Delete" with the clearing map, the back arrow without a result. Its rules are the desktop
// picker's.
class UnitSelectionScreen : public QWidget {
    Q_OBJECT
public:
    UnitSelectionScreen(UnitChoice given, std::shared_ptr<UnitCubit> units, std::shared_ptr<UnitConversationCubit> conversions,
                        QWidget* parent = nullptr);
    ~UnitSelectionScreen() override;

    // Pushes the page over `context`; none when it was left without a result.
    static QCoro::Task<std::optional<QVariantMap>> open(QWidget* context, UnitChoice given, std::shared_ptr<UnitCubit> units,
                                                        std::shared_ptr<UnitConversationCubit> conversions);

    bool canSave() const { return m_form.canSave(); }
    const UnitChoice& choice() const { return m_form.choice(); }
    void onPrimary(std::optional<QString> id);
    void onSecondary(std::optional<QString> id);
    QLineEdit* rateField() const { return m_rate; }

private:
    void render();
    void renderConversions();
    void finish(const QVariant& result);

    UnitSelectionForm m_form;
    MobileIdPickList* m_primary;
    MobileIdPickList* m_secondary;
    QWidget* m_primaryStatus;
    QWidget* m_secondaryStatus;
    QWidget* m_card;
    QVBoxLayout* m_list;
    QLineEdit* m_rate = nullptr;
    QPushButton* m_save;
    QPushButton* m_delete;
};
