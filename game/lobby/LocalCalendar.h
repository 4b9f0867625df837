#pragma once
// The device's local date and time, as the news popup's day rule reads it. The app uses the
// system clock; a test provides a LocalCalendar on App::services() to set the hour by hand.
#include <memory>

namespace engine {
class App;
}

namespace game {

struct LocalDateTime {
  int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
  int hour = 0, minute = 0;
};

class LocalCalendar {
 public:
  virtual ~LocalCalendar() = default;
  virtual LocalDateTime Now() const = 0;
};

// The provided calendar's time, else the system's local time.
LocalDateTime LocalNow(engine::App& app);
// Whole calendar days from `from` to `to` (negative when `to` is earlier).
long DaysBetween(int fromYear, int fromMonth, int fromDay, int toYear, int toMonth, int toDay);

// A calendar set by hand.
class ManualCalendar : public LocalCalendar {
 public:
  LocalDateTime now;
  LocalDateTime Now() const override { return now; }
};

}  // namespace game
