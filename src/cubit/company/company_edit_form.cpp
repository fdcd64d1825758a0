/*
 * Holds the working copy behind the company form: the company given at construction, the picks
 * made since, and the lists those picks come from. Loading a list also preselects the stored
 * entry, the pick methods replace it, and edited() merges texts and picks over the stored company.
 * save() passes that merge to the shared CompanyCubit and reads the outcome back from its status.
 * m_company is not changed here, so a later edited() starts from the stored values again.
 */
#include "cubit/company/company_edit_form.h"

#include "cubit/company/company_cubit.h"
#include "generated/app_localizations.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"

#include <exception>
#include <memory>

namespace {

// A typed text trimmed; a blank one over a value the company never had stays absent.
std::optional<QString> typed(const QString& text, const std::optional<QString>& stored)
{
    const QString t = text.trimmed();
    // With nothing stored, "  " gives nullopt; over a stored "x" it gives empty text, so a cleared
    // field differs from one that was never filled.
    if (t.isEmpty() && !stored)
        return std::nullopt;
    return t;
}

} // namespace

// m_logo is read from m_company because the parameter has been moved from by then; this relies on
// m_company being declared first.
CompanyEditForm::CompanyEditForm(CompanyModel company, std::shared_ptr<CompanyCubit> holder)
    : m_holder(std::move(holder))
    , m_company(std::move(company))
    , m_logo(m_company.logo)
{
}

CompanyEditForm::Texts CompanyEditForm::startTexts() const
{
    // The order must match the fields of Texts: they are all QString, so a swap would still
    // compile.
    return {m_company.businessName, m_company.email.value_or(QString()), m_company.phoneNo.value_or(QString()),
            m_company.location.value_or(QString()), m_company.gstin.value_or(QString())};
}

bool CompanyEditForm::loadStates()
{
    try {
        m_states = m_holder->states();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Company] Loading the states failed: ") + QString::fromUtf8(e.what()));
        m_states.clear();
        return false;
    }
    // A reload must not undo the user's choice, picked or cleared. An id missing from the list
    // leaves m_state empty, and edited() then keeps the stored id.
    if (!m_stateTouched && m_company.stateId && !m_company.stateId->isEmpty()) {
        m_state.reset();
        for (const StateModel& s : m_states) {
            if (s.id == m_company.stateId) {
                m_state = s;
                break;
            }
        }
    }
    return true;
}

bool CompanyEditForm::loadCategories()
{
    try {
        m_categories = m_holder->businessCategories();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Company] Loading the business categories failed: ") + QString::fromUtf8(e.what()));
        m_categories.clear();
        return false;
    }
    std::optional<QString> id = m_company.businessCategoryId;
    if (!id || id->isEmpty())
        id = SessionManager::getBusinessCategoryId();
    m_category.reset();
    if (id && !id->isEmpty())
        for (const auto& c : m_categories)
            if (c.id == *id) {
                m_category = c;
                break;
            }
    // A match locks the field, so pickCategory() then does nothing. A match found through the
    // session's id is also written to the company by edited().
    m_categoryFixed = m_category.has_value();
    return true;
}

void CompanyEditForm::pickState(std::optional<StateModel> state)
{
    m_state = std::move(state);
    // Set for a cleared pick too, so that edited() writes an empty state id instead of keeping the
    // stored one.
    m_stateTouched = true;
}

void CompanyEditForm::pickCategory(BusinessCategoryModel category)
{
    if (!m_categoryFixed)
        m_category = std::move(category);
}

void CompanyEditForm::setLogo(const QString& path)
{
    // Empty text still counts as a value here, so edited() writes it over the stored logo.
    m_logo = path;
    if (path.isEmpty())
        m_logoRemoved = true;
}

std::optional<QString> CompanyEditForm::checkBusinessName(const QString& text)
{
    if (text.trimmed().isEmpty())
        return loc("companyEnterBusinessName");
    return std::nullopt;
}

std::optional<QString> CompanyEditForm::checkEmail(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return Utils::validateEmail(text.trimmed());
}

std::optional<QString> CompanyEditForm::checkGstin(const QString& text)
{
    return CompanyCubit::gstinError(text);
}

CompanyModel CompanyEditForm::edited(const Texts& texts) const
{
    CompanyModel c = m_company;
    c.businessName = texts.businessName.trimmed();
    c.email = typed(texts.email, m_company.email);
    c.phoneNo = typed(texts.phoneNo, m_company.phoneNo);
    c.location = typed(texts.location, m_company.location);
    c.gstin = typed(texts.gstin, m_company.gstin);
    // The stored state stays unless the user picked one (or cleared the pick): the list may not
    // have loaded, or may not hold the stored id.
    if (m_stateTouched)
        c.stateId = m_state ? m_state->id.value_or(QString()) : QString();
    if (m_logo)
        c.logo = m_logo;
    if (m_category)
        c.businessCategoryId = m_category->id;
    c.updatedAt = QDateTime::currentDateTime();
    return c;
}

QCoro::Task<bool> CompanyEditForm::save(Texts texts, bool sendLogoRemoval)
{
    // Kept here: the form may go away while the holder writes.
    const std::shared_ptr<CompanyCubit> cubit = m_holder;
    // Built before the first wait because edited() and m_logoRemoved read members; after the wait
    // only locals are used.
    const CompanyModel company = edited(texts);
    auto task = cubit->updateCompany(company, sendLogoRemoval && m_logoRemoved);
    co_await std::move(task);
    co_return cubit->state().status == CompanyStatus::success;
}
