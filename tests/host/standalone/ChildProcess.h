#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

// A program run in the background with a bounded life: its output goes to a file, every wait
// has a timeout, and whatever is still running when the object goes is stopped and reaped.
class ChildProcess
{
public:
    struct Options
    {
        std::vector<std::string> arguments;
        std::vector<std::pair<std::string, std::string>> environment; // added or replaced
        std::string outputFile = "/dev/null";                           // stdout and stderr
        std::string descriptor3File;                                    // opened for writing as fd 3
    };

    explicit ChildProcess (const Options& options)
    {
        std::vector<std::string> environment;

        for (auto** entry = environ; *entry != nullptr; ++entry)
        {
            const std::string variable (*entry);
            const auto name = variable.substr (0, variable.find ('='));
            bool replaced = false;

            for (const auto& [key, value] : options.environment)
                replaced = replaced || key == name;

            if (! replaced)
                environment.push_back (variable);
        }

        for (const auto& [key, value] : options.environment)
            environment.push_back (key + "=" + value);

        auto arguments = pointersTo (options.arguments);
        auto environmentPointers = pointersTo (environment);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, options.outputFile.c_str(),
                                          O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);

        if (! options.descriptor3File.empty())
            posix_spawn_file_actions_addopen (&actions, 3, options.descriptor3File.c_str(),
                                              O_WRONLY | O_CREAT | O_TRUNC, 0644);

        // In the test's process group, so that an interrupt from the terminal stops it too.
        started = posix_spawnp (&pid, arguments.front(), &actions, nullptr,
                                arguments.data(), environmentPointers.data()) == 0;

        posix_spawn_file_actions_destroy (&actions);
    }

    ~ChildProcess() { stop(); }

    ChildProcess (const ChildProcess&) = delete;
    ChildProcess& operator= (const ChildProcess&) = delete;

    bool hasStarted() const { return started; }
    bool isRunning() { return started && ! poll(); }

    // The exit code, or nothing if the process is still running when the timeout ends. A
    // process ended by a signal gives 128 plus the signal number, as shells report it.
    std::optional<int> waitForExit (std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;

        while (! poll())
        {
            if (std::chrono::steady_clock::now() >= deadline)
                return std::nullopt;

            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        }

        return exitCode;
    }

    // Asks politely first, then insists.
    void stop()
    {
        if (! isRunning())
            return;

        kill (pid, SIGTERM);

        if (! waitForExit (std::chrono::seconds (5)))
        {
            kill (pid, SIGKILL);
            waitForExit (std::chrono::seconds (5));
        }
    }

private:
    static std::vector<char*> pointersTo (const std::vector<std::string>& strings)
    {
        std::vector<char*> pointers;

        for (const auto& text : strings)
            pointers.push_back (const_cast<char*> (text.c_str()));

        pointers.push_back (nullptr);
        return pointers;
    }

    // True once the process has ended and been reaped.
    bool poll()
    {
        if (! started || exitCode.has_value())
            return true;

        int status = 0;

        if (waitpid (pid, &status, WNOHANG) != pid)
            return false;

        exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
        return true;
    }

    pid_t pid = 0;
    bool started = false;
    std::optional<int> exitCode;
};

inline std::string readWholeFile (const std::string& path)
{
    std::ifstream stream (path, std::ios::binary);
    return { std::istreambuf_iterator<char> (stream), std::istreambuf_iterator<char>() };
}

struct ToolResult
{
    bool finished = false;
    int exitCode = -1;
    std::string output;
};

// Runs a command-line tool to its end, or stops it at the timeout.
inline ToolResult runTool (const std::vector<std::string>& arguments,
                           const std::vector<std::pair<std::string, std::string>>& environment,
                           const std::string& outputFile, std::chrono::milliseconds timeout)
{
    ToolResult result;

    {
        ChildProcess tool ({ arguments, environment, outputFile, {} });

        if (! tool.hasStarted())
            return result;

        if (const auto code = tool.waitForExit (timeout))
        {
            result.finished = true;
            result.exitCode = *code;
        }
    }

    result.output = readWholeFile (outputFile);
    return result;
}
