#pragma once

#include <QWidget>

#include <memory>

class CircularProgressIndicator;
class ExportCubit;
class QLabel;
class QMenu;
class QToolButton;

// The side sheet that exports the company's books as Tally import files. Its export button
// opens the menu "XML" / "JSON"; while an export runs the button shows a progress ring and its
// menu cannot be opened. A success or error is told in a toast, then the holder is reset; a
// cancelled folder choice says nothing. Closing the sheet closes its state holder.
class ExportDataPanel : public QWidget {
    Q_OBJECT
public:
    explicit ExportDataPanel(QWidget* parent = nullptr);
    ~ExportDataPanel() override;

    ExportCubit* cubit() const { return m_cubit.get(); }
    QToolButton* exportButton() const { return m_button; }
    QMenu* formatMenu() const { return m_menu; }

    // Starts the export in `format` ("xml" or "json"), as choosing it in the menu does.
    void startExport(const QString& format);

private:
    void render();

    std::unique_ptr<ExportCubit> m_cubit;
    QToolButton* m_button = nullptr;
    QMenu* m_menu = nullptr;
    CircularProgressIndicator* m_ring = nullptr;
};
