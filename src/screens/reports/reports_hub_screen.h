#pragma once

#include "models/report_models/report_type.h"

#include <QWidget>

#include <memory>
#include <optional>

class QTreeWidget;
class QVBoxLayout;
class ReportFrame;
class ReportsCubit;

// The reports hub: the sections and reports the signed-in user may open on the left, the chosen
// report on the right. The right pane builds a report only for a type in the user's catalogue.
class ReportsHubScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReportsHubScreen(QWidget* parent = nullptr);
    ~ReportsHubScreen() override;

    QTreeWidget* menu() const { return m_menu; }
    ReportFrame* shownReport() const { return m_shown; }
    // Shows `type` when the catalogue lists it; false (and nothing changes) otherwise.
    bool openReport(ReportType type);

private:
    void buildMenu();

    std::unique_ptr<ReportsCubit> m_cubit;
    QTreeWidget* m_menu = nullptr;
    QVBoxLayout* m_pane = nullptr;
    ReportFrame* m_shown = nullptr;
    QWidget* m_empty = nullptr;
};
