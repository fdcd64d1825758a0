#pragma once

#include "cubit/item/item_form_state.h"

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

class UnitConversationCubit;
class UnitCubit;

// The unit picker of the item forms, the same behind the desktop dialog and the phone page: the
// primary and secondary unit chosen, the stored or typed rate between them, what "Save" may return
// and what "Delete" offers. It writes nothing; only the widgets differ between the two faces.
class UnitSelectionForm {
public:
    // One unit of the pick lists.
    struct Entry {
        QString id;
        QString label;
    };
    // What the unit holder has: not asked yet, busy, failed, or the units.
    enum class Status { initial, loading, failed, loaded, other };
    // One rate row: the typed row (first), or a stored conversion.
    struct RateRow {
        bool typed = false;
        QString conversionId;
        double rate = 0;
        bool checked = false;
        // The rate's text as the row starts.
        QString text;
    };
    // The rate rows of the chosen pair, as the conversion holder has them.
    struct Rates {
        Status status = Status::other;
        QString error;
        QString primaryName;
        QString secondaryName;
        std::vector<RateRow> rows;
    };

    UnitSelectionForm(UnitChoice given, std::shared_ptr<UnitCubit> units, std::shared_ptr<UnitConversationCubit> conversions);

    const UnitChoice& choice() const { return m_c; }
    const std::shared_ptr<UnitCubit>& unitHolder() const { return m_units; }
    const std::shared_ptr<UnitConversationCubit>& conversionHolder() const { return m_conversions; }

    // "Save" needs a primary unit, and a rate other than 0 with a secondary unit.
    static bool canSave(const UnitChoice& choice);
    bool canSave() const { return canSave(m_c); }
    // The map "Save" returns.
    static QVariantMap resultOf(const UnitChoice& choice);
    QVariantMap result() const { return resultOf(m_c); }
    // The map "Delete" returns: the item keeps no unit.
    static QVariantMap clearingMap();
    // "Delete" clears a unit the item already has: an item opened without one is offered none.
    static bool offersDelete(const UnitChoice& given);

    Status unitStatus() const;
    // The units the holder has loaded, for both pick lists.
    std::vector<Entry> unitEntries() const;
    void requestUnits();
    QString unitName(const QString& id) const;

    // A new primary unit clears the secondary unit and the rate; a new secondary unit, the rate.
    void pickPrimary(std::optional<QString> id);
    void pickSecondary(std::optional<QString> id);
    // Both units are chosen: the rates are offered.
    bool offersRates() const;
    // The rate rows; `initial` when the holder must be asked (requestRates).
    Rates rates() const;
    void requestRates();
    void typeRate(const QString& text);
    void pickTypedRate();
    void pickStoredRate(const QString& conversionId, double rate);
    // Leaves the conversion holder clean for the next picker.
    void close();

private:
    UnitChoice m_c;
    std::shared_ptr<UnitCubit> m_units;
    std::shared_ptr<UnitConversationCubit> m_conversions;
};
