/*
 * Runs the program as a child process, either as a dialogue over two pipes or as one batch run
 * with its streams in files. In the dialogue each command is written and its one-line answer read
 * before the next goes out. Quit and Kill both close the pipes, reap the child and reset pid_,
 * which marks the dialogue as over.
 */
#include "support/program.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qv::test {

Program::Program(const std::filesystem::path& dir, const std::string& arguments,
                 const std::string& launcher) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
    // exec makes the command take the shell's place, so pid_ is the started command itself and
    // Kill's signal does not stop at a shell. err.txt lands in `dir`, since the child changes
    // there first.
    const std::string command = "exec " + launcher + " " + std::string(QUORVEL_BINARY) +
                                " --headless --script - " + arguments + " 2>err.txt";
    pid_ = fork();
    if (pid_ == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        close(toChild[1]);
        close(fromChild[0]);
        if (chdir(dir.c_str()) != 0) _exit(127);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must drop its copy of the child's write end, or reading out_ would never reach
    // end of file after the program dies.
    close(toChild[0]);
    close(fromChild[1]);
    in_ = fdopen(toChild[1], "w");
    out_ = fdopen(fromChild[0], "r");
}

Program::~Program() {
    if (pid_ > 0) Quit();
}

nlohmann::json Program::Send(const std::string& command) {
    fprintf(in_, "%s\n", command.c_str());
    // Without the flush the command could stay in the buffer while both sides wait for each other.
    fflush(in_);
    std::string line;
    for (int c; (c = fgetc(out_)) != EOF && c != '\n';)
        line.push_back(static_cast<char>(c));
    // Parsing without exceptions turns a bad line, or the empty one left by end of file, into a
    // failed expectation and an "ok" of false.
    nlohmann::json answer = nlohmann::json::parse(line, nullptr, false);
    EXPECT_FALSE(answer.is_discarded()) << command << " answered \"" << line << "\"";
    return answer.is_discarded() ? nlohmann::json{{"ok", false}} : answer;
}

int Program::Quit() {
    if (pid_ <= 0) return -1;
    Send("quit");
    fclose(in_);
    fclose(out_);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // An end by signal gives -1, as does a program already ended.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Program::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    fclose(in_);
    fclose(out_);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

ProgramRun RunProgram(const std::string& flags, const std::string& script, const std::filesystem::path& dir,
                      const std::string& launcher) {
    const auto in = dir / "script.txt", out = dir / "out.txt", err = dir / "err.txt";
    std::ofstream(in) << script;
    const std::string cmd = launcher + " " + std::string(QUORVEL_BINARY) + " " + flags + " < " + in.string() +
                            " > " + out.string() + " 2> " + err.string();
    const int raw = std::system(cmd.c_str());
    ProgramRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, {}, {}};
    std::ifstream answers(out);
    // Unlike Send, a line that is not JSON throws here.
    for (std::string line; std::getline(answers, line);)
        run.answers.push_back(nlohmann::json::parse(line));
    std::stringstream e;
    e << std::ifstream(err).rdbuf();
    run.err = e.str();
    return run;
}

bool TapThroughFirstLesson(const std::function<nlohmann::json(const std::string&)>& send) {
    // Six picks, and a few waits while the board is still sliding in.
    constexpr int kTurns = 20;
    for (int turn = 0; turn < kTurns; ++turn) {
        const nlohmann::json ui = send("state")["state"]["UIManager"];
        if (!ui["objPopupTutorial"]["active"]) return true;
        if (ui["objTutorialTile"]["active"] && !send("tap imageTutorialTile")["ok"]) return false;
        send("wait 0.5");
    }
    return false;
}

}  // namespace qv::test
