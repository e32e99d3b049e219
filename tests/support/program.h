#pragma once
// The real program on the headless backend, driven line by line through its script input: a test sends a
// command, reads its one-line JSON answer, and decides the next move from it, as a player would.

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qv::test {

class Program {
  public:
    // Starts QUORVEL_BINARY --headless --script - with these arguments, in `dir`; `launcher` goes before the
    // program on the command line, as for RunProgram.
    Program(const std::filesystem::path& dir, const std::string& arguments, const std::string& launcher = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // One command; its answer (a JSON object with "ok"). Fails the test on a broken pipe.
    nlohmann::json Send(const std::string& command);
    // Sends quit and waits for the program; its exit status.
    int Quit();
    // Ends the program at once, as a crash or a power cut would.
    void Kill();

  private:
    pid_t pid_ = -1;
    FILE* in_ = nullptr;   // the program's standard input
    FILE* out_ = nullptr;  // its standard output
};

// One whole run of the program: these flags, `script` on its standard input, its files in `dir`.
struct ProgramRun {
    int status;
    std::vector<nlohmann::json> answers;
    std::string err;
};
// `launcher` goes before the program on the command line (another user's rights, for example).
ProgramRun RunProgram(const std::string& flags, const std::string& script, const std::filesystem::path& dir,
                      const std::string& launcher = {});

// The first stage's lesson played as it asks: while it is shown, the copy of the tile it points at is tapped
// (every command through `send`, which a caller may also record). False when the lesson does not close.
bool TapThroughFirstLesson(const std::function<nlohmann::json(const std::string&)>& send);

}  // namespace qv::test
