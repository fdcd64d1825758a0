#include "platform/secret_service_keyring.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

// GLib's headers name a structure member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
// The object-path calls (libsecret's "unstable" part, unchanged since 0.15) ask the service
// itself; the object calls answer from proxies whose state may be stale.
#define SECRET_API_SUBJECT_TO_CHANGE
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <sys/stat.h>

#include <vector>

namespace {

constexpr const char* kServiceName = "org.freedesktop.secrets";
constexpr int kBusCallTimeoutMs = 5000;

const SecretSchema* credentialSchema()
{
    // Items are found by their attributes alone, so that one put back by hand (secret-tool store
    // store <folder> name <key>, as the README shows) is found too; stored ones carry the schema.
    static const SecretSchema schema = {
        "in.orvane.pro.Credential",
        SECRET_SCHEMA_DONT_MATCH_NAME,
        {
            {"store", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"name", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &schema;
}

QString takeErrorText(GError*& error)
{
    const QString text = error ? QString::fromUtf8(error->message) : QString();
    g_clear_error(&error);
    return text;
}

// The attributes of one credential, pointing into texts that the caller keeps alive.
struct CredentialAttributes {
    CredentialAttributes(const QString& storeFolder, const QString& key)
        : store(storeFolder.toUtf8())
        , name(key.toUtf8())
        , table(g_hash_table_new(g_str_hash, g_str_equal))
    {
        g_hash_table_insert(table, const_cast<char*>("store"), store.data());
        g_hash_table_insert(table, const_cast<char*>("name"), name.data());
    }
    ~CredentialAttributes() { g_hash_table_unref(table); }
    CredentialAttributes(const CredentialAttributes&) = delete;
    CredentialAttributes& operator=(const CredentialAttributes&) = delete;

    QByteArray store;
    QByteArray name;
    GHashTable* table;
};

bool busCallReturnsTrue(GDBusConnection* bus, const char* method, const char* name)
{
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                                  method, g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"),
                                                  G_DBUS_CALL_FLAGS_NONE, kBusCallTimeoutMs, nullptr, &error);
    g_clear_error(&error);
    if (!reply)
        return false;
    gboolean answer = FALSE;
    g_variant_get(reply, "(b)", &answer);
    g_variant_unref(reply);
    return answer;
}

bool serviceIsStartable(GDBusConnection* bus)
{
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                                  "ListActivatableNames", nullptr, G_VARIANT_TYPE("(as)"),
                                                  G_DBUS_CALL_FLAGS_NONE, kBusCallTimeoutMs, nullptr, &error);
    g_clear_error(&error);
    if (!reply)
        return false;
    bool startable = false;
    GVariantIter* names = nullptr;
    g_variant_get(reply, "(as)", &names);
    const gchar* name = nullptr;
    while (g_variant_iter_loop(names, "&s", &name))
        if (g_strcmp0(name, kServiceName) == 0)
            startable = true;
    g_variant_iter_free(names);
    g_variant_unref(reply);
    return startable;
}

// A connection of its own for questions to the bus itself (not the process-wide one).
GDBusConnection* openBus(const QString& address, QString* why)
{
    GError* error = nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.toUtf8().constData(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (!bus && why)
        *why = QStringLiteral("the session bus cannot be reached: ") + takeErrorText(error);
    g_clear_error(&error);
    return bus;
}

// A property of an object of the Secret Service, read from the service at this moment.
GVariant* secretProperty(GDBusConnection* bus, const QString& path, const char* interface, const char* property)
{
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, kServiceName, path.toUtf8().constData(), "org.freedesktop.DBus.Properties", "Get",
                                                  g_variant_new("(ss)", interface, property), G_VARIANT_TYPE("(v)"),
                                                  G_DBUS_CALL_FLAGS_NONE, kBusCallTimeoutMs, nullptr, &error);
    g_clear_error(&error);
    if (!reply)
        return nullptr;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    g_variant_unref(reply);
    return value;
}

// A list of object paths from libsecret, freed with it.
struct Paths {
    gchar** list = nullptr;
    Paths() = default;
    Paths(const Paths&) = delete;
    Paths& operator=(const Paths&) = delete;
    ~Paths() { g_strfreev(list); }
    bool empty() const { return !list || !list[0]; }
};

// Object paths as libsecret takes them: pointers into `texts`, ended by a null.
std::vector<const gchar*> pathArray(const std::vector<QByteArray>& texts)
{
    std::vector<const gchar*> array;
    for (const QByteArray& t : texts)
        array.push_back(t.constData());
    array.push_back(nullptr);
    return array;
}

} // namespace

struct SecretServiceKeyring::Handles {
    GDBusConnection* bus = nullptr;
    // The process-wide session bus that libsecret uses, held so that it stays the one whose
    // ending is not the program's.
    GDBusConnection* shared = nullptr;
    SecretService* service = nullptr;
    ~Handles()
    {
        if (service)
            g_object_unref(service);
        if (shared)
            g_object_unref(shared);
        if (bus)
            g_object_unref(bus);
    }
};

SecretServiceKeyring::SecretServiceKeyring(std::unique_ptr<Handles> handles, QString storeFolder)
    : m_handles(std::move(handles))
    , m_storeFolder(std::move(storeFolder))
{
}

SecretServiceKeyring::~SecretServiceKeyring() = default;

QString SecretServiceKeyring::sessionBusAddress()
{
    const QString fromEnv = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!fromEnv.isEmpty())
        return fromEnv;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return {};
    const QString socket = runtime + QStringLiteral("/bus");
    struct stat info {};
    if (::stat(QFile::encodeName(socket).constData(), &info) != 0 || !S_ISSOCK(info.st_mode))
        return {};
    return QStringLiteral("unix:path=") + socket;
}

