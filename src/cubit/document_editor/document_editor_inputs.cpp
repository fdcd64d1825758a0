// The inputs of a document editor (rows, payments, charges, party, warehouse, firm, header
// fields, prefix, links) and the place of supply they decide.

#include "cubit/document_editor/document_editor_cubit.h"
#include "models/stored_codes.h"

#include "cubit/party/party_cubit.h"
#include "cubit/prefix_settings/prefix_settings_cubit.h"
#include "cubit/purchase_editor/purchase_editor_grid.h"
#include "cubit/purchase_editor/purchase_editor_state.h"
#include "cubit/sale_editor/sale_editor_grid.h"
#include "cubit/sale_editor/sale_editor_state.h"
#include "repositories/company_repository.h"
#include "repositories/party_address_repository.h"
#include "repositories/state_repository.h"
#include "services/line_items/place_of_supply.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

// --- inputs ---------------------------------------------------------------------------------

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::rowsChanged(QList<DocumentLine> rows)
{
    m_summaryCache.reset();
    updateInPlace([&](State& s) { s.orderItems = std::move(rows); });
    inputsChanged();
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::paymentRowsChanged(QList<PaymentRow> rows)
{
    update([&](State& s) { s.paymentRows = std::move(rows); });
    inputsChanged();
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::chargesChanged(std::vector<AdditionalChargeModel> charges)
{
    m_summaryCache.reset();
    update([&](State& s) { s.additionalCharges = std::move(charges); });
    inputsChanged();
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::selectParty(std::optional<PartyModel> party)
{
    update([&](State& s) {
        s.selectedParty = std::move(party);
        if (s.selectedParty)
            s.partyError.reset();
    });
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::partyAdded(PartyModel party)
{
    update([&](State& s) {
        std::vector<PartyModel> list{party};
        for (const auto& p : s.parties)
            if (p.id != party.id)
                list.push_back(p);
        s.parties = std::move(list);
        s.selectedParty = party;
        s.partyError.reset();
    });
    m_partyCubit->init(int(code(m_kind.partyType)));
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::searchParties(const QString& text)
{
    m_partyCubit->searchParties(text.trimmed());
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::selectWarehouse(const QString& warehouseId)
{
    update([&](State& s) {
        for (const auto& w : s.warehouses)
            if (w.id == warehouseId)
                s.selectedWarehouse = w;
    });
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::selectFirm(const QString& firmId)
{
    update([&](State& s) {
        for (const auto& f : s.firms)
            if (f.id == firmId) {
                s.selectedFirm = f;
                s.keptCompanyId.reset();
            }
    });
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::setOrderNo(const QString& text)
{
    if (text != state().orderNo)
        update([&](State& s) { s.orderNo = text; });
}
template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::setDescription(const QString& text)
{
    if (text != state().description)
        update([&](State& s) { s.description = text; });
}
template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::setReferenceNotes(const QString& text)
{
    if (text != state().referenceNotes)
        update([&](State& s) { s.referenceNotes = text; });
}
template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::setTerms(const QString& text)
{
    if (text != state().terms)
        update([&](State& s) { s.terms = text; });
}
template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::setReferenceNo(const QString& text)
{
    if (text != state().referenceNo)
        update([&](State& s) { s.referenceNo = text; });
}
template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::setOrderDate(const QDateTime& date)
{
    update([&](State& s) { s.orderDate = date; });
}
template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::setDueDate(const std::optional<QDateTime>& date)
{
    update([&](State& s) { s.dueDate = date; });
}
template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::setReferenceDate(const std::optional<QDateTime>& date)
{
    update([&](State& s) { s.referenceDate = date; });
}
template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::setPriceTaxType(qint64 priceTaxType)
{
    m_summaryCache.reset();
    update([&](State& s) { s.priceTaxType = code(priceTaxType == PriceTaxType::inclusive ? PriceTaxType::inclusive : PriceTaxType::exclusive); });
    inputsChanged();
}
template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::setRoundOffEnabled(bool enabled)
{
    m_summaryCache.reset();
    update([&](State& s) { s.roundOffEnabled = enabled; });
}

template <typename State, typename Grid>
QCoro::Task<void> DocumentEditorCubit<State, Grid>::selectPrefix(QString prefixId)
{
    update([&](State& s) { s.selectedPrefixId = prefixId; });
    QCoro::Task<void> number = generateOrderNumber();
    co_await std::move(number);
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::setPrefixText(const QString& text)
{
    update([&](State& s) { s.selectedPrefix = text.isEmpty() ? QStringLiteral("NONE") : text; });
}

template <typename State, typename Grid>
QCoro::Task<bool> DocumentEditorCubit<State, Grid>::addPrefix(QString prefixText)
{
    auto alive = m_alive;
    try {
        auto prefixes = std::shared_ptr<PrefixSettingsCubit>(m_prefixSettings());
        QCoro::Task<std::optional<QString>> added = prefixes->addPrefixSettings(prefixText, seriesType());
        const auto id = co_await std::move(added);
        if (!*alive || !id)
            co_return false;
        update([&](State& s) {
            s.selectedPrefixId = *id;
            s.selectedPrefix = prefixText;
        });
        QCoro::Task<void> number = generateOrderNumber();
        co_await std::move(number);
        co_return true;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(m_kind.logTag + QStringLiteral(" Failed to add prefix: ") + QString::fromUtf8(e.what()));
        if (*alive)
            showError(prefixFailedText(QString::fromUtf8(e.what())));
        co_return false;
    }
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::setLinkedPaymentData(OrderedJson links)
{
    update([&](State& s) { s.linkedPaymentData = links.is_array() ? std::move(links) : OrderedJson::array(); });
}

// --- place of supply ------------------------------------------------------------------------

template <typename State, typename Grid>
bool DocumentEditorCubit<State, Grid>::notePlaceOfSupply(State& s)
{
    const QString key = (s.selectedParty ? s.selectedParty->id.value_or(QString()) + QLatin1Char('/') + s.selectedParty->gstin.value_or(QString())
                                         : QString())
                        + QLatin1Char('|') + (s.selectedFirm ? s.selectedFirm->id.value_or(QString()) : QString()) + QLatin1Char('|')
                        + s.keptCompanyId.value_or(QString());
    if (m_placeKey == key)
        return false;
    m_placeKey = key;
    const bool inter = interStateOf(s);
    if (inter == s.interState)
        return false;
    s.interState = inter;
    return true;
}

template <typename State, typename Grid>
bool DocumentEditorCubit<State, Grid>::interStateOf(const State& s) const
{
    if (!s.selectedParty || !s.selectedParty->id)
        return false;
    try {
        std::vector<StateModel> states;
        if (m_states)
            states = m_states->getAll();
        std::optional<QString> partyState;
        if (m_partyAddresses)
            for (const auto& a : m_partyAddresses->getByParty(*s.selectedParty->id))
                if (a.addressType == AddressType::billing && a.stateId && !a.stateId->trimmed().isEmpty()) {
                    partyState = a.stateId;
                    break;
                }
        const place_of_supply::Place party = place_of_supply::placeOf(partyState, s.selectedParty->gstin, states);

        // The business: the chosen firm (as stored now), a stored document's company, else the session's company.
        const auto companyPlace = [&](const std::optional<QString>& id) {
            if (!id || id->isEmpty() || !m_companies)
                return place_of_supply::Place{};
            const auto company = m_companies->getCompanyById(*id);
            return company ? place_of_supply::placeOf(company->stateId, company->gstin, states) : place_of_supply::Place{};
        };
        std::optional<QString> companyId = s.selectedFirm ? s.selectedFirm->id : s.keptCompanyId;
        place_of_supply::Place business = companyPlace(companyId);
        if (!business.code && !business.stateId && s.selectedFirm)
            business = place_of_supply::placeOf(s.selectedFirm->stateId, s.selectedFirm->gstin, states);
        if (!business.code && !business.stateId)
            business = companyPlace(SessionManager::getCompanyId());
        return place_of_supply::isInterState(business, party);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(m_kind.logTag + QStringLiteral(" Place of supply not decided: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::handPlaceOfSupply()
{
    if (m_grid && !isClosed())
        m_grid->setInterState(state().interState, !state().loadingStored);
}

template class DocumentEditorCubit<SaleEditorState, SaleEditorGrid>;
template class DocumentEditorCubit<PurchaseEditorState, PurchaseEditorGrid>;
