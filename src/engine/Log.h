#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { INFO, WARNING, ERROR };

// "info", "warning", "error": how the console and the trace name a line's level.
[[nodiscard]] const char* LevelName(LogLevel level);

struct LogEntry {
    LogLevel Level = LogLevel::INFO;
    std::string Message;
};

// Receives every line written through Log. Sinks are called in the order they were added.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

namespace Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);

// The sink list is not owned: a sink removes itself before it dies.
void AddSink(ILogSink* sink);
void RemoveSink(ILogSink* sink);

// Lines go to standard error unless this is switched off (tests keep it on for failures).
void SetConsoleEnabled(bool enabled);
}  // namespace Log

// Records every line while it is alive; what tests read to check log output.
class LogCapture final : public ILogSink {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(const LogEntry& entry) override;

    [[nodiscard]] const std::vector<LogEntry>& Entries() const { return m_Entries; }
    // Lines of this level whose text equals `message` exactly.
    [[nodiscard]] int Count(LogLevel level, std::string_view message) const;
    // Lines of this level whose text contains `part`.
    [[nodiscard]] int CountContaining(LogLevel level, std::string_view part) const;
    void Clear() { m_Entries.clear(); }

private:
    std::vector<LogEntry> m_Entries;
};

}  // namespace engine