bool SecretServiceKeyring::serviceRunsOn(const QString& address)
{
    if (address.isEmpty())
        return false;
    GDBusConnection* bus = openBus(address, nullptr);
    if (!bus)
        return false;
    const bool owned = busCallReturnsTrue(bus, "NameHasOwner", kServiceName);
    g_object_unref(bus);
    return owned;
}

std::unique_ptr<SecretServiceKeyring> SecretServiceKeyring::connect(const QString& storeFolder, QString* why)
{
    const QString address = sessionBusAddress();
    if (address.isEmpty()) {
        if (why)
            *why = QStringLiteral("the process has no session bus");
        return nullptr;
    }
    auto handles = std::make_unique<Handles>();
    handles->bus = openBus(address, why);
    if (!handles->bus)
        return nullptr;
    if (!busCallReturnsTrue(handles->bus, "NameHasOwner", kServiceName) && !serviceIsStartable(handles->bus)) {
        if (why)
            *why = QStringLiteral("nothing on the session bus offers the Secret Service");
        return nullptr;
    }
    // libsecret speaks on the process's session bus (the one at `address`). Losing that bus must
    // not end the program, as it would by default.
    GError* error = nullptr;
    handles->shared = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!handles->shared) {
        if (why)
            *why = QStringLiteral("the session bus cannot be reached: ") + takeErrorText(error);
        g_clear_error(&error);
        return nullptr;
    }
    g_dbus_connection_set_exit_on_close(handles->shared, FALSE);
    SecretService* service = secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (!service) {
        if (why)
            *why = QStringLiteral("the Secret Service did not answer: ") + takeErrorText(error);
        g_clear_error(&error);
        return nullptr;
    }
    handles->service = service;
    return std::unique_ptr<SecretServiceKeyring>(new SecretServiceKeyring(std::move(handles), storeFolder));
}

QStringList SecretServiceKeyring::lockedCollections(bool* ok)
{
    *ok = false;
    GVariant* collections = secretProperty(m_handles->bus, QStringLiteral("/org/freedesktop/secrets"), "org.freedesktop.Secret.Service", "Collections");
    if (!collections)
        return {};
    QStringList locked;
    bool answered = g_variant_is_of_type(collections, G_VARIANT_TYPE("ao"));
    GVariantIter iter;
    const gchar* path = nullptr;
    if (answered) {
        g_variant_iter_init(&iter, collections);
        while (answered && g_variant_iter_next(&iter, "&o", &path)) {
            GVariant* state = secretProperty(m_handles->bus, QString::fromUtf8(path), "org.freedesktop.Secret.Collection", "Locked");
            if (!state || !g_variant_is_of_type(state, G_VARIANT_TYPE_BOOLEAN))
                answered = false;
            else if (g_variant_get_boolean(state))
                locked << QString::fromUtf8(path);
            if (state)
                g_variant_unref(state);
        }
    }
    g_variant_unref(collections);
    *ok = answered;
    return answered ? locked : QStringList();
}

