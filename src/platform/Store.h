// The progress store: integer and float values by text key; an absent key reads as zero.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace mt {

class Log;

// What a store holds: integers, floats and texts by key, each kind apart.
struct StoreValues {
    std::map<std::string, int32_t> ints;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> texts;
    void clear();
    size_t size() const { return ints.size() + floats.size() + texts.size(); }
};

class Store {
  public:
    virtual ~Store() = default;
    int32_t getInt(const std::string& key) const;
    float getFloat(const std::string& key) const;
    // An absent key reads as an empty text.
    const std::string& getText(const std::string& key) const;
    virtual void setInt(const std::string& key, int32_t value);
    virtual void setFloat(const std::string& key, float value);
    virtual void setText(const std::string& key, const std::string& value);
    // From here to the matching `commitHeld()` (a frame), every set reaches the file in one
    // commit, so that a kill keeps all of them or none. Holds nest; a set outside any commits
    // at once.
    virtual void holdCommits() {}
    virtual void commitHeld() {}
    // A moment when a pause would not show (a screen change): the store may tidy its file.
    virtual void checkpoint() {}

    const std::map<std::string, int32_t>& ints() const { return values_.ints; }
    const std::map<std::string, float>& floats() const { return values_.floats; }
    const std::map<std::string, std::string>& texts() const { return values_.texts; }

    // False once the store keeps progress in memory only (a write it could not commit, or a
    // save it could only read). Reads still see every value set in this session.
    bool saving() const { return saving_; }
    // `f` runs each time the store could not keep progress as it was told: when it turns to
    // keeping it in memory only (at once if it already does), and when its file went missing
    // and had to be written anew. The game tells the player with it.
    void onFailure(std::function<void()> f);

  protected:
    // From now on progress is kept in memory only: tells the listeners, once.
    void failed();
    // Tells the listeners; the store goes on saving.
    void warn();

    StoreValues values_;

  private:
    bool saving_ = true;
    std::vector<std::function<void()>> listeners_;
};

// In memory only: tests and script runs that must not touch the player's save. It keeps
// everything it was asked to, so it never fails.
class MemoryStore : public Store {};

// Another game holds the save's lock: two games on one save would overwrite each other.
class StoreInUse : public std::runtime_error {
  public:
    explicit StoreInUse(const std::string& path);
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// One SQLite file in WAL mode; every set is committed before it returns, reads come from memory.
class SqliteStore : public Store {
  public:
    // Opens `path`. A file that is not one of our stores (or is damaged) is renamed to
    // `<path>.damaged-<seconds>` and a fresh store starts; a leftover log (`-wal`) whose header
    // is damaged is renamed to `<path>-wal.damaged-<seconds>` and the file read without it. A
    // save that cannot be written (read-only, locked by another program, a full disk) is read
    // if it can be and play goes on in memory. A store of an earlier layout is copied to
    // `<path>.before-migration-<seconds>` before it is brought up to date.
    // Holds exclusive locks on `<path>.lock` and on the file itself (whatever name it is
    // reached by) for the store's life and throws StoreInUse when another store already holds
    // either. `log` must outlive the store.
    // `busyMilliseconds` is how long an open or a write waits for another connection's lock.
    static std::unique_ptr<SqliteStore> open(const std::string& path, Log& log,
                                             int busyMilliseconds = kBusyMilliseconds);
    ~SqliteStore() override;

    void setInt(const std::string& key, int32_t value) override;
    void setFloat(const std::string& key, float value) override;
    void setText(const std::string& key, const std::string& value) override;
    void holdCommits() override;
    void commitHeld() override;
    // Folds the write-ahead log back into the file, off the game's thread where it can.
    void checkpoint() override;
    // How many blocks SQLite's memory has taken from the heap so far: once the store has
    // written for a while, a write takes none.
    static unsigned long long heapAllocations();

    // How long an open or a write waits for a database that another connection has locked.
    static constexpr int kBusyMilliseconds = 3000;
    // "MnSt" in the file's header: this game's progress store.
    static constexpr int32_t kApplicationId = 0x4D6E5374;
    // The layout of the store's file; a newer one is not read by this game.
    static constexpr int32_t kLayoutVersion = 1;

  private:
    enum class Verdict { Ours, NotOurs, Unwritable };
    struct Check {
        Verdict verdict;
        std::string why;
        int rc = 0; // SQLite's result code, when SQLite said it
    };

    SqliteStore(const std::string& path, Log& log, int busyMilliseconds);
    void lock();
    void lockFile();
    Check attach();
    Check keepDamagedLog();
    Check inspect(bool& hasTable);
    // Reads the save without writing to it; `withLog` false reads the file without its -wal.
    Check readOnlyCopy(const Check& failed, bool withLog = true);
    Check load();
    Check prepareWrites(bool hasTable);
    Check keepBeforeMigration();
    Check verdictFor(int rc, const std::string& doing) const;
    int put(const std::string& key, int kind, double value);
    int putText(const std::string& key, const std::string& value);
    // Opens the held frame's transaction before its first write.
    void beginHeld();
    // After a write's statement: commits it (or leaves it to the held frame), or stops saving.
    void wrote(int rc);
    void committed();
    void cannotKeep(const std::string& why);
    Check writeAll(const StoreValues& values);
    void write(const std::string& key, int kind, double value);
    void writeText(const std::string& key, const std::string& value);
    bool stillAtPath() const;
    void rescue(bool tellPlayer);
    std::string writeAnew(const StoreValues& values);
    void close();
    void startCheckpointer();
    void stopCheckpointer();

    std::string path_;
    Log* log_;
    int busyMs_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    bool readOnly_ = false;
    bool oneRowPerKey_ = false;
    int32_t applicationId_ = 0, layoutVersion_ = 0;
    int lockFd_ = -1;
    std::string lockError_;
    // The save itself, open for its lock (and its device and inode) while the store lives.
    int fileFd_ = -1;
    // Commits since the log was last folded back; past kCheckpointEvery the checkpointer wakes.
    int commitsSinceCheckpoint_ = 0;
    // Frames holding their commits, and whether the held frame's transaction is open.
    int held_ = 0;
    bool transaction_ = false;
    struct Checkpointer;
    std::unique_ptr<Checkpointer> checkpointer_;

  public:
    // Commits between checkpoints while play stays on one screen.
    static constexpr int kCheckpointEvery = 1000;
    // Commits between looks at whether the file at the path is still the store's own (and at
    // every checkpoint): a write to a file that lost its name is acknowledged as any other.
    static constexpr int kLookEvery = 250;
};

// Where the player's save lives: $XDG_DATA_HOME/monstile/progress.db (or ~/.local/share/...).
std::string defaultStorePath();

} // namespace mt
