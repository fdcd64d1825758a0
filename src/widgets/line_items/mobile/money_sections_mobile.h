#pragma once

#include "models/account_model.h"
#include "models/additional_charge_model.h"
#include "models/payment_row.h"
#include "widgets/line_items/additional_charge_list.h"
#include "models/tax_model.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QToolButton;
class QVBoxLayout;

// The card both phone money sections are drawn in: its title with the count badge and the "+"
// button over the body that holds the rows. The rows are redrawn only when what they are drawn
// from changed, so that a field being typed in keeps its text.
class PhoneMoneySection : public QFrame {
    Q_OBJECT
public:
    QToolButton* addButton() const { return m_add; }

protected:
    // `addName` names the "+" button.
    PhoneMoneySection(const QString& name, const QString& title, const QString& addName, QWidget* parent);
    // Whether the rows are to be redrawn for `shape`, the text of what they are drawn from (the
    // first call always); the shape is remembered.
    bool reshaped(const QString& shape);
    // Empties the body and shows `count` on the badge (hidden at 0). Without rows the body shows
    // `emptyHint` (named `emptyName`) and the answer is false: there is nothing to draw.
    bool startRows(int count, const QString& emptyHint, const QString& emptyName);
    QVBoxLayout* body() const { return m_body; }

private:
    QString m_shape;
    QLabel* m_badge = nullptr;
    QToolButton* m_add = nullptr;
    QVBoxLayout* m_body = nullptr;
};

// "Payment Details" of the phone sale and purchase editors: one block per payment row (mode,
// amount with the cash-discount hint under a cash row's amount, reference, remove). Rows are the
// editor's PaymentRow values: what this section does not show (a loaded row's id, its cheque)
// stays in them. The mode list is "Cheque" (an empty mode) followed by the loaded accounts.
class PaymentDetailsSectionMobile : public PhoneMoneySection {
    Q_OBJECT
public:
    using RowsChanged = std::function<void(QList<PaymentRow>)>;

    // `logTag` (e.g. "[Purchase Mobile]"): rows added and removed are logged under it; none when empty.
    explicit PaymentDetailsSectionMobile(RowsChanged onChanged, QString logTag = {}, QWidget* parent = nullptr);

    // Draws the rows (rebuilt only when their number or modes changed; a field being typed in
    // keeps its text).
    void setRows(const QList<PaymentRow>& rows, const std::vector<AccountModel>& accounts, const std::optional<QString>& cashHint);
    // The mode shown for a row: its own when it names a loaded account or a cheque, else the first account.
    static QString shownMode(const QString& mode, const std::vector<AccountModel>& accounts);

private:
    void rebuild();
    // Changes the row by `edit` and hands the rows on.
    void change(int row, const std::function<void(PaymentRow&)>& edit);

    RowsChanged m_onChanged;
    QString m_logTag;
    QList<PaymentRow> m_rows;
    std::vector<AccountModel> m_accounts;
    std::optional<QString> m_hint;
};

// "Additional Charges" of a phone sale or purchase bill: up to five named amounts (negative ones
// lower the bill), each optionally taxed at a tax group's rate, a new one first; a system-made
// charge (the sale's special cash discount) is shown locked.
class AdditionalChargesSectionMobile : public PhoneMoneySection {
    Q_OBJECT
public:
    using ChargesChanged = std::function<void(std::vector<AdditionalChargeModel>)>;
    static constexpr int kMaxCharges = charge_list::kMaxCharges;

    explicit AdditionalChargesSectionMobile(ChargesChanged onChanged, QWidget* parent = nullptr);

    // The charges with the tax groups to pick from; each charge's tax is shown as worked for the
    // document's supply (gst_split::chargeTax).
    void setCharges(const std::vector<AdditionalChargeModel>& charges, const std::vector<TaxGroupModel>& taxGroups, bool interState = false);

private:
    void rebuild();
    void change(int index, const AdditionalChargeModel& charge);

    ChargesChanged m_onChanged;
    std::vector<AdditionalChargeModel> m_charges;
    std::vector<TaxGroupModel> m_groups;
    bool m_interState = false;
};
