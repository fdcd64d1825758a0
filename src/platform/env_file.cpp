#include "platform/env_file.h"

#include <QFile>

namespace {

QHash<QString, QString>& loaded()
{
    static QHash<QString, QString> values;
    return values;
}

} // namespace

QHash<QString, QString> EnvFile::parse(const QString& text)
{
    QHash<QString, QString> values;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QStringLiteral("export ")))
            line = line.mid(7).trimmed();
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
            && value.back() == value.front()) {
            value = value.mid(1, value.size() - 2);
        } else {
            const int hash = value.indexOf(QStringLiteral(" #"));
            if (hash >= 0)
                value = value.left(hash).trimmed();
        }
        values.insert(key, value);
    }
    return values;
}

EnvFile::LoadResult EnvFile::load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        loaded().clear();
        return LoadResult::Missing;
    }
    const QString text = QString::fromUtf8(f.readAll());
    loaded() = parse(text);
    return text.trimmed().isEmpty() ? LoadResult::Empty : LoadResult::Loaded;
}

std::optional<QString> EnvFile::value(const QString& key)
{
    const auto it = loaded().constFind(key);
    if (it == loaded().constEnd())
        return std::nullopt;
    return *it;
}

void EnvFile::setValues(const QHash<QString, QString>& values)
{
    loaded() = values;
}
