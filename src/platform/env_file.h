#pragma once

#include <QHash>
#include <QString>

#include <optional>

// The environment file (asset ".env"): one KEY=VALUE entry a line; blank lines and lines starting
// with "#" are skipped; a value may be wrapped in single or double quotes; "export " before a key
// is ignored.
class EnvFile {
public:
    enum class LoadResult { Loaded, Missing, Empty };

    // Loads the file at `path`, replacing what was loaded before.
    static LoadResult load(const QString& path);
    // Parses the text of an environment file.
    static QHash<QString, QString> parse(const QString& text);
    // A loaded value; none when the key was not in the file.
    static std::optional<QString> value(const QString& key);
    // Replaces the loaded values (tests).
    static void setValues(const QHash<QString, QString>& values);
};
