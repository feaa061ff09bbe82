#include "Clock.h"

#include <ctime>

namespace {

int LocalSeconds() {
    std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    return local ? local->tm_sec : 0;
}

SecondsSource Source = LocalSeconds;

}  // namespace

int CurrentSeconds() {
    int s = Source();
    // tm_sec reads 60 during a leap second. The random removal draws a cell below s + 41, so 60
    // would name cell 100, one past the board; such a reading counts as 59.
    if (s > 59) return 59;
    if (s < 0) return 0;
    return s;
}

SecondsSource SetSecondsSource(SecondsSource source) {
    SecondsSource previous = Source;
    Source = source ? source : LocalSeconds;
    return previous;
}
