#pragma once

#include "models/theme_model.h"

#include <QWidget>

#include <memory>

class QStackedLayout;
class QVBoxLayout;
class ThemeCubit;

// One preset in the theme list: swatch, name and, when it is the saved one, "Current Theme".
class ThemePresetCard : public QWidget {
    Q_OBJECT
public:
    ThemePresetCard(const ThemeModel& theme, bool selected, QWidget* parent = nullptr);
    const ThemeModel& theme() const { return m_theme; }
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

signals:
    void tapped(const ThemeModel& theme);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ThemeModel m_theme;
    bool m_selected;
};

// Lists the five colour presets; tapping one applies it, says so in a toast and closes the screen.
class ThemeSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ThemeSettingsScreen(QWidget* parent = nullptr);

    void applyPreset(const ThemeModel& theme);

private:
    void render();
    void rebuildList();

    std::shared_ptr<ThemeCubit> m_cubit;
    QStackedLayout* m_body;
    QWidget* m_loading;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    QWidget* m_failed;
};
