/*
 * Supplies the local date and time, from a calendar registered with the app's services or else
 * from the system clock, and counts the calendar days between two dates.
 */
#include "game/lobby/LocalCalendar.h"

#include <chrono>
#include <ctime>

#include "engine/core/App.h"

namespace game {

LocalDateTime LocalNow(engine::App& app) {
  if (auto* calendar = app.services().Get<LocalCalendar>()) return calendar->Now();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 is January 2024.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

long DaysBetween(int fromYear, int fromMonth, int fromDay, int toYear, int toMonth, int toDay) {
  using namespace std::chrono;
  auto days = [](int y, int m, int d) {
    return sys_days(year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)});
  };
  // Leap days count: 2024-02-28 to 2024-03-01 gives 2.
  return (days(toYear, toMonth, toDay) - days(fromYear, fromMonth, fromDay)).count();
}

}  // namespace game
