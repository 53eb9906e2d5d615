// The progress store: integer and float values by text key; an absent key reads as zero.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace mt {

class Log;

class Store {
  public:
    virtual ~Store() = default;
    int32_t getInt(const std::string& key) const;
    float getFloat(const std::string& key) const;
    virtual void setInt(const std::string& key, int32_t value);
    virtual void setFloat(const std::string& key, float value);

    const std::map<std::string, int32_t>& ints() const { return ints_; }
    const std::map<std::string, float>& floats() const { return floats_; }

  protected:
    std::map<std::string, int32_t> ints_;
    std::map<std::string, float> floats_;
};

// In memory only: tests and script runs that must not touch the player's save.
class MemoryStore : public Store {};

// One SQLite file in WAL mode; every set is committed before it returns, reads come from memory.
class SqliteStore : public Store {
  public:
    // Opens `path`, or sets a file that is not a readable store aside and starts a fresh one.
    static std::unique_ptr<SqliteStore> open(const std::string& path, Log& log);
    ~SqliteStore() override;

    void setInt(const std::string& key, int32_t value) override;
    void setFloat(const std::string& key, float value) override;

  private:
    SqliteStore() = default;
    bool openFile(const std::string& path);
    bool load();
    void write(const std::string& key, int kind, double value);
    void close();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
};

// Where the player's save lives: $XDG_DATA_HOME/monstile/progress.db (or ~/.local/share/...).
std::string defaultStorePath();

} // namespace mt
