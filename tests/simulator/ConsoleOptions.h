#pragma once

#include <QString>
#include <array>

namespace sim {

// How the simulated controller's console behaves, the irregular habits of some controllers
// included.
struct ConsoleOptions
{
    bool linefeedAfterCr = false; // lines end with CR LF until a "K:" line arrives
    bool passwordPrompt = false;  // the version function is answered by a password prompt
    bool strayBlank = false;      // function lines come with a blank in front
    bool shortScreens = false;    // the 42-character layout
    QString password = QStringLiteral("1234");
    QString configText = QStringLiteral("KL01ZO02BO01");
    bool copRefused = false;
    // The newest values of the trend page ("R:"), channels 1 to 16.
    std::array<float, 16> trendValues{20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42, 44, 46, 48, 50};
    // The trend pages a logger keeps, so many minutes apart, the newest now.
    static constexpr int kTrendPages = 96;
    int trendPageMinutes = 15;
};

} // namespace sim
