/*
 * Sends each log message to stderr and to the registered sinks, and lets a capture object collect
 * messages through a sink of its own. The level shortcuts all go through Write, which builds one
 * entry and hands it out under a mutex. That mutex guards the one shared state: the sinks, the
 * next id and the console switch. A capture guards its entries with a second mutex, so they can be
 * read while other threads log.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <map>

#include "platform/core/Object.h"

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool console = true;
};

LogState& State() {
    // Built on first use, and thread-safely, so logging also works from static initialisers
    // elsewhere.
    static LogState state;
    return state;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    // Built before the lock is taken, so DisplayName doesn't run with the log mutex held.
    LogEntry entry{level, std::string(message), context ? context->DisplayName() : std::string()};
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.console) {
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), entry.message.c_str());
    }
    // Sinks run in the order they were added, since the map sorts by rising id. The mutex is still
    // held and not recursive, so a sink must not call back into the log.
    for (auto& [id, sink] : s.sinks) sink(entry);
}

void Log::Info(std::string_view m, const Object* c) { Write(LogLevel::Info, m, c); }
void Log::Warning(std::string_view m, const Object* c) { Write(LogLevel::Warning, m, c); }
void Log::Error(std::string_view m, const Object* c) { Write(LogLevel::Error, m, c); }
void Log::Exception(std::string_view m, const Object* c) { Write(LogLevel::Exception, m, c); }

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    // Write holds this mutex while it calls sinks, so once this returns the removed sink is no
    // longer running on another thread.
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void Log::SetConsole(bool on) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.console = on;
}

namespace {
bool ConsoleOn() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.console;
}
}  // namespace

LogCapture::LogCapture(bool muteConsole) {
    // The console is muted only if it was on, so a capture nested in another leaves it off when it
    // ends.
    if (muteConsole && ConsoleOn()) {
        restoreConsole_ = true;
        Log::SetConsole(false);
    }
    sinkId_ = Log::AddSink([this](const LogEntry& e) {
        std::lock_guard lock(mutex_);
        entries_.push_back(e);
    });
}

LogCapture::~LogCapture() {
    // Removed before the members are destroyed, because the sink writes to them through this.
    Log::RemoveSink(sinkId_);
    if (restoreConsole_) Log::SetConsole(true);
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, made before the lock is released.
    return entries_;
}

std::vector<std::string> LogCapture::Messages() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e.message);
    return out;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& e : entries_) {
        if (e.level == level) out.push_back(e.message);
    }
    return out;
}

bool LogCapture::Contains(std::string_view message) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_) {
        // The whole text must match, not a part of it.
        if (e.message == message) return true;
    }
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view message) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_) {
        if (e.level == level && e.message == message) return true;
    }
    return false;
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& e : entries_) n += e.level == level;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace platform
