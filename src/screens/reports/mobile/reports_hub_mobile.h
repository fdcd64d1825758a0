#pragma once

#include "models/report_models/report_type.h"

#include <QWidget>

#include <memory>

class QPushButton;
class ReportsCubit;

// The reports in a phone window: the sections and reports the signed-in user may open, one under
// the other, each report a row a finger's height; a tap opens the report on a page of its own, in
// the phone's form of the report (its filters one under the other, its rows as cards).
class ReportsHubMobile : public QWidget {
    Q_OBJECT
public:
    explicit ReportsHubMobile(QWidget* parent = nullptr);
    ~ReportsHubMobile() override;

    // The row that opens `type`, when the catalogue lists it.
    QPushButton* entry(ReportType type) const;
    // Opens `type` on a page of its own when the catalogue lists it; false otherwise.
    bool openReport(ReportType type);

private:
    std::unique_ptr<ReportsCubit> m_cubit;
};
