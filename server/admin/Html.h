#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace server::admin {

// & < > " ' as entities: safe inside an element and inside a quoted attribute.
std::string Escape(std::string_view text);
// Every byte outside the unreserved set as %XX, for a value in a link's query.
std::string UrlEncode(std::string_view text);

// A page put together from the console's own markup and from values. A string literal is
// markup; every other text is a value and is escaped on the way in, so a value can never
// become markup by accident.
class Html {
 public:
  Html& operator<<(const char* markup) {
    out_ += markup;
    return *this;
  }
  Html& operator<<(std::string_view value) {
    out_ += Escape(value);
    return *this;
  }
  Html& operator<<(const std::string& value) { return *this << std::string_view(value); }
  Html& operator<<(int64_t number) {
    out_ += std::to_string(number);
    return *this;
  }
  Html& operator<<(int number) { return *this << static_cast<int64_t>(number); }
  Html& operator<<(size_t number) { return *this << static_cast<int64_t>(number); }
  // Markup made by another Html.
  Html& operator<<(const Html& other) {
    out_ += other.out_;
    return *this;
  }

  // A hidden field with the session's form token.
  Html& Csrf(const std::string& token) {
    return *this << "<input type=\"hidden\" name=\"csrf\" value=\"" << token << "\">";
  }

  const std::string& str() const { return out_; }

 private:
  std::string out_;
};

// The whole document: title, the menu (for a signed-in operator) and body.
std::string Document(std::string_view title, const std::string& operatorName,
                     const std::string& csrf, const Html& body);

// The console's stylesheet.
const std::string& StyleSheet();

}  // namespace server::admin
