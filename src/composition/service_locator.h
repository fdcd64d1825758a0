#pragma once

#include <QCoro/QCoroTask>

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

// Raised when a type is looked up that was never registered, or an asynchronous singleton
// before it is ready.
class ServiceLocatorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The process-wide registry of services, repositories and state holders, looked up by type.
// Three kinds: lazy singletons (built on first lookup, then shared for the life of the process),
// factories (a new object, owned by the caller, on every lookup) and asynchronous singletons
// (built by a coroutine started at registration; usable once allReady() has completed).
// Everything runs on the UI thread; there is no locking.
class ServiceLocator {
public:
    static ServiceLocator& instance();

    template <typename T>
    void registerLazySingleton(std::function<std::shared_ptr<T>()> make)
    {
        Entry e;
        e.kind = Kind::LazySingleton;
        e.make = [make]() -> std::any { return std::shared_ptr<T>(make()); };
        add<T>(std::move(e));
    }

    // Tests put their own object in place of a lazy singleton the program registered (or add it
    // when none was).
    template <typename T>
    void replaceLazySingletonForTests(std::function<std::shared_ptr<T>()> make)
    {
        registrationsChange();
        m_entries.erase(std::type_index(typeid(T)));
        registerLazySingleton<T>(std::move(make));
    }

    template <typename T>
    void registerFactory(std::function<std::unique_ptr<T>()> make)
    {
        Entry e;
        e.kind = Kind::Factory;
        e.factory = std::any(std::function<std::unique_ptr<T>()>(make));
        add<T>(std::move(e));
    }

    // Starts the coroutine now; the object is usable after allReady().
    template <typename T>
    void registerSingletonAsync(std::function<QCoro::Task<std::shared_ptr<T>>()> make)
    {
        Entry e;
        e.kind = Kind::AsyncSingleton;
        add<T>(std::move(e));
        auto key = std::type_index(typeid(T));
        m_pending.push_back(startAsync<T>(key, std::move(make)));
    }

    // The shared object of a lazy or asynchronous singleton. Throws ServiceLocatorError when the
    // type is not registered, is a factory, or is an asynchronous singleton not ready yet.
    template <typename T>
    std::shared_ptr<T> get()
    {
        Entry& e = entry<T>();
        if (e.kind == Kind::Factory)
            throw ServiceLocatorError("ServiceLocator: " + typeName<T>() + " is a factory; use create()");
        if (e.kind == Kind::AsyncSingleton && !e.instance.has_value())
            throw ServiceLocatorError("ServiceLocator: " + typeName<T>()
                                      + " is not ready yet; wait for allReady() before looking it up");
        if (!e.instance.has_value()) {
            // A constructor that looks its own type up again (directly or through others) would
            // otherwise recurse until the stack overflows.
            if (e.constructing)
                throw ServiceLocatorError("ServiceLocator: " + typeName<T>() + " depends on itself");
            e.constructing = true;
            try {
                e.instance = e.make();
            } catch (...) {
                e.constructing = false;
                throw;
            }
            e.constructing = false;
        }
        return std::any_cast<std::shared_ptr<T>>(e.instance);
    }

    // A new object of a factory registration, owned by the caller.
    template <typename T>
    std::unique_ptr<T> create()
    {
        Entry& e = entry<T>();
        if (e.kind != Kind::Factory)
            throw ServiceLocatorError("ServiceLocator: " + typeName<T>() + " is not a factory; use get()");
        return std::any_cast<std::function<std::unique_ptr<T>()>&>(e.factory)();
    }

    template <typename T>
    bool isRegistered() const
    {
        return m_entries.count(std::type_index(typeid(T))) > 0;
    }

    template <typename T>
    bool isReady() const
    {
        auto it = m_entries.find(std::type_index(typeid(T)));
        return it != m_entries.end() && (it->second.kind != Kind::AsyncSingleton || it->second.instance.has_value());
    }

    // Completes when every asynchronous singleton registered so far is ready; rethrows the first
    // failure of their constructors. No time limit: a constructor that never completes keeps it waiting.
    QCoro::Task<void> allReady();

    // Drops every registration (tests only; the program never resets the registry).
    void resetForTests();
    // Releases every instance and registration at the end of the process, before static
    // destruction: the database must close while the crypto library it uses is still alive
    // (closing it from the registry's own static destructor crashes).
    void shutdown();

private:
    enum class Kind { LazySingleton, Factory, AsyncSingleton };
    struct Entry {
        Kind kind = Kind::LazySingleton;
        std::function<std::any()> make;
        std::any factory;
        std::any instance;
        bool constructing = false;
    };

    static std::string demangle(const char* mangled);
    template <typename T>
    static std::string typeName()
    {
        return demangle(typeid(T).name());
    }

    template <typename T>
    void add(Entry e)
    {
        auto key = std::type_index(typeid(T));
        if (m_entries.count(key))
            throw ServiceLocatorError("ServiceLocator: " + typeName<T>() + " is already registered");
        registrationsChange();
        m_entries.emplace(key, std::move(e));
    }

    template <typename T>
    Entry& entry()
    {
        // The entry a type found last on this thread, kept until the registrations change (the
        // map's entries stay where they are while it grows): a lookup of the same type then skips
        // hashing and comparing the type's name.
        struct Found {
            const ServiceLocator* owner = nullptr;
            std::uint64_t generation = 0;
            Entry* entry = nullptr;
        };
        static thread_local Found found;
        const std::uint64_t generation = s_generation.load(std::memory_order_relaxed);
        if (found.entry && found.owner == this && found.generation == generation)
            return *found.entry;
        auto it = m_entries.find(std::type_index(typeid(T)));
        if (it == m_entries.end())
            throw ServiceLocatorError("ServiceLocator: " + typeName<T>() + " is not registered");
        found = {this, generation, &it->second};
        return it->second;
    }

    // Raised before every change of the registrations: what entry() kept is looked up again.
    static void registrationsChange() { s_generation.fetch_add(1, std::memory_order_relaxed); }

    template <typename T>
    QCoro::Task<void> startAsync(std::type_index key, std::function<QCoro::Task<std::shared_ptr<T>>()> make)
    {
        std::shared_ptr<T> made = co_await make();
        auto it = m_entries.find(key);
        if (it != m_entries.end())
            it->second.instance = made;
    }

    std::unordered_map<std::type_index, Entry> m_entries;
    std::vector<QCoro::Task<void>> m_pending;
    static inline std::atomic<std::uint64_t> s_generation{1};
};

// The registry, as the rest of the program spells it.
inline ServiceLocator& getIt()
{
    return ServiceLocator::instance();
}

// Makes every registration of the program, once, at start-up.
void setupLocator();
