#include "cubit/item/unit_selection_form.h"

#include "cubit/unit/unit_cubit.h"
#include "cubit/unit_conversation/unit_conversation_cubit.h"
#include "utils/decimal_text.h"
#include "utils/amounts/amount_text.h"

UnitSelectionForm::UnitSelectionForm(UnitChoice given, std::shared_ptr<UnitCubit> units, std::shared_ptr<UnitConversationCubit> conversions)
    : m_c(std::move(given))
    , m_units(std::move(units))
    , m_conversions(std::move(conversions))
{
    if (m_c.secondaryUnitId && m_c.secondaryUnitId->isEmpty())
        m_c.secondaryUnitId.reset();
}

bool UnitSelectionForm::canSave(const UnitChoice& c)
{
    if (!c.primaryUnitId || c.primaryUnitId->isEmpty())
        return false;
    if (c.secondaryUnitId && (!c.rate || *c.rate == 0))
        return false;
    return true;
}

QVariantMap UnitSelectionForm::resultOf(const UnitChoice& c)
{
    auto opt = [](const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); };
    QVariantMap m;
    m.insert(QStringLiteral("primaryUnitId"), c.primaryUnitId.value_or(QString()));
    m.insert(QStringLiteral("secondaryUnitId"), opt(c.secondaryUnitId));
    m.insert(QStringLiteral("primaryUnitName"), opt(c.primaryUnitName));
    m.insert(QStringLiteral("secondaryUnitName"), opt(c.secondaryUnitName));
    m.insert(QStringLiteral("rate"), c.rate ? QVariant(*c.rate) : QVariant());
    m.insert(QStringLiteral("conversionId"), opt(c.conversionId));
    return m;
}

QVariantMap UnitSelectionForm::clearingMap()
{
    QVariantMap m;
    for (const char* k : {"primaryUnitId", "secondaryUnitId", "primaryUnitName", "secondaryUnitName", "conversionId"})
        m.insert(QString::fromLatin1(k), QString());
    m.insert(QStringLiteral("rate"), 0);
    return m;
}

bool UnitSelectionForm::offersDelete(const UnitChoice& given) { return given.primaryUnitId && !given.primaryUnitId->isEmpty(); }

UnitSelectionForm::Status UnitSelectionForm::unitStatus() const
{
    const auto& st = m_units->state();
    if (std::holds_alternative<UnitInitial>(st))
        return Status::initial;
    if (std::holds_alternative<UnitLoading>(st))
        return Status::loading;
    if (std::holds_alternative<UnitFailure>(st))
        return Status::failed;
    if (std::holds_alternative<UnitLoaded>(st))
        return Status::loaded;
    return Status::other;
}

std::vector<UnitSelectionForm::Entry> UnitSelectionForm::unitEntries() const
{
    std::vector<Entry> entries;
    if (const auto* loaded = std::get_if<UnitLoaded>(&m_units->state()))
        for (const auto& u : loaded->units)
            if (u.id)
                entries.push_back({*u.id, u.name});
    return entries;
}

void UnitSelectionForm::requestUnits() { m_units->getUnits(); }

QString UnitSelectionForm::unitName(const QString& id) const
{
    if (const auto* loaded = std::get_if<UnitLoaded>(&m_units->state()))
        for (const auto& u : loaded->units)
            if (u.id && *u.id == id)
                return u.name;
    return QString();
}

void UnitSelectionForm::pickPrimary(std::optional<QString> id)
{
    m_c.primaryUnitId = id;
    m_c.primaryUnitName = id ? std::optional<QString>(unitName(*id)) : std::nullopt;
    m_c.secondaryUnitId.reset();
    m_c.secondaryUnitName.reset();
    m_c.conversionId.reset();
    m_c.rate.reset();
    m_conversions->reset();
}

void UnitSelectionForm::pickSecondary(std::optional<QString> id)
{
    m_c.secondaryUnitId = id;
    m_c.secondaryUnitName = id ? std::optional<QString>(unitName(*id)) : std::nullopt;
    m_c.conversionId.reset();
    m_c.rate.reset();
    m_conversions->reset();
}

bool UnitSelectionForm::offersRates() const { return m_c.primaryUnitId && !m_c.primaryUnitId->isEmpty() && m_c.secondaryUnitId; }

UnitSelectionForm::Rates UnitSelectionForm::rates() const
{
    Rates out;
    if (!offersRates())
        return out;
    const auto& st = m_conversions->state();
    if (std::holds_alternative<UnitConversationInitial>(st)) {
        out.status = Status::initial;
    } else if (std::holds_alternative<UnitConversationLoading>(st)) {
        out.status = Status::loading;
    } else if (const auto* e = std::get_if<UnitConversationError>(&st)) {
        out.status = Status::failed;
        out.error = e->message;
    } else if (const auto* loaded = std::get_if<UnitConversationLoaded>(&st)) {
        out.status = Status::loaded;
        out.primaryName = unitName(*m_c.primaryUnitId);
        out.secondaryName = unitName(*m_c.secondaryUnitId);
        RateRow typed;
        typed.typed = true;
        typed.checked = !m_c.conversionId || m_c.conversionId->isEmpty();
        if (typed.checked && m_c.rate)
            typed.text = realText(*m_c.rate);
        out.rows.push_back(typed);
        for (const auto& c : loaded->conversions)
            if (c.primaryUnitId == *m_c.primaryUnitId && c.secondaryUnitId == *m_c.secondaryUnitId)
                out.rows.push_back({false, c.id, c.conversationRate, m_c.conversionId == c.id, realText(c.conversationRate)});
    }
    return out;
}

void UnitSelectionForm::requestRates() { m_conversions->loadConversations(*m_c.primaryUnitId, *m_c.secondaryUnitId); }

void UnitSelectionForm::typeRate(const QString& text) { m_c.rate = amounts::readNumber(text); }

void UnitSelectionForm::pickTypedRate() { m_c.conversionId.reset(); }

void UnitSelectionForm::pickStoredRate(const QString& conversionId, double rate)
{
    m_c.conversionId = conversionId;
    m_c.rate = rate;
}

void UnitSelectionForm::close()
{
    if (m_conversions)
        m_conversions->reset();
}
