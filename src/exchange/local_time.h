// Local dates and times, on any platform.
#pragma once

#include <ctime>
#include <string>

namespace tt {

std::tm LocalNow();

// The local date and time of a moment.
std::tm LocalTime(std::time_t when);

// "25/06/2009 10:31:07": day, month, year, hour, minute, second.
std::string DateTimeText(const std::tm& when);

}  // namespace tt
