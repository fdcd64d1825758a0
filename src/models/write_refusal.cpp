#include "models/write_refusal.h"

#include "generated/app_localizations.h"

QString WriteRefusal::text() const
{
    return LocalizationX::instance().loc().format(key, args);
}

QString WriteRefusal::english() const
{
    static const AppLocalizationsEn english;
    return english.format(key, args);
}

DocumentWriteRefused::DocumentWriteRefused(WriteRefusal refusal)
    : std::runtime_error(refusal.english().toStdString())
    , m_refusal(std::move(refusal))
{
}

DocumentWriteRefused::DocumentWriteRefused(std::string key, QStringList args)
    : DocumentWriteRefused(WriteRefusal{std::move(key), std::move(args)})
{
}
