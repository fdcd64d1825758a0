#pragma once

#include "models/account_model.h"
#include "models/additional_charge_model.h"
#include "models/tax_model.h"

#include <QFrame>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QToolButton;
class QVBoxLayout;

// "Payment Details" of the phone sale editor: one block per payment row (mode, amount with the
// cash-discount hint under a cash row's amount, reference, remove). Rows are the editor's maps:
// keys this section does not show (a loaded row's "id", its cheque's "chequeId") stay in them.
class SalePaymentsSectionMobile : public QFrame {
    Q_OBJECT
public:
    using RowsChanged = std::function<void(QList<QVariantMap>)>;

    explicit SalePaymentsSectionMobile(RowsChanged onChanged, QWidget* parent = nullptr);

    // Draws the rows (rebuilt only when their number or modes changed; a field being typed in
    // keeps its text).
    void setRows(const QList<QVariantMap>& rows, const std::vector<AccountModel>& accounts, const std::optional<QString>& cashHint);
    QToolButton* addButton() const { return m_add; }
    // The mode shown for a row: its own when it names a loaded account or a cheque, else the first account.
    static QString shownMode(const QString& mode, const std::vector<AccountModel>& accounts);

private:
    void rebuild();
    void change(int row, const QString& key, const QString& value);

    RowsChanged m_onChanged;
    QList<QVariantMap> m_rows;
    std::vector<AccountModel> m_accounts;
    std::optional<QString> m_hint;
    QString m_shape;
    QLabel* m_badge = nullptr;
    QToolButton* m_add = nullptr;
    QVBoxLayout* m_body = nullptr;
};

// "Additional Charges" of a phone sale bill: up to five named amounts (negative ones lower the
// bill), each optionally taxed at a tax group's rate; the special cash discount is shown locked.
class SaleChargesSectionMobile : public QFrame {
    Q_OBJECT
public:
    using ChargesChanged = std::function<void(std::vector<AdditionalChargeModel>)>;
    static constexpr int kMaxCharges = 5;

    explicit SaleChargesSectionMobile(ChargesChanged onChanged, QWidget* parent = nullptr);

    void setCharges(const std::vector<AdditionalChargeModel>& charges, const std::vector<TaxGroupModel>& taxGroups);
    QToolButton* addButton() const { return m_add; }

private:
    void rebuild();
    void change(int index, const AdditionalChargeModel& charge);

    ChargesChanged m_onChanged;
    std::vector<AdditionalChargeModel> m_charges;
    std::vector<TaxGroupModel> m_groups;
    QString m_shape;
    QLabel* m_badge = nullptr;
    QToolButton* m_add = nullptr;
    QVBoxLayout* m_body = nullptr;
};
