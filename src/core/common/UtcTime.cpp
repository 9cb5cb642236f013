#include "common/UtcTime.h"

#include <chrono>
#include <cstdio>

// Civil dates from the standard library alone: the same on every system, with
// no gmtime_r/gmtime_s split and no shared static buffer.
std::string UtcTimeText(std::chrono::sys_seconds now) {
    using namespace std::chrono;
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss time{now - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

std::string UtcNowText() {
    return UtcTimeText(std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
}
