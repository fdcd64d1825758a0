#pragma once

#include <QObject>
#include <QString>

#include <optional>

// Which of the program's two layouts is shown.
enum class AppLayout { desktop, phone };

// The one place the layout is chosen. A phone build always shows the phone layout; otherwise the
// variable ORVANE_LAYOUT ("phone" or "desktop"), then the user's stored choice (the same words;
// anything else means automatic) force it; without either the phone layout is shown while the
// window is under 600 logical pixels wide. The route table and the layout builders read it;
// the application object tells it the window's width.
class LayoutMode : public QObject {
    Q_OBJECT
public:
    // Windows narrower than this get the phone layout (the width side panels switch at, too).
    static constexpr int kPhoneBelow = 600;
    // The preference key of the user's choice.
    static inline const QString kSettingKey = QStringLiteral("layout_mode");

    struct Inputs {
        bool phoneBuild = false;
        QString variable; // ORVANE_LAYOUT
        QString setting;  // the stored choice
        int windowWidth = -1; // logical pixels; below 0 while unknown
    };
    // The choice for these inputs; never fails (unknown words count as not given).
    static AppLayout choose(const Inputs& inputs);
    // Whether this program is built for a phone platform (Android, iOS).
    static bool isPhoneBuild();

    static LayoutMode& instance();

    AppLayout layout() const { return m_layout; }
    bool isPhone() const { return m_layout == AppLayout::phone; }
    // True when the layout follows the window's width (nothing forces it).
    bool followsWidth() const;
    int windowWidth() const { return m_inputs.windowWidth; }

    void setWindowWidth(int logicalWidth);
    // The user's choice: "phone", "desktop" or "" (automatic); stored when the preference store
    // is open (a failed write is logged and the choice still applies to this run).
    void setSetting(const QString& value);
    QString setting() const { return m_inputs.setting; }
    // Reads the variable and the stored choice again.
    void reload();
    // Tests: pretend to be (or not to be) a phone build; none goes back to the real answer.
    void setPhoneBuildForTesting(std::optional<bool> phoneBuild);

signals:
    // The layout changed (after an input changed).
    void layoutChanged(AppLayout layout);

private:
    LayoutMode();
    void update();

    Inputs m_inputs;
    AppLayout m_layout = AppLayout::desktop;
};