CredentialRead SecretServiceKeyring::read(const QString& key)
{
    const CredentialAttributes attributes(m_storeFolder, key);
    const CredentialRead failed{CredentialRead::Status::Failed, {}};
    for (;;) {
        // The service's own answer (no cached object): the matching items, open and locked,
        // without a prompt.
        Paths open;
        Paths locked;
        GError* error = nullptr;
        if (!secret_service_search_for_dbus_paths_sync(m_handles->service, credentialSchema(), attributes.table, nullptr, &open.list,
                                                       &locked.list, &error)) {
            m_lastProblem = QStringLiteral("the keyring did not answer the search: ") + takeErrorText(error);
            return failed;
        }
        if (!open.empty()) {
            SecretValue* value = secret_service_get_secret_for_dbus_path_sync(m_handles->service, open.list[0], nullptr, &error);
            const gchar* text = value ? secret_value_get_text(value) : nullptr;
            CredentialRead result = failed;
            if (text)
                result = {CredentialRead::Status::Found, QString::fromUtf8(text)};
            else
                m_lastProblem = QStringLiteral("the keyring did not give the secret: ") + (error ? takeErrorText(error) : QStringLiteral("no text"));
            g_clear_error(&error);
            if (value)
                secret_value_unref(value);
            return result;
        }
        // No open item: a locked item, or a locked collection (whose items a service need not
        // show: gnome-keyring shows none of a keyring it has not unlocked yet), may hold the key.
        std::vector<QByteArray> toUnlock;
        for (gchar** p = locked.list; p && *p; ++p)
            toUnlock.emplace_back(*p);
        if (toUnlock.empty()) {
            bool asked = false;
            for (const QString& path : lockedCollections(&asked))
                toUnlock.push_back(path.toUtf8());
            if (!asked) {
                m_lastProblem = QStringLiteral("the keyring did not say which collections are locked");
                return failed;
            }
        }
        if (toUnlock.empty())
            return {CredentialRead::Status::Absent, {}};
        if (m_promptsLeft <= 0) {
            m_lastProblem = QStringLiteral("the keyring stayed locked");
            return {CredentialRead::Status::Locked, {}};
        }
        --m_promptsLeft;
        std::vector<const gchar*> paths = pathArray(toUnlock);
        Paths unlocked;
        secret_service_unlock_dbus_paths_sync(m_handles->service, paths.data(), nullptr, &unlocked.list, &error);
        if (error) {
            m_lastProblem = QStringLiteral("the keyring did not answer the unlock: ") + takeErrorText(error);
            return failed;
        }
        // Unlocked or not, the search runs again: a closed prompt is asked once more, and an
        // unlocked collection shows its items now.
    }
}

bool SecretServiceKeyring::write(const QString& key, const QString& value)
{
    const CredentialAttributes attributes(m_storeFolder, key);
    const QByteArray label = (QStringLiteral("Orvane Pro: ") + key + QStringLiteral(" (") + m_storeFolder + QStringLiteral(")")).toUtf8();
    QByteArray secret = value.toUtf8();
    SecretValue* secretValue = secret_value_new(secret.constData(), secret.size(), "text/plain");
    secret.fill('\0');
    GError* error = nullptr;
    const gboolean stored = secret_service_store_sync(m_handles->service, credentialSchema(), attributes.table,
                                                      SECRET_COLLECTION_DEFAULT, label.constData(), secretValue, nullptr, &error);
    secret_value_unref(secretValue);
    if (!stored)
        m_lastProblem = QStringLiteral("the keyring did not keep it: ") + (error ? takeErrorText(error) : QStringLiteral("no reason given"));
    g_clear_error(&error);
    return stored;
}

bool SecretServiceKeyring::remove(const QString& key)
{
    const CredentialAttributes attributes(m_storeFolder, key);
    GError* error = nullptr;
    secret_service_clear_sync(m_handles->service, credentialSchema(), attributes.table, nullptr, &error);
    if (error) {
        g_clear_error(&error);
        return false;
    }
    return true;
}
