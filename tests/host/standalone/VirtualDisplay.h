#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "standalone/ChildProcess.h"

// A private X server without a window manager (Xvfb), on whichever display number is free:
// the server picks it and writes it to fd 3. Stopped when the object goes.
class VirtualDisplay
{
public:
    explicit VirtualDisplay (const std::string& workFolder)
    {
        const auto numberFile = workFolder + "/xvfb-display";
        server = std::make_unique<ChildProcess> (ChildProcess::Options {
            { "Xvfb", "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp" },
            {},
            workFolder + "/xvfb.log",
            numberFile });

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);

        while (server->isRunning() && std::chrono::steady_clock::now() < deadline)
        {
            const auto written = readWholeFile (numberFile);

            if (written.find ('\n') != std::string::npos)
            {
                name = ":" + written.substr (0, written.find ('\n'));
                return;
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        }
    }

    bool isReady() const { return ! name.empty(); }
    const std::string& getName() const { return name; }

private:
    std::unique_ptr<ChildProcess> server;
    std::string name;
};
