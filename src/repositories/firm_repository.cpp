/*
 * Keeps a company's firms in the `companies` table, one level deep: a firm is a row whose
 * parentCompanyId is the company's id. The lists take live firms and, where the company itself
 * belongs in the answer, put it first. addOrUpdateFirm writes the form's columns, clears the
 * synced mark and reads the row back; markCompanySynced sets the mark again later. softDelete goes
 * ahead only after hasTransactions has answered no.
 */
#include "repositories/firm_repository.h"
#include "repositories/sync_marks.h"

#include "db/app_database.h"
#include "repositories/company_repository.h"
#include "db/tables/companies_table.h"

#include <QUuid>

FirmRepository::FirmRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

QStringList FirmRepository::getCompanyAndChildIds(const QString& companyId)
{
    auto& t = m_db->companies();
    // Starts with the company's own id without looking it up, so a filter built on the list is
    // never left without an id.
    QStringList ids{companyId};
    for (const Company& row : m_db->select(t).where(t.parentCompanyId().equals(companyId) && t.deletedAt().isNull()).get())
        ids << row.id;
    return ids;
}

std::vector<CompanyModel> FirmRepository::getFirmsByCompanyId(const QString& companyId)
{
    auto& t = m_db->companies();
    std::vector<CompanyModel> out;
    if (auto self = m_db->select(t).where(t.id().equals(companyId) && t.deletedAt().isNull()).getSingleOrNull())
        out.push_back(CompanyRepository::toModel(*self));
    for (const Company& row : m_db->select(t).where(t.parentCompanyId().equals(companyId) && t.deletedAt().isNull()).get())
        out.push_back(CompanyRepository::toModel(row));
    return out;
}

int FirmRepository::getFirmsCount(const QString& companyId)
{
    auto& t = m_db->companies();
    // The company itself is not counted: with three live firms this gives 3, while
    // getFirmsByCompanyId gives 4 entries when the company is live.
    return int(m_db->select(t).where(t.parentCompanyId().equals(companyId) && t.deletedAt().isNull()).get().size());
}

std::vector<CompanyModel> FirmRepository::searchFirms(const QString& companyId, const QString& query)
{
    auto& t = m_db->companies();
    std::vector<CompanyModel> out;
    // Trimming decides only whether the query is blank; the matching below uses it as typed,
    // spaces included.
    const bool blank = query.trimmed().isEmpty();
    if (auto self = m_db->select(t).where(t.id().equals(companyId) && t.deletedAt().isNull()).getSingleOrNull()) {
        const QString q = query.toLower();
        if (blank || self->name.toLower().contains(q) || self->businessName.toLower().contains(q))
            out.push_back(CompanyRepository::toModel(*self));
    }
    auto select = m_db->select(t).where(t.parentCompanyId().equals(companyId) && t.deletedAt().isNull());
    // Adds to the parent and live conditions above; the two name tests sit in one call because
    // either may match.
    if (!blank)
        select.where(t.name().contains(query) || t.businessName().contains(query));
    for (const Company& row : select.orderBy({t.name().asc()}).get())
        out.push_back(CompanyRepository::toModel(row));
    return out;
}

CompanyModel FirmRepository::addOrUpdateFirm(const std::optional<QString>& email, const std::optional<QString>& gstin,
                                             const std::optional<QString>& firmId, const std::optional<QString>& location,
                                             const std::optional<QString>& logo, const QString& businessName,
                                             const QString& parentCompanyId, const std::optional<QString>& phoneNo,
                                             const std::optional<QString>& state)
{
    auto& t = m_db->companies();
    const QDateTime now = QDateTime::currentDateTime();
    // Made here rather than by the column, because the row is read back by this id after the
    // insert.
    const QString id = firmId.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
    // What the form gives, the same on the stored row and on the model returned without one.
    const auto setFormColumns = [&](auto& to) {
        to.businessName = businessName;
        to.email = email;
        to.phoneNo = phoneNo;
        to.location = location;
        to.gstin = gstin;
        // Without a logo the companion's column stays unset, and an update leaves the stored one
        // as it is.
        if (logo)
            to.logo = logo;
        to.parentCompanyId = std::optional<QString>(parentCompanyId);
        to.isSynced = false;
        to.updatedAt = now;
    };
    CompaniesCompanion c;
    setFormColumns(c);
    // Set apart from the shared columns because the row calls it state and the model stateId.
    c.state = state;

    // Answers for the row if it cannot be found at the end, as when an edit names an id that has
    // no row: the update then changes nothing and nothing is inserted.
    CompanyModel written;
    written.id = id;
    written.name = QString();
    written.createdAt = now;
    if (firmId) {
        // An edit must not move the creation time nor blank the firm's name.
        if (auto stored = m_db->select(t).where(t.id().equals(id)).getSingleOrNull()) {
            written.name = stored->name;
            written.createdAt = stored->createdAt;
            if (!logo)
                written.logo = stored->logo;
        }
        m_db->update(t, c, t.id().equals(id));
    } else {
        // These columns are set for a new row alone, so that an edit cannot reset the default
        // mark, the name or the creation time.
        c.id = id;
        c.isDefault = false;
        c.name = QString();
        c.createdAt = std::optional<QDateTime>(now);
        m_db->insert(t, c);
    }
    setFormColumns(written);
    written.stateId = state;
    written.isDefault = false;
    // What is sent is the row as stored: an edit keeps every column the form does not show (the
    // industry, the default mark), and the body carries them too.
    if (auto row = m_db->select(t).where(t.id().equals(id)).getSingleOrNull())
        return CompanyRepository::toModel(*row);
    return written;
}

bool FirmRepository::hasTransactions(const QString& firmId)
{
    // Stops at the first row: a busy firm's year of bills is not counted to answer yes.
    const auto rows = m_db->customSelect(QStringLiteral("SELECT EXISTS (SELECT 1 FROM \"transactions\" WHERE \"company_id\" = ?) AS n"), {firmId});
    return !rows.empty() && rows.front().readInt(QStringLiteral("n")) > 0;
}

void FirmRepository::softDelete(const QString& firmId)
{
    if (hasTransactions(firmId))
        throw FirmHasTransactionsError();
    auto& t = m_db->companies();
    sync_marks::markDeleted(*m_db, t, t.id().equals(firmId));
}

void FirmRepository::markCompanySynced(const QString& id)
{
    auto& t = m_db->companies();
    sync_marks::markSyncedNow(*m_db, t, t.id().equals(id));
}
