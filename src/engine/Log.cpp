/*
 * Sends each log line to standard error, unless that is switched off, and then to the registered
 * sinks. Info, Warning and Error all go through Write, which reads the console flag and sink list
 * from one shared state. LogCapture is a sink that registers itself on construction, stores the
 * entries it is given and counts them on request.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
struct LogState {
    std::vector<ILogSink*> Sinks;
    bool ConsoleEnabled = true;
};

// Built on the first call, so code that logs during another source file's static initialisation
// finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::INFO:
            return "info";
        case LogLevel::WARNING:
            return "warning";
        case LogLevel::ERROR:
            return "error";
    }
    return "info";
}

namespace Log {
void Write(LogLevel level, std::string_view message) {
    LogEntry entry{level, std::string(message)};
    LogState& state = State();
    if (state.ConsoleEnabled) {
        // A string_view need not end in a null character, so its length is passed as the
        // precision.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    // Copy: a sink may remove itself while it is being told.
    const std::vector<ILogSink*> sinks = state.Sinks;
    // Changes to the list made by a sink count from the next Write: one removed during this loop
    // may still be called and must stay alive until it ends.
    for (ILogSink* sink : sinks) {
        sink->Write(entry);
    }
}

void Info(std::string_view message) {
    Write(LogLevel::INFO, message);
}
void Warning(std::string_view message) {
    Write(LogLevel::WARNING, message);
}
void Error(std::string_view message) {
    Write(LogLevel::ERROR, message);
}

void AddSink(ILogSink* sink) {
    State().Sinks.push_back(sink);
}

// Drops every occurrence, so one call also undoes a double AddSink; an unknown sink changes
// nothing.
void RemoveSink(ILogSink* sink) {
    auto& sinks = State().Sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void SetConsoleEnabled(bool enabled) {
    State().ConsoleEnabled = enabled;
}
}  // namespace Log

LogCapture::LogCapture() {
    Log::AddSink(this);
}
LogCapture::~LogCapture() {
    Log::RemoveSink(this);
}

void LogCapture::Write(const LogEntry& entry) {
    m_Entries.push_back(entry);
}

int LogCapture::Count(LogLevel level, std::string_view message) const {
    return static_cast<int>(
        std::count_if(m_Entries.begin(), m_Entries.end(),
                      [&](const LogEntry& e) { return e.Level == level && e.Message == message; }));
}

int LogCapture::CountContaining(LogLevel level, std::string_view part) const {
    return static_cast<int>(
        std::count_if(m_Entries.begin(), m_Entries.end(), [&](const LogEntry& e) {
            return e.Level == level && e.Message.find(part) != std::string::npos;
        }));
}

}  // namespace engine
