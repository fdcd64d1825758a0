#pragma once

#include "models/batch_model.h"

#include <QDateTime>
#include <QDialog>

#include <optional>

class CommonDatePickerField;
class CommonTextField;
class QComboBox;
class QLabel;

// "Create Batch" / "Edit Batch": defines the stock batch a purchased line forms. "Save" validates
// every field and returns the batch (a new id, or the edited batch's id); it stores nothing.
class BatchCreationDialog : public QDialog {
    Q_OBJECT
public:
    BatchCreationDialog(std::optional<double> initialQuantity, std::optional<double> initialCostPrice,
                        std::optional<BatchModel> existingBatch, QWidget* parent = nullptr);

    // Runs the dialog modally; the batch, or none when cancelled or dismissed.
    static std::optional<BatchModel> run(QWidget* parent, std::optional<double> initialQuantity, std::optional<double> initialCostPrice,
                                         std::optional<BatchModel> existingBatch);

    const std::optional<BatchModel>& result() const { return m_result; }
    // The quick expiry choices, in their order: label and days (0 for "Select date").
    static const std::vector<std::pair<QString, int>>& quickChoices();
    // The quick choice shown for the two dates (0 when none matches).
    static int daysDifference(const std::optional<QDateTime>& base, const std::optional<QDateTime>& expiry);
    void setManufacturingDate(std::optional<QDateTime> date);
    void setExpiryDate(std::optional<QDateTime> date);
    void chooseQuickExpiry(int days);
    std::optional<QDateTime> expiryDate() const { return m_expiry; }
    // Validates and, when every field passes, closes with the batch.
    bool onConfirm();

private:
    void syncQuickChoice();
    std::optional<QString> expiryError() const;

    std::optional<BatchModel> m_existing;
    std::optional<QDateTime> m_mfg;
    std::optional<QDateTime> m_expiry;
    QLabel* m_title = nullptr;
    CommonTextField* m_batchNumber = nullptr;
    CommonTextField* m_qty = nullptr;
    CommonTextField* m_cost = nullptr;
    CommonTextField* m_mrp = nullptr;
    CommonTextField* m_selling = nullptr;
    CommonTextField* m_notes = nullptr;
    CommonDatePickerField* m_mfgField = nullptr;
    CommonDatePickerField* m_expiryField = nullptr;
    QComboBox* m_quick = nullptr;
    QLabel* m_expiryMessage = nullptr;
    bool m_syncing = false;
    std::optional<BatchModel> m_result;
};
