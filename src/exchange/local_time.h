// The local date and time now, on any platform.
#pragma once

#include <ctime>

namespace tt {

std::tm LocalNow();

}  // namespace tt
