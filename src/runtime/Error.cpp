// Error records and the filter that chooses which of their parts are shown.
#include "runtime/Error.h"

#include <utility>

#include "runtime/OutputChannel.h"

namespace tarno {

// The starting value 14 is 2 + 4 + 8, so message, place and hint are shown while id, seriousness
// and both numbers stay hidden. All records share this value, so code that changes it for one
// output has to put it back, as ErrorHandler::display does.
int Error::filter = 14;

Error::Error(int origin, int number, SeriousnessGroup seriousness, std::string id, std::string message,
             std::string place, std::string hint)
    : origin(origin),
      number(number),
      seriousness(seriousness),
      id(std::move(id)),
      message(std::move(message)),
      place(std::move(place)),
      hint(std::move(hint)) {}

Error::Error(const Error& other) = default;

Error::~Error() = default;

Error& Error::operator=(const Error& other) {
  origin = other.origin;
  number = other.number;
  seriousness = other.seriousness;
  id = other.id;
  message = other.message;
  place = other.place;
  hint = other.hint;
  return *this;
}

bool Error::operator==(const Error& other) const { return origin == other.origin && number == other.number; }

bool Error::operator!=(const Error& other) const { return !(*this == other); }

// The order of the parts is fixed, whichever bits are set: 11 (1 + 2 + 8) gives id, message, hint.
// A selected part that is empty still adds its line feed and so shows as a blank line; with filter
// 0 the result is the empty string.
std::string Error::Description() const {
  std::string text;
  if (filter & 1) text += id + "\n";
  if (filter & 2) text += message + "\n";
  if (filter & 4) text += place + "\n";
  if (filter & 8) text += hint + "\n";
  if (filter & 16) {
    text += "Seriousness: ";
    switch (seriousness) {
      case NoError: text += "NoError"; break;
      case Warning: text += "Warning"; break;
      case RealError: text += "RealError"; break;
      // A seriousness without a name is written as its number, so 3 reads "Seriousness: 3".
      default: text += std::to_string(static_cast<int>(seriousness)); break;
    }
    text += "\n";
  }
  if (filter & 32) text += "Error Number: " + std::to_string(number) + "\n";
  if (filter & 64) text += "Origin Number: " + std::to_string(origin) + "\n";
  return text;
}

Error::SeriousnessGroup Error::Seriousness() const { return seriousness; }

void Error::SetOutputFilter(int newFilter) { filter = newFilter; }

OutputChannel& operator<<(OutputChannel& channel, const Error& error) { return channel << error.Description(); }

}  // namespace tarno
